// "Rigora.ini": the search folders, one line each.
#include "character_viewer/RigoraSettings.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// Copies the folders in search order, so that a test compares both their text and their sequence.
std::vector<std::string> Folders(const tqSearchPath& path)
{
    std::vector<std::string> out;
    for (int i = 0; i < path.folders.num; ++i)
        out.push_back(path.folders[i]->Safe());
    return out;
}

TEST(RigoraSettings, FirstRunWritesTheDataFolderAlone)
{
    TempFolder dir;
    const std::string ini = SettingsFileName((dir.path().string() + "/").c_str());
    EXPECT_EQ(ini, dir.path().string() + "/Rigora.ini");
    tqSearchPath path;
    path.AddDirOf("Data/");
    // No file exists yet, so loading must leave the folder added beforehand as the only entry.
    LoadSearchPaths(path, ini.c_str());
    EXPECT_EQ(Folders(path), std::vector<std::string>{"Data/"});
    ASSERT_TRUE(SaveSearchPaths(path, ini.c_str()));
    EXPECT_EQ(ReadBytes(ini), "Data/\r\n");
}

TEST(RigoraSettings, LinesGiveTheirFoldersUpToTheLastSeparator)
{
    TempFolder dir;
    // Line ends are mixed on purpose, and the last line has none. Either slash counts as a
    // separator, so "/opt/textures" gives "/opt/" while "bare" and the blank line give nothing.
    const std::string ini = dir.Write("Rigora.ini",
                                      "/models/players/\r\n"
                                      "data/\n"                 // already there, in other case
                                      "C:\\game\\skins\\\r\n"
                                      "/opt/textures\r\n"       // no trailing separator
                                      "bare\r\n"                // no separator at all
                                      "\r\n"
                                      "/last/without/newline/");
    tqSearchPath path;
    path.AddDirOf("Data/");
    LoadSearchPaths(path, ini.c_str());
    // The folder already present stays first and keeps its spelling; "data/" adds no second entry.
    EXPECT_EQ(Folders(path), (std::vector<std::string>{"Data/", "/models/players/", "C:\\game\\skins\\", "/opt/",
                                                        "/last/without/newline/"}));

    ASSERT_TRUE(SaveSearchPaths(path, ini.c_str()));
    EXPECT_EQ(ReadBytes(ini),
              "Data/\r\n/models/players/\r\nC:\\game\\skins\\\r\n/opt/\r\n/last/without/newline/\r\n");
    // Starts empty, without "Data/", to show that the saved file alone restores the whole list.
    tqSearchPath again;
    LoadSearchPaths(again, ini.c_str());
    EXPECT_EQ(Folders(again), Folders(path));
}

// True when the file read, or was missing or empty; false when it is there but does not read,
// found without regard to case like the file itself.
TEST(RigoraSettings, LoadTellsAFileThatIsThereButDoesNotRead)
{
    namespace fs = std::filesystem;
    TempFolder dir;
    const fs::path ini = dir.path() / "Rigora.ini";
    const struct {
        const char* what;
        std::function<void()> make;
        bool loaded;
    } cases[] = {
        {"missing", [] {}, true},
        {"empty", [&] { dir.Write("Rigora.ini", ""); }, true},
        {"folders", [&] { dir.Write("Rigora.ini", "/kept/\r\n"); }, true},
        {"a folder", [&] { fs::create_directory(ini); }, false},
        {"a folder in other case", [&] { fs::create_directory(dir.path() / "RIGORA.INI"); }, false},
        {"past 4 GiB",
         [&] {
             dir.Write("Rigora.ini", "/kept/\r\n");
             // The size becomes exactly 2 to the power of 32. Cut to 32 bits that is 0, which
             // would pass for an empty file and count as loaded, though the first line is valid.
             fs::resize_file(ini, std::uintmax_t{1} << 32);
         },
         false},
    };
    for (const auto& c : cases) {
        // Both spellings are removed before each case, since the lookup ignores case and a
        // leftover folder would decide the next result.
        fs::remove_all(ini);
        fs::remove_all(dir.path() / "RIGORA.INI");
        c.make();
        tqSearchPath path;
        EXPECT_EQ(LoadSearchPaths(path, ini.string().c_str()), c.loaded) << c.what;
    }
    tqSearchPath path;
    // A missing parent folder counts as a missing file, not as a failure.
    EXPECT_TRUE(LoadSearchPaths(path, (dir.path() / "no folder" / "Rigora.ini").string().c_str()));
}

TEST(RigoraSettings, FailedSaveKeepsTheOldFile)
{
    TempFolder dir;
    tqSearchPath path;
    path.AddDirOf("Data/");
    EXPECT_FALSE(SaveSearchPaths(path, (dir.path() / "gone" / "Rigora.ini").string().c_str()));
    // The failed save must not create the parent folder either.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "gone"));
    // A folder that bears the file's name can't be written as a file; the save must report that
    // and leave it in place.
    std::filesystem::create_directory(dir.path() / "Rigora.ini");
    EXPECT_FALSE(SaveSearchPaths(path, (dir.path() / "Rigora.ini").string().c_str()));
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "Rigora.ini"));
}

} // namespace
