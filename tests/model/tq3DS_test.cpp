// The 3D Studio reader on hand-built scenes: one row per fact of the chunk format.
#include "TQLIB/model/tq3DS.h"
#include "tests/model/Chunks.h"
#include "tests/model/ModelChecks.h"
#include "tests/support/TestSupport.h"

#include "TQLIB/view/tqTexture.h"

#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <memory>

using namespace chunks;

namespace {

// Loads b into a fresh reader with no texture manager, so a mesh's texture stays the index of its
// material. The reader owns the meshes and must outlive references into them, which is why it is
// returned rather than a list.
std::unique_ptr<tq3DS> Read(const Bytes& b, bool convert = false, bool keyframes = false)
{
    auto r = std::make_unique<tq3DS>();
    r->convertAxes = convert;
    r->Load(Data(b), b.size(), nullptr, keyframes);
    return r;
}

TQVEC3 V(const tqMesh& m, int i) { return m.vertices[i]; }

// One row of the table: what labels a failure, data is the whole file image, and check holds the
// expectations for that image alone.
struct LayoutCase {
    const char* what;
    Bytes data;
    std::function<void(const tq3DS&)> check;
};

TEST(Read3DS, ChunkLayouts)
{
    // Both objects have a name but no 0x4100 mesh chunk inside, only a light or a camera.
    const Bytes lampAndCamera = Chunk(0x4000, Str("lamp") + Chunk(0x4600, Floats({1, 2, 3}))) +
                                Chunk(0x4000, Str("cam") + Chunk(0x4700, Floats({0, 0, 0, 1, 1, 1, 0, 45})));
    const LayoutCase cases[] = {
        {"data that is not a scene gives no meshes", Chunk(0x4D4E, Chunk(0x3D3D, Triangle("t"))),
         [](const tq3DS& r) { EXPECT_EQ(r.meshes.num, 0); }},
        {"a box, a light and a camera give three meshes, two of them empty",
         Scene(Triangle("box") + lampAndCamera),
         [](const tq3DS& r) {
             // An object chunk makes a mesh as soon as it is met, so the lamp and the camera keep
             // their places in file order although they carry no geometry.
             ASSERT_EQ(r.meshes.num, 3);
             EXPECT_STREQ(r.meshes[0]->name.c_str(), "box");
             EXPECT_STREQ(r.meshes[1]->name.c_str(), "lamp");
             EXPECT_STREQ(r.meshes[2]->name.c_str(), "cam");
             EXPECT_EQ(r.meshes[0]->vertices.num, 3);
             for (int i = 1; i < 3; ++i) {
                 EXPECT_EQ(r.meshes[i]->vertices.num, 0);
                 EXPECT_EQ(r.meshes[i]->indices.num, 0);
                 EXPECT_EQ(r.meshes[i]->vertexArray, nullptr);
                 EXPECT_EQ(r.meshes[i]->texture, -1);
             }
         }},
        {"a face (1, 2, 3, flags 7) adds the indices 1, 2, 3",
         Scene(Object("q", Vertices({0, 0, 0, 1, 0, 0, 0, 1, 0, 1, 1, 0}) + Faces({1, 2, 3, 7}))),
         [](const tq3DS& r) {
             // A face is four 16-bit words, three indices and the flags, and only the first three
             // are kept. The object has four vertices, so index 3 is in range.
             const tqMesh& m = *r.meshes[0];
             ASSERT_EQ(m.indices.num, 3);
             EXPECT_EQ(m.indices[0], 1);
             EXPECT_EQ(m.indices[1], 2);
             EXPECT_EQ(m.indices[2], 3);
         }},
        {"vertices are stored as the file gives them",
         Scene(Object("v", Vertices({1.5f, -2, 3, 4, 5, 6e7f}))),
         [](const tq3DS& r) {
             // The comparison is exact, so even 6e7 has to pass through with no scaling or axis
             // turn; Read leaves convertAxes false.
             const tqMesh& m = *r.meshes[0];
             ASSERT_EQ(m.vertices.num, 2);
             EXPECT_EQ(V(m, 0), TQVEC3(1.5f, -2, 3));
             EXPECT_EQ(V(m, 1), TQVEC3(4, 5, 6e7f));
         }},
        {"texture coordinates (0.25, 0.75) are stored as (0.25, -0.75)",
         Scene(Object("t", Vertices({0, 0, 0}) + Texcoords({0.25f, 0.75f}))),
         [](const tq3DS& r) {
             // One coordinate pair for one vertex: the counts have to agree, or the list would be
             // dropped as in a later row.
             const tqMesh& m = *r.meshes[0];
             ASSERT_EQ(m.texcoords.num, 1);
             EXPECT_EQ(m.texcoords[0].u, 0.25f);
             EXPECT_EQ(m.texcoords[0].v, -0.75f);
         }},
        {"the second material group wins, names match without regard to case, later "
         "materials are not found",
         Scene(Material("Wood") + Material("Stone") +
               Triangle("a", "") + Chunk(0x4000, Str("b") + Chunk(0x4100, Vertices({0, 0, 0}) + MeshMaterial("wood") + MeshMaterial("STONE"))) +
               Chunk(0x4000, Str("c") + Chunk(0x4100, MeshMaterial("later"))) + Material("later")),
         [](const tq3DS& r) {
             // Materials are numbered in file order: Wood 0, Stone 1, later 2. Mesh b names wood,
             // then STONE, and ends with 1. Mesh c names a material that is read only after it, so
             // the lookup fails and -1 stays.
             ASSERT_EQ(r.meshes.num, 3);
             EXPECT_EQ(r.meshes[0]->texture, -1);
             EXPECT_EQ(r.meshes[1]->texture, 1);
             EXPECT_EQ(r.meshes[2]->texture, -1);
             ASSERT_EQ(r.materials.num, 3);
             EXPECT_STREQ(r.materials[1]->name.c_str(), "Stone");
         }},
        {"the material group inside the face list is met by the mesh's walker",
         Scene(Material("m", Map("WOOD.JPG")) + Triangle("t", "M")),
         [](const tq3DS& r) {
             // The mesh asks for "M" and the material is called "m", so index 0 also shows the
             // match without regard to case.
             EXPECT_EQ(r.meshes[0]->texture, 0);
             EXPECT_STREQ(r.materials[0]->map.c_str(), "WOOD.JPG");
         }},
        {"only texture map 1 gives the map file name",
         Scene(Material("m", Chunk(0xA33A, Chunk(0xA300, Str("opacity.tga"))) + Map("diffuse.tga"))),
         [](const tq3DS& r) { EXPECT_STREQ(r.materials[0]->map.c_str(), "diffuse.tga"); }},
        {"the local matrix takes its four rows of three into the columns",
         Scene(Chunk(0x4000, Str("m") + Chunk(0x4100, Chunk(0x4160, Floats({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}))))),
         [](const tq3DS& r) {
             // The file has 12 floats for 16 places. Every fourth place is filled in: 0 after the
             // first three rows and 1 after the last, so the row 10, 11, 12 lands in m[12] to
             // m[14].
             const float want[16] = {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 10, 11, 12, 1};
             for (int i = 0; i < 16; ++i)
                 EXPECT_EQ(r.meshes[0]->matrix.m[i], want[i]) << i;
         }},
        {"mesh and material chunks with nothing current are skipped",
         Scene(Vertices({1, 2, 3}) + Chunk(0xA300, Str("x.tga")) + Chunk(0xA010, Rgb24(1, 2, 3)) + Triangle("t")),
         [](const tq3DS& r) {
             // The stray chunks stand directly in the editor section, before any object or
             // material. They create nothing, and the loose vertex does not leak into the
             // triangle, which still has 3 vertices and not 4.
             ASSERT_EQ(r.meshes.num, 1);
             EXPECT_EQ(r.materials.num, 0);
             EXPECT_EQ(r.meshes[0]->vertices.num, 3);
         }},
        // Damaged data.
        {"faces naming a vertex that is not there are dropped",
         Scene(Object("f", Vertices({0, 0, 0, 1, 0, 0, 0, 1, 0}) + Faces({0, 1, 2, 0, 0, 1, 3, 0, 2, 1, 0, 0}))),
         [](const tq3DS& r) {
             // With three vertices the face (0, 1, 3) goes as a whole. The face (2, 1, 0) after it
             // moves up into indices 3 to 5, so the list stays in groups of three.
             const tqMesh& m = *r.meshes[0];
             ASSERT_EQ(m.indices.num, 6);
             EXPECT_EQ(m.indices[3], 2);
             EXPECT_EQ(m.indices[5], 0);
         }},
        {"coordinates whose count is not the vertex count are dropped",
         Scene(Object("c", Vertices({0, 0, 0, 1, 0, 0}) + Texcoords({0, 0}) + Faces({0, 1, 1, 0}))),
         [](const tq3DS& r) {
             // Two vertices but one coordinate pair. The list is emptied rather than padded, its
             // array pointer is null, and the face is unaffected.
             EXPECT_EQ(r.meshes[0]->texcoords.num, 0);
             EXPECT_EQ(r.meshes[0]->texcoordArray, nullptr);
             EXPECT_EQ(r.meshes[0]->indices.num, 3);
         }},
        {"a vertex count past its chunk leaves the vertices empty, and the faces go with them",
         Scene(Object("v", Chunk(0x4110, U16(100) + Floats({0, 0, 0, 1, 1, 1})) + Faces({0, 0, 0, 0}))),
         [](const tq3DS& r) {
             // A count of 100 needs 1200 bytes and only 24 follow. The two vertices that are there
             // are not taken either, so the face (0, 0, 0) then names a missing vertex and is
             // dropped too.
             EXPECT_EQ(r.meshes[0]->vertices.num, 0);
             EXPECT_EQ(r.meshes[0]->indices.num, 0);
         }},
        {"a face count past its chunk leaves the faces empty",
         Scene(Object("f", Vertices({0, 0, 0}) + Chunk(0x4120, U16(0xFFFF) + U16(0) + U16(0) + U16(0) + U16(0)))),
         [](const tq3DS& r) { EXPECT_EQ(r.meshes[0]->indices.num, 0); }},
        {"a name without its zero byte ends at its chunk",
         Scene(Chunk(0x4000, "abc") + Chunk(0xAFFF, Chunk(0xA000, "mat")) + Triangle("next")),
         [](const tq3DS& r) {
             // The end of the chunk bounds the name. Reading on to the next zero byte would
             // swallow the header of the following chunk and lose the mesh "next".
             ASSERT_EQ(r.meshes.num, 2);
             EXPECT_STREQ(r.meshes[0]->name.c_str(), "abc");
             EXPECT_STREQ(r.materials[0]->name.c_str(), "mat");
             EXPECT_STREQ(r.meshes[1]->name.c_str(), "next");
         }},
        {"a chunk length below 6 makes an empty chunk and the walk goes on",
         Scene(U16(0x1234) + U32(0) + U16(0x1235) + U32(3) + Triangle("after")),
         [](const tq3DS& r) {
             // The lengths 0 and 3 are smaller than the 6-byte header itself. The walk has to step
             // over the header all the same; advancing by a length of 0 would never leave the
             // spot.
             ASSERT_EQ(r.meshes.num, 1);
             EXPECT_STREQ(r.meshes[0]->name.c_str(), "after");
         }},
        {"a chunk length past its parent ends with the parent",
         Chunk(0x4D4D, Chunk(0x3D3D, Triangle("a") + U16(0x4000) + U32(0xFFFFFFFF) + Str("b")) + Chunk(0x3D3D, Triangle("c"))),
         [](const tq3DS& r) {
             // The length 0xFFFFFFFF is cut to the end of the enclosing section, so "b" is still
             // read and the walk resumes at the second editor section, which gives "c".
             ASSERT_EQ(r.meshes.num, 3);
             EXPECT_STREQ(r.meshes[1]->name.c_str(), "b");
             EXPECT_STREQ(r.meshes[2]->name.c_str(), "c");
         }},
    };
    for (const LayoutCase& c : cases) {
        // A failed ASSERT inside check returns from that lambda only, so the remaining rows still
        // run, and the trace tells which row failed.
        SCOPED_TRACE(c.what);
        auto r = Read(c.data);
        // The general soundness checks come first for every row, so the damaged images have to
        // pass them as well as their own expectations.
        ExpectSound(*r);
        c.check(*r);
    }
}

TEST(Read3DS, Colours)
{
    // Not a number fails every ordered comparison, so a clamp has to be written such that it still
    // ends inside the range; the expected byte is 0.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        const char* what;
        Bytes body;
        // Bytes in memory order: red, green, blue, alpha. Half intensity is 0.5 * 255 = 127.5,
        // truncated to 127. Alpha is 255 once a colour has been read and 0 otherwise, which tells
        // black from no colour.
        uint8_t want[4];
    } cases[] = {
        {"floats are scaled and truncated", RgbF(1.0f, 0.5f, 0.0f), {255, 127, 0, 255}},
        {"bytes are taken as they are", Rgb24(255, 128, 0), {255, 128, 0, 255}},
        {"linear floats", Chunk(0x0013, Floats({0, 1, 0.2f})), {0, 255, 51, 255}},
        {"linear bytes", Chunk(0x0012, U8(1) + U8(2) + U8(3)), {1, 2, 3, 255}},
        {"the later of two wins", RgbF(1, 0, 0) + Rgb24(0, 0, 9), {0, 0, 9, 255}},
        {"floats outside 0..1 are clamped first", RgbF(2.0f, -1.0f, nan), {255, 0, 0, 255}},
        {"other sub-chunks are skipped", Chunk(0x0100, "zz") + Rgb24(7, 8, 9), {7, 8, 9, 255}},
        {"no colour at all gives 0", Bytes(), {0, 0, 0, 0}},
        {"a cut-off colour gives 0", Chunk(0x0011, U8(1)), {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The same body is tried as ambient (0xA010), diffuse (0xA020) and specular (0xA030), so
        // the three must share one set of rules.
        for (uint16_t id : {0xA010, 0xA020, 0xA030}) {
            auto r = Read(Scene(Material("m", Chunk(id, c.body))));
            ASSERT_EQ(r->materials.num, 1);
            const tqMaterial& m = *r->materials[0];
            const uint32_t colour = id == 0xA010 ? m.ambient : id == 0xA020 ? m.diffuse : m.specular;
            // Copying the packed value out compares it as it lies in memory, so the expectation
            // does not depend on the byte order of the machine.
            uint8_t bytes[4];
            std::memcpy(bytes, &colour, 4);
            // The cast to int matters for the message: a uint8_t would be streamed as a character.
            EXPECT_EQ(std::memcmp(bytes, c.want, 4), 0)
                << int(bytes[0]) << " " << int(bytes[1]) << " " << int(bytes[2]) << " " << int(bytes[3]);
        }
    }
}

TEST(Read3DS, Shininess)
{
    // Both sub-chunks hold a percentage, 0x0030 as an integer and 0x0031 as a float, and the
    // result is divided by 100. An empty chunk gives 1.0, and of two values the later wins: 10,
    // then 80, gives 0.8.
    const struct {
        Bytes body;
        float want;
    } cases[] = {
        {Chunk(0x0030, U16(50)), 0.5f},
        {Chunk(0x0031, F32(25.0f)), 0.25f},
        {Bytes(), 1.0f},
        {Chunk(0x0030, U16(10)) + Chunk(0x0031, F32(80.0f)), 0.8f},
    };
    for (const auto& c : cases) {
        auto r = Read(Scene(Material("m", Chunk(0xA040, c.body))));
        EXPECT_FLOAT_EQ(r->materials[0]->shininess, c.want);
    }
    // A material without colour chunks has zero colours.
    auto r = Read(Scene(Material("bare")));
    // The alpha byte is 0 here too, unlike a black that was read from the file.
    EXPECT_EQ(r->materials[0]->ambient, 0u);
    EXPECT_EQ(r->materials[0]->diffuse, 0u);
    EXPECT_EQ(r->materials[0]->specular, 0u);
}

TEST(Read3DS, AxisTurnMapsZUpToYUp)
{
    // With convertAxes on, (x, y, z) becomes about (x, z, -y): (0, 0, 1) goes to (0, 1, 0) and (0,
    // 2, 0) to (0, 0, -2).
    auto r = Read(Scene(Object("m", Vertices({0, 0, 1, 1, 0, 0, 0, 2, 0}))), true);
    const tqMesh& m = *r->meshes[0];
    EXPECT_EQ(V(m, 0).x, 0.0f);
    EXPECT_FLOAT_EQ(V(m, 0).y, 1.0f);
    // The turn uses a cosine of 90 degrees in float, which is this tiny value and not 0. Swapping
    // the components exactly would change the result and fail here.
    EXPECT_FLOAT_EQ(V(m, 0).z, -4.371139e-8f);
    EXPECT_EQ(V(m, 1), TQVEC3(1, 0, 0));
    EXPECT_FLOAT_EQ(V(m, 2).z, -2.0f);
    // The box follows the turned vertices.
    EXPECT_FLOAT_EQ(m.bboxMin.z, -2.0f);
    // A box taken before the turn would have y up to 2 and z from 0, so the order of turning and
    // measuring shows in these values.
    EXPECT_FLOAT_EQ(m.bboxMax.y, 1.0f);
    EXPECT_FLOAT_EQ(m.bboxMax.x, 1.0f);
}

TEST(Read3DS, SecondLoadStartsClean)
{
    const Bytes first = Scene(Material("a") + Material("b") + Triangle("one", "b") + Triangle("two"));
    // Material "b" is number 1 in the first scene and number 0 in this one. If the old materials
    // were still in the list, mesh "three" would get texture 1.
    const Bytes second = Scene(Material("b") + Triangle("three", "b"));
    tq3DS r;
    r.Load(Data(first), first.size(), nullptr, false);
    ASSERT_EQ(r.meshes.num, 2);
    r.Load(Data(second), second.size(), nullptr, false);
    ASSERT_EQ(r.meshes.num, 1);
    EXPECT_EQ(r.materials.num, 1);
    EXPECT_STREQ(r.meshes[0]->name.c_str(), "three");
    EXPECT_EQ(r.meshes[0]->texture, 0);
}

TEST(Read3DS, DeepNestingIsCutWithoutExhaustingTheStack)
{
    // Each nested editor chunk costs six bytes; a megabyte of them must not recurse a
    // frame per level.
    const Bytes deepest = Triangle("deep");
    // At six bytes a level this makes about 1.2 million bytes of headers.
    const int levels = 200000;
    Bytes inner;
    // The headers are written from the outside in, with each length worked out ahead: it counts
    // its own six bytes, the headers still to come and the triangle. The last one, i = levels - 1,
    // has 6 + deepest.size().
    for (int i = 0; i < levels; ++i)
        inner += U16(0x3D3D) + U32(static_cast<uint32_t>(6 * (levels - i) + deepest.size()));
    inner += deepest;
    // This sibling follows the deep chain inside the same main chunk. It is found only if the walk
    // gives up the chain alone and carries on after its end.
    const Bytes shallow = Chunk(0x3D3D, Chunk(0x3D3D, Triangle("shallow")));
    const Bytes data = Chunk(0x4D4D, inner + shallow);
    auto r = Read(data);
    // "deep" lies below the depth limit and is left out, so the one mesh is the shallow one.
    ASSERT_EQ(r->meshes.num, 1);
    EXPECT_STREQ(r->meshes[0]->name.c_str(), "shallow");
}

TEST(Read3DS, GroupTakesTheMeshesAndTexturesComeFromTheManager)
{
    // The list of reports is global and may still hold entries from an earlier test.
    gNotFoundReports.clear();
    tqTexture textures;
    const Bytes data = Scene(Material("m1", Map("NOWHERE1.TGA")) + Material("m2", Map("nowhere1.tga")) +
                             Material("bare") + Triangle("a", "m1") + Triangle("b", "m2") +
                             Triangle("c", "bare") + Triangle("d"));
    // The reader is gone by the time the call returns, so the group must own its meshes. Here
    // texture is the manager's number and no longer a material index.
    std::unique_ptr<tqGroup> group(Load3DSGroup(Data(data), data.size(), &textures));
    ASSERT_EQ(group->meshes.num, 4);
    // Missing files give 0; a material without a map gives 0 without a lookup; no material
    // keeps -1.
    EXPECT_EQ(group->meshes[0]->texture, 0);
    EXPECT_EQ(group->meshes[1]->texture, 0);
    EXPECT_EQ(group->meshes[2]->texture, 0);
    EXPECT_EQ(group->meshes[3]->texture, -1);
    // Names that differ only in case are reported separately, in the order of the materials.
    EXPECT_EQ(gNotFoundReports, (std::vector<std::string>{"NOWHERE1.TGA", "nowhere1.tga"}));
    // The missing map's name stays with both meshes for a save, spelt as first asked for.
    EXPECT_STREQ(group->meshes[0]->textureFile.c_str(), "NOWHERE1.TGA");
    EXPECT_STREQ(group->meshes[1]->textureFile.c_str(), "NOWHERE1.TGA");
    EXPECT_EQ(group->meshes[2]->textureFile.c_str(), nullptr);
    EXPECT_EQ(group->meshes[3]->textureFile.c_str(), nullptr);
    // The group's box is left for the caller; the meshes' boxes are computed.
    EXPECT_EQ(group->bboxMin, TQVEC3(0, 0, 0));
    EXPECT_FLOAT_EQ(group->meshes[0]->bboxMax.x, 1.0f);
}

// No group and an empty group are different answers: the first means the data is not a scene, the
// second a scene without objects.
TEST(Read3DS, GroupOnlyForDataThatOpensWithTheMainChunk)
{
    const struct {
        const char* what;
        Bytes data;
        int meshes;  // -1: no group
    } cases[] = {
        {"two bytes of text", "xx", -1},
        {"one byte", "M", -1},
        {"no bytes", "", -1},
        {"a model file", "tqModel 2.0 " + U16(0x0100) + U32(0) + U16(0xFFFF), -1},
        {"a scene under another id", Chunk(0x4D4E, Chunk(0x3D3D, Triangle("t"))), -1},
        {"the main chunk alone", Chunk(0x4D4D, ""), 0},
        {"the main chunk id alone", U16(0x4D4D), 0},
        {"an editor section without objects", Scene(Material("m")), 0},
        {"a scene", Scene(Triangle("t")), 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        tqTexture textures;
        // The two bytes of the main id are enough for a group, even with no length after them. "M"
        // is just the first half of that id, so it gives none.
        std::unique_ptr<tqGroup> group(Load3DSGroup(Data(c.data), c.data.size(), &textures));
        ASSERT_EQ(group ? group->meshes.num : -1, c.meshes);
    }
}

} // namespace
