// Models with real textures and drawing, on a headless Mesa context with the image library.
#include "tests/view/HeadlessGL.h"

#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/model/tq3DS.h"
#include "TQLIB/model/tqModelFile.h"
#include "TQLIB/view/tqImage.h"
#include "TQLIB/view/tqTexture.h"
#include "platform/FileSystem.h"
#include "tests/model/Chunks.h"
#include "tests/support/TestSupport.h"

#include <filesystem>
#include <memory>

using namespace chunks;

namespace {

class ModelTextures : public testing::Test {
protected:
    HeadlessGL gl;
    TempFolder folder;
    MessageBoxRecorder boxes;

    void SetUp() override
    {
        REQUIRE_GL(gl);
        if (!std::filesystem::exists(ProgramFolder() + PIXLOAD_LIBRARY_NAME))
            GTEST_SKIP() << "image library not built beside the tests";
        gSearchPath.AddDirOf((folder.path() / "x").c_str());
        gNotFoundReports.clear();
    }
    void TearDown() override
    {
        gTextures.Clear();
        gSearchPath.Clear();
    }
};

TEST_F(ModelTextures, SceneTexturesTravelThroughAModelFile)
{
    folder.Write("wood.tga", SolidTarga(4, 2, 10, 20, 30));
    folder.Write("scene.3ds", Scene(Material("wood", Map("WOOD.TGA")) + Material("same", Map("wood.tga")) +
                                    Material("lost", Map("gone.tga")) + Triangle("a", "wood") +
                                    Triangle("b", "same") + Triangle("c", "lost") + Triangle("d")));
    std::unique_ptr<tqGroup> scene(LoadModel("scene.3ds"));
    ASSERT_NE(scene, nullptr);
    ASSERT_EQ(scene->meshes.num, 4);
    const int wood = scene->meshes[0]->texture;
    ASSERT_GT(wood, 0);
    EXPECT_EQ(scene->meshes[1]->texture, wood);  // the same file, asked for in another case
    EXPECT_EQ(scene->meshes[2]->texture, 0);
    EXPECT_EQ(scene->meshes[3]->texture, -1);
    EXPECT_EQ(gNotFoundReports, std::vector<std::string>{"gone.tga"});
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(wood));
    GLint minFilter = 0;
    glGetTexParameteriv(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, &minFilter);
    EXPECT_EQ(minFilter, GL_LINEAR);  // the scene reader asks for no mipmaps

    // Saved, the texture travels as the name it was first loaded under, for both meshes; the
    // one whose image is missing, as the scene named it.
    const std::string saved = (folder.path() / "scene.MDQ").string();
    ASSERT_TRUE(scene->Save(saved.c_str()));
    const Bytes bytes = ReadBytes(saved);
    const Bytes chunk = U16(0x0105) + Str("WOOD.TGA");
    const size_t first = bytes.find(chunk);
    ASSERT_NE(first, Bytes::npos);
    const size_t second = bytes.find(chunk, first + 1);
    ASSERT_NE(second, Bytes::npos);
    const size_t lost = bytes.find(U16(0x0105), second + 1);
    ASSERT_NE(lost, Bytes::npos);
    EXPECT_EQ(bytes.substr(lost, 2 + 9), U16(0x0105) + Str("gone.tga"));
    EXPECT_EQ(bytes.find(U16(0x0105), lost + 1), Bytes::npos);

    std::unique_ptr<tqGroup> back(LoadModel("scene.MDQ"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->meshes[0]->texture, wood);
    EXPECT_EQ(back->meshes[1]->texture, wood);
    EXPECT_EQ(back->meshes[2]->texture, 0);  // still missing, still named
    EXPECT_EQ(back->meshes[3]->texture, -1);
    EXPECT_EQ(gNotFoundReports, (std::vector<std::string>{"gone.tga", "gone.tga"}));
    ASSERT_TRUE(back->Save(saved.c_str()));
    EXPECT_EQ(ReadBytes(saved), bytes);
    EXPECT_TRUE(boxes.boxes.empty());
}

// A scene mesh drawn through the driver with the checked counts and arrays: its triangle
// covers the middle of the view in its texture's colour.
TEST_F(ModelTextures, SceneMeshDrawsThroughTheDriver)
{
    constexpr int kSize = 64;
    HeadlessGL view(kSize, kSize);
    REQUIRE_GL(view);
    folder.Write("red.tga", SolidTarga(2, 2, 0, 0, 255));
    // After the axis turn, file (x, y, z) lands at (x, z, -y): the triangle lies in z = 0 of
    // the view when the file's y is 0. A face naming a missing vertex is dropped.
    const Bytes scene = Scene(Material("red", Map("red.tga")) +
                              Object("t", Vertices({0, 0, 0, 96, 0, 0, 0, 0, 96}) + Texcoords({0, 0, 1, 0, 0, 1}) +
                                              Faces({0, 1, 2, 0, 0, 1, 9, 0}, MeshMaterial("red", 1))));
    std::unique_ptr<tqGroup> group(Load3DSGroup(Data(scene), scene.size(), &gTextures));
    const tqMesh& m = *group->meshes[0];
    ASSERT_GT(m.texture, 0);
    ASSERT_EQ(m.DrawIndexCount(), 3);

    gDevice.Viewport(kSize, kSize);
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.Ortho(kSize, kSize, -1, 1);
    gDevice.BindTexture(m.texture);
    gDevice.SetColor(0xFFFFFFFFu);
    gDevice.SetArrays(m.vertexArray, m.DrawTexcoords(), nullptr, m.DrawColors());
    gDevice.DrawElements(GL_TRIANGLES, m.indexArray, m.DrawIndexCount());
    glFinish();
    EXPECT_EQ(ReadPixel(10, kSize - 1 - 10), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(60, kSize - 1 - 60), (Rgb{0, 0, 0}));
}

} // namespace
