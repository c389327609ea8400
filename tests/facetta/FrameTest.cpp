#include "TQLIB/model/tqModelFile.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "mesh_viewer/MeshMgr.h"
#include "mesh_viewer/View.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

constexpr int kSize = 160;

struct Rgb {
    int r, g, b;
};

// One frame of the view on a headless Mesa context, read back.
class Frame : public testing::Test {
protected:
    void SetUp() override
    {
        if (!gDevice.CreateContext(&window, 16, dc, rc))
            GTEST_SKIP() << "no headless GL context";
        gDevice.InitState();
        ResizeView(kSize, kSize);
        gCamera.target = TQVEC3(0, 0, 0);
        gCamera.SetOrbit(45, 30, 10);
        gCamera.Update();
        gCamera.UpdateInverse();
        gMeshMgr.Clear();
    }
    void TearDown() override
    {
        gMeshMgr.Clear();
        gDevice.ReleaseContext(&window, dc, rc);
    }
    void Draw()
    {
        RenderScene(dc);
        pixels.assign(kSize * kSize * 4, 0);
        glReadPixels(0, 0, kSize, kSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    }
    Rgb At(int x, int y) const  // y from the bottom, as GL reads
    {
        const unsigned char* p = &pixels[static_cast<size_t>((y * kSize + x) * 4)];
        return {p[0], p[1], p[2]};
    }
    // Pixels within a few steps of a colour (a 16-bit buffer rounds 80 to 82).
    int Count(Rgb c) const
    {
        int n = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                const Rgb p = At(x, y);
                if (std::abs(p.r - c.r) <= 4 && std::abs(p.g - c.g) <= 4 && std::abs(p.b - c.b) <= 4)
                    ++n;
            }
        return n;
    }
    static tqGroup* Load(const char* name)
    {
        // Only the scene is copied, so its textures are not found and it draws in white.
        const std::filesystem::path from = std::filesystem::path(TQ_3DS_MODELS) / name;
        if (!std::filesystem::exists(from))
            return nullptr;
        const std::filesystem::path to = folder.path() / name;
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
        return LoadModel(to.string().c_str());
    }

    static inline TempFolder folder;
    HeadlessGLContext window{kSize, kSize};
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    std::vector<unsigned char> pixels;
};

const Rgb kGrey{80, 80, 80}, kWhite{255, 255, 255}, kRed{255, 0, 0}, kBlack{0, 0, 0};

TEST_F(Frame, FloorGridIsGreyAndCrossesAtTheOrigin)
{
    Draw();
    const Rgb centre = At(kSize / 2, kSize / 2);  // the camera looks at the origin
    EXPECT_NEAR(centre.r, 80, 4);
    EXPECT_NEAR(centre.g, 80, 4);
    EXPECT_NEAR(centre.b, 80, 4);
    EXPECT_GT(Count(kGrey), 200);
    EXPECT_GT(Count(kBlack), kSize * kSize / 4);
    EXPECT_EQ(Count(kWhite), 0);
    EXPECT_EQ(Count(kRed), 0);
}

TEST_F(Frame, LoadedModelIsWhiteAndItsBoxesRed)
{
    tqGroup* group = Load("RotatingCube.3DS");
    if (!group)
        GTEST_SKIP() << "assimp-testmodels is not installed";
    ASSERT_GT(group->meshes.num, 0);
    group->CalcBounds();
    gMeshMgr.AddGroup(group);
    // Fit the cube into the view whatever its size.
    const TQVEC3 size = group->bboxMax - group->bboxMin;
    gCamera.target = (group->bboxMin + group->bboxMax) * 0.5f;
    gCamera.orbit.z = 2.5f * size.Length();
    gCamera.Update();
    Draw();
    EXPECT_GT(Count(kWhite), 500);
    EXPECT_EQ(Count(kRed), 0);  // no current group yet

    gMeshMgr.currentGroup = 0;
    Draw();
    const int boxed = Count(kRed);
    EXPECT_GT(boxed, 50);

    // A group that is not shown keeps its red box; its white goes.
    gMeshMgr.shown[0] = 0;
    Draw();
    EXPECT_EQ(Count(kWhite), 0);
    const int alone = Count(kRed);
    EXPECT_GT(alone, 50);

    // Moving the group moves the white but not the box, which belongs to the stored bounds.
    gMeshMgr.shown[0] = 1;
    gMeshMgr.currentGroup = -1;
    Draw();
    const Rgb middle = At(kSize / 2, kSize / 2);
    gMeshMgr.transforms[0].position = TQVEC3(1000, 0, 0);
    Draw();
    EXPECT_EQ(Count(kWhite), 0);
    EXPECT_EQ(middle.r, 255);
    gMeshMgr.currentGroup = 0;
    Draw();
    EXPECT_EQ(Count(kRed), alone);
}

} // namespace
