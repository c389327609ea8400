/*
 * Checks the file functions against real files on disk: opening and resolving names written with
 * backslashes or in another case, full paths, folder listings, patterns, and replacing a file's
 * contents. Most tests share a fixture that moves the process into a temporary folder and back, so
 * relative names in the tests start from a known place. Because the current folder belongs to the
 * whole process, these tests cannot run side by side in threads. The replacing tests also look at
 * what is left around the target: permissions, links, stray files and errno.
 */
#include "platform/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// Runs each test inside a fresh folder, so relative names are known.
class FileSystem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The old folder is noted before the move so that TearDown can return to it. The new one
        // is read back with CurrentFolder, not taken from the TempFolder, so expected paths are
        // built from the form the code itself reports.
        previous = CurrentFolder();
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        here = CurrentFolder();
    }
    // Runs before the fixture's members are destroyed, so the process has left the temporary
    // folder by the time its object goes away.
    void TearDown() override { ASSERT_EQ(::chdir(previous.c_str()), 0); }

    // Returns a marker text when the file does not open, which keeps a refused name apart from an
    // empty file in the tables.
    std::string Contents(const char* name)
    {
        FILE* f = OpenFile(name, "rb");
        if (!f)
            return "(not opened)";
        std::string text;
        // The character is kept in an int, since a char could not tell the byte 0xFF from EOF.
        for (int c; (c = std::fgetc(f)) != EOF;)
            text += static_cast<char>(c);
        std::fclose(f);
        return text;
    }

    TempFolder folder;
    std::string previous, here;
};

} // namespace

// Names as a Windows program writes them find the files on disk.
TEST_F(FileSystem, OpensNamesWrittenOnWindows)
{
    folder.Write("Data/Textures/House_S1.tga", "house");
    folder.Write("Data/Models/jeep1.jpg", "jeep");
    // On Linux a backslash is an ordinary character, so this is one file in the test folder, not a
    // file inside a folder named exact.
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
    // The resolved name stays relative and keeps its leading "..", while separators and letter
    // case become those found on disk.
    EXPECT_EQ(ResolveFileName("..\\TEXTURES\\house_s1.tga"), "../Textures/House_S1.tga");
    // An absolute name may mix both separators, here the real folder followed by a Windows-style
    // tail in the wrong case.
    EXPECT_EQ(Contents((here + "\\data\\textures\\HOUSE_S1.TGA").c_str()), "house");
}

TEST_F(FileSystem, WritingOverAFileInAnotherCase)
{
    folder.Write("Out/Settings.INI", "old");
    // Opening for writing must find the existing file too. Otherwise Linux would create a second
    // file differing only in case, which the last check of this part looks for.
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
    // A folder of that name exists, and it cannot be opened as a file to write.
    EXPECT_EQ(OpenFile("Out", "wb"), nullptr);
}

TEST_F(FileSystem, FullPathName)
{
    // No file is created in this test, so the paths come from the text and the current folder
    // alone. Dots and doubled slashes are folded, a trailing slash stays, and going up from the
    // root remains at the root.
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
    // The old value shows that a failure clears the output string and does not merely leave it
    // alone.
    std::string full = "stale";
    EXPECT_FALSE(FullPathName("", full));
    EXPECT_TRUE(full.empty());
    EXPECT_FALSE(FullPathName(nullptr, full));
}

TEST_F(FileSystem, ListFolderPatterns)
{
    for (const char* name : {"a.3ds", "B.3DS", "c.3ds.bak", "d.txt", "noext", "e.TXT"})
        folder.Write(std::string("Models/") + name, "x");
    // This folder's name fits several of the patterns, yet it appears in no expected list, since
    // only files are listed.
    fs::create_directories("Models/folder.3ds");
    // Lists are compared in order, and the order is by byte value: "B.3DS" precedes "a.3ds"
    // because B is 66 and a is 97. A pattern has to cover the whole name, so "*.3ds" leaves out
    // "c.3ds.bak", while "*.*" also takes "noext", which has no dot.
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
    // A question mark stands for exactly one character, so "w?d.*" misses "wood.bmp". A star may
    // have to give back what it took: in "aaa" against "*a" it ends up with "aa", and in
    // "mississippi" the second star covers "issi". A closing ".*" is also met by a name without an
    // extension.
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
    // The name differs in case from the file on disk, so the write must land in Model.mdq, and the
    // check below confirms that no second file appeared.
    ASSERT_TRUE(WriteFileReplacing("model.MDQ", "new", 3));
    EXPECT_EQ(ReadBytes(target), "new");
    struct stat st;
    ASSERT_EQ(::stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "a replaced file keeps its permissions";
    EXPECT_FALSE(fs::exists("model.MDQ"));

    // Zero bytes is a valid length and makes an empty file.
    ASSERT_TRUE(WriteFileReplacing("fresh.bin", "", 0));
    EXPECT_TRUE(fs::exists("fresh.bin"));
    EXPECT_EQ(fs::file_size("fresh.bin"), 0u);

    // A failure leaves its reason in errno.
    EXPECT_FALSE(WriteFileReplacing("no/such/folder/x.mdq", "x", 1));
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(WriteFileReplacing("fresh.bin/x.mdq", "x", 1));
    EXPECT_EQ(errno, ENOTDIR);
    EXPECT_FALSE(WriteFileReplacing("", "x", 1));
    EXPECT_EQ(errno, ENOENT);
    fs::create_directory("sub");
    // Cleared first, so that the EISDIR read below can only come from this call.
    errno = 0;
    EXPECT_FALSE(WriteFileReplacing("sub", "x", 1)) << "a folder is not replaced by a file";
    EXPECT_EQ(errno, EISDIR);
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
    // The target is relative to the folder of the link, not the current one. Read from the test
    // folder, "../data" would point outside it.
    fs::create_symlink("../data/real.mdq", "links/relative");
    fs::create_symlink(fs::absolute("links/relative"), "absolute");
    // Three links now lead to the file: chain to absolute, absolute to links/relative, and that
    // one to data/real.mdq.
    fs::create_symlink("absolute", "chain");
    for (const char* link : {"links/relative", "absolute", "chain"}) {
        SCOPED_TRACE(link);
        // Each round writes the link's own name, so contents left by an earlier round cannot pass
        // for a successful write.
        ASSERT_TRUE(WriteFileReplacing(link, link, std::strlen(link)));
        EXPECT_EQ(ReadBytes(real), link);
        ASSERT_TRUE(fs::is_symlink(link));
    }
    EXPECT_EQ(fs::read_symlink("links/relative"), "../data/real.mdq");
    struct stat st;
    ASSERT_EQ(::stat(real.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u) << "the file written keeps its permissions";
    // Counts the folder's entries: only real.mdq may be there after three replacements.
    EXPECT_EQ(std::distance(fs::directory_iterator("data"), {}), 1) << "no temporary file left";
    EXPECT_EQ(std::distance(fs::directory_iterator("links"), {}), 1);

    // The link lives in links, so the file it names is links/made.mdq, which does not exist yet.
    fs::create_symlink("made.mdq", "links/dangling");
    ASSERT_TRUE(WriteFileReplacing("links/dangling", "new", 3));
    EXPECT_EQ(ReadBytes("links/made.mdq"), "new");
    EXPECT_TRUE(fs::is_symlink("links/dangling"));

    fs::create_symlink("no/such/folder/x.mdq", "nowhere");
    // A link can be made before its target exists, which allows both the missing folder and the
    // two links that point at each other.
    fs::create_symlink("loop2", "loop1");
    fs::create_symlink("loop1", "loop2");
    const struct {
        const char* link;
        int reason;
    } broken[] = {{"nowhere", ENOENT}, {"loop1", ELOOP}};
    for (const auto& c : broken) {
        SCOPED_TRACE(c.link);
        errno = 0;
        EXPECT_FALSE(WriteFileReplacing(c.link, "x", 1));
        EXPECT_EQ(errno, c.reason);
        EXPECT_TRUE(fs::is_symlink(c.link));
    }
}

// A write that fails part way leaves the old file whole and no temporary file behind, and the
// write's reason in errno, also for a new file. A file size limit makes the write fail even
// for root.
TEST_F(FileSystem, FailedWriteKeepsTheOldFile)
{
    const std::string target = folder.Write("keep.mdq", "precious");
    rlimit saved;
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Only the soft limit is lowered, as a process may raise that again up to its hard limit
    // without special rights. The 100000 bytes written below go well past 4096.
    small.rlim_cur = 4096;
    // By default this signal ends the process when the limit is passed. Ignored, it lets the write
    // return EFBIG instead.
    auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    const std::string big(100000, 'x');
    const bool ok = WriteFileReplacing(target.c_str(), big.data(), big.size());
    // errno is copied at once, before the next call can change it. The checks wait until the limit
    // and the signal handler are back, so they run under normal conditions.
    const int reason = errno;
    const bool madeNew = WriteFileReplacing("new.mdq", big.data(), big.size());
    const int newReason = errno;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previousHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(reason, EFBIG);
    EXPECT_FALSE(madeNew);
    EXPECT_EQ(newReason, EFBIG);
    EXPECT_EQ(ReadBytes(target), "precious");
    // The complete listing proves two things together: the failed new.mdq is gone, and no
    // temporary file remains under any name.
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(folder.path()))
        left.push_back(entry.path().filename().string());
    EXPECT_EQ(left, std::vector<std::string>{"keep.mdq"});
}

TEST_F(FileSystem, CurrentAndProgramFolders)
{
    // The temporary folder's path may pass through symbolic links, so it is made canonical before
    // the comparison.
    EXPECT_EQ(fs::path(here), fs::canonical(folder.path()));
    // The test program must be built under this name.
    EXPECT_EQ(ProgramFileName(), "platform_tests");
    const std::string programFolder = ProgramFolder();
    ASSERT_FALSE(programFolder.empty());
    EXPECT_EQ(programFolder.back(), '/');
    EXPECT_TRUE(fs::exists(programFolder + ProgramFileName()));
}
