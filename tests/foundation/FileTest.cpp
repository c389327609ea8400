/*
 * Loads real files from a temporary folder through tqFile and splits text into lines with
 * NextLine. After a successful load, buffer holds the file's bytes plus one zero that size leaves
 * out, and cursor points at the start of buffer. NextLine is given a cursor but no length, so that
 * zero is what ends its scan. The last test joins the two by walking a loaded buffer through a
 * copy of the file's cursor.
 */
#include "TQLIB/foundation/tqFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fcntl.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// The state shared by a closed file, a load that failed after opening, and an object that was
// never loaded. All four fields are compared, so a stale pointer or name left beside a zero size
// is caught.
void ExpectEmpty(const tqFile& file)
{
    EXPECT_EQ(file.size, 0u);
    EXPECT_EQ(file.buffer, nullptr);
    EXPECT_EQ(file.cursor, nullptr);
    EXPECT_EQ(file.name.length, 0);
}

} // namespace

TEST(File, LoadsTheWholeFileWithAHiddenZero)
{
    TempFolder folder;
    // The explicit length 7 keeps the zero at index 3; built from the pointer alone, the string
    // would end after "MDQ".
    const std::string bytes("MDQ\0\x01\x02\xff", 7);
    const std::string path = folder.Write("model.mdq", bytes);
    tqFile file;
    ASSERT_TRUE(file.Load(path.c_str()));
    EXPECT_EQ(file.GetSize(), 7u);
    // Compared by length and not as a C string, so the bytes after the embedded zero are checked
    // too.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(file.GetData(0)), 7), bytes);
    EXPECT_EQ(file.buffer[7], 0) << "one zero after the data, not counted in size";
    EXPECT_EQ(file.cursor, reinterpret_cast<char*>(file.buffer));
    EXPECT_STREQ(file.name.c_str(), path.c_str());

    // A second load replaces the contents.
    const std::string other = folder.Write("other.txt", "x");
    ASSERT_TRUE(file.Load(other.c_str()));
    EXPECT_EQ(file.GetSize(), 1u);
    EXPECT_STREQ(file.name.c_str(), other.c_str());
    file.Close();
    ExpectEmpty(file);
}

// A failed open leaves the object as it was; any later failure leaves it empty.
TEST(File, RefusedFiles)
{
    TempFolder folder;
    const std::string loaded = folder.Write("loaded.txt", "keep");
    const std::string empty = folder.Write("empty.txt", "");
    const std::string sub = folder.Write("sub/inner.txt", "x");
    const std::string missing = (folder.path() / "missing.txt").string();
    const std::string subFolder = (folder.path() / "sub").string();

    // A folder counts as a failed open, like a missing or empty name, so the old contents stay. A
    // file of zero bytes does open, and by the time it is refused the old contents are gone.
    struct Case {
        std::string path;
        bool keepsOld;
    } cases[] = {{missing, true}, {"", true}, {subFolder, true}, {empty, false}};
    for (const Case& c : cases) {
        // Each case gets its own object already holding "keep", so there are 4 old bytes to
        // preserve or lose.
        tqFile file;
        ASSERT_TRUE(file.Load(loaded.c_str()));
        EXPECT_FALSE(file.Load(c.path.c_str())) << c.path;
        if (c.keepsOld) {
            EXPECT_EQ(file.GetSize(), 4u) << c.path;
            EXPECT_STREQ(file.name.c_str(), loaded.c_str());
        } else {
            ExpectEmpty(file);
        }
    }
    tqFile none;
    EXPECT_FALSE(none.Load(nullptr));
    ExpectEmpty(none);
}

// Files of 4 GiB or more are refused before anything is allocated or read; a sparse file
// makes one without using the disk.
TEST(File, RefusesFilesOf4GiB)
{
    TempFolder folder;
    const std::string path = folder.Write("huge.bin", "");
    const int fd = ::open(path.c_str(), O_WRONLY);
    ASSERT_GE(fd, 0);
    // The size is 2^32, one more than 32 bits can hold; cut to 32 bits it would read as 0. The
    // shift is done in off_t because shifting a 32-bit int by 32 is undefined.
    const bool made = ::ftruncate(fd, off_t(1) << 32) == 0;
    ::close(fd);
    // A file system may refuse the size, which says nothing about Load, so the test is skipped
    // instead of failed. The descriptor is already closed at this point.
    if (!made)
        GTEST_SKIP() << "no sparse file of 4 GiB here";
    tqFile file;
    EXPECT_FALSE(file.Load(path.c_str()));
    ExpectEmpty(file);
}

// Names written on Windows: another case, and backslashes.
TEST(File, LoadsNamesWrittenOnWindows)
{
    TempFolder folder;
    folder.Write("Textures/House_S1.TGA", "tga");
    // On POSIX a backslash is an ordinary character in a path, so the second name reaches Load
    // with it intact, and Load has to treat it as a folder separator.
    for (const char* name : {"textures/HOUSE_S1.tga", "TEXTURES\\house_s1.TGA"}) {
        const std::string path = (folder.path() / name).string();
        tqFile file;
        EXPECT_TRUE(file.Load(path.c_str())) << name;
        EXPECT_EQ(file.GetSize(), 3u) << name;
    }
}

// Only "\n" ends a line, so a "\r" before it stays in the text. A final "\n" does not open another
// empty line: "one\ntwo\n" gives two lines, "\n\n" gives two empty ones and "" gives none.
TEST(NextLine, SplitsTable)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
        std::string rest;
    } cases[] = {
        {"a\r\nb", {"a\r", "b"}, ""},
        {"one\ntwo\n", {"one", "two"}, ""},
        {"one\r\ntwo\r\n3", {"one\r", "two\r", "3"}, ""},
        {"\n\n", {"", ""}, ""},
        {"no end", {"no end"}, ""},
        {"last\r", {"last\r"}, ""},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        // NextLine needs writable text ending in a zero: each line comes back as a C string inside
        // this buffer, so the "\n" after it has to become a zero.
        std::vector<char> text(c.text.begin(), c.text.end());
        text.push_back(0);
        char* cursor = text.data();
        std::vector<std::string> lines;
        while (char* line = NextLine(&cursor))
            lines.push_back(line);
        EXPECT_EQ(lines, c.lines) << c.text;
        EXPECT_EQ(std::string(cursor), c.rest) << "the cursor ends at the text's zero";
        // The string comparison above would also pass at a zero that replaced a "\n", so the
        // position itself is checked against the end of the text.
        EXPECT_EQ(cursor + c.rest.size(), text.data() + c.text.size());
    }
    // Both a null cursor address and a cursor that is itself null give null.
    EXPECT_EQ(NextLine(nullptr), nullptr);
    char* null = nullptr;
    EXPECT_EQ(NextLine(&null), nullptr);
}

// Over a loaded file the scan stops at the hidden zero: the last line without "\n" is
// read and nothing past the data is read (ASan watches the exact allocation).
TEST(NextLine, OverALoadedFile)
{
    TempFolder folder;
    const std::string path = folder.Write("Facetta.ini", "2\r\nmodels\\\r\ntextures/");
    tqFile file;
    ASSERT_TRUE(file.Load(path.c_str()));
    // The scan moves this copy. It ends at offset 21, the size of the text, where the uncounted
    // zero stands.
    char* cursor = file.cursor;
    std::vector<std::string> lines;
    while (char* line = NextLine(&cursor))
        lines.push_back(line);
    EXPECT_EQ(lines, (std::vector<std::string>{"2\r", "models\\\r", "textures/"}));
    EXPECT_EQ(cursor, reinterpret_cast<char*>(file.buffer) + file.size);
    EXPECT_EQ(file.cursor, reinterpret_cast<char*>(file.buffer)) << "the file's cursor stays";
}
