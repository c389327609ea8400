// Reading hand-built MD3 images: every check that rejects a file, each at its edge, and what
// an accepted file yields.
#include "character_viewer/MD3Model.h"
#include "tests/md3/MD3Images.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

using namespace md3test;

namespace {

// Two frames, one tag, a shaders-first surface and a triangles-first one.
ModelDesc BaseDesc()
{
    // The hard-coded positions further down depend on these counts. With two frames and one tag
    // per frame, the header ends at 108, the frame records at 108 + 2 x 56 = 220 and the two tag
    // records at 220 + 2 x 112 = 444. Changing the frames, the tags, or the shaders or triangles
    // of the first surface moves kTag0 or St.
    ModelDesc m;
    m.name = "base";
    m.frames = 2;
    TagDesc tag;
    tag.name = "tag_weapon";
    m.tags = {{tag}, {tag}};
    SurfaceDesc a = Triangle("a", 2);
    SurfaceDesc b = Triangle("b", 2);
    // The second surface differs in layout and shader count, so one image takes the reader through
    // both orders of parts, and offsets worked out for the first surface do not fit this one.
    b.trianglesFirst = true;
    b.shaders = 2;
    m.surfaces = {a, b};
    return m;
}

// The position comes from the image itself, so a patch that also changes the surfaces offset has
// to call this first.
size_t FirstSurface(const std::string& image) { return GetU32(image, kOfsSurfaces); }
// A surface's offsets count from its own header, so its end offset added to its start gives the
// next header. Like FirstSurface, it reads the current bytes and goes wrong once the first
// surface's end has been patched.
size_t SecondSurface(const std::string& image)
{
    return FirstSurface(image) + GetU32(image, FirstSurface(image) + kSurfOfsEnd);
}

// The state of a model that holds nothing, expected both after a failed first read and after a
// failed read over a loaded model. A field that Read fills but does not reset on failure belongs
// in this list.
void ExpectEmpty(const MD3Model& m)
{
    EXPECT_EQ(m.name[0], '\0');
    EXPECT_EQ(m.surfaces, nullptr);
    EXPECT_EQ(m.attached, nullptr);
    EXPECT_EQ(m.tags, nullptr);
    EXPECT_EQ(m.numSurfaces, 0u);
    EXPECT_EQ(m.numTags, 0u);
    EXPECT_EQ(m.numFrames, 0u);
    EXPECT_EQ(m.parent, nullptr);
    EXPECT_EQ(m.frameIndex, 0);
    // Indices 0, 5, 10 and 15 are the diagonal of a 4 x 4 matrix, so this expects the identity.
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(m.matrix.m[k], (k % 5 == 0) ? 1.0f : 0.0f);
    // The minimum starts above the maximum so that the first point joined replaces both. Stored
    // coordinates reach at most 512 units either way, well inside these limits.
    EXPECT_EQ(m.boundsMin, TQVEC3(1000000, 1000000, 1000000));
    EXPECT_EQ(m.boundsMax, TQVEC3(-1000000, -1000000, -1000000));
}

// One row of a table: a label for the failure message and an edit made in place on a copy of the
// base image. The edit may also change the image's length.
struct Patch {
    const char* what;
    std::function<void(std::string&)> apply;
};

const float kNaN = std::numeric_limits<float>::quiet_NaN();
const float kInf = std::numeric_limits<float>::infinity();

// Offsets in the base image: tag records start at 108 + 2 x 56, the first surface's texture
// coordinates after its header, one shader and one triangle.
constexpr size_t kTag0 = 108 + 2 * 56;
// Each vertex has two floats here, so St + 12 is the second coordinate of vertex 1.
size_t St(const std::string& im) { return FirstSurface(im) + 108 + 68 + 12; }

} // namespace

TEST(MD3Read, BaseImageReads)
{
    const std::string image = BuildMD3(BaseDesc());
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
    EXPECT_STREQ(m.name, "base");
    EXPECT_EQ(m.numFrames, 2u);
    EXPECT_EQ(m.numTags, 1u);
    ASSERT_EQ(m.numSurfaces, 2u);
    EXPECT_STREQ(m.surfaces[0].name, "a");
    EXPECT_STREQ(m.surfaces[1].name, "b");
    for (uint32_t s = 0; s < 2; ++s) {
        const MD3Mesh& surf = m.surfaces[s];
        EXPECT_EQ(surf.numVerts, 3u);
        EXPECT_EQ(surf.numTriangles, 1u);
        EXPECT_EQ(surf.numFrames, 2u);
        EXPECT_EQ(surf.skin, -1);
        EXPECT_EQ(surf.mesh.indices.num, 3);
        // The array pointers must refer to the surface's own lists, not to the image, whose bytes
        // belong to the caller.
        EXPECT_EQ(surf.mesh.indexArray, surf.mesh.indices.element);
        EXPECT_EQ(surf.mesh.vertexArray, &surf.mesh.vertices.element[0].x);
        EXPECT_EQ(surf.mesh.texcoordArray, &surf.mesh.texcoords.element[0].u);
        EXPECT_EQ(surf.mesh.texcoords.element[1].u, 1.0f);
        EXPECT_EQ(surf.mesh.texcoords.element[2].v, 1.0f);
        // Frame 1 is frame 0 moved one unit along x; the vertex list holds frame 0.
        EXPECT_EQ(surf.positions[1][6], 3.0f);
        // Vertex 2 is stored as 64 x 2 in frame 0 and 64 x 3 in frame 1. Positions are packed
        // three floats to a vertex, so index 6 is the x of this same vertex.
        EXPECT_EQ(surf.mesh.vertices.element[2], TQVEC3(2, 0, 0));
    }
    // There is one slot per tag, and it stays null until something is attached.
    ASSERT_NE(m.attached, nullptr);
    EXPECT_EQ(m.attached[0], nullptr);
    EXPECT_STREQ(m.tags[1][0].name, "tag_weapon");
    EXPECT_EQ(m.tags[0][0].rotation, TQQUAT(0, 0, 0, 1));
    EXPECT_EQ(m.boundsMin, TQVEC3(0, 0, 0));
    // Frame 1 reaches x = 3, so a maximum of 2 shows that only frame 0 counts towards the bounds.
    EXPECT_EQ(m.boundsMax, TQVEC3(2, 0, 0));
}

// Every row breaks one rule of the format, or puts a count beyond the bytes there are; each
// is rejected and leaves the model as constructed.
TEST(MD3Read, RejectsEachBrokenRule)
{
    // Several counts are chosen to look harmless if multiplied in 32 bits: 2 frames x 0x80000000
    // tags gives 0, and 0x55555556 triangles x 12 bytes gives 8. The position kTag0 + 112 + 76 +
    // 32 is the ninth axis float of frame 1's tag: one record on, past 64 bytes of name and 12 of
    // origin, then eight floats further.
    const std::vector<Patch> patches = {
        {"ident in small letters", [](std::string& s) { s.replace(0, 4, "idp3"); }},
        {"ident last character", [](std::string& s) { s[3] = '4'; }},
        {"version 16", [](std::string& s) { PutU32(s, kVersion, 16); }},
        {"version 14", [](std::string& s) { PutU32(s, kVersion, 14); }},
        {"frames offset 112", [](std::string& s) { PutU32(s, kOfsFrames, 112); }},
        {"end offset equal to the tags offset",
         [](std::string& s) { PutU32(s, kOfsEnd, GetU32(s, kOfsTags)); }},
        {"end offset equal to the surfaces offset",
         [](std::string& s) { PutU32(s, kOfsEnd, GetU32(s, kOfsSurfaces)); }},
        {"tags offset above the end offset, unsigned",
         [](std::string& s) { PutU32(s, kOfsTags, 0xFFFFFFFF); }},
        {"surface ident", [](std::string& s) { s[SecondSurface(s) + 1] = 'd'; }},
        {"surface shaders offset 112",
         [](std::string& s) { PutU32(s, FirstSurface(s) + kSurfOfsShaders, 112); }},
        {"surface end equal to the triangles offset",
         [](std::string& s) {
             const size_t at = FirstSurface(s);
             // The surface has one triangle, so its records cannot start at the end. A surface
             // without triangles may have this same offset, as EmptyPartsMayStartAtTheSurfaceEnd
             // shows.
             PutU32(s, at + kSurfOfsTriangles, GetU32(s, at + kSurfOfsEnd));
         }},
        {"surface end equal to the texture-coordinate offset",
         [](std::string& s) {
             const size_t at = FirstSurface(s);
             PutU32(s, at + kSurfOfsEnd, GetU32(s, at + kSurfOfsSt));
         }},
        {"surface end equal to the vertex offset",
         [](std::string& s) {
             const size_t at = FirstSurface(s);
             PutU32(s, at + kSurfOfsEnd, GetU32(s, at + kSurfOfsXyz));
         }},
        {"triangles-first surface with its texture coordinates moved",
         [](std::string& s) { PutU32(s, SecondSurface(s) + kSurfOfsSt, GetU32(s, SecondSurface(s) + kSurfOfsSt) + 4); }},
        {"triangle index equal to the vertex count",
         [](std::string& s) { PutU32(s, FirstSurface(s) + 108 + 68 + 8, 3); }},
        {"triangle index negative",
         [](std::string& s) { PutU32(s, FirstSurface(s) + 108 + 68, 0xFFFFFFFF); }},
        {"texture coordinate not a number", [](std::string& s) { PutF32(s, St(s), kNaN); }},
        {"texture coordinate infinite", [](std::string& s) { PutF32(s, St(s) + 12, -kInf); }},
        {"tag origin not a number", [](std::string& s) { PutF32(s, kTag0 + 64, kNaN); }},
        {"tag axis infinite", [](std::string& s) { PutF32(s, kTag0 + 112 + 76 + 32, kInf); }},
        {"frame count beyond the image", [](std::string& s) { PutU32(s, kNumFrames, 0x10000000); }},
        {"frame count negative", [](std::string& s) { PutU32(s, kNumFrames, 0x80000000); }},
        {"tag count beyond the image", [](std::string& s) { PutU32(s, kNumTags, 0xFFFFFFFF); }},
        {"frames times tags wrapping 32 bits", [](std::string& s) { PutU32(s, kNumTags, 0x80000000); }},
        {"surface count beyond the image", [](std::string& s) { PutU32(s, kNumSurfaces, 0x7FFFFFFF); }},
        {"one surface more than there are", [](std::string& s) { PutU32(s, kNumSurfaces, 3); }},
        {"surface vertex count beyond the image",
         [](std::string& s) { PutU32(s, FirstSurface(s) + kSurfNumVerts, 0x7FFFFFFF); }},
        {"surface triangle count beyond the image",
         [](std::string& s) { PutU32(s, FirstSurface(s) + kSurfNumTriangles, 0x55555556); }},
        {"surface shader count beyond the image",
         [](std::string& s) { PutU32(s, SecondSurface(s) + kSurfNumShaders, 0xFFFFFFFF); }},
        {"surface frames times vertices times 8 wrapping 64 bits",
         [](std::string& s) {
             // Frames times vertices is just under 2 to the 64th, so the factor of 8 for a vertex
             // record takes the product past 64 bits.
             PutU32(s, FirstSurface(s) + kSurfNumFrames, 0xFFFFFFFF);
             PutU32(s, FirstSurface(s) + kSurfNumVerts, 0xFFFFFFFF);
         }},
        {"surface frame count one too many",
         [](std::string& s) { PutU32(s, SecondSurface(s) + kSurfNumFrames, 3); }},
        {"cut inside the last vertex record", [](std::string& s) { s.resize(s.size() - 1); }},
        {"cut inside the header", [](std::string& s) { s.resize(107); }},
    };
    const std::string base = BuildMD3(BaseDesc());
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.what);
        // Each row starts from a fresh copy, so no patch builds on the one before and a rejection
        // has a single cause.
        std::string image = base;
        p.apply(image);
        MD3Model m;
        EXPECT_EQ(m.Read(Bytes(image), image.size()), 0);
        ExpectEmpty(m);
    }
}

// The other side of each edge: offsets are only compared, never followed, and the largest
// values that still fit are taken.
TEST(MD3Read, AcceptsAtEachEdge)
{
    const std::vector<Patch> patches = {
        {"end offset one above the tags offset",
         [](std::string& s) { PutU32(s, kOfsTags, GetU32(s, kOfsEnd) - 1); }},
        {"surfaces offset anywhere below the end", [](std::string& s) { PutU32(s, kOfsSurfaces, 0); }},
        {"surface end offset one above its largest offset",
         [](std::string& s) {
             // The shaders offset keeps its value of 108, above the new end of 2, and the surface
             // is still accepted. Only the three offsets set here are held below the end.
             const size_t at = FirstSurface(s);
             PutU32(s, at + kSurfOfsTriangles, 1);
             PutU32(s, at + kSurfOfsSt, 1);
             PutU32(s, at + kSurfOfsXyz, 1);
             PutU32(s, at + kSurfOfsEnd, 2);
         }},
        {"triangle index one below the vertex count",
         [](std::string& s) { PutU32(s, FirstSurface(s) + 108 + 68 + 8, 2); }},
        {"largest texture coordinate", [](std::string& s) { PutF32(s, St(s), 3.4028235e38f); }},
        {"bytes after the last surface", [](std::string& s) { s += std::string(100, '\x7f'); }},
        {"name fields without a terminator",
         [](std::string& s) {
             // Each replacement is exactly as long as the field, so nothing behind it moves and
             // the other offsets stay valid.
             s.replace(kModelName, 64, std::string(64, 'M'));
             s.replace(kTag0, 64, std::string(64, 'T'));
             s.replace(FirstSurface(s) + kSurfName, 64, std::string(64, 'S'));
         }},
    };
    const std::string base = BuildMD3(BaseDesc());
    for (const Patch& p : patches) {
        SCOPED_TRACE(p.what);
        std::string image = base;
        p.apply(image);
        MD3Model m;
        EXPECT_EQ(m.Read(Bytes(image), image.size()), 1);
        // Both surfaces must still be found, which shows that a patched offset did not change
        // where the reader went on.
        EXPECT_EQ(m.numSurfaces, 2u);
    }
}

TEST(MD3Read, NameWithoutTerminatorEndsAtItsField)
{
    std::string image = BuildMD3(BaseDesc());
    image.replace(kModelName, 64, std::string(64, 'M'));
    image.replace(kTag0, 64, std::string(64, 'T'));
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
    // The field has 64 bytes, but the kept name has 63 characters, because the last place goes to
    // the terminator.
    EXPECT_EQ(std::string(m.name), std::string(63, 'M'));
    EXPECT_EQ(std::string(m.tags[0][0].name), std::string(63, 'T'));
    // The tag in the next frame keeps its own name, so the unterminated one neither ran on nor
    // spilled over.
    EXPECT_STREQ(m.tags[1][0].name, "tag_weapon");
}

TEST(MD3Read, EveryShorterImageIsRejected)
{
    const std::string base = BuildMD3(BaseDesc());
    // The loop stops one byte short of the full image, the only length that BaseImageReads expects
    // to be accepted.
    for (size_t n = 0; n < base.size(); ++n) {
        const std::string cut = base.substr(0, n); // its own allocation, so ASan sees the end
        MD3Model m;
        ASSERT_EQ(m.Read(Bytes(cut), cut.size()), 0) << n;
        ExpectEmpty(m);
    }
    // An image of no bytes may come with a null pointer and must fail without being touched.
    MD3Model none;
    EXPECT_EQ(none.Read(nullptr, 0), 0);
}

TEST(MD3Read, VertexCoordinatesAreSixtyFourthsOfAUnit)
{
    ModelDesc desc;
    SurfaceDesc s = Triangle("s");
    // The values cover both ends of the 16-bit range: -32768 / 64 = -512 and 32767 / 64 =
    // 511.984375. A step of one is 0.015625. All are exact in a float, so the checks can compare
    // for equality.
    s.xyz[0] = {{64, -32768, 32767}, {0, 1, -1}, {-64, 0, 0}};
    desc.surfaces = {s};
    const std::string image = BuildMD3(desc);
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
    const MD3Mesh& surf = m.surfaces[0];
    EXPECT_EQ(surf.mesh.vertices.element[0], TQVEC3(1.0f, -512.0f, 511.984375f));
    EXPECT_EQ(surf.mesh.vertices.element[1], TQVEC3(0.0f, 0.015625f, -0.015625f));
    EXPECT_EQ(surf.positions[0][6], -1.0f);
    // The corners mix coordinates of different vertices: the smallest x comes from vertex 2, the
    // smallest y from vertex 0 and the smallest z from vertex 1.
    EXPECT_EQ(surf.boundsMin, TQVEC3(-1.0f, -512.0f, -0.015625f));
    EXPECT_EQ(surf.boundsMax, TQVEC3(1.0f, 0.015625f, 511.984375f));
}

// A tag's rotation takes the rotation whose columns are its normalized axes.
TEST(MD3Read, TagRotationFromItsAxes)
{
    // The nine floats are the tag's x, y and z axes in turn, three to an axis, and the rotation is
    // given as x, y, z, w.
    struct Row {
        std::array<float, 9> axes;
        TQQUAT rotation;
    };
    // This is the sine and cosine of 45 degrees. A quaternion holds half the angle, so a quarter
    // turn has this value both in w and along its axis.
    const float h = 0.70710677f;
    // The second and last rows have axes that are not of unit length. In the last, the lengths are
    // 3, 1 and 5, so each axis has to be normalized by itself. The half turn has w = 0, where a
    // conversion that divides by w would fail.
    const std::vector<Row> rows = {
        {{1, 0, 0, 0, 1, 0, 0, 0, 1}, {0, 0, 0, 1}},
        {{2, 0, 0, 0, 2, 0, 0, 0, 2}, {0, 0, 0, 1}},
        {{0, 1, 0, -1, 0, 0, 0, 0, 1}, {0, 0, h, h}},   // x to y: a quarter turn about z
        {{1, 0, 0, 0, -1, 0, 0, 0, -1}, {1, 0, 0, 0}},  // a half turn about x
        {{0, 0, -3, 0, 1, 0, 5, 0, 0}, {0, h, 0, h}},   // x to -z: a quarter turn about y
    };
    for (const Row& row : rows) {
        ModelDesc desc;
        TagDesc tag;
        tag.origin = {1.5f, -2, 3};
        tag.axes = row.axes;
        desc.tags = {{tag}};
        desc.surfaces = {Triangle()};
        const std::string image = BuildMD3(desc);
        MD3Model m;
        ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
        const MD3Tag& t = m.tags[0][0];
        EXPECT_EQ(t.origin, TQVEC3(1.5f, -2, 3));
        // Components are compared one by one, so the sign counts: the negated quaternion is the
        // same rotation but would fail here.
        EXPECT_NEAR(t.rotation.x, row.rotation.x, 1e-6f);
        EXPECT_NEAR(t.rotation.y, row.rotation.y, 1e-6f);
        EXPECT_NEAR(t.rotation.z, row.rotation.z, 1e-6f);
        EXPECT_NEAR(t.rotation.w, row.rotation.w, 1e-6f);
    }
}

TEST(MD3Read, ModelBoundsJoinTheSurfacesFrameZero)
{
    ModelDesc desc;
    SurfaceDesc a = Triangle("a"), b = Triangle("b");
    a.xyz[0] = {{0, 0, 0}, {64, 64, 64}, {0, 0, 0}};
    b.xyz[0] = {{-128, 0, 0}, {0, 192, 64}, {0, 0, 0}};
    desc.surfaces = {a, b};
    std::string image = BuildMD3(desc);
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
    // Surface a spans (0, 0, 0) to (1, 1, 1) and b spans (-2, 0, 0) to (0, 3, 1). Each contributes
    // to the joined box, so taking only the first or last surface would fail.
    EXPECT_EQ(m.boundsMin, TQVEC3(-2, 0, 0));
    EXPECT_EQ(m.boundsMax, TQVEC3(1, 3, 1));

    MD3Model none;
    // A model without surfaces is accepted only if its end offset is above its surfaces offset,
    // hence the increment below. With no vertex to join, the bounds keep their starting values.
    std::string empty = BuildMD3(ModelDesc{});
    PutU32(empty, kOfsEnd, GetU32(empty, kOfsEnd) + 1); // above the surfaces offset
    ASSERT_EQ(none.Read(Bytes(empty), empty.size()), 1);
    EXPECT_EQ(none.boundsMin, TQVEC3(1000000, 1000000, 1000000));
    EXPECT_EQ(none.boundsMax, TQVEC3(-1000000, -1000000, -1000000));
}

TEST(MD3Read, SurfaceWithoutVerticesOrShaders)
{
    ModelDesc desc;
    SurfaceDesc empty;
    empty.name = "empty";
    empty.shaders = 0;
    // The surface needs this one empty frame to count as having a frame at all. Without the resize
    // it would have no frames, a different case that a later test covers.
    empty.xyz.resize(1); // one frame, no vertices
    SurfaceDesc plain = Triangle("plain");
    plain.shaders = 0;
    desc.surfaces = {empty, plain};
    // Its parts hold nothing, so each of them starts at its end, right after its header.
    const std::string image = BuildMD3(desc);
    ASSERT_EQ(GetU32(image, GetU32(image, kOfsSurfaces) + kSurfOfsEnd), 108u);
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
    const MD3Mesh& e = m.surfaces[0];
    EXPECT_EQ(e.numVerts, 0u);
    // Empty lists must give null pointers, not the address of a first element that does not exist.
    EXPECT_EQ(e.mesh.vertexArray, nullptr);
    EXPECT_EQ(e.mesh.texcoordArray, nullptr);
    EXPECT_EQ(e.mesh.indexArray, nullptr);
    EXPECT_EQ(e.boundsMin, TQVEC3(1000000, 1000000, 1000000));
    EXPECT_EQ(m.surfaces[1].skin, -1);
    // The ordinary surface behind the empty one shows that the reader moved on by exactly one
    // header.
    EXPECT_EQ(m.surfaces[1].numVerts, 3u);
}

// A part that holds no records may start at the surface's end, as the writers lay out a
// surface without vertices; a part past the end, or one with records at the end, may not.
TEST(MD3Read, EmptyPartsMayStartAtTheSurfaceEnd)
{
    SurfaceDesc empty; // one shader, two frames of no vertices, triangles first
    empty.name = "empty";
    empty.trianglesFirst = true;
    empty.xyz.resize(2);
    SurfaceDesc unplaced = Triangle("unplaced"); // vertices in no frame
    // Three texture coordinates remain, so the surface still has three vertices, but zero frames
    // times three vertices leaves no vertex records. That is why its vertex offset may equal the
    // end while its texture-coordinate offset may not.
    unplaced.xyz.clear();
    struct Row {
        const char* what;
        // The rows refer to the two surfaces above without copying them, so those must outlive the
        // table.
        const SurfaceDesc& surface;
        size_t field; // an offset set to the surface's end plus delta; 0 for none
        uint32_t delta;
        int result;
    };
    const std::vector<Row> rows = {
        {"as written", empty, 0, 0, 1},
        {"triangles at the end", empty, kSurfOfsTriangles, 0, 1},
        {"triangles past the end", empty, kSurfOfsTriangles, 1, 0},
        {"texture coordinates past the end", empty, kSurfOfsSt, 1, 0},
        {"vertices past the end", empty, kSurfOfsXyz, 1, 0},
        {"vertices in no frame, at the end", unplaced, 0, 0, 1},
        {"texture coordinates of vertices at the end", unplaced, kSurfOfsSt, 0, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ModelDesc desc;
        // The model keeps its default of one frame while the surfaces have two or none, so the
        // reader has to go by each surface's own frame count.
        desc.surfaces = {row.surface, Triangle("next", 2)};
        std::string image = BuildMD3(desc);
        const size_t at = FirstSurface(image);
        // Zero can stand for no patch because no offset field lies at the start of a surface
        // header.
        if (row.field)
            PutU32(image, at + row.field, GetU32(image, at + kSurfOfsEnd) + row.delta);
        MD3Model m;
        ASSERT_EQ(m.Read(Bytes(image), image.size()), row.result);
        if (!row.result) {
            ExpectEmpty(m);
            continue;
        }
        const MD3Mesh& first = m.surfaces[0];
        EXPECT_EQ(first.numVerts, row.surface.st.size());
        EXPECT_EQ(first.numTriangles, row.surface.triangles.size());
        // The pointer depends on the vertex count and not on the frames: the surface with vertices
        // in no frame still gets a vertex list.
        EXPECT_EQ(first.mesh.vertexArray == nullptr, row.surface.st.empty());
        EXPECT_EQ(m.surfaces[1].positions[1][6], 3.0f) << "the next surface follows the end";
        // Frame 1.5 lies beyond what a surface without frames can supply. Nothing is compared
        // afterwards; the step checks that moving and drawing such surfaces gets through.
        m.SetFrame(1.5f);
        m.Draw(m.matrix);
    }
}

TEST(MD3Read, TagsWithoutFramesHaveNoRecords)
{
    ModelDesc desc;
    desc.frames = 0;
    desc.tagCount = 3;
    // The zero bytes are room for three tag records, 3 x 112 = 336. The reader reads none of them,
    // since there are no frames, but still requires the tag count to fit the remaining bytes once.
    std::string image = BuildMD3(desc) + std::string(3 * 112, '\0');
    PutU32(image, kOfsEnd, static_cast<uint32_t>(image.size()));
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
    EXPECT_EQ(m.numTags, 3u);
    // Records exist per frame and attachment slots per tag, so here the first are absent while the
    // second are allocated.
    EXPECT_EQ(m.tags, nullptr);
    ASSERT_NE(m.attached, nullptr);
    for (int q = 0; q < 3; ++q)
        EXPECT_EQ(m.attached[q], nullptr);
    // Nothing can be named at such tags, so nothing attaches, and drawing stops at the surfaces.
    m.Attach("tag", Bytes(image), image.size());
    EXPECT_EQ(m.attached[0], nullptr);
    m.Draw(m.matrix);

    // A tag count that could not be held even once by the bytes left sizes nothing.
    image.resize(image.size() - 1);
    MD3Model huge;
    // Now 335 bytes remain where 336 are needed. The end offset lies one past the image as well,
    // but offsets are only compared with one another, so the tag count is what fails.
    EXPECT_EQ(huge.Read(Bytes(image), image.size()), 0);
}

TEST(MD3Read, RejectedReadFreesWhatWasReadBefore)
{
    const std::string good = BuildMD3(BaseDesc());
    std::string bad = good;
    PutU32(bad, SecondSurface(bad) + kSurfOfsShaders, 112);
    MD3Model m;
    ASSERT_EQ(m.Read(Bytes(good), good.size()), 1);
    // The attached model gives the failed read a child to release as well as its own surfaces and
    // tags.
    m.Attach("tag_weapon", Bytes(good), good.size());
    ASSERT_NE(m.attached[0], nullptr);
    // Moving off frame 0 first gives the later checks for a zero frame index and fraction
    // something to detect.
    m.SetFrame(1.5f);
    // The second read fails in its last surface, after the first one has been filled.
    EXPECT_EQ(m.Read(Bytes(bad), bad.size()), 0);
    ExpectEmpty(m);
    EXPECT_EQ(m.fraction, 0.0f);
    m.Draw(m.matrix); // an empty model draws nothing
}
