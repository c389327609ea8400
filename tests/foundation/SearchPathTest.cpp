#include "TQLIB/foundation/tqSearchPath.h"
#include "platform/FileSystem.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Runs each test inside a fresh folder, so relative names and the current folder are known.
class SearchPath : public ::testing::Test {
protected:
    void SetUp() override
    {
        previous = CurrentFolder();
        ASSERT_EQ(::chdir(folder.path().c_str()), 0);
        here = CurrentFolder();
        gNotFoundReports.clear();
        gSearchPath.Clear();
    }
    void TearDown() override
    {
        gSearchPath.Clear();
        ASSERT_EQ(::chdir(previous.c_str()), 0);
    }

    std::vector<std::string> Folders() const
    {
        std::vector<std::string> names;
        for (int i = 0; i < path.folders.num; ++i)
            names.push_back(path.folders[i]->c_str());
        return names;
    }

    TempFolder folder;
    std::string previous, here;
    tqSearchPath path;
};

} // namespace

TEST_F(SearchPath, AddDirOfTable)
{
    const std::string longFolder = std::string(300, 'd') + "/";
    const std::string longName = longFolder + "x.bmp";
    struct Case {
        const char* text;
        const char* stored;  // null: nothing stored
    } cases[] = {
        {"models/wood.bmp", "models/"},
        {"MODELS/x.3ds", nullptr},  // already stored, in another case
        {"C:\\Data\\Maps\\\r", "C:\\Data\\Maps\\"},
        {"textures\\", "textures\\"},
        {"wood.bmp", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
        {"a/b\\c.txt", "a/b\\"},
        {"/", "/"},
        // A folder of any length is stored whole.
        {longName.c_str(), longFolder.c_str()},
    };
    std::vector<std::string> expected;
    for (const Case& c : cases) {
        const char* got = path.AddDirOf(c.text);
        if (c.stored) {
            ASSERT_NE(got, nullptr) << c.text;
            EXPECT_STREQ(got, c.stored);
            expected.push_back(c.stored);
        } else {
            EXPECT_EQ(got, nullptr) << (c.text ? c.text : "(null)");
        }
    }
    EXPECT_EQ(Folders(), expected);
}

TEST_F(SearchPath, AddFullPathOf)
{
    char* file = path.AddFullPathOf("models/wood.bmp");
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file, "wood.bmp");
    EXPECT_EQ(path.result, here + "/models/wood.bmp");
    EXPECT_EQ(Folders(), std::vector<std::string>{here + "/models/"});

    // A name whose folder is stored, in any case, gives its file part and stores nothing.
    file = path.AddFullPathOf((here + "/MODELS/other.3ds").c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file, "other.3ds");
    EXPECT_EQ(path.folders.num, 1);

    // A zero at the file part leaves the bare folder.
    *file = 0;
    EXPECT_STREQ(path.Result(), (here + "/MODELS/").c_str());

    // Full paths of 128 characters or more are neither cut nor refused.
    const std::string deep = std::string(200, 'q') + "\\" + "file.txt";
    file = path.AddFullPathOf(deep.c_str());
    ASSERT_NE(file, nullptr);
    EXPECT_STREQ(file, "file.txt");
    EXPECT_EQ(path.folders.num, 2);
    EXPECT_EQ(std::string(path.folders[1]->c_str()), here + "/" + std::string(200, 'q') + "/");

    EXPECT_STREQ(path.AddFullPathOf("sub/"), "");
    EXPECT_EQ(path.AddFullPathOf(""), nullptr);
    EXPECT_EQ(path.AddFullPathOf(nullptr), nullptr);
    EXPECT_TRUE(path.result.empty());
    EXPECT_EQ(path.folders.num, 3);
}

// The current folder comes first, then the stored folders in the order added.
TEST_F(SearchPath, FindOrder)
{
    folder.Write("both.txt", "here");
    folder.Write("first/both.txt", "first");
    folder.Write("first/one.txt", "first");
    folder.Write("second/one.txt", "second");
    folder.Write("second/Two.TXT", "second");
    folder.Write("second/sub", "not a folder");
    std::filesystem::create_directory(folder.path() / "first" / "dir.txt");
    path.AddDirOf("first/x");
    path.AddDirOf("SECOND\\x");

    struct Case {
        const char* name;
        const char* found;  // null: not found
    } cases[] = {
        {"both.txt", "both.txt"},
        {"one.txt", "first/one.txt"},
        {"two.txt", "SECOND\\two.txt"},  // the stored text, opened without regard to case
        {"dir.txt", nullptr},            // a folder is not a file
        {"missing.txt", nullptr},
        {"", nullptr},
        {nullptr, nullptr},
    };
    for (const Case& c : cases) {
        const char* found = path.Find(c.name);
        if (c.found) {
            ASSERT_NE(found, nullptr) << c.name;
            EXPECT_STREQ(found, c.found);
            EXPECT_EQ(found, path.Result());
        } else {
            EXPECT_EQ(found, nullptr) << (c.name ? c.name : "(null)");
            EXPECT_TRUE(path.result.empty());
        }
    }
}

// A folder and name together of 128 characters or more are still tried.
TEST_F(SearchPath, FindsLongPaths)
{
    const std::string deep = std::string(150, 'f') + "/";
    folder.Write(deep + "texture.tga", "x");
    path.AddDirOf((deep + "any").c_str());
    const char* found = path.Find("texture.tga");
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(std::string(found), deep + "texture.tga");
}

TEST_F(SearchPath, RemoveAndClear)
{
    for (const char* text : {"a/", "b/", "c/"})
        path.AddDirOf(text);
    for (int index : {-1, 3, 100})
        path.Remove(index);
    EXPECT_EQ(Folders(), (std::vector<std::string>{"a/", "b/", "c/"}));
    path.Remove(0);
    EXPECT_EQ(Folders(), (std::vector<std::string>{"b/", "c/"}));
    path.Remove(1);
    EXPECT_EQ(Folders(), std::vector<std::string>{"b/"});
    path.Clear();
    EXPECT_EQ(path.folders.num, 0);
    EXPECT_EQ(path.folders.element, nullptr);
    EXPECT_NE(path.AddDirOf("b/"), nullptr) << "a removed folder may be added again";
}

TEST_F(SearchPath, OpenFileOnPathAndTheNotFoundHook)
{
    folder.Write("data/Model.MD3", "IDP3");
    folder.Write("data/empty.txt", "");
    gSearchPath.AddDirOf("Data/");

    std::unique_ptr<tqFile> file(OpenFileOnPath("model.md3"));
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->GetSize(), 4u);
    EXPECT_STREQ(file->name.c_str(), "Data/model.md3");
    EXPECT_TRUE(gNotFoundReports.empty());

    // Each failure is reported once, with the name asked for; a null name is not reported.
    EXPECT_EQ(OpenFileOnPath("missing.md3"), nullptr);
    EXPECT_EQ(OpenFileOnPath("empty.txt"), nullptr);
    EXPECT_EQ(OpenFileOnPath(""), nullptr);
    EXPECT_EQ(OpenFileOnPath(nullptr), nullptr);
    EXPECT_EQ(gNotFoundReports, (std::vector<std::string>{"missing.md3", "empty.txt", ""}));
}
