#include "platform/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <string>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Each flush while a test watches, as "file" or "folder" (the folder of the watched file; any
// other is "other folder") with what the watched file held at that moment.
struct FlushLog {
    std::string watched;
    ino_t folder = 0;
    std::vector<std::string> flushes;
};
FlushLog* gFlushLog = nullptr;

} // namespace

// The platform library is linked into this program statically, so its calls to fsync come
// here: each is recorded for the test that watches, then made.
extern "C" int fsync(int fd)
{
    if (gFlushLog) {
        const int error = errno;
        struct stat st;
        if (::fstat(fd, &st) == 0) {
            std::string kind = "file";
            if (S_ISDIR(st.st_mode))
                kind = st.st_ino == gFlushLog->folder ? "folder" : "other folder";
            gFlushLog->flushes.push_back(kind + " with " + ReadBytes(gFlushLog->watched));
        }
        errno = error;
    }
    return static_cast<int>(::syscall(SYS_fsync, fd));
}

namespace {

// Runs each test inside a fresh folder, so relative names are known.
class FileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = CurrentFolder();
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        here = CurrentFolder();
    }
    void TearDown() override { ASSERT_EQ(::chdir(previous.c_str()), 0); }

    std::string Contents(const char* name)
    {
        FILE* f = OpenFile(name, "rb");
        if (!f)
            return "(not opened)";
        std::string text;
        for (int c; (c = std::fgetc(f)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(f);
        return text;
    }

    // A chain of `links` symbolic links leading to `to`; returns the name at its start.
    static std::string LinkChain(const std::string& prefix, int links, const std::string& to)
    {
        std::string next = to;
        for (int i = 1; i <= links; ++i) {
            const std::string link = prefix + std::to_string(i);
            fs::create_symlink(next, link);
            next = link;
        }
        return next;
    }

    TempFolder folder;
    std::string previous, here;
};

// The read end of a pipe made in the current folder, read by a thread to its end, or closed
// once readAtMost bytes came. A writer of its own stays open until Finish, so the reader sees
// no end before the test is done.
class PipeReader {
public:
    explicit PipeReader(const char* name, size_t readAtMost = SIZE_MAX)
    {
        if (::mkfifo(name, 0644) != 0)
            return;
        readEnd = ::open(name, O_RDONLY | O_NONBLOCK);
        heldOpen = ::open(name, O_WRONLY);
        ::fcntl(readEnd, F_SETFL, 0);
        reader = std::thread([this, readAtMost] {
            char buffer[4096];
            while (received.size() < readAtMost) {
                const ssize_t got = ::read(readEnd, buffer, sizeof buffer);
                if (got <= 0)
                    break;
                received.append(buffer, static_cast<size_t>(got));
            }
            ::close(readEnd);
        });
    }
    ~PipeReader() { Finish(); }
    bool Ready() const { return readEnd >= 0 && heldOpen >= 0; }
    // Everything read once the test's writes are done.
    const std::string& Finish()
    {
        if (heldOpen >= 0)
            ::close(heldOpen);
        heldOpen = -1;
        if (reader.joinable())
            reader.join();
        return received;
    }

private:
    int readEnd = -1, heldOpen = -1;
    std::thread reader;
    std::string received;
};

} // namespace

// Names as a Windows program writes them find the files on disk.
TEST_F(FileSystem, OpensNamesWrittenOnWindows)
{
    folder.Write("Data/Textures/House_S1.tga", "house");
    folder.Write("Data/Models/jeep1.jpg", "jeep");
    folder.Write("exact\\name", "backslash in a Linux name");
    fs::create_directories("Data/Models/Folder.TGA");
    struct Case {
        const char* name;
        const char* contents;
    } cases[] = {
        {"Data/Textures/House_S1.tga", "house"},
        {"DATA/TEXTURES/HOUSE_S1.TGA", "house"},
        {"data\\textures\\house_s1.TGA", "house"},
        {"Data\\Models\\..\\Textures\\HOUSE_S1.tga", "house"},
        {"./data/models/./JEEP1.JPG", "jeep"},
        {"exact\\name", "backslash in a Linux name"},  // tried as given first
        {"Data/Textures/house_s2.tga", "(not opened)"},
        {"Nowhere/house_s1.tga", "(not opened)"},
        {"Data/Models/folder.tga", "(not opened)"},  // a folder is not a file
        {"", "(not opened)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Contents(c.name), c.contents) << c.name;

    // From inside a folder, with a relative name going up.
    ASSERT_EQ(::chdir("Data/Models"), 0);
    EXPECT_EQ(Contents("..\\TEXTURES\\house_s1.tga"), "house");
    EXPECT_EQ(ResolveFileName("..\\TEXTURES\\house_s1.tga"), "../Textures/House_S1.tga");
    EXPECT_EQ(Contents((here + "\\data\\textures\\HOUSE_S1.TGA").c_str()), "house");
}

// Only plain files are read whole. The pipe is held open for writing here, so a reader that
// still took pipes would open it without waiting and the test fails instead of hanging.
TEST_F(FileSystem, OpenForReadRefusesAllButPlainFiles)
{
    folder.Write("plain.ini", "1\r\n/a/\r\n");
    fs::create_directory("folder.ini");
    ASSERT_EQ(::mkfifo("pipe.ini", 0600), 0);
    const int writer = ::open("pipe.ini", O_RDWR | O_NONBLOCK);
    ASSERT_GE(writer, 0);
    const struct {
        const char* name;
        bool opens;
    } cases[] = {{"plain.ini", true}, {"PLAIN.INI", true}, {"folder.ini", false}, {"pipe.ini", false},
                 {"/dev/null", false}, {"missing.ini", false}};
    for (const auto& c : cases) {
        const int fd = OpenExistingForRead(c.name);
        EXPECT_EQ(fd >= 0, c.opens) << c.name;
        if (fd >= 0) {
            EXPECT_EQ(::fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "reads wait for their bytes";
            CloseFile(fd);
        }
    }
    ::close(writer);
}

TEST_F(FileSystem, WritingOverAFileInAnotherCase)
{
    folder.Write("Out/Settings.INI", "old");
    FILE* f = OpenFile("out\\settings.ini", "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("new", f);
    std::fclose(f);
    EXPECT_EQ(ReadBytes("Out/Settings.INI"), "new");
    EXPECT_FALSE(fs::exists("Out/settings.ini"));

    // A new file keeps its own name, in the folder matched without regard to case.
    f = OpenFile("OUT/New.txt", "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists("Out/New.txt"));
    EXPECT_EQ(OpenFile("Out", "wb"), nullptr);
}

TEST_F(FileSystem, FullPathName)
{
    struct Case {
        const char* name;
        std::string full;
    } cases[] = {
        {"wood.bmp", here + "/wood.bmp"},
        {"models\\wood.bmp", here + "/models/wood.bmp"},
        {"a/../b/./c.txt", here + "/b/c.txt"},
        {"sub/", here + "/sub/"},
        {"/abs//x/../y", "/abs/y"},
        {"/..", "/"},
    };
    for (const Case& c : cases) {
        std::string full;
        EXPECT_TRUE(FullPathName(c.name, full)) << c.name;
        EXPECT_EQ(full, c.full) << c.name;
    }
    std::string full = "stale";
    EXPECT_FALSE(FullPathName("", full));
    EXPECT_TRUE(full.empty());
    EXPECT_FALSE(FullPathName(nullptr, full));
}

TEST_F(FileSystem, ListFolderPatterns)
{
    for (const char* name : {"a.3ds", "B.3DS", "c.3ds.bak", "d.txt", "noext", "e.TXT"})
        folder.Write(std::string("Models/") + name, "x");
    fs::create_directories("Models/folder.3ds");
    struct Case {
        const char* folder;
        const char* pattern;
        std::vector<std::string> names;
    } cases[] = {
        {"Models", "*.3DS", {"B.3DS", "a.3ds"}},
        {"models/", "*.3ds", {"B.3DS", "a.3ds"}},
        {"MODELS\\", "*.txt", {"d.txt", "e.TXT"}},
        {"Models", "?.txt", {"d.txt", "e.TXT"}},
        {"Models", "*.*", {"B.3DS", "a.3ds", "c.3ds.bak", "d.txt", "e.TXT", "noext"}},
        {"Models", "*", {"B.3DS", "a.3ds", "c.3ds.bak", "d.txt", "e.TXT", "noext"}},
        {"Models", "*.3ds*", {"B.3DS", "a.3ds", "c.3ds.bak"}},
        {"Models", "*.jpg", {}},
        {"Missing", "*.*", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ListFolder(c.folder, c.pattern), c.names) << c.folder << " " << c.pattern;
    EXPECT_TRUE(ListFolder(nullptr, "*").empty());
}

TEST(MatchPattern, Table)
{
    struct Case {
        const char* name;
        const char* pattern;
        bool match;
    } cases[] = {
        {"wood.bmp", "*.BMP", true},   {"wood.bmp", "w??d.*", true}, {"wood.bmp", "w?d.*", false},
        {"wood", "*.*", true},         {"wood", "wood.*", true},     {"wood", "*.bmp", false},
        {"a.b.c", "*.c", true},        {"abc", "a*b*c", true},       {"abc", "a*b*d", false},
        {"", "*", true},               {"", "?", false},             {"aaa", "*a", true},
        {"mississippi", "m*iss*ppi", true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MatchPattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

TEST_F(FileSystem, WriteFileReplacing)
{
    const std::string target = folder.Write("Model.mdq", "old contents");
    ::chmod(target.c_str(), 0640);
    ASSERT_TRUE(WriteFileReplacing("model.MDQ", "new", 3));
    EXPECT_EQ(ReadBytes(target), "new");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
    EXPECT_FALSE(fs::exists("model.MDQ"));

    ASSERT_TRUE(WriteFileReplacing("fresh.bin", "", 0));
    EXPECT_TRUE(fs::exists("fresh.bin"));
    EXPECT_EQ(fs::file_size("fresh.bin"), 0u);

    EXPECT_FALSE(WriteFileReplacing("no/such/folder/x.mdq", "x", 1));
    EXPECT_FALSE(WriteFileReplacing("", "x", 1));
    fs::create_directory("sub");
    EXPECT_FALSE(WriteFileReplacing("sub", "x", 1)) << "a folder is not replaced by a file";
    EXPECT_TRUE(fs::is_directory("sub"));
}

// Saving under a symbolic link writes the file it leads to, through any chain of links, each
// relative one read from its own folder; the links stay links. A dangling link makes the file
// it names when that file's folder exists.
TEST_F(FileSystem, WriteFileReplacingThroughLinks)
{
    const std::string real = folder.Write("data/real.mdq", "old contents");
    ::chmod(real.c_str(), 0640);
    fs::create_directory("links");
    fs::create_symlink("../data/real.mdq", "links/relative");
    fs::create_symlink(fs::absolute("links/relative"), "absolute");
    fs::create_symlink("absolute", "chain");
    for (const char* link : {"links/relative", "absolute", "chain"}) {
        SCOPED_TRACE(link);
        ASSERT_TRUE(WriteFileReplacing(link, link, std::strlen(link)));
        EXPECT_EQ(ReadBytes(real), link);
        ASSERT_TRUE(fs::is_symlink(link));
    }
    EXPECT_EQ(fs::read_symlink("links/relative"), "../data/real.mdq");
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file written keeps its permissions";
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), {}), 1) << "no temporary file left";
    EXPECT_EQ(std::distance(fs::directory_iterator("links"), {}), 1);

    // As long a chain as the kernel follows in one name.
    const std::string start = LinkChain("hop", 40, real);
    const int opened = ::open(start.c_str(), O_RDONLY);
    ASSERT_GE(opened, 0) << "the kernel follows 40 links";
    ::close(opened);
    ASSERT_TRUE(WriteFileReplacing(start.c_str(), "far", 3));
    EXPECT_EQ(ReadBytes(real), "far");
    EXPECT_TRUE(fs::is_symlink("hop1") && fs::is_symlink(start));

    fs::create_symlink("made.mdq", "links/dangling");
    ASSERT_TRUE(WriteFileReplacing("links/dangling", "new", 3));
    EXPECT_EQ(ReadBytes("links/made.mdq"), "new");
    EXPECT_TRUE(fs::is_symlink("links/dangling"));

    fs::create_symlink("no/such/folder/x.mdq", "nowhere");
    fs::create_symlink("loop2", "loop1");
    fs::create_symlink("loop1", "loop2");
    for (const char* link : {"nowhere", "loop1"}) {
        SCOPED_TRACE(link);
        EXPECT_FALSE(WriteFileReplacing(link, "x", 1));
        EXPECT_TRUE(fs::is_symlink(link));
    }
}

// A write that fails part way leaves the old file whole and no temporary file behind. A
// file size limit makes the write fail even for root.
TEST_F(FileSystem, FailedWriteKeepsTheOldFile)
{
    const std::string target = folder.Write("keep.mdq", "precious");
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    small.rlim_cur = 4096;
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100000, 'x');
    errno = 0;
    const bool ok = WriteFileReplacing(target.c_str(), big.data(), big.size());
    const int error = errno;
    EXPECT_FALSE(WriteFileReplacing("made.mdq", big.data(), big.size()));
    const int madeError = errno;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(error, EFBIG);
    EXPECT_EQ(madeError, EFBIG) << "a new file's failure is not hidden by its missing old file";
    EXPECT_EQ(ReadBytes(target), "precious");
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"keep.mdq"});
}

// On failure errno holds the reason of the step that failed, for the message to the user.
TEST_F(FileSystem, WriteFileReplacingFailureReasons)
{
    fs::create_directory("sub");
    ASSERT_EQ(::mkfifo("unread", 0644), 0);
    fs::create_symlink("unread", "to-unread");
    folder.Write("end.mdq", "end");
    const std::string tooLong = LinkChain("hop", 41, "end.mdq");
    ASSERT_EQ(::open(tooLong.c_str(), O_RDONLY), -1);
    ASSERT_EQ(errno, ELOOP) << "the kernel follows no more than 40 links";
    struct Case {
        std::string name;
        int error;
    } cases[] = {
        {"no/such/folder/x.mdq", ENOENT},
        {"", ENOENT},
        {"sub", EISDIR},
        {"unread", ENXIO},   // a pipe that no one reads, at once
        {"to-unread", ENXIO},
        {tooLong, ELOOP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        errno = 0;
        EXPECT_FALSE(WriteFileReplacing(c.name.c_str(), "x", 1));
        EXPECT_EQ(errno, c.error) << std::strerror(errno);
    }
    EXPECT_TRUE(fs::is_directory("sub"));
    EXPECT_TRUE(fs::is_fifo("unread"));
    EXPECT_EQ(ReadBytes("end.mdq"), "end");
    EXPECT_EQ(std::distance(fs::directory_iterator("."), {}), 4 + 41) << "nothing made";
}

// A target that is neither a plain file nor a folder is written into and stays what it was,
// through links as well.
TEST_F(FileSystem, WriteFileReplacingWritesIntoPipesAndDevices)
{
    // More than a pipe holds, so the writes wait for the reader.
    const std::string big(1 << 20, 'p');
    {
        PipeReader pipe("pipe");
        ASSERT_TRUE(pipe.Ready());
        fs::create_symlink("pipe", "settings.ini");
        EXPECT_TRUE(WriteFileReplacing("settings.ini", big.data(), big.size()));
        const std::string& received = pipe.Finish();
        EXPECT_EQ(received.size(), big.size());
        EXPECT_TRUE(received == big) << "the reader got the bytes as written";
        EXPECT_TRUE(fs::is_fifo("pipe"));
        EXPECT_TRUE(fs::is_symlink("settings.ini"));
    }
    {
        // A reader that goes away fails the save with EPIPE and does not end the program.
        PipeReader pipe("gone", 1);
        ASSERT_TRUE(pipe.Ready());
        errno = 0;
        EXPECT_FALSE(WriteFileReplacing("gone", big.data(), big.size()));
        EXPECT_EQ(errno, EPIPE);
        sigset_t pending, mask;
        ASSERT_EQ(::sigpending(&pending), 0);
        EXPECT_FALSE(sigismember(&pending, SIGPIPE)) << "the signal is taken back";
        ASSERT_EQ(::pthread_sigmask(SIG_BLOCK, nullptr, &mask), 0);
        EXPECT_FALSE(sigismember(&mask, SIGPIPE)) << "the signal mask is as it was";
        EXPECT_TRUE(fs::is_fifo("gone"));
    }
    {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        std::strcpy(address.sun_path, "socket");
        ASSERT_EQ(::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
        errno = 0;
        EXPECT_FALSE(WriteFileReplacing("socket", "x", 1));
        EXPECT_EQ(errno, ENXIO);
        EXPECT_TRUE(fs::is_socket("socket"));
        ::close(s);
    }
    // A null device of this folder's own (only root may make one), so that a fault here could
    // replace nothing but it.
    if (::mknod("null", S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
        const int fd = ::open("null", O_WRONLY);
        if (fd >= 0) {
            ::close(fd);
            fs::create_symlink(fs::absolute("null"), "Rigora.ini");
            EXPECT_TRUE(WriteFileReplacing("Rigora.ini", big.data(), big.size()));
            EXPECT_TRUE(fs::is_character_file("null"));
            EXPECT_TRUE(fs::is_symlink("Rigora.ini"));
        }
    }
    for (const auto& entry : fs::directory_iterator("."))
        EXPECT_EQ(entry.path().string().find(".tmp-"), std::string::npos) << entry.path();
}

// A replaced file keeps its owner and group, and the set-ID bits that a change of owner
// clears. A process that may not give the file away still replaces it, as its own.
TEST_F(FileSystem, WriteFileReplacingKeepsOwnerAndGroup)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "only root may give a file to another owner";
    const std::string target = folder.Write("owned.ini", "old");
    ASSERT_EQ(::chown(target.c_str(), 4242, 4343), 0);
    ASSERT_EQ(::chmod(target.c_str(), 06754), 0);
    ASSERT_TRUE(WriteFileReplacing("owned.ini", "new", 3));
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(ReadBytes(target), "new");
    EXPECT_EQ(st.st_uid, 4242u);
    EXPECT_EQ(st.st_gid, 4343u);
    EXPECT_EQ(st.st_mode & 07777, 06754u);

    const std::string theirs = folder.Write("shared/root.ini", "root's");
    ASSERT_EQ(::chmod(folder.path().c_str(), 0711), 0);
    ASSERT_EQ(::chmod((folder.path() / "shared").c_str(), 0777), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        const bool saved = ::setgid(4343) == 0 && ::setuid(4242) == 0 &&
                           WriteFileReplacing(theirs.c_str(), "mine", 4);
        ::_exit(saved ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
        << "saved without the right to keep the owner";
    EXPECT_EQ(ReadBytes(theirs), "mine");
    ASSERT_EQ(::stat(theirs.c_str(), &st), 0);
    EXPECT_EQ(st.st_uid, 4242u);
}

// A save that returns is on disk: the data is flushed while the old file is still in place,
// then, after the rename, the folder that holds the new name.
TEST_F(FileSystem, WriteFileReplacingFlushesTheDataThenTheFolder)
{
    const std::string target = folder.Write("sub/saved.mdq", "old");
    struct stat sub;
    ASSERT_EQ(::stat((folder.path() / "sub").c_str(), &sub), 0);
    FlushLog log{target, sub.st_ino, {}};
    gFlushLog = &log;
    const bool ok = WriteFileReplacing("sub/saved.mdq", "new", 3);
    gFlushLog = nullptr;
    ASSERT_TRUE(ok);
    EXPECT_EQ(log.flushes, (std::vector<std::string>{"file with old", "folder with new"}));
}

TEST_F(FileSystem, CurrentAndProgramFolders)
{
    EXPECT_EQ(fs::path(here), fs::canonical(folder.path()));
    EXPECT_EQ(ProgramFileName(), "platform_tests");
    const std::string programFolder = ProgramFolder();
    ASSERT_FALSE(programFolder.empty());
    EXPECT_EQ(programFolder.back(), '/');
    EXPECT_TRUE(fs::exists(programFolder + ProgramFileName()));
}
