// Keyframe tracks: reading the keyframer chunks, interpolation, baking and evaluation.
#include "TQLIB/model/tq3DS.h"
#include "TQLIB/model/tqTrack.h"
#include "tests/model/Chunks.h"
#include "tests/model/ModelChecks.h"

#include <cmath>
#include <memory>

using namespace chunks;

namespace {

// A quarter turn in radians. A quaternion holds the sine and cosine of half its angle, so the
// tests expect sin and cos of kQuarter / 2 for a quarter turn.
constexpr float kQuarter = 1.5707964f;

// The axis choice is set before Load because the conversion takes place while loading.
std::unique_ptr<tq3DS> Read(const Bytes& b, bool convert, bool keyframes)
{
    auto r = std::make_unique<tq3DS>();
    r->convertAxes = convert;
    r->Load(Data(b), b.size(), nullptr, keyframes);
    return r;
}

// Compares component by component, so a quaternion with every sign flipped fails although it
// stands for the same rotation.
void ExpectQuat(const TQQUAT& q, float x, float y, float z, float w)
{
    EXPECT_NEAR(q.x, x, 1e-6f);
    EXPECT_NEAR(q.y, y, 1e-6f);
    EXPECT_NEAR(q.z, z, 1e-6f);
    EXPECT_NEAR(q.w, w, 1e-6f);
}

void ExpectVec(const TQVEC3& v, float x, float y, float z)
{
    EXPECT_NEAR(v.x, x, 1e-5f);
    EXPECT_NEAR(v.y, y, 1e-5f);
    EXPECT_NEAR(v.z, z, 1e-5f);
}

TEST(Track, PositionInterpolation)
{
    // The first key's position is never set: the expected x of 0 at frame 0 relies on new keys
    // starting at the origin.
    tqTrack t;
    t.posKeys.SetNum(2);
    t.posKeys[0].frame = 0;
    t.posKeys[1].frame = 10;
    t.posKeys[1].position = TQVEC3(10, 0, 0);
    // Frame 2.5 is a quarter of the way from 0 to 10 and gives x = 2.5. Frames -1 and 12 lie
    // outside the keys and hold the nearest key's value, with no extrapolation.
    const struct {
        float frame, x;
    } cases[] = {{5, 5}, {2.5f, 2.5f}, {-1, 0}, {0, 0}, {10, 10}, {12, 10}};
    for (const auto& c : cases) {
        // Start values that no case expects, so an output left unwritten or written by mistake
        // shows up.
        TQVEC3 p(99, 99, 99);
        TQQUAT r(7, 7, 7, 7);
        t.Evaluate(c.frame, p, r);
        EXPECT_EQ(p, TQVEC3(c.x, 0, 0)) << c.frame;
        // No rotation keys: the rotation output is left alone.
        EXPECT_EQ(r, TQQUAT(7, 7, 7, 7));
    }
}

TEST(Track, EqualNeighboursAndRotations)
{
    tqTrack t;
    t.posKeys.SetNum(3);
    t.posKeys[0].frame = 0;
    t.posKeys[1].frame = 4;
    t.posKeys[2].frame = 8;
    // Between two equal keys the result must be exactly their value, hence the exact comparison at
    // frame 3.5.
    t.posKeys[0].position = t.posKeys[1].position = TQVEC3(1, 2, 3);
    t.posKeys[2].position = TQVEC3(5, 2, 3);
    TQVEC3 p;
    TQQUAT r;
    t.Evaluate(3.5f, p, r);
    EXPECT_EQ(p, TQVEC3(1, 2, 3));
    // Frame 6 is halfway from key 4 to key 8, so x = 1 + (5 - 1) / 2 = 3.
    t.Evaluate(6, p, r);
    EXPECT_EQ(p, TQVEC3(3, 2, 3));

    // Rotation keys have frames of their own: these run to 10 while the position keys end at 8.
    t.rotKeys.SetNum(2);
    t.rotKeys[0].frame = 0;
    t.rotKeys[1].frame = 10;
    t.rotKeys[0].rotation = TQQUAT(0, 0, 0, 1);
    t.rotKeys[1].rotation.FromAxisAngle(TQVEC3(0, 0, 1), kQuarter);
    t.Evaluate(5, p, r);
    // Halfway between no turn and a quarter turn about Z is an eighth of a turn.
    ExpectQuat(r, 0, 0, std::sin(kQuarter / 4), std::cos(kQuarter / 4));
    // Past the last key the rotation stays at that key's quarter turn.
    t.Evaluate(20, p, r);
    ExpectQuat(r, 0, 0, std::sin(kQuarter / 2), std::cos(kQuarter / 2));
}

TEST(Keyframes, KeysAreReadAccumulatedAndSplineValuesPassedOver)
{
    // Key 1 has spline flags with bits 0 and 2 set: two floats precede its value.
    const Bytes posTrack =
        Chunk(0xB020, TrackHeader(2) + U32(0) + U16(0) + Floats({1, 2, 3}) + U32(20) + U16(0x0005) +
                          Floats({0.5f, 0.25f}) + Floats({4, 5, 6}));
    // Each key is an angle followed by an axis, and its turn is relative to the key before it. Two
    // equal quarter turns must therefore load as a quarter and then a half turn.
    const Bytes rotTrack = RotTrack({{0, {kQuarter, 0, 0, 1}}, {10, {kQuarter, 0, 0, 1}}});
    const Bytes scene = Scene(Triangle("a"), Frames(0, 100) + ObjectNode(0, -1, Chunk(0xB013, Floats({7, 8, 9})) + posTrack + rotTrack));
    // With both options off the keys stay as stored, in the file's axes, so they can be compared
    // with the numbers written above.
    auto r = Read(scene, false, false);
    ASSERT_EQ(r->tracks.num, 1);
    const tqTrack& t = *r->tracks[0];
    EXPECT_EQ(t.mesh, r->meshes[0]);
    EXPECT_EQ(t.parent, nullptr);
    EXPECT_EQ(t.pivot, TQVEC3(7, 8, 9));
    ASSERT_EQ(t.posKeys.num, 2);
    EXPECT_EQ(t.posKeys[1].frame, 20);
    // If the two spline floats were not passed over, this would read (0.5, 0.25, 4).
    EXPECT_EQ(t.posKeys[1].position, TQVEC3(4, 5, 6));
    ASSERT_EQ(t.rotKeys.num, 2);
    const float s = std::sin(kQuarter / 2), c = std::cos(kQuarter / 2);
    ExpectQuat(t.rotKeys[0].rotation, 0, 0, s, c);  // a quarter turn about Z
    ExpectQuat(t.rotKeys[1].rotation, 0, 0, 1, 0);  // then a half turn
    // The tracks are read even when keyframes are not asked for; they are just not applied.
    EXPECT_FALSE(r->keyframesApplied);
}

TEST(Keyframes, LoadingWithKeyframesBakesEvaluatesAndConverts)
{
    // The mesh sits at (10, 0, 0) with its vertices stored in world space.
    const Bytes localMatrix = Chunk(0x4160, Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 10, 0, 0}));
    const Bytes scene = Scene(
        Object("a", Vertices({11, 0, 0, 10, 1, 0}) + localMatrix),
        Frames(0, 100) + ObjectNode(0, -1, PosTrack({{0, {0, 0, 1}}, {10, {0, 0, 3}}}) +
                                               RotTrack({{0, {kQuarter, 0, 0, 1}}})));
    auto r = Read(scene, true, true);
    ASSERT_TRUE(r->keyframesApplied);
    const tqMesh& m = *r->meshes[0];
    // Baked into local space, y negated, and not turned by the axis conversion.
    ExpectVec(m.vertices[0], 1, 0, 0);
    ExpectVec(m.vertices[1], 0, -1, 0);
    // The file's translation of 10 is held as -10, the same offset that takes the first vertex
    // from x = 11 to 1.
    EXPECT_FLOAT_EQ(m.matrix.m[12], -10.0f);
    const tqTrack& t = *r->tracks[0];
    EXPECT_EQ(t.restTranslation, TQVEC3(10, 0, 0));
    // The world values of frame 0, in the file's axes.
    ExpectVec(t.worldPosition, 10, 0, 1);
    ExpectQuat(t.worldRotation, 0, 0, std::sin(kQuarter / 2), std::cos(kQuarter / 2));
    // The keys are converted: positions turned, root rotations times the turn about X.
    EXPECT_EQ(t.posKeys[0].position.x, 0.0f);
    EXPECT_FLOAT_EQ(t.posKeys[0].position.y, 1.0f);
    // Not exactly zero: the turn uses float trigonometry, and the cosine of the rounded quarter
    // turn leaves this small remainder.
    EXPECT_FLOAT_EQ(t.posKeys[0].position.z, -4.371139e-8f);
    TQQUAT turn;
    turn.FromAxisAngle(TQVEC3(1, 0, 0), -kQuarter);
    TQQUAT key;
    key.FromAxisAngle(TQVEC3(0, 0, 1), kQuarter);
    // The order matters, since quaternion products do not commute: turn * key would be another
    // rotation.
    const TQQUAT want = key * turn;
    ExpectQuat(t.rotKeys[0].rotation, want.x, want.y, want.z, want.w);
    // Later evaluations work on the converted keys.
    r->EvaluateAt(5);
    ExpectVec(t.worldPosition, 10, 2, 0);

    // Equal start and end frames: keyframes are not applied and the vertices are turned.
    const Bytes still = Scene(Object("a", Vertices({0, 0, 1})), Frames(7, 7) + ObjectNode(0, -1));
    auto s = Read(still, true, true);
    EXPECT_FALSE(s->keyframesApplied);
    EXPECT_FLOAT_EQ(s->meshes[0]->vertices[0].y, 1.0f);
}

TEST(Keyframes, HierarchyEvaluation)
{
    // Node 1 is a child of node 0, which turns a quarter turn about Y; node 2 has no keys.
    const auto at = [](float x, float y, float z) {
        // Nine floats of an identity rotation, then the translation that places the object.
        return Chunk(0x4160, Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, x, y, z}));
    };
    const Bytes scene = Scene(
        Object("root", at(1, 0, 0)) + Object("child", at(3, 0, 0)) + Object("still", at(0, 5, 0)),
        Frames(0, 10) + ObjectNode(0, -1, PosTrack({{0, {1, 1, 1}}}) + RotTrack({{0, {kQuarter, 0, 1, 0}}})) +
            ObjectNode(1, 0, PosTrack({{0, {50, 50, 50}}}) + RotTrack({{0, {0, 0, 0, 1}}})) + ObjectNode(2, -1));
    tq3DS r;
    r.convertAxes = false;
    r.Load(Data(scene), scene.size(), nullptr, true);
    ASSERT_EQ(r.tracks.num, 3);
    const tqTrack& root = *r.tracks[0];
    const tqTrack& child = *r.tracks[1];
    const tqTrack& still = *r.tracks[2];
    EXPECT_EQ(child.parent, &root);
    // The root's rest translation (1, 0, 0) plus its key (1, 1, 1).
    ExpectVec(root.worldPosition, 2, 1, 1);
    // The child's rest offset (2, 0, 0) turned a quarter about Y is (0, 0, -2); its own
    // position keys do not move it.
    ExpectVec(child.worldPosition, 2, 1, -1);
    const float s = std::sin(kQuarter / 2), c = std::cos(kQuarter / 2);
    // The child's only rotation key has angle 0, so it ends up with exactly the root's quarter
    // turn.
    ExpectQuat(child.worldRotation, 0, s, 0, c);
    // No keys: the rest translation and the zero rotation.
    ExpectVec(still.worldPosition, 0, 5, 0);
    EXPECT_EQ(still.worldRotation, TQQUAT(0, 0, 0, 0));
}

// Every row must load and evaluate to an end without breaking the tracks; the check then looks at
// what was kept of the damaged data.
TEST(Keyframes, DamagedKeyframerData)
{
    const Bytes twoMeshes = Triangle("a") + Triangle("b");
    const struct {
        const char* what;
        Bytes keyframer;
        std::function<void(const tq3DS&)> check;
    } cases[] = {
        {"a parent cycle ends", Frames(0, 10) + ObjectNode(0, 1) + ObjectNode(1, 0),
         [](const tq3DS& r) {
             // The cycle is kept as the file states it, so evaluation itself has to cope with
             // parents that lead back to their own track.
             EXPECT_EQ(r.tracks[0]->parent, r.tracks[1]);
             EXPECT_EQ(r.tracks[1]->parent, r.tracks[0]);
         }},
        {"a node that is its own parent ends", Frames(0, 10) + ObjectNode(0, 0),
         [](const tq3DS& r) { EXPECT_EQ(r.tracks[0]->parent, r.tracks[0]); }},
        {"node ids outside the tracks make none current",
         Frames(0, 10) + ObjectNode(5, 0, PosTrack({{0, {1, 1, 1}}})) + ObjectNode(-3, 0, PosTrack({{0, {1, 1, 1}}})),
         [](const tq3DS& r) {
             // Neither the keys nor the parent 0 named by the stray nodes may land on an existing
             // track.
             for (int i = 0; i < 2; ++i) {
                 EXPECT_EQ(r.tracks[i]->posKeys.num, 0);
                 EXPECT_EQ(r.tracks[i]->parent, nullptr);
             }
         }},
        {"a parent outside the tracks leaves none", Frames(0, 10) + ObjectNode(1, 9),
         [](const tq3DS& r) { EXPECT_EQ(r.tracks[1]->parent, nullptr); }},
        {"node chunks before any node id are skipped", Frames(0, 10) + Chunk(0xB002, PosTrack({{0, {1, 1, 1}}})),
         [](const tq3DS& r) { EXPECT_EQ(r.tracks[0]->posKeys.num, 0); }},
        {"a second frames chunk replaces the tracks and none stays current",
         Frames(0, 10) + ObjectNode(0, -1, PosTrack({{0, {1, 1, 1}}})) + Frames(0, 20) + PosTrack({{0, {2, 2, 2}}}),
         [](const tq3DS& r) {
             ASSERT_EQ(r.tracks.num, 2);
             // Both keys are gone: the first went with the replaced tracks, and the last follows
             // the new frames chunk with no node to receive it.
             EXPECT_EQ(r.tracks[0]->posKeys.num, 0);
             EXPECT_EQ(r.endFrame, 20u);
         }},
        {"a key count past the chunk keeps the keys read whole",
         Frames(0, 10) + Chunk(0xB002, NodeId(0) + Chunk(0xB020, TrackHeader(1000000) + U32(3) + U16(0) + Floats({1, 2, 3}) + U32(4) + U16(0x1F) + Floats({1, 2}))),
         [](const tq3DS& r) {
             // The second key's flags 0x1F announce five spline floats before the three of its
             // position, but only two floats are left. It is dropped, and the declared million
             // does not show in the key count.
             ASSERT_EQ(r.tracks[0]->posKeys.num, 1);
             EXPECT_EQ(r.tracks[0]->posKeys[0].frame, 3);
         }},
        {"tracks come only for the meshes read so far", Frames(0, 10) + ObjectNode(1, -1),
         [](const tq3DS& r) { EXPECT_EQ(r.tracks.num, 2); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tq3DS r;
        r.convertAxes = false;
        const Bytes scene = Scene(twoMeshes, c.keyframer);
        r.Load(Data(scene), scene.size(), nullptr, true);
        ExpectSound(r);
        // Evaluated before the check because a parent cycle could also loop here, not only during
        // Load.
        r.EvaluateAt(3);
        c.check(r);
    }
}

} // namespace
