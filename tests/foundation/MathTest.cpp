/*
 * Checks the vector, quaternion and matrix types against worked values and against each other. The
 * Near overloads allow for rounding, while EXPECT_EQ or a tolerance of 0 is used where results
 * must match exactly. Order of application differs between the types: in a matrix product the left
 * factor acts on a point first, in a quaternion product the right one does. Matrix translation
 * sits in m[12] to m[14]. Several matrix tests start from a matrix filled with 1 to 16, which
 * shows whether a method replaces the old contents or multiplies into them.
 */
#include "TQLIB/foundation/TQMATRIX.h"
#include "TQLIB/foundation/TQVEC.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace {

// Rounded to float, so its cosine is a tiny nonzero number and quarter turns have to be compared
// with a tolerance.
const float kHalfPi = 1.5707963f;
// Wide enough for expected values written with five decimals, whose own rounding is up to
// 0.000005.
const float kTol = 2e-5f;

::testing::AssertionResult Near(const TQVEC3& got, const TQVEC3& want, float tol = kTol)
{
    // Each component is compared on its own with an absolute tolerance. A NaN fails every <=, so
    // it ends up in the failure message.
    if (std::fabs(got.x - want.x) <= tol && std::fabs(got.y - want.y) <= tol &&
        std::fabs(got.z - want.z) <= tol)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << got.x << ", " << got.y << ", " << got.z
                                         << "), want (" << want.x << ", " << want.y << ", "
                                         << want.z << ")";
}

::testing::AssertionResult Near(const TQQUAT& got, const TQQUAT& want, float tol = kTol)
{
    // Written as a negated <= so that NaN counts as a mismatch; a plain > would let it through.
    for (int i = 0; i < 4; ++i)
        if (!(std::fabs(got[i] - want[i]) <= tol))
            return ::testing::AssertionFailure()
                   << "got (" << got.x << ", " << got.y << ", " << got.z << ", " << got.w
                   << "), want (" << want.x << ", " << want.y << ", " << want.z << ", "
                   << want.w << ")";
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult Near(const TQMATRIX& got, const std::vector<float>& want,
                                float tol = kTol)
{
    // The expected vector must hold at least 16 numbers, since the index is not checked. A
    // tolerance of 0 asks for equal elements, and a NaN fails here too.
    for (int i = 0; i < 16; ++i)
        if (!(std::fabs(got.m[i] - want[i]) <= tol))
            return ::testing::AssertionFailure()
                   << "m[" << i << "] is " << got.m[i] << ", want " << want[i];
    return ::testing::AssertionSuccess();
}

// Copies a matrix into the form Near expects, so one computed matrix can be compared with another.
std::vector<float> Elements(const TQMATRIX& m) { return std::vector<float>(m.m, m.m + 16); }

// All elements differ, so one that is swapped, skipped or overwritten shows up. The matrix is also
// singular: the first four numbers minus twice the next four plus the third four give zero.
TQMATRIX OneToSixteen()
{
    return TQMATRIX(1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16);
}

// Relies on the default matrix being the identity, as SetTranslation writes only the three
// offsets.
TQMATRIX Translation(float x, float y, float z)
{
    TQMATRIX t;
    t.SetTranslation(x, y, z);
    return t;
}

} // namespace

// A zero vector has no direction, and dividing by its length would give NaN, so it must stay zero.
// (3, 0, 4) has length 5 and becomes (0.6, 0, 0.8) in place, with a reference to the same object
// returned.
TEST(Vec3, NormalizeInPlaceAndZeroStays)
{
    TQVEC3 zero;
    zero.Normalize();
    EXPECT_EQ(zero, TQVEC3(0, 0, 0));
    TQVEC3 v(3, 0, 4);
    TQVEC3& same = v.Normalize();
    EXPECT_EQ(&same, &v);
    EXPECT_TRUE(Near(v, TQVEC3(0.6f, 0, 0.8f), 1e-7f));
}

TEST(Vec3, ArithmeticTable)
{
    // Small whole numbers keep these results exact in float, so they can be compared without a
    // tolerance. For example, the x of the cross product is (-2)(-6) - 3*5 = -3.
    const TQVEC3 a(1, -2, 3), b(4, 5, -6);
    struct Case {
        const char* what;
        TQVEC3 got, want;
    } cases[] = {
        {"a + b", a + b, TQVEC3(5, 3, -3)},
        {"a - b", a - b, TQVEC3(-3, -7, 9)},
        {"-a", -a, TQVEC3(-1, 2, -3)},
        {"a * 2", a * 2, TQVEC3(2, -4, 6)},
        {"a / 4", a / 4, TQVEC3(0.25f, -0.5f, 0.75f)},
        {"MulComponents", TQVEC3::MulComponents(a, b), TQVEC3(4, -10, -18)},
        {"Min", TQVEC3::Min(a, b), TQVEC3(1, -2, -6)},
        {"Max", TQVEC3::Max(a, b), TQVEC3(4, 5, 3)},
        {"Cross", TQVEC3::Cross(a, b), TQVEC3(-3, 18, 13)},
        {"Cross x y", TQVEC3::Cross(TQVEC3(1, 0, 0), TQVEC3(0, 1, 0)), TQVEC3(0, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.what;
    // 1*4 + (-2)*5 + 3*(-6) = -24.
    EXPECT_EQ(TQVEC3::Dot(a, b), -24.0f);
    TQVEC3 v = a;
    v += b;
    v *= 0.5f;
    EXPECT_EQ(v, TQVEC3(2.5f, 1.5f, -1.5f));
    // Vector equality has no tolerance: even 1e-30 differs from 0.
    EXPECT_FALSE(TQVEC3(0, 0, 1e-30f) == TQVEC3(0, 0, 0));
}

// The identity rotation is (0, 0, 0, 1), so a default quaternion has to be filled in before it can
// serve as a rotation.
TEST(Quat, DefaultIsZeroNotIdentity)
{
    EXPECT_EQ(TQQUAT(), TQQUAT(0, 0, 0, 0));
    EXPECT_EQ(TQVEC4(), TQQUAT(0, 0, 0, 0));
}

TEST(Quat, FromAxisAngleNormalizesACopyOfTheAxis)
{
    const TQVEC3 axis(0, 0, 2);
    TQQUAT q;
    // The angle is in radians and is halved: sin(0.5) = 0.47943 goes along the unit axis and
    // cos(0.5) = 0.87758 into w. Without normalizing the axis, z would be twice as large.
    q.FromAxisAngle(axis, 1);
    EXPECT_TRUE(Near(q, TQQUAT(0, 0, 0.47943f, 0.87758f)));
    EXPECT_EQ(axis, TQVEC3(0, 0, 2));
    // A zero axis stays zero, so only w is set and the result is not of unit length.
    EXPECT_TRUE(Near(q.FromAxisAngle(TQVEC3(), 1), TQQUAT(0, 0, 0, 0.87758f)));
}

// Rotating by a*b turns by b first and then by a.
TEST(Quat, ProductOrderAndRotate)
{
    // In the first product the turn about x takes (0, 1, 0) to (0, 0, 1), which the turn about z
    // leaves alone. In the second the turn about z takes it to (-1, 0, 0), which the turn about x
    // leaves alone.
    TQQUAT aboutZ, aboutX;
    aboutZ.FromAxisAngle(TQVEC3(0, 0, 1), kHalfPi);
    aboutX.FromAxisAngle(TQVEC3(1, 0, 0), kHalfPi);
    TQVEC3 v(0, 1, 0);
    v.Rotate(aboutZ * aboutX);
    EXPECT_TRUE(Near(v, TQVEC3(0, 0, 1)));
    v = TQVEC3(0, 1, 0);
    v.Rotate(aboutX * aboutZ);
    EXPECT_TRUE(Near(v, TQVEC3(-1, 0, 0)));

    // Not normalized first: a quaternion of length 2 scales by 4.
    v = TQVEC3(1, -2, 3);
    v.Rotate(TQQUAT(0, 0, 0, 2));
    EXPECT_EQ(v, TQVEC3(4, -8, 12));

    // The vector and four-float products are the same Hamilton product.
    const TQQUAT q(0.1f, 0.2f, 0.3f, 0.9f);
    EXPECT_EQ(q * TQVEC3(1, 2, 3), q * TQQUAT(1, 2, 3, 0));
    EXPECT_EQ(q.Mul(1, 2, 3, 4), q * TQQUAT(1, 2, 3, 4));
    // The vector parts are parallel, so their cross product is zero: x = 0.9*1 + 4*0.1 = 1.3 and w
    // = 0.9*4 - (0.1 + 0.4 + 0.9) = 2.2.
    EXPECT_TRUE(Near(q * TQQUAT(1, 2, 3, 4), TQQUAT(1.3f, 2.6f, 3.9f, 2.2f), 1e-6f));
}

TEST(Quat, SlerpTable)
{
    // The sine and cosine of 45 degrees, so (0, r, 0, r) is a quarter turn about y. Halfway from
    // the identity is a turn of 45 degrees, with sin(22.5) = 0.382683 in y and cos(22.5) =
    // 0.923880 in w.
    const float r = 0.7071068f;
    struct Case {
        TQQUAT a, b;
        float t;
        TQQUAT want;
    } cases[] = {
        {TQQUAT(0, 0, 0, 1), TQQUAT(0, r, 0, r), 0.5f, TQQUAT(0, 0.382683f, 0, 0.923880f)},
        {TQQUAT(0, 0, 0, 1), TQQUAT(0, r, 0, r), 0, TQQUAT(0, 0, 0, 1)},
        {TQQUAT(0, 0, 0, 1), TQQUAT(0, r, 0, r), 1, TQQUAT(0, r, 0, r)},
        // Inputs of length 2 are not renormalized.
        {TQQUAT(0, 0, 0, 2), TQQUAT(0, 0, 2, 0), 0.5f, TQQUAT(0, 0, 1.41421f, 1.41421f)},
        // A negative dot product goes the shorter way: -b is the same rotation as b.
        {TQQUAT(0, 0, 0, 1), TQQUAT(0, -r, 0, -r), 0.5f, TQQUAT(0, 0.382683f, 0, 0.923880f)},
        // Equal inputs take the linear branch.
        {TQQUAT(0, r, 0, r), TQQUAT(0, r, 0, r), 0.3f, TQQUAT(0, r, 0, r)},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(Near(TQQUAT::Slerp(c.a, c.b, c.t), c.want)) << "t = " << c.t;
        // The member form must match the static one exactly, not just within the tolerance.
        EXPECT_EQ(c.a.SlerpTo(c.b, c.t), TQQUAT::Slerp(c.a, c.b, c.t));
        EXPECT_TRUE(Near(TQQUAT::SlerpCoarse(c.a, c.b, c.t), c.want)) << "coarse, t = " << c.t;
    }
}

TEST(Quat, SlerpOfOppositeSignsGivesTheFirst)
{
    // The dot product of q and its negative is about -1. Turning the second input's sign makes the
    // two equal, so each t gives q; blending them unchanged would cancel to zero at t = 0.5.
    const TQQUAT q(0.1f, -0.5f, 0.3f, 0.8062258f);
    const TQQUAT minus = q.Scaled(-1);
    for (float t : {0.0f, 0.25f, 0.5f, 1.0f}) {
        EXPECT_TRUE(Near(TQQUAT::Slerp(q, minus, t), q, 1e-6f)) << t;
        EXPECT_TRUE(Near(TQQUAT::SlerpCoarse(q, minus, t), q, 1e-6f)) << t;
    }
}

// With 1 - c = 0.0000045 the fine slerp still uses sines and the coarse one interpolates
// linearly. b's long z makes the two branches' results differ well above rounding.
TEST(Quat, SlerpThresholdsDiffer)
{
    const TQQUAT a(0, 0, 0, 1);
    const TQQUAT b(0, 0, 1000, 0.9999955f);
    // a has only a w, so the dot product is b's w and the long z does not enter it. The two
    // assertions below keep the gap between the thresholds; outside that range both functions
    // would take the same branch and the test would show nothing.
    const float gap = 1.0f - TQQUAT::Dot(a, b);
    ASSERT_GT(gap, 0.000001f);
    ASSERT_LE(gap, 0.00001f);
    EXPECT_EQ(TQQUAT::SlerpCoarse(a, b, 0.5f).z, 500.0f);
    // The angle is about 0.003, so the sine weight at the middle is 1 / (2 cos(0.0015)), slightly
    // over one half. Times 1000 that is about 500.0006, against exactly 500 from the linear blend.
    EXPECT_GT(TQQUAT::Slerp(a, b, 0.5f).z, 500.0003f);
}

TEST(Quat, LengthNormalizeIndexAndVec4)
{
    TQQUAT q(0, 3, 0, 4);
    EXPECT_EQ(q.Length(), 5.0f);
    EXPECT_EQ(&q.Normalize(), &q);
    EXPECT_TRUE(Near(q, TQQUAT(0, 0.6f, 0, 0.8f), 1e-7f));
    q[0] = 7;
    q[3] = 9;
    EXPECT_EQ(q.x, 7.0f);
    EXPECT_EQ(q.w, 9.0f);
    TQQUAT zero;
    zero.Normalize();
    EXPECT_EQ(zero, TQQUAT());

    // All four components count towards the length: sqrt(4 + 4) = 2.828427. Dividing by the length
    // of x, y and z alone would give (1, 0, 0, 1) instead.
    TQVEC4 plane;
    plane.x = 2;
    plane.w = 2;
    EXPECT_FLOAT_EQ(plane.Length(), 2.828427f);
    const TQVEC4 copy = plane.Normalize();
    EXPECT_TRUE(Near(plane, TQQUAT(0.7071068f, 0, 0, 0.7071068f), 1e-6f));
    EXPECT_EQ(copy, plane);
}

TEST(Quat, FromMatrixBranchesAndRoundTrip)
{
    TQQUAT q;
    EXPECT_EQ(q.FromMatrix(TQMATRIX()), TQQUAT(0, 0, 0, 1));
    // The diagonal 1, -1, -1 is a half turn about x. Its trace is -1, which makes w zero, so the
    // result cannot be found by dividing by w.
    TQMATRIX halfTurnX;
    halfTurnX.m[5] = -1;
    halfTurnX.m[10] = -1;
    EXPECT_EQ(q.FromMatrix(halfTurnX), TQQUAT(1, 0, 0, 0));

    // Half turns and near half turns reach each of the three non-trace branches.
    const TQQUAT rotations[] = {
        TQQUAT(0, 0, 0.7071068f, 0.7071068f), TQQUAT(0, 1, 0, 0),
        TQQUAT(0, 0, 1, 0),                   TQQUAT(0.6f, 0.8f, 0, 0),
        TQQUAT(0.2f, 0.1f, 0.97f, 0.1f),      TQQUAT(0.1f, 0.9f, 0.3f, 0.3f),
        TQQUAT(0.9f, 0.3f, -0.3f, -0.1f),     TQQUAT(0.5f, -0.5f, 0.5f, 0.5f),
    };
    // Each rotation is copied so it can be normalized first: FromMatrix gives back a unit
    // quaternion, and some of these entries are slightly off unit length.
    for (TQQUAT r : rotations) {
        r.Normalize();
        TQMATRIX m;
        m.MulQuat(r);
        TQQUAT back;
        back.FromMatrix(m);
        // A quaternion and its negative give the same matrix, so the sign is lost on the way and
        // has to be matched before comparing.
        if (TQQUAT::Dot(back, r) < 0)
            back = back.Scaled(-1);
        EXPECT_TRUE(Near(back, r, 1e-5f));
    }
}

// The orbit holds pitch and yaw in degrees and a distance; y is distance * sin(pitch), and x and z
// share distance * cos(pitch) by yaw. At pitches 90, 90.9 and -90.5 the cosine is replaced by
// 0.001, giving 0.01 at distance 10, so the offset is not exactly vertical. At 91 the true cosine
// is used: x is -0.17452 and the returned up sign turns to -1.
TEST(Vec3, FromOrbitAnglesTable)
{
    struct Case {
        TQVEC3 orbit;
        TQVEC3 offset;
        float up;
    } cases[] = {
        {TQVEC3(45, 30, 10), TQVEC3(6.12372f, 7.07107f, 3.53553f), 1},
        {TQVEC3(90, 0, 10), TQVEC3(0.01f, 10, 0), 1},
        {TQVEC3(90.9f, 0, 10), TQVEC3(0.01f, 9.99877f, 0), 1},
        {TQVEC3(91, 0, 10), TQVEC3(-0.17452f, 9.99848f, 0), -1},
        {TQVEC3(-90.5f, 45, 10), TQVEC3(0.00707f, -9.99962f, 0.00707f), 1},
        {TQVEC3(135, 60, 2), TQVEC3(-0.70711f, 1.41421f, -1.22474f), -1},
    };
    for (Case& c : cases) {
        TQVEC3 offset;
        // FromOrbitAngles writes the wrapped pitch back into its argument, so it gets a copy that
        // can be compared with the original.
        TQVEC3 orbit = c.orbit;
        EXPECT_EQ(offset.FromOrbitAngles(orbit), c.up) << c.orbit.x;
        EXPECT_TRUE(Near(offset, c.offset)) << c.orbit.x;
        EXPECT_EQ(orbit, c.orbit) << "a pitch in range is kept";
    }
}

// The pitch ends above -180 and at most at 180, so -180 itself becomes 180. For -999999.5, adding
// 2778 turns of 360, or 1000080, gives 80.5.
TEST(Vec3, FromOrbitAnglesWrapsThePitch)
{
    struct Case {
        float pitch, wrapped;
    } cases[] = {{180, 180}, {-180, 180}, {540, 180}, {-540, 180}, {181, -179},
                 {360, 0},   {-181, 179}, {720.5f, 0.5f}, {-1e6f + 0.5f, 80.5f}};
    for (const Case& c : cases) {
        TQVEC3 orbit(c.pitch, 10, 5), offset;
        offset.FromOrbitAngles(orbit);
        EXPECT_EQ(orbit.x, c.wrapped) << c.pitch;
        EXPECT_EQ(orbit.y, 10.0f) << "the yaw is not wrapped";
    }
}

// Stepping by 360 alone never ends for a pitch of 1e30 or infinity. Below those, the result
// must be what stepping gives.
TEST(Vec3, FromOrbitAnglesEndsForAnyPitch)
{
    const float inf = std::numeric_limits<float>::infinity();
    // At 1e30 neighbouring floats lie much further apart than 360, so subtracting 360 changes
    // nothing. For infinity and NaN only the returned sign is checked, as no wrapped pitch exists.
    for (float pitch : {1e30f, -1e30f, 3e9f, inf, -inf, std::nanf("")}) {
        TQVEC3 orbit(pitch, 0, 1), offset;
        const float up = offset.FromOrbitAngles(orbit);
        EXPECT_TRUE(up == 1.0f || up == -1.0f) << pitch;
        if (std::isfinite(pitch)) {
            EXPECT_GT(orbit.x, -180.0f) << pitch;
            EXPECT_LE(orbit.x, 180.0f) << pitch;
        }
    }
    // In this range the plain loops below need at most 14 steps, so they can serve as the
    // reference, and the comparison is exact.
    for (float pitch = -5000.25f; pitch < 5000; pitch += 7.3f) {
        float stepped = pitch;
        while (stepped > 180)
            stepped -= 360;
        while (stepped <= -180)
            stepped += 360;
        TQVEC3 orbit(pitch, 0, 1), offset;
        offset.FromOrbitAngles(orbit);
        ASSERT_EQ(orbit.x, stepped) << pitch;
    }
}

// With a * b the quarter turn takes (0, 1, 0) to (0, 0, 1) and the move then gives (0, 0, 6). With
// b * a the point moves to (0, 1, 5) first and the turn gives (0, -5, 1).
TEST(Matrix, ProductAppliesTheLeftOperandFirst)
{
    TQMATRIX a;
    a.RotateX(kHalfPi);
    const TQMATRIX b = Translation(0, 0, 5);
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(0, 1, 0), a * b), TQVEC3(0, 0, 6)));
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(0, 1, 0), b * a), TQVEC3(0, -5, 1)));

    // In place, also with itself as the operand.
    TQMATRIX c = OneToSixteen();
    const TQMATRIX square = c * c;
    // The operand is the matrix being overwritten, so its elements must be read before any is
    // replaced.
    c *= c;
    EXPECT_TRUE(Near(c, Elements(square), 0));
    TQMATRIX d = a;
    d *= b;
    EXPECT_TRUE(Near(d, Elements(a * b), 0));
}

TEST(Matrix, ScaleRowsDivideAndTranslation)
{
    TQMATRIX m = OneToSixteen();
    // A row here is m[0], m[4], m[8], so those three are doubled, the next row is tripled and the
    // third multiplied by 4. The translation in m[12] to m[14] and the elements m[3], m[7], m[11]
    // and m[15] stay.
    m.ScaleRows(2, 3, 4);
    EXPECT_TRUE(Near(m, {2, 6, 12, 4, 10, 18, 28, 8, 18, 30, 44, 12, 13, 14, 15, 16}, 0));
    m = OneToSixteen();
    m /= 2;
    EXPECT_EQ(m.m[0], 0.5f);
    EXPECT_EQ(m.m[15], 8.0f);
    m = OneToSixteen();
    m.SetTranslation(TQVEC3(-1, -2, -3));
    EXPECT_TRUE(Near(m, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, -1, -2, -3, 16}, 0));
    EXPECT_EQ(static_cast<const float*>(m), &m.m[0]);
}

TEST(Matrix, RotationsTurnXFirstThenYThenZ)
{
    TQMATRIX m = OneToSixteen();
    // A turn by zero keeps the old numbers, which shows that RotateX multiplies into the matrix
    // and does not reset it.
    m.RotateX(0);
    EXPECT_TRUE(Near(m, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0));

    TQMATRIX x;
    x.RotateX(kHalfPi);
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(0, 1, 0), x), TQVEC3(0, 0, 1)));

    // Each of the first three cases turns about two axes and picks a point that the second turn
    // leaves alone. In the first, x takes (0, 1, 0) to (0, 0, 1); turning about z first would end
    // at (-1, 0, 0).
    struct Case {
        TQVEC3 angles, point, want;
    } cases[] = {
        {TQVEC3(kHalfPi, 0, kHalfPi), TQVEC3(0, 1, 0), TQVEC3(0, 0, 1)},
        {TQVEC3(0, kHalfPi, kHalfPi), TQVEC3(1, 0, 0), TQVEC3(0, 0, -1)},
        {TQVEC3(kHalfPi, kHalfPi, 0), TQVEC3(0, 0, 1), TQVEC3(0, -1, 0)},
        {TQVEC3(0, 0, 0), TQVEC3(1, 2, 3), TQVEC3(1, 2, 3)},
    };
    for (const Case& c : cases) {
        TQMATRIX r;
        r.RotateXYZ(c.angles);
        EXPECT_TRUE(Near(TQMATRIX::TransformPoint(c.point, r), c.want));
        // The same as turning about each axis in its own step.
        TQMATRIX steps;
        steps.RotateXYZ(c.angles.x, 0, 0);
        steps.RotateXYZ(0, c.angles.y, 0);
        steps.RotateXYZ(0, 0, c.angles.z);
        EXPECT_TRUE(Near(r, Elements(steps), 1e-6f));
    }
}

TEST(Matrix, ComposeAndInverse)
{
    const TQVEC3 position(5, 6, 7), rotation(0, 0, kHalfPi), scale(2, 1, 1);
    TQMATRIX m = OneToSixteen();
    // The old contents are replaced. Rotation comes first, then scale, then position: (0, 1, 0)
    // turns to (-1, 0, 0), scales to (-2, 0, 0) and moves to (3, 6, 7). Scaling before turning
    // would give (4, 6, 7).
    m.Compose(&position, &rotation, &scale);
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(1, 0, 0), m), TQVEC3(5, 7, 7)));
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(0, 1, 0), m), TQVEC3(3, 6, 7)));

    const TQMATRIX inverse = TQMATRIX::Inverse(m);
    // This takes (5, 7, 7) back to (1, 0, 0): x is 7 - 6 and y is -2.5 + 2.5.
    EXPECT_TRUE(Near(inverse, {0, -0.5f, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, -6, 2.5f, -7, 1}));
    // The source may be the destination.
    m = TQMATRIX::Inverse(m);
    EXPECT_TRUE(Near(m, Elements(inverse), 0));

    // A null part counts as no change of that kind, so three nulls give the identity and not the
    // old contents.
    TQMATRIX none = OneToSixteen();
    none.Compose(nullptr, nullptr, nullptr);
    EXPECT_TRUE(Near(none, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 0));
    TQMATRIX moved;
    moved.Compose(&position, nullptr, nullptr);
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(1, 1, 1), moved), TQVEC3(6, 7, 8), 0));

    // A general matrix, projective row included: inverse times matrix is the identity.
    const TQMATRIX general(2, 1, 0, 0.1f, -1, 3, 1, 0, 0.5f, 0, 4, -0.2f, 1, 2, 3, 1);
    EXPECT_TRUE(Near(general * TQMATRIX::Inverse(general),
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-5f));
    EXPECT_TRUE(Near(TQMATRIX::Inverse(general) * general,
                     {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, 1e-5f));

    // Singular: no error, just non-finite elements.
    const TQMATRIX singular = TQMATRIX::Inverse(OneToSixteen());
    // The determinant is zero, so dividing by it gives infinity or NaN. A caller that may pass a
    // singular matrix has to check the result itself.
    EXPECT_FALSE(std::isfinite(singular.m[0]));
}

TEST(Matrix, TransformPointDividesByW)
{
    TQMATRIX m;
    // The point's w becomes 2, and x, y and z are divided by it.
    m.m[15] = 2;
    EXPECT_EQ(TQMATRIX::TransformPoint(TQVEC3(2, 4, 6), m), TQVEC3(1, 2, 3));
    // Callers write the result over the point: every input is read first.
    const TQMATRIX shuffle(0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1);
    // The new x is the old z, the new y the old x and the new z the old y. Writing x before
    // reading it would make y 3 instead of 1.
    TQVEC3 p(1, 2, 3);
    p = TQMATRIX::TransformPoint(p, shuffle);
    EXPECT_EQ(p, TQVEC3(3, 1, 2));
}

TEST(Matrix, LookAt)
{
    // Where up is parallel to the view direction, or the eye is at the target, the axes that
    // cannot be found are left zero instead of becoming NaN. Such a matrix flattens points and has
    // no inverse.
    struct Case {
        TQVEC3 eye, target, up;
        std::vector<float> want;
    } cases[] = {
        {TQVEC3(0, 0, 5), TQVEC3(), TQVEC3(0, 1, 0),
         {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, -5, 1}},
        // Up along the view direction: rows 0 and 1 are zero.
        {TQVEC3(0, 5, 0), TQVEC3(), TQVEC3(0, 1, 0),
         {0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, -5, 1}},
        {TQVEC3(3, 3, 3), TQVEC3(3, 3, 3), TQVEC3(0, 1, 0),
         {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1}},
        // Looking down -x from (10, 0, 0): world -x is view -z.
        {TQVEC3(10, 0, 0), TQVEC3(), TQVEC3(0, 1, 0),
         {0, 0, 1, 0, 0, 1, 0, 0, -1, 0, 0, 0, 0, 0, -10, 1}},
    };
    for (const Case& c : cases) {
        // Starting from 1 to 16 shows that LookAt sets all sixteen elements and ignores what was
        // there.
        TQMATRIX m = OneToSixteen();
        m.LookAt(c.eye, c.target, c.up);
        EXPECT_TRUE(Near(m, c.want, 1e-6f)) << c.eye.x << " " << c.eye.y << " " << c.eye.z;
    }
    // The target lands on the view axis in front of the eye.
    TQMATRIX view;
    view.LookAt(TQVEC3(1, 2, 3), TQVEC3(-4, 0, 2), TQVEC3(0, 1, 0));
    const float distance = (TQVEC3(1, 2, 3) - TQVEC3(-4, 0, 2)).Length();
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(-4, 0, 2), view), TQVEC3(0, 0, -distance)));
}

TEST(Matrix, MulQuat)
{
    // (0, 0, 0, 2) is the identity at twice the length, and the all-zero quaternion has no length
    // to divide by; both must leave the matrix unchanged.
    for (const TQQUAT& q : {TQQUAT(0, 0, 0, 2), TQQUAT(0, 0, 0, 0)}) {
        TQMATRIX m = OneToSixteen();
        m.MulQuat(q);
        EXPECT_TRUE(Near(m, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}, 0));
    }
    const std::vector<float> quarterZ = {0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    // The length does not matter to MulQuat: (0, 0, 1, 1) has length sqrt(2) and gives the same
    // quarter turn as the unit form. TQVEC3::Rotate differs, as it scales by the squared length.
    for (const TQQUAT& q : {TQQUAT(0, 0, 1, 1), TQQUAT(0, 0, 0.7071068f, 0.7071068f)}) {
        TQMATRIX m;
        m.MulQuat(q);
        EXPECT_TRUE(Near(m, quarterZ, 1e-6f));
    }
    // The same rotation as TQVEC3::Rotate by the unit quaternion, applied after the matrix.
    TQQUAT q(0.3f, -0.4f, 0.5f, 0.7f);
    // Needed for the comparison, since Rotate would otherwise scale the expected point by 0.99,
    // the squared length of q.
    q.Normalize();
    TQMATRIX m = Translation(1, 2, 3);
    m.MulQuat(q);
    TQVEC3 expected(0.5f, -1, 2);
    // The matrix moves before it turns, so the expected point is first moved to (1.5, 1, 5) and
    // then rotated.
    expected += TQVEC3(1, 2, 3);
    expected.Rotate(q);
    EXPECT_TRUE(Near(TQMATRIX::TransformPoint(TQVEC3(0.5f, -1, 2), m), expected));
}
