// One frame of the view on a headless Mesa context: the floor grid in grey and the current
// character in white, read back from the pixels.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "character_viewer/MD3Mgr.h"
#include "character_viewer/RigoraView.h"
#include "tests/rigora_core/Md3Fixture.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

namespace {

struct Counts {
    int white = 0, grey = 0, black = 0;
};

Counts CountPixels(int w, int h)
{
    std::vector<unsigned char> rgba(static_cast<size_t>(w) * h * 4);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    Counts c;
    for (size_t i = 0; i < rgba.size(); i += 4) {
        const int r = rgba[i], g = rgba[i + 1], b = rgba[i + 2];
        if (r > 240 && g > 240 && b > 240)
            ++c.white;
        else if (std::abs(r - 0x50) < 12 && std::abs(g - 0x50) < 12 && std::abs(b - 0x50) < 12)
            ++c.grey;
        else if (r == 0 && g == 0 && b == 0)
            ++c.black;
    }
    return c;
}

TEST(RigoraView, CharacterStandsOverTheFloorGrid)
{
    MessageBoxRecorder boxes;
    HeadlessGLContext window(160, 120);
    HDC dc = nullptr;
    HGLRC rc = nullptr;
    if (!gDevice.CreateContext(&window, 16, dc, rc))
        GTEST_SKIP() << "no headless GL context here";
    gDevice.InitState();
    gDevice.Viewport(160, 120);
    gDevice.Perspective(45.0f, 160.0f / 120.0f, 0.1f, 1000.0f);

    tqCamera camera;
    camera.SetOrbit(45.0f, 30.0f, 10.0f);
    camera.Update();

    RenderScene(dc, camera, nullptr);
    const Counts gridOnly = CountPixels(160, 120);
    EXPECT_EQ(gridOnly.white, 0);
    EXPECT_GT(gridOnly.grey, 200);
    EXPECT_GT(gridOnly.black, 160 * 120 / 2);

    // A square wall 4 wide and 4 high, standing on the floor once turned upright.
    TempFolder dir;
    gSearchPath.Clear();
    gSearchPath.AddDirOf((dir.path().string() + "/").c_str());
    dir.Write("wall.md3", BuildMd3("wall", 1, {}, {{"U_Body", -2, 0, 0, 2, 0, 4}, {"U_Body", 2, 0, 0, -2, 0, 4}}));
    MD3Mgr mgr(&camera);
    mgr.AddHead();
    mgr.current->modelFile = "wall.md3";
    mgr.Select(0);
    ASSERT_NE(mgr.model, nullptr);
    EXPECT_FLOAT_EQ(camera.target.y, 2.0f);

    RenderScene(dc, camera, mgr.model);
    const Counts withModel = CountPixels(160, 120);
    EXPECT_GT(withModel.white, 160 * 120 / 40);
    EXPECT_GT(withModel.grey, 100);
    // The view looks at the middle of the wall's height.
    unsigned char centre[4] = {};
    glReadPixels(80, 58, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, centre);
    EXPECT_GT(centre[0], 240);

    gSearchPath.Clear();
    mgr.Clear();
    gDevice.ReleaseContext(&window, dc, rc);
    EXPECT_TRUE(boxes.boxes.empty());
}

} // namespace
