// Cut-short and corrupted images for each reader: every prefix and every length or count
// rewritten, each loaded from a buffer of exactly its size so that a read past it is caught.
#include "TQLIB/model/tq3DS.h"
#include "TQLIB/model/tqModelFile.h"
#include "tests/model/Chunks.h"
#include "tests/model/ModelChecks.h"

#include <memory>
#include <vector>

using namespace chunks;

namespace {

// Two objects, a material and two keyframed nodes, the second a child of the first, so that damage
// can also strike parent links and keys. The last track is written out by hand because Track gives
// its keys a zero flag word.
Bytes SmallScene()
{
    const Bytes materials =
        Material("skin", Chunk(0xA010, RgbF(1, 0.5f, 0)) + Chunk(0xA020, Rgb24(1, 2, 3)) +
                             Chunk(0xA040, Chunk(0x0030, U16(40))) + Map("SKIN.TGA"));
    const Bytes objects =
        Object("body", Vertices({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}) + Texcoords({0, 0, 1, 0, 0, 1, 1, 1}) +
                           Faces({0, 1, 2, 0, 1, 3, 2, 0}, MeshMaterial("skin", 2)) +
                           Chunk(0x4160, Floats({1, 0, 0, 0, 1, 0, 0, 0, 1, 2, 0, 0}))) +
        Triangle("arm", "skin");
    const Bytes keyframer =
        Frames(0, 30) + ObjectNode(0, -1, PosTrack({{0, {0, 0, 0}}, {30, {3, 0, 0}}}) +
                                              RotTrack({{0, {0.5f, 0, 0, 1}}, {30, {0.5f, 0, 0, 1}}})) +
        ObjectNode(1, 0, Chunk(0xB013, Floats({1, 1, 1})) + Chunk(0xB022, TrackHeader(1) + U32(0) + U16(1) + Floats({0, 1, 1, 1})));
    return Scene(materials + objects, keyframer);
}

std::unique_ptr<tq3DS> Load3DS(const std::vector<unsigned char>& image)
{
    auto r = std::make_unique<tq3DS>();
    r->Load(image.data(), image.size(), nullptr, true);
    // Frame 15 lies midway between the keys at 0 and 30, so interpolation also runs over whatever
    // tracks survived the damage.
    r->EvaluateAt(15);
    return r;
}

// n must not exceed b.size(). The vector holds exactly n bytes, which lets a memory checker notice
// a read of even one byte more.
std::vector<unsigned char> Prefix(const Bytes& b, size_t n) { return std::vector<unsigned char>(b.begin(), b.begin() + n); }

TEST(Damaged3DS, EveryTruncationKeepsWhatWasReadWhole)
{
    const Bytes image = SmallScene();
    const auto full = Load3DS(Prefix(image, image.size()));
    ASSERT_EQ(full->meshes.num, 2);
    ASSERT_EQ(full->tracks.num, 2);
    const size_t bodyEnd = image.find("arm") - 6;  // the second object's header starts here
    for (size_t n = 0; n < image.size(); ++n) {
        SCOPED_TRACE(n);
        const auto r = Load3DS(Prefix(image, n));
        ExpectSound(*r);
        ASSERT_LE(r->meshes.num, 2);
        for (int i = 0; i < r->meshes.num; ++i) {
            const int v = r->meshes[i]->vertices.num;
            // A vertex list cut in the middle must be dropped, not kept in part.
            EXPECT_TRUE(v == 0 || v == full->meshes[i]->vertices.num);
        }
        if (n >= bodyEnd) {
            // The first object lies whole before the cut: it reads as it does from the
            // whole file (keyframes aside, which may be cut).
            ASSERT_GE(r->meshes.num, 1);
            EXPECT_EQ(r->meshes[0]->vertices.num, 4);
            EXPECT_EQ(r->meshes[0]->indices.num, 6);
            EXPECT_EQ(r->meshes[0]->texcoords.num, 4);
            // Loaded without a texture table, a mesh keeps its material's index here; 0 is "skin".
            EXPECT_EQ(r->meshes[0]->texture, 0);
        }
    }
}

TEST(Damaged3DS, EveryLengthFieldRewritten)
{
    const Bytes image = SmallScene();
    // Values below the 6-byte header, at it and just above, then ones that turn negative or wrap
    // in 32 bits: 0xFFFFFFFA + 6 is 0.
    const uint32_t lengths[] = {0, 1, 5, 6, 7, 8, 13, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFA, 0xFFFFFFFF};
    // Each offset is treated as if a header began there, so names, counts and floats are
    // overwritten as well as real lengths. The bound keeps the four replaced bytes inside the
    // image, whose size stays the same.
    for (size_t at = 0; at + 6 <= image.size(); ++at) {
        for (uint32_t length : lengths) {
            Bytes bad = image;
            bad.replace(at + 2, 4, U32(length));
            const auto r = Load3DS(Prefix(bad, bad.size()));
            SCOPED_TRACE(testing::Message() << "offset " << at << " length " << length);
            ExpectSound(*r);
        }
    }
}

Bytes SmallModel()
{
    // The counts are typed by hand beside their data, so a change to a list needs its count
    // changed too.
    return Bytes("tqModel 2.0 ") + U16(0x0100) + U32(2) + Str("first") + U16(0x0101) + U32(3) +
           Floats({0, 0, 0, 1, 0, 0, 0, 1, 0}) + U16(0x0102) + U32(3) + Floats({0, 0, 1, 0, 0, 1}) +
           U16(0x0103) + U32(3) + U32(1) + U32(2) + U32(3) + U16(0x0104) + U32(3) + U32(0) + U32(1) +
           U32(2) + U16(0xFFFF) + Str("") + U16(0xFFFF) + U16(0xFFFF);
}

Bytes SmallOldModel()
{
    // Names carry a length byte in front and no terminator here, so U8(2) goes with "me".
    return Bytes("tqModule1.0 ") + U16(0) + U32(1) + U8(2) + "me" + U16(0) + U8(1) + "m" + U16(0) +
           U32(1) + Floats({1, 2, 3}) + U16(0) + Floats({0, 1}) + U16(0) + U32(7) + U16(0) + U32(3) +
           U32(0) + U32(0) + U32(0) + U16(0) + U32(1) + U8(1) + "m" + U16(0) + U32(1) + U16(0) +
           U32(2) + U16(0) + U32(3) + U16(0) + U32(4) + U16(0) + F32(0.5f) + U16(0) + U32(1) +
           U16(0x0211) + U8(0) + U16(0) + U32(1) + U8(1) + "t" + Floats({1, 2, 3, 4, 5, 6});
}

std::unique_ptr<tqGroup> ReadModel(const std::vector<unsigned char>& image)
{
    return std::unique_ptr<tqGroup>(tqReadModel(image.data(), image.size(), nullptr));
}

TEST(DamagedModelFile, EveryTruncationGivesNoGroup)
{
    for (const Bytes& image : {SmallModel(), SmallOldModel()}) {
        // Had the whole image failed to load, null for its prefixes would prove nothing.
        auto whole = ReadModel(Prefix(image, image.size()));
        ASSERT_NE(whole, nullptr);
        ASSERT_GE(whole->meshes.num, 1);
        EXPECT_EQ(whole->meshes[0]->vertices.num, whole->meshes[0]->texcoords.num);
        for (size_t n = 0; n < image.size(); ++n)
            EXPECT_EQ(ReadModel(Prefix(image, n)), nullptr) << n;
    }
}

TEST(DamagedModelFile, EveryCountRewritten)
{
    // 0x15555556 vertices of 12 bytes make 0x100000008, which is 8 in 32 bits and would pass a
    // size check done in that width.
    const uint32_t counts[] = {0, 1, 2, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0x15555556};
    for (const Bytes& image : {SmallModel(), SmallOldModel()}) {
        for (size_t at = 0; at + 4 <= image.size(); ++at) {
            for (uint32_t count : counts) {
                Bytes bad = image;
                bad.replace(at, 4, U32(count));
                auto g = ReadModel(Prefix(bad, bad.size()));
                // Refusing the image is a valid outcome; only a returned group has to keep the
                // rules below.
                if (!g)
                    continue;
                for (int i = 0; i < g->meshes.num; ++i) {
                    const tqMesh& m = *g->meshes[i];
                    // The data is taken as stored, so the draw checks stand guard.
                    EXPECT_LE(size_t(m.vertices.num) * 12, bad.size());
                    EXPECT_LE(m.DrawIndexCount(), m.indices.num);
                    // With nothing to draw, the stored indices are not required to be in range.
                    if (m.DrawIndexCount() == 0)
                        continue;
                    // The unsigned casts make a negative index huge, so one comparison covers both
                    // ends.
                    for (int k = 0; k < m.indices.num; ++k)
                        EXPECT_LT(uint32_t(m.indices[k]), uint32_t(m.vertices.num));
                }
            }
        }
    }
}

} // namespace
