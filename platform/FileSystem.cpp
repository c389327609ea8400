#include "platform/FileSystem.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <signal.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool Exists(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

std::string Slashes(const char* name)
{
    std::string s = name;
    std::replace(s.begin(), s.end(), '\\', '/');
    return s;
}

// Finds an entry of folder whose name equals comp without regard to case.
bool FindCaseless(const std::string& folder, const std::string& comp, std::string& found)
{
    DIR* dir = ::opendir(folder.empty() ? "." : folder.c_str());
    if (!dir)
        return false;
    bool ok = false;
    while (dirent* e = ::readdir(dir)) {
        if (::strcasecmp(e->d_name, comp.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(dir);
    return ok;
}

bool IsFolder(const std::string& path)
{
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

} // namespace

std::string ResolveFileName(const char* name)
{
    if (!name)
        return {};
    if (Exists(name))
        return name;
    std::string p = Slashes(name);
    if (p.empty() || (p != name && Exists(p)))
        return p;

    std::string cur = p[0] == '/' ? "/" : "";
    size_t pos = 0;
    // Most names differ only in their last part: when the folder exists as written, match
    // only that part rather than every folder from the root.
    const size_t end = p.back() == '/' ? p.size() - 1 : p.size();
    const size_t last = end > 0 ? p.rfind('/', end - 1) : std::string::npos;
    if (last != std::string::npos && last > 0 && IsFolder(p.substr(0, last))) {
        cur = p.substr(0, last + 1);
        pos = last + 1;
    }
    while (pos < p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        std::string comp = p.substr(pos, next - pos);
        pos = next + 1;
        if (comp.empty())
            continue;
        std::string candidate = cur + comp;
        if (comp != "." && comp != ".." && !Exists(candidate)) {
            std::string found;
            if (!FindCaseless(cur, comp, found))
                return p;
            candidate = cur + found;
        }
        cur = candidate;
        if (pos <= p.size())
            cur += '/';
    }
    if (!cur.empty() && cur.back() == '/' && p.back() != '/' && cur != "/")
        cur.pop_back();
    return cur;
}

namespace {
// The path to write a name to: an existing file of that name in any case is written over, as
// on Windows; otherwise the file is made with its name as given in the folder it names.
std::string ResolveForWrite(const char* name)
{
    std::string resolved = ResolveFileName(name);
    if (Exists(resolved))
        return resolved;
    const std::string p = Slashes(name);
    const size_t slash = p.rfind('/');
    if (slash == std::string::npos)
        return p;
    return ResolveFileName(p.substr(0, slash).c_str()) + p.substr(slash);
}
} // namespace

FILE* OpenFile(const char* name, const char* mode)
{
    if (!name || !*name || !mode)
        return nullptr;
    const std::string path = mode[0] == 'r' ? ResolveFileName(name) : ResolveForWrite(name);
    FILE* f = std::fopen(path.c_str(), mode);
    // Reading a folder opens on Linux; it is not a file.
    struct stat st;
    if (f && ::fstat(::fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(f);
        return nullptr;
    }
    return f;
}

int OpenExistingForRead(const char* name)
{
    if (!name || !*name)
        return -1;
    std::string path = ResolveFileName(name);
    // Not waiting in the open: a pipe named like a settings file must not hang the program.
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return -1;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || ::fcntl(fd, F_SETFL, 0) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool IsMissingOrEmpty(const char* name)
{
    namespace fs = std::filesystem;
    const fs::path file = ResolveFileName(name ? name : "");
    std::error_code error;
    const fs::file_status status = fs::status(file, error);
    if (status.type() == fs::file_type::not_found)
        return true;
    return fs::is_regular_file(status) && fs::file_size(file, error) == 0;
}

bool FileSize(int fd, uint64_t& size)
{
    struct stat st;
    if (::fstat(fd, &st) != 0 || st.st_size < 0)
        return false;
    size = static_cast<uint64_t>(st.st_size);
    return true;
}

bool ReadExactly(int fd, void* buffer, size_t n)
{
    auto* p = static_cast<char*>(buffer);
    while (n > 0) {
        ssize_t got = ::read(fd, p, n);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return false;
        p += got;
        n -= static_cast<size_t>(got);
    }
    return true;
}

void CloseFile(int fd)
{
    if (fd >= 0)
        ::close(fd);
}

bool FullPathName(const char* name, std::string& full)
{
    full.clear();
    if (!name || !*name)
        return false;
    std::string p = Slashes(name);
    if (p[0] != '/') {
        std::string cwd = CurrentFolder();
        if (cwd.empty())
            return false;
        p = cwd + (cwd.back() == '/' ? "" : "/") + p;
    }
    // Fold "." and ".." the way the Windows call does, without touching the disk.
    std::vector<std::string> parts;
    size_t pos = 0;
    while (pos <= p.size()) {
        size_t next = p.find('/', pos);
        if (next == std::string::npos)
            next = p.size();
        std::string comp = p.substr(pos, next - pos);
        pos = next + 1;
        if (comp.empty() || comp == ".")
            continue;
        if (comp == "..") {
            if (!parts.empty())
                parts.pop_back();
            continue;
        }
        parts.push_back(comp);
    }
    full = "/";
    for (size_t i = 0; i < parts.size(); ++i) {
        full += parts[i];
        if (i + 1 < parts.size())
            full += '/';
    }
    // A name that ends in a separator names a folder: keep the separator.
    if (!parts.empty() && (p.back() == '/' || p.ends_with("/.") || p.ends_with("/..")))
        full += '/';
    return true;
}

std::string CurrentFolder()
{
    std::vector<char> buf(PATH_MAX);
    while (!::getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE)
            return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

namespace {
std::string ExecutablePath()
{
    std::vector<char> buf(PATH_MAX);
    for (;;) {
        ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size());
        if (n < 0)
            return {};
        if (static_cast<size_t>(n) < buf.size())
            return std::string(buf.data(), static_cast<size_t>(n));
        buf.resize(buf.size() * 2);
    }
}
} // namespace

std::string ProgramFileName()
{
    std::string exe = ExecutablePath();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? exe : exe.substr(slash + 1);
}

std::string ProgramFolder()
{
    std::string exe = ExecutablePath();
    size_t slash = exe.rfind('/');
    return slash == std::string::npos ? std::string("./") : exe.substr(0, slash + 1);
}

namespace {
bool MatchWildcards(const char* name, const char* pattern)
{
    // Iterative wildcard match with one backtrack point for the last '*'.
    const char* star = nullptr;
    const char* resume = nullptr;
    while (*name) {
        if (*pattern == '*') {
            star = pattern++;
            resume = name;
        } else if (*pattern == '?' ||
                   (*pattern && ::tolower(static_cast<unsigned char>(*pattern)) ==
                                    ::tolower(static_cast<unsigned char>(*name)))) {
            ++pattern;
            ++name;
        } else if (star) {
            pattern = star + 1;
            name = ++resume;
        } else {
            return false;
        }
    }
    while (*pattern == '*')
        ++pattern;
    return *pattern == 0;
}
} // namespace

bool MatchPattern(const char* name, const char* pattern)
{
    if (!name || !pattern)
        return false;
    if (MatchWildcards(name, pattern))
        return true;
    // As on Windows, a closing ".*" also matches a name without an extension ("*.*" all).
    const size_t n = std::strlen(pattern);
    if (n >= 2 && pattern[n - 2] == '.' && pattern[n - 1] == '*' && !std::strchr(name, '.'))
        return MatchWildcards(name, std::string(pattern, n - 2).c_str());
    return false;
}

std::vector<std::string> ListFolder(const char* folder, const char* pattern)
{
    std::vector<std::string> names;
    if (!folder || !pattern)
        return names;
    std::string dirPath = ResolveFileName(*folder ? folder : ".");
    DIR* dir = ::opendir(dirPath.c_str());
    if (!dir)
        return names;
    if (!dirPath.empty() && dirPath.back() != '/')
        dirPath += '/';
    while (dirent* e = ::readdir(dir)) {
        if (!MatchPattern(e->d_name, pattern))
            continue;
        struct stat st;
        if (::stat((dirPath + e->d_name).c_str(), &st) == 0 && S_ISREG(st.st_mode))
            names.push_back(e->d_name);
    }
    ::closedir(dir);
    std::sort(names.begin(), names.end());
    return names;
}

namespace {
// Cleanup after a failed step leaves errno telling that step's reason.
class ErrnoKept {
public:
    ~ErrnoKept() { errno = saved; }

private:
    int saved = errno;
};

// Follows a symbolic link, and any link it names, to the file that writing the name means, so
// that a rename replaces that file and keeps the link. A relative link target is taken from the
// link's folder. False, with errno set, for a link that cannot be read or a chain longer than
// the kernel follows in one name.
bool FollowLinks(std::string& path)
{
    namespace fs = std::filesystem;
    constexpr int kMaxLinks = 40; // the kernel's own limit for a chain of links
    fs::path at(path);
    for (int links = 0;; ++links) {
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(at, error))) {
            path = at.string();
            return true;
        }
        if (links == kMaxLinks) {
            errno = ELOOP;
            return false;
        }
        const fs::path to = fs::read_symlink(at, error);
        if (error) {
            errno = error.value();
            return false;
        }
        at = to.is_absolute() ? to : at.parent_path() / to;
    }
}

bool WriteAll(int fd, const void* data, size_t size)
{
    const auto* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t put = ::write(fd, p, size);
        if (put < 0 && errno == EINTR)
            continue;
        if (put <= 0) {
            if (put == 0)
                errno = EIO;
            return false;
        }
        p += put;
        size -= static_cast<size_t>(put);
    }
    return true;
}

// A device or a pipe is written into, as cp does, rather than replaced by a plain file. Opened
// without waiting, a pipe that no one reads fails at once (ENXIO); the writes then wait for the
// reader. A reader that goes away gives EPIPE, not a signal that ends the program: the signal
// is held back in this thread while writing and taken back if the write raised it.
bool WriteInPlace(const std::string& path, const void* data, size_t size)
{
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const int flags = ::fcntl(fd, F_GETFL);
    bool ok = flags != -1 && ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) == 0;

    sigset_t brokenPipe, pending, mask;
    sigemptyset(&brokenPipe);
    sigaddset(&brokenPipe, SIGPIPE);
    const bool alreadyPending = ::sigpending(&pending) == 0 && sigismember(&pending, SIGPIPE);
    ::pthread_sigmask(SIG_BLOCK, &brokenPipe, &mask);
    ok = ok && WriteAll(fd, data, size);
    if (!ok && errno == EPIPE && !alreadyPending) {
        ErrnoKept kept;
        const timespec now{};
        ::sigtimedwait(&brokenPipe, nullptr, &now);
    }
    ::pthread_sigmask(SIG_SETMASK, &mask, nullptr);

    if (!ok) {
        ErrnoKept kept;
        ::close(fd);
        return false;
    }
    return ::close(fd) == 0;
}

// Makes the rename itself last through a crash. A folder that cannot be opened for it, or a
// file system that cannot flush folders (EINVAL), is passed over: the file is in place.
bool FlushFolder(const std::string& file)
{
    std::string folder = std::filesystem::path(file).parent_path().string();
    if (folder.empty())
        folder = ".";
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return true;
    const bool ok = ::fsync(fd) == 0 || errno == EINVAL;
    ErrnoKept kept;
    ::close(fd);
    return ok;
}
} // namespace

bool WriteFileReplacing(const char* name, const void* data, size_t size)
{
    if (!name || !*name) {
        errno = name ? ENOENT : EINVAL;
        return false;
    }
    std::string target = ResolveForWrite(name);
    if (!FollowLinks(target))
        return false;
    struct stat old;
    const bool replacing = ::stat(target.c_str(), &old) == 0;
    if (replacing && S_ISDIR(old.st_mode)) {
        errno = EISDIR;
        return false;
    }
    if (replacing && !S_ISREG(old.st_mode))
        return WriteInPlace(target, data, size);

    std::string temp = target + ".tmp-XXXXXX";
    std::vector<char> tmpl(temp.begin(), temp.end());
    tmpl.push_back(0);
    int fd = ::mkstemp(tmpl.data());
    if (fd < 0)
        return false;
    bool ok = WriteAll(fd, data, size);
    // A replaced file keeps its owner and group where this process may give them (always as
    // root), and its permissions; a new one gets the usual permissions, not mkstemp's 0600. The
    // owner goes first, as changing it clears the set-user-ID and set-group-ID bits.
    mode_t mode;
    if (replacing) {
        mode = old.st_mode & 07777;
        ok = ok && (::fchown(fd, old.st_uid, old.st_gid) == 0 || errno == EPERM ||
                    errno == EINVAL);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        mode = 0666 & ~mask;
    }
    ok = ok && ::fchmod(fd, mode) == 0;
    // The data must be on disk before the rename makes it the file, or a crash could leave
    // an empty file in place of the old one.
    ok = ok && ::fsync(fd) == 0;
    if (ok) {
        ok = ::close(fd) == 0;
    } else {
        ErrnoKept kept;
        ::close(fd);
    }
    ok = ok && ::rename(tmpl.data(), target.c_str()) == 0;
    if (!ok) {
        ErrnoKept kept;
        ::unlink(tmpl.data());
        return false;
    }
    return FlushFolder(target);
}
