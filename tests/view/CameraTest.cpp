// The orbit camera: eye and up from its orbit, the view it loads, and its frustum planes.
#include "tests/view/HeadlessGL.h"

#include "TQLIB/view/tqCamera.h"

#include <cmath>

namespace {

void ExpectVec(const TQVEC3& v, float x, float y, float z, float tolerance = 1e-4f)
{
    EXPECT_NEAR(v.x, x, tolerance);
    EXPECT_NEAR(v.y, y, tolerance);
    EXPECT_NEAR(v.z, z, tolerance);
}

float Side(const TQVEC4& plane, const TQVEC3& p) { return plane.x * p.x + plane.y * p.y + plane.z * p.z + plane.w; }

TEST(Camera, StartsAtTheOriginLookingAlongTheIdentity)
{
    tqCamera camera;
    ExpectVec(camera.orbit, 0, 0, 1, 0);
    ExpectVec(camera.eye, 0, 0, 0, 0);
    ExpectVec(camera.target, 0, 0, 0, 0);
    ExpectVec(camera.up, 0, 1, 0, 0);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(camera.view.m[i], i % 5 == 0 ? 1.0f : 0.0f);
        EXPECT_EQ(camera.invRotation.m[i], i % 5 == 0 ? 1.0f : 0.0f);
    }
}

TEST(Camera, UpdatePlacesTheEyeOnItsOrbit)
{
    const struct {
        float pitch, yaw, distance;
        TQVEC3 target;
        float wrappedPitch;
        TQVEC3 eye;
        float upY;
    } cases[] = {
        {45, 30, 10, {0, 0, 0}, 45, {6.12372f, 7.07107f, 3.53553f}, 1},
        {45, 30, 10, {1, 2, 3}, 45, {7.12372f, 9.07107f, 6.53553f}, 1},
        {200, 0, 10, {0, 0, 0}, -160, {-9.39693f, -3.42020f, 0}, -1},
        // Straight above: the horizontal offset shrinks to 0.001 of the distance.
        {90, 0, 10, {0, 0, 0}, 90, {0.01f, 10, 0}, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.pitch << " " << c.yaw << " " << c.distance);
        tqCamera camera;
        camera.target = c.target;
        camera.SetOrbit(c.pitch, c.yaw, c.distance);
        camera.Update();
        EXPECT_FLOAT_EQ(camera.orbit.x, c.wrappedPitch);
        ExpectVec(camera.eye, c.eye.x, c.eye.y, c.eye.z);
        ExpectVec(camera.up, 0, c.upY, 0, 0);
        // The view maps the eye to the origin and the target straight ahead.
        ExpectVec(TQMATRIX::TransformPoint(camera.eye, camera.view), 0, 0, 0);
        const TQVEC3 ahead = TQMATRIX::TransformPoint(camera.target, camera.view);
        ExpectVec(ahead, 0, 0, -c.distance, 1e-3f);
    }
}

TEST(Camera, SetOrbitAloneChangesNothingElse)
{
    tqCamera camera;
    camera.SetOrbit(45, 30, 10);
    camera.Update();
    const TQVEC3 eye = camera.eye;
    const TQMATRIX view = camera.view;
    camera.SetOrbit(10, 20, 30);
    ExpectVec(camera.orbit, 10, 20, 30, 0);
    EXPECT_TRUE(camera.eye == eye);
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(camera.view.m[i], view.m[i]);
}

TEST(Camera, UpdateInverseUndoesTheViewsRotation)
{
    tqCamera camera;
    camera.target = TQVEC3(4, -2, 1);
    camera.SetOrbit(45, 30, 10);
    camera.Update();
    camera.UpdateInverse();
    TQMATRIX rotation = camera.view;
    rotation.SetTranslation(0, 0, 0);
    const TQMATRIX product = rotation * camera.invRotation;
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(product.m[i], i % 5 == 0 ? 1.0f : 0.0f, 1e-5f) << i;
    EXPECT_EQ(camera.invRotation.m[12], 0.0f);
}

// Without a context the projection is the identity, so the planes are those of the unit cube,
// each divided by its four-component length.
TEST(Camera, FrustumWithoutAContextIsTheUnitCube)
{
    ASSERT_EQ(wglGetCurrentContext(), nullptr);
    tqCamera camera;
    camera.UpdateFrustum();
    const float k = 1 / std::sqrt(2.0f);
    const float expected[6][4] = {{-k, 0, 0, k}, {k, 0, 0, k}, {0, -k, 0, k},
                                  {0, k, 0, k},  {0, 0, -k, k}, {0, 0, k, k}};
    for (int p = 0; p < 6; ++p) {
        const TQVEC4& plane = camera.frustum.planes[p];
        EXPECT_NEAR(plane.x, expected[p][0], 1e-6f) << p;
        EXPECT_NEAR(plane.y, expected[p][1], 1e-6f) << p;
        EXPECT_NEAR(plane.z, expected[p][2], 1e-6f) << p;
        EXPECT_NEAR(plane.w, expected[p][3], 1e-6f) << p;
    }
}

// With the programs' projection, a camera at (0, 0, 10) looking at the origin: the target is
// inside every plane, and a point beyond each side is outside exactly that side's plane.
TEST(Camera, FrustumPlanesSeparateKnownPoints)
{
    HeadlessGL gl;
    REQUIRE_GL(gl);
    gDevice.Perspective(45, 1, 0.1f, 1000);
    tqCamera camera;
    camera.SetOrbit(0, 90, 10);
    camera.Update();
    ExpectVec(camera.eye, 0, 0, 10);

    for (const TQVEC4& plane : camera.frustum.planes)
        EXPECT_GT(Side(plane, TQVEC3(0, 0, 0)), 0);
    const struct {
        int plane;
        TQVEC3 point;
    } outside[] = {
        {tqCamera::PLANE_RIGHT, {100, 0, 0}}, {tqCamera::PLANE_LEFT, {-100, 0, 0}},
        {tqCamera::PLANE_TOP, {0, 100, 0}},   {tqCamera::PLANE_BOTTOM, {0, -100, 0}},
        {tqCamera::PLANE_FAR, {0, 0, -1000}}, {tqCamera::PLANE_NEAR, {0, 0, 9.95f}},
    };
    for (const auto& o : outside) {
        for (int p = 0; p < 6; ++p) {
            const float side = Side(camera.frustum.planes[p], o.point);
            if (p == o.plane)
                EXPECT_LT(side, 0) << "point of plane " << o.plane;
            else
                EXPECT_GT(side, 0) << "point of plane " << o.plane << " against plane " << p;
        }
    }
}

} // namespace
