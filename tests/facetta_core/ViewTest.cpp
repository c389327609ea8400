/*
 * Drags the pointer over the view with chosen buttons held and checks what happens to the global
 * camera. SetViewButton stores the held buttons, and MoveOverView compares the new position with
 * the last one, moves the camera and returns the target as text. That state is global and outlives
 * a test, so SetUp restores it, and some tests call it again between steps. Frames are compared as
 * differences, because the counter keeps running.
 */
#include "mesh_viewer/View.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Camera moves by the held buttons, without a GL context: every step runs and draws nothing.
// Each camera change counts one frame on gFPS.
class ViewDrag : public testing::Test {
protected:
    void SetUp() override
    {
        // Buttons are released before the pointer is placed, or that move would itself drag the
        // camera.
        for (int b = 0; b < 3; ++b)
            SetViewButton(b, false);
        gCamera.target = TQVEC3(0, 0, 0);
        gCamera.SetOrbit(45, 30, 10);
        gCamera.Update();
        gCamera.UpdateInverse();
        MoveOverView(100, 100, nullptr);  // the last position is now (100, 100)
        gFPS.elapsed = -1000000;          // no counting window closes during the test
    }
    int Frames() const { return gFPS.frames; }
    // Moves from (100, 100) by (dx, dy); returns the frames drawn.
    int Drag(int dx, int dy)
    {
        const int before = Frames();
        MoveOverView(100 + dx, 100 + dy, nullptr);
        return Frames() - before;
    }
};

// Left with right zooms instead of panning and orbiting. The middle button adds its zoom to a
// single other button, which makes two changes and two frames; all three held zoom once.
TEST_F(ViewDrag, ButtonsPickPanOrbitAndZoom)
{
    struct Case {
        bool left, right, middle;
        bool pans, orbits, zooms;
        int frames;
    } cases[] = {
        {true, false, false, true, false, false, 1},
        {false, true, false, false, true, false, 1},
        {true, true, false, false, false, true, 1},
        {false, false, true, false, false, true, 1},
        {true, false, true, true, false, true, 2},
        {false, true, true, false, true, true, 2},
        {true, true, true, false, false, true, 1},
        {false, false, false, false, false, false, 0},
    };
    for (const Case& c : cases) {
        SetUp();
        SetViewButton(kViewLeft, c.left);
        SetViewButton(kViewRight, c.right);
        SetViewButton(kViewMiddle, c.middle);
        const TQVEC3 target = gCamera.target;
        const TQVEC3 orbit = gCamera.orbit;
        EXPECT_EQ(Drag(3, 4), c.frames) << c.left << c.right << c.middle;
        EXPECT_EQ(!(gCamera.target == target), c.pans);
        EXPECT_EQ(gCamera.orbit.x != orbit.x, c.orbits);
        EXPECT_EQ(gCamera.orbit.z != orbit.z, c.zooms);
    }
}

TEST_F(ViewDrag, OrbitAddsPixelsAsDegreesAndZoomScalesWithDistance)
{
    SetViewButton(kViewRight, true);
    Drag(5, -7);
    // Vertical movement turns orbit.x, 45 - 7 = 38, and horizontal movement turns orbit.y, 30 + 5
    // = 35.
    EXPECT_FLOAT_EQ(gCamera.orbit.x, 38);
    EXPECT_FLOAT_EQ(gCamera.orbit.y, 35);
    SetUp();
    SetViewButton(kViewMiddle, true);
    Drag(0, 2);
    // Each pixel counts as the square root of the distance: 10 + 2 * 3.162 is about 16.32.
    EXPECT_FLOAT_EQ(gCamera.orbit.z, 10 + 2 * std::sqrt(10.0f));
}

TEST_F(ViewDrag, ZoomNeverComesCloserThanOne)
{
    gCamera.orbit.z = 1.0f;
    SetViewButton(kViewMiddle, true);
    Drag(0, -50);
    EXPECT_EQ(gCamera.orbit.z, 1.0f);
}

TEST_F(ViewDrag, PanAtDistance100MovesTenTimesFartherThanAtOne)
{
    auto panBy = [&](float distance) {
        // SetUp puts the target back at the origin, so its length afterwards is the distance
        // panned.
        SetUp();
        gCamera.orbit.z = distance;
        gCamera.Update();
        SetViewButton(kViewLeft, true);
        Drag(0, 1);
        return gCamera.target.Length();
    };
    const float near = panBy(1.0f);
    const float far = panBy(100.0f);
    EXPECT_NEAR(near, 0.1f, 1e-5f);  // dragging down moves the target towards the viewer
    // Panning follows the square root of the distance too: 100 gives a factor of 10.
    EXPECT_NEAR(far / near, 10.0f, 1e-3f);
    EXPECT_NEAR(gCamera.target.y, 0.0f, 1e-6f);  // along the ground
}

TEST_F(ViewDrag, OtherButtonsAreIgnoredAndReleaseClears)
{
    SetViewButton(3, true);
    SetViewButton(-1, true);
    SetViewButton(200, true);
    EXPECT_EQ(Drag(5, 5), 0);
    SetViewButton(kViewRight, true);
    SetViewButton(kViewRight, false);
    EXPECT_EQ(Drag(5, 5), 0);
}

TEST_F(ViewDrag, PositionTextHasOneDecimalPaddedToFour)
{
    EXPECT_EQ(MoveOverView(100, 100, nullptr), "Pos:  0.0, 0.0, 0.0");
    // A value wider than four characters, such as 1234.5, is not cut.
    EXPECT_EQ(TargetText(TQVEC3(-12.25f, 3, 1234.5f)), "Pos: -12.2, 3.0,1234.5");
}

TEST(ViewResize, HeightZeroCountsAsOne)
{
    ResizeView(640, 0);
    EXPECT_EQ(gViewWidth, 640);
    // The stored height stays 0; only the aspect uses 1, which avoids a division by zero.
    EXPECT_EQ(gViewHeight, 0);
    EXPECT_EQ(gViewAspect, 640.0f);
    ResizeView(800, 400);
    EXPECT_EQ(gViewAspect, 2.0f);
}

} // namespace
