#include "mesh_viewer/FolderConversion.h"

#include "TQLIB/model/tqModelFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace fs = std::filesystem;

namespace {

const fs::path kModels = TQ_3DS_MODELS;

// A source folder of genuine scenes under several endings, one empty file, one named as a
// scene that is not one and one that is not a 3D Studio file at all, and an empty target
// folder. The scenes' textures are not copied.
class FolderConversion : public testing::Test {
protected:
    void SetUp() override
    {
        if (!fs::exists(kModels / "test1.3ds"))
            GTEST_SKIP() << "assimp-testmodels is not installed";
        fs::create_directory(source());
        fs::create_directory(target());
        fs::copy_file(kModels / "test1.3ds", source() / "Car.3ds");
        fs::copy_file(kModels / "RotatingCube.3DS", source() / "CUBE.3DS");
        fs::copy_file(kModels / "fels.3ds", source() / "rock.3Ds");
        dir.Write("src/Broken.3ds", "");
        dir.Write("src/Notes.3ds", "not a 3D Studio scene");
        dir.Write("src/scene.MAX", "not converted");
        gNotFoundReports.clear();
    }
    fs::path source() const { return dir.path() / "src"; }
    fs::path target() const { return dir.path() / "out"; }
    ConversionCount Run(std::vector<std::string>& texts)
    {
        return ConvertFolder(source().string() + "/", target().string() + "/",
                             [&](const std::string& text) { texts.push_back(text); });
    }
    TempFolder dir;
};

TEST_F(FolderConversion, EverySceneBecomesAModelFileAndBrokenOnesAreSkipped)
{
    std::vector<std::string> texts;
    const ConversionCount count = Run(texts);
    EXPECT_EQ(count.converted, 3);
    EXPECT_EQ(count.unread, 2);
    EXPECT_EQ(count.unwritten, 0);
    // The file that is read but is no scene says so; the unreadable one has its not-found report.
    EXPECT_EQ(texts, (std::vector<std::string>{"Convert: Broken.3ds", "Convert: CUBE.3DS", "Convert: Car.3ds",
                                               "Convert: Notes.3ds",
                                               "Error Loading: " + source().string() + "/Notes.3ds",
                                               "Convert: rock.3Ds"}));
    std::vector<std::string> written;
    for (const auto& e : fs::directory_iterator(target()))
        written.push_back(e.path().filename().string());
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, (std::vector<std::string>{"CUBE.MDQ", "Car.MDQ", "rock.MDQ"}));
    // The empty file is reported as not found; so are the scenes' textures, which were not copied.
    ASSERT_FALSE(gNotFoundReports.empty());
    EXPECT_EQ(gNotFoundReports[0], source().string() + "/Broken.3ds");
}

TEST_F(FolderConversion, ModelFileHoldsTheSceneItCameFrom)
{
    std::vector<std::string> texts;
    Run(texts);
    std::unique_ptr<tqGroup> scene(LoadModel((source() / "Car.3ds").string().c_str()));
    std::unique_ptr<tqGroup> model(LoadModel((target() / "Car.MDQ").string().c_str()));
    ASSERT_TRUE(scene);
    ASSERT_TRUE(model);
    ASSERT_GT(scene->meshes.num, 0);
    ASSERT_EQ(model->meshes.num, scene->meshes.num);
    // The images lie elsewhere; the model still names them as the scene does.
    std::set<std::string> textures;
    for (int i = 0; i < scene->meshes.num; ++i) {
        const tqMesh& a = *scene->meshes[i];
        const tqMesh& b = *model->meshes[i];
        EXPECT_EQ(std::string(b.name.Safe()), a.name.Safe());
        EXPECT_EQ(std::string(b.textureFile.Safe()), a.textureFile.Safe());
        if (b.textureFile.length)
            textures.insert(b.textureFile.c_str());
        ASSERT_EQ(b.vertices.num, a.vertices.num);
        ASSERT_EQ(b.indices.num, a.indices.num);
        for (int v = 0; v < a.vertices.num; ++v)
            ASSERT_EQ(b.vertices[v], a.vertices[v]);
        for (int k = 0; k < a.indices.num; ++k)
            ASSERT_EQ(b.indices[k], a.indices[k]);
    }
    EXPECT_EQ(textures, (std::set<std::string>{"CWALL02.JPG", "IMAGE1.JPG", "IMAGE2.JPG"}));
}

TEST_F(FolderConversion, UnwritableTargetIsReportedPerFile)
{
    fs::remove(target());
    std::vector<std::string> texts;
    const ConversionCount count = Run(texts);
    EXPECT_EQ(count.converted, 0);
    EXPECT_EQ(count.unwritten, 3);
    ASSERT_GE(texts.size(), 3u);
    EXPECT_EQ(texts[2], "Error:Saving " + target().string() + "/CUBE.MDQ Failed");
}

TEST_F(FolderConversion, FolderWithoutScenesConvertsNothing)
{
    std::vector<std::string> texts;
    const ConversionCount count = ConvertFolder(target().string() + "/", source().string() + "/",
                                                [&](const std::string& text) { texts.push_back(text); });
    EXPECT_EQ(count.converted + count.unread + count.unwritten, 0);
    EXPECT_TRUE(texts.empty());
}

TEST(ConvertedName, LastThreeCharactersBecomeMDQ)
{
    EXPECT_EQ(ConvertedName("Car.3ds"), "Car.MDQ");
    EXPECT_EQ(ConvertedName("TANK.3DS"), "TANK.MDQ");
    EXPECT_EQ(ConvertedName("a.b.3dS"), "a.b.MDQ");
}

} // namespace
