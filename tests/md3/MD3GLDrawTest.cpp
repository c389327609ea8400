// MD3 models drawn on a real headless Mesa context and read back.
#include "character_viewer/MD3Model.h"
#include "tests/md3/MD3Images.h"
#include "tests/view/HeadlessGL.h"

#include <gtest/gtest.h>

using namespace md3test;

namespace {

const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

int Lit(const std::vector<Rgb>& pixels)
{
    int n = 0;
    for (const Rgb& p : pixels)
        n += p[0] || p[1] || p[2];
    return n;
}

int Differing(const std::vector<Rgb>& a, const std::vector<Rgb>& b)
{
    int n = 0;
    for (size_t k = 0; k < a.size(); ++k)
        n += a[k] != b[k];
    return n;
}

// A player's lower body read, with the upper body at its tag_torso and the head at the upper
// body's tag_head, turned upright as the character manager turns him. Skips the test without the
// game data; a part that does not read or hang is a fatal failure, so callers stop before they
// look at attachments that are not there.
void ReadPlayer(MD3Model& player, const std::string& folder)
{
    const std::string lower = RealFile(folder + "lower.md3"), upper = RealFile(folder + "upper.md3"),
                      head = RealFile(folder + "head.md3");
    if (lower.empty() || upper.empty() || head.empty())
        GTEST_SKIP() << "game data not installed";
    ASSERT_EQ(player.Read(Bytes(lower), lower.size()), 1) << lower;
    ASSERT_TRUE(player.Attach("tag_torso", Bytes(upper), upper.size())) << upper;
    ASSERT_TRUE(player.Attach("tag_head", Bytes(head), head.size())) << head;
    player.matrix.RotateX(-1.5707964f);
}

constexpr int kPlayerView = 128;

// The player at the given frame, seen from the front, as read back.
std::vector<Rgb> DrawPlayer(MD3Model& player, float frame)
{
    TQMATRIX view;
    view.LookAt(TQVEC3(0, 0, 90), TQVEC3(0, 0, 0), TQVEC3(0, 1, 0));
    player.SetFrame(frame);
    gDevice.Viewport(kPlayerView, kPlayerView);
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.Perspective(45, 1, 1, 1000);
    gDevice.SetColor(0xFFFFFFFFu);
    player.Draw(view);
    glFinish();
    return ReadAll(kPlayerView, kPlayerView);
}

} // namespace

// A surface without a skin is drawn with the texture already bound, here the one its
// neighbour bound before it.
TEST(MD3GLDraw, SurfaceWithoutSkinTakesTheBoundTexture)
{
    HeadlessGL gl(64, 64);
    REQUIRE_GL(gl);
    auto square = [](int16_t x0, int16_t x1) {
        SurfaceDesc s;
        s.triangles = {{0, 1, 2}, {0, 2, 3}};
        s.st = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        const int16_t y0 = 8 * 64, y1 = 56 * 64;
        s.xyz = {{{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}}};
        return s;
    };
    ModelDesc desc;
    desc.surfaces = {square(4 * 64, 28 * 64), square(36 * 64, 60 * 64)};
    const std::string image = BuildMD3(desc);
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
    const unsigned char red[] = {255, 0, 0};
    const int texture = gDevice.CreateTexture(1, 1, 3, red, GL_LINEAR, 1, 0);
    ASSERT_GT(texture, 0);
    m.surfaces[0].skin = texture;

    auto frame = [&] {
        gDevice.Viewport(64, 64);
        gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        gDevice.Ortho(64, 64, -1, 1);
        gDevice.SetColor(0xFFFFFFFFu);
        m.Draw(kIdentity);
        glFinish();
    };
    frame();
    EXPECT_EQ(ReadPixel(16, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(48, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(32, 32), (Rgb{0, 0, 0}));
    m.surfaces[1].skin = 0; // no texture: the draw colour
    frame();
    EXPECT_EQ(ReadPixel(16, 32), (Rgb{255, 0, 0}));
    EXPECT_EQ(ReadPixel(48, 32), (Rgb{255, 255, 255}));
}


// Sarge with his upper body and head at their tags and a machine gun in his hand, drawn in
// two frames of his leg animation.
TEST(MD3GLDraw, PlayerWithWeaponInTwoFrames)
{
    HeadlessGL gl(kPlayerView, kPlayerView);
    REQUIRE_GL(gl);
    MD3Model player;
    const std::string gun = RealFile("weapons2/machinegun/machinegun.md3");
    if (gun.empty())
        GTEST_SKIP() << "game data not installed";
    ReadPlayer(player, "players/sarge/");
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_NE(player.attached[0], nullptr);
    ASSERT_NE(player.attached[0]->attached[1], nullptr) << "head at the upper body's tag_head";

    const std::vector<Rgb> unarmed = DrawPlayer(player, 0);
    player.Attach("tag_weapon", Bytes(gun), gun.size());
    ASSERT_NE(player.attached[0]->attached[0], nullptr) << "gun at the upper body's tag_weapon";
    const std::vector<Rgb> first = DrawPlayer(player, 0);
    const std::vector<Rgb> second = DrawPlayer(player, 100.5f);

    constexpr int kArea = kPlayerView * kPlayerView;
    EXPECT_GT(Lit(unarmed), kArea / 20) << "the player covers a good part of the view";
    EXPECT_LT(Lit(unarmed), kArea / 2);
    EXPECT_GT(Lit(first), Lit(unarmed)) << "the weapon adds pixels";
    EXPECT_GT(Differing(first, second), 100) << "the legs moved between the frames";
    // The same frame drawn again gives the same picture: nothing accumulates between draws.
    EXPECT_EQ(Differing(first, DrawPlayer(player, 0)), 0);
}

// A player whose lower and upper body each carry a surface without vertices draws whole,
// and handing GL such a surface's empty arrays raises no GL error.
TEST(MD3GLDraw, PlayerWithEmptySurfaces)
{
    HeadlessGL gl(kPlayerView, kPlayerView);
    REQUIRE_GL(gl);
    MD3Model player;
    ReadPlayer(player, "players/tony/");
    if (IsSkipped() || HasFatalFailure())
        return;
    ASSERT_NE(player.attached[0], nullptr);
    ASSERT_NE(player.attached[0]->attached[0], nullptr) << "head at the upper body's tag_head";
    const unsigned char grey[] = {128, 128, 128};
    const int texture = gDevice.CreateTexture(1, 1, 3, grey, GL_LINEAR, 1, 0);
    player.SetSkin("l_belt", texture);
    player.SetSkin("u_vest", texture);

    const std::vector<Rgb> picture = DrawPlayer(player, 10.5f);
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_GT(Lit(picture), kPlayerView * kPlayerView / 20) << "the whole player is drawn";
}
