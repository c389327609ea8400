/*
 * Checks how the list of search folders is stored in Facetta.ini and read again. The file holds a
 * count on its first line and then one folder per line, written with CR LF. Reading appends to the
 * tqSearchPath it is given and is lenient about damaged text, while its result tells a file that
 * could not be read from one that is missing. The tests use a temporary folder wherever they touch
 * the disk.
 */
#include "mesh_viewer/SearchPathSettings.h"

#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace {

// Copies the folders into plain strings, so that one comparison covers count, order and letter
// case.
std::vector<std::string> Folders(const tqSearchPath& paths)
{
    std::vector<std::string> out;
    for (int i = 0; i < paths.folders.num; ++i)
        out.push_back(paths.folders[i]->Safe());
    return out;
}

TEST(SearchPathSettings, FirstRunWritesZeroAndCrLf)
{
    TempFolder dir;
    const std::string path = SettingsFileIn(dir.path().string());
    EXPECT_EQ(path, dir.path().string() + "/Facetta.ini");
    tqSearchPath paths;
    ReadSearchPaths(path, paths);
    EXPECT_EQ(paths.folders.num, 0);
    ASSERT_TRUE(WriteSearchPaths(path, paths));
    // An empty list still writes its count line, so the file is never left without a number.
    EXPECT_EQ(ReadBytes(path), "0\r\n");
}

TEST(SearchPathSettings, RootFolderIsJoinedWithoutDoubleSeparator)
{
    EXPECT_EQ(SettingsFileIn("/"), "/Facetta.ini");
    EXPECT_EQ(SettingsFileIn("/home/user"), "/home/user/Facetta.ini");
    EXPECT_EQ(SettingsFileIn(""), "Facetta.ini");  // start folder unknown: not the root's
}

TEST(SearchPathSettings, RoundTripKeepsOrderAndBytes)
{
    TempFolder dir;
    const std::string path = SettingsFileIn(dir.path().string());
    // At 307 characters, this folder shows that neither writing nor reading cuts a long line.
    const std::string longFolder = "/data/" + std::string(300, 'x') + "/";
    tqSearchPath paths;
    // AddDirOf keeps the text up to and including the last separator, slash or backslash, so
    // "/models/car.3ds" becomes "/models/".
    paths.AddDirOf("/models/car.3ds");
    paths.AddDirOf("C:\\textures\\wood.bmp");
    paths.AddDirOf((longFolder + "a.3ds").c_str());
    ASSERT_TRUE(WriteSearchPaths(path, paths));
    EXPECT_EQ(ReadBytes(path), "3\r\n/models/\r\nC:\\textures\\\r\n" + longFolder + "\r\n");

    tqSearchPath back;
    ReadSearchPaths(path, back);
    EXPECT_EQ(Folders(back), (std::vector<std::string>{"/models/", "C:\\textures\\", longFolder}));
}

TEST(SearchPathSettings, DamagedFilesAddWhatTheyHold)
{
    struct Case {
        const char* text;
        std::vector<std::string> folders;
    } cases[] = {
        {"5\r\n/a/\r\n/b/\r\n", {"/a/", "/b/"}},              // fewer lines than the count
        {"2\n/a/\n/b/\n", {"/a/", "/b/"}},                    // LF line ends
        {"1\r\n/a/\r\n/b/\r\n", {"/a/"}},                     // count limits the lines read
        {"2\r\nbare\r\n/b/\r\n", {"/b/"}},                    // a line without a separator
        {"2\r\n/Models/\r\n/models/\r\n", {"/Models/"}},      // equal without regard to case
        {"  +2\r\n/a/\r\n/b/\r\n", {"/a/", "/b/"}},           // atol's white space and sign
        {"2 folders\r\n/a/\r\n/b/\r\n", {"/a/", "/b/"}},      // a number leading the line
        {"abc\r\n/a/\r\n", {}},                               // no number
        {"-3\r\n/a/\r\n", {}},                                // negative
        {"0\r\n/a/\r\n", {}},
        {"99999999999999999999\r\n/a/\r\n", {}},              // does not fit: refused
        {"2\r\n/a/\r\n/b/", {"/a/", "/b/"}},                  // a last line without "\n"
        {"2", {}},                                            // no line end at all
        {"", {}},                                             // empty file
    };
    for (const Case& c : cases) {
        // Each case needs its own folder and list: reading adds to what the list already holds, so
        // folders from an earlier case would remain.
        TempFolder dir;
        const std::string path = dir.Write("Facetta.ini", c.text);
        tqSearchPath paths;
        ReadSearchPaths(path, paths);
        // PrintToString escapes the line ends, which keeps a failing case's file text readable on
        // one line.
        EXPECT_EQ(Folders(paths), c.folders) << "file: " << testing::PrintToString(std::string(c.text));
    }
}

TEST(SearchPathSettings, DuplicateFolderIsWrittenOnceAsFirstSeen)
{
    TempFolder dir;
    const std::string path = dir.Write("Facetta.ini", "3\r\n/Models/\r\n/MODELS/\r\nbare\r\n");
    tqSearchPath paths;
    ReadSearchPaths(path, paths);
    ASSERT_TRUE(WriteSearchPaths(path, paths));
    // The count is made from the folders kept, not taken from the old file: of three lines, one is
    // a repeat in other letter case and one has no separator, which leaves 1.
    EXPECT_EQ(ReadBytes(path), "1\r\n/Models/\r\n");
}

TEST(SearchPathSettings, MissingFileAddsNothingAndKeepsFolders)
{
    TempFolder dir;
    tqSearchPath paths;
    // A folder is present before the read, so clearing the list for a missing file would show.
    paths.AddDirOf("/kept/");
    ReadSearchPaths((dir.path() / "Facetta.ini").string(), paths);
    EXPECT_EQ(Folders(paths), std::vector<std::string>{"/kept/"});
}

TEST(SearchPathSettings, OnlyAFileThatExistsAndDidNotReadIsUnread)
{
    namespace fs = std::filesystem;
    struct Case {
        const char* what;
        std::function<void(const fs::path&)> make;
        bool read;  // the file was read, or there was none to read
    } cases[] = {
        {"missing", [](const fs::path&) {}, true},
        {"empty", [](const fs::path& ini) { std::ofstream{ini}; }, true},
        {"folders", [](const fs::path& ini) { std::ofstream{ini} << "1\r\n/a/\r\n"; }, true},
        {"a link to nothing", [](const fs::path& ini) { fs::create_symlink("gone", ini); }, true},
        {"a folder", [](const fs::path& ini) { fs::create_directory(ini); }, false},
        {"a link to itself", [](const fs::path& ini) { fs::create_symlink(ini.filename(), ini); }, false},
        {"too large to load", [](const fs::path& ini) {
             // The text at the start is valid, so only the size can be the reason for refusing the
             // file.
             std::ofstream{ini} << "1\r\n/a/\r\n";
             // 5 << 30 is 5 GiB. The shift is done in uintmax_t because the result does not fit a
             // 32-bit int.
             fs::resize_file(ini, std::uintmax_t{5} << 30);  // sparse: no disk is used
         }, false},
    };
    // A link to nothing counts as a missing file and so as read; a link to itself cannot be
    // resolved and counts as unread.
    for (const Case& c : cases) {
        TempFolder dir;
        const fs::path ini = dir.path() / "Facetta.ini";
        c.make(ini);
        tqSearchPath paths;
        EXPECT_EQ(ReadSearchPaths(ini.string(), paths), c.read) << c.what;
    }
}

TEST(SearchPathSettings, WriteFailureIsReported)
{
    TempFolder dir;
    tqSearchPath paths;
    paths.AddDirOf("/a/");
    // The parent folder does not exist, so the file cannot be created there.
    EXPECT_FALSE(WriteSearchPaths((dir.path() / "missing" / "Facetta.ini").string(), paths));
}

// Zero stands for no number as well as for one that does not fit: 2147483647 is accepted, and
// 2147483648 gives 0 instead of being cut to the limit. Negative counts come back as they are, and
// the reader then takes no folders.
TEST(SearchPathSettings, ParseFolderCountIsChecked)
{
    struct Case {
        const char* text;
        long count;
    } cases[] = {
        {"12", 12}, {"\t 7x", 7}, {"-4", -4}, {"+3", 3}, {"", 0}, {"x1", 0},
        {"--1", 0}, {"2147483647", 2147483647L}, {"2147483648", 0}, {"18446744073709551616", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseFolderCount(c.text), c.count) << c.text;
    // A null text counts as no number.
    EXPECT_EQ(ParseFolderCount(nullptr), 0);
}

} // namespace
