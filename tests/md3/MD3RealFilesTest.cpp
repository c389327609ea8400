// Real models from the game data: what the reader keeps against what the file holds (read by
// following its offsets, and frame 0 through assimp's importer), and damaged copies of them.
#include "character_viewer/MD3Model.h"
#include "tests/md3/MD3Images.h"

#include <assimp/Importer.hpp>
#include <assimp/config.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

using namespace md3test;

namespace {

#define REAL_FILE_OR_SKIP(var, path)                                                            \
    const std::string var = RealFile(path);                                                     \
    if (var.empty()) {                                                                          \
        GTEST_SKIP() << "game data not installed: " << path;                                    \
    }

// The point that a rotation takes the unit vector v to (v' = q v q*).
TQVEC3 Rotated(TQQUAT q, TQVEC3 v)
{
    v.Rotate(q);
    return v;
}

void ExpectNear(const TQVEC3& a, const TQVEC3& b, float tolerance)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

TQVEC3 Unit(const float* v)
{
    TQVEC3 u(v[0], v[1], v[2]);
    const float n = std::sqrt(u.x * u.x + u.y * u.y + u.z * u.z);
    return n > 0 ? TQVEC3(u.x / n, u.y / n, u.z / n) : u;
}

// Whether the surface's frame-0 triangles, corner by corner, are those of the assimp mesh
// (which gives each corner its own vertex and flips t).
bool SameAsAssimpMesh(const MD3Mesh& s, const aiMesh& m)
{
    if (m.mNumFaces != s.numTriangles || m.mNumVertices != 3 * s.numTriangles)
        return false;
    for (uint32_t k = 0; k < 3 * s.numTriangles; ++k) {
        const TQVEC3& v = s.mesh.vertices.element[s.mesh.indices.element[k]];
        const TQVEC2& t = s.mesh.texcoords.element[s.mesh.indices.element[k]];
        const aiVector3D& a = m.mVertices[k];
        const aiVector3D& at = m.mTextureCoords[0][k];
        if (a.x != v.x || a.y != v.y || a.z != v.z || std::fabs(at.x - t.u) > 1e-6f ||
            std::fabs(at.y - (1.0f - t.v)) > 1e-6f)
            return false;
    }
    return true;
}

} // namespace

TEST(MD3RealFiles, MatchWhatTheFileHolds)
{
    for (const std::string& path : RealFileNames()) {
        SCOPED_TRACE(path);
        REAL_FILE_OR_SKIP(image, path);
        const RefModel ref = ParseByOffsets(image);
        ASSERT_TRUE(ref.ok);
        MD3Model m;
        ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
        EXPECT_EQ(m.name, ref.name);
        ASSERT_EQ(m.numFrames, ref.frames);
        ASSERT_EQ(m.numTags, ref.tags);
        for (uint32_t f = 0; f < ref.frames; ++f)
            for (uint32_t q = 0; q < ref.tags; ++q) {
                const RefTag& r = ref.tag[f][q];
                const MD3Tag& t = m.tags[f][q];
                ASSERT_EQ(t.name, r.name);
                ASSERT_EQ(t.origin, TQVEC3(r.origin[0], r.origin[1], r.origin[2]));
                // The rotation turns the x, y and z axes into the tag's own axes.
                ExpectNear(Rotated(t.rotation, TQVEC3(1, 0, 0)), Unit(r.axes), 2e-3f);
                ExpectNear(Rotated(t.rotation, TQVEC3(0, 1, 0)), Unit(r.axes + 3), 2e-3f);
                ExpectNear(Rotated(t.rotation, TQVEC3(0, 0, 1)), Unit(r.axes + 6), 2e-3f);
            }
        ASSERT_EQ(m.numSurfaces, ref.surfaces.size());
        TQVEC3 lo(1e6f, 1e6f, 1e6f), hi(-1e6f, -1e6f, -1e6f);
        for (uint32_t s = 0; s < m.numSurfaces; ++s) {
            const MD3Mesh& surf = m.surfaces[s];
            const RefSurface& r = ref.surfaces[s];
            EXPECT_EQ(surf.name, r.name);
            ASSERT_EQ(surf.numFrames, r.frames);
            ASSERT_EQ(surf.numVerts, r.verts);
            ASSERT_EQ(surf.numTriangles * 3, r.indices.size());
            EXPECT_EQ(surf.skin, -1);
            for (size_t k = 0; k < r.indices.size(); ++k)
                ASSERT_EQ(static_cast<uint32_t>(surf.mesh.indices.element[k]), r.indices[k]);
            for (uint32_t v = 0; v < r.verts; ++v) {
                ASSERT_EQ(surf.mesh.texcoords.element[v].u, r.st[2 * v]);
                ASSERT_EQ(surf.mesh.texcoords.element[v].v, r.st[2 * v + 1]);
            }
            for (uint32_t f = 0; f < r.frames; ++f)
                for (uint32_t k = 0; k < 3 * r.verts; ++k)
                    ASSERT_EQ(surf.positions[f][k], r.xyz[f][k] / 64.0f) << f << " " << k;
            for (uint32_t v = 0; v < r.verts; ++v) {
                const TQVEC3 p(r.xyz[0][3 * v] / 64.0f, r.xyz[0][3 * v + 1] / 64.0f,
                               r.xyz[0][3 * v + 2] / 64.0f);
                ASSERT_EQ(surf.mesh.vertices.element[v], p);
                lo = TQVEC3::Min(lo, p);
                hi = TQVEC3::Max(hi, p);
            }
        }
        EXPECT_EQ(m.boundsMin, lo);
        EXPECT_EQ(m.boundsMax, hi);
    }
}

TEST(MD3RealFiles, FrameZeroAsAssimpReadsIt)
{
    for (const std::string& path : RealFileNames()) {
        SCOPED_TRACE(path);
        REAL_FILE_OR_SKIP(image, path);
        MD3Model m;
        ASSERT_EQ(m.Read(Bytes(image), image.size()), 1);
        // assimp's importer drops a surface without triangles and loses a mesh beside it; what
        // such files hold is checked by following their offsets.
        if (std::any_of(m.surfaces, m.surfaces + m.numSurfaces,
                        [](const MD3Mesh& s) { return s.numTriangles == 0; }))
            continue;
        Assimp::Importer importer;
        importer.SetPropertyBool(AI_CONFIG_IMPORT_MD3_HANDLE_MULTIPART, false);
        importer.SetPropertyBool(AI_CONFIG_IMPORT_MD3_LOAD_SHADERS, false);
        const aiScene* scene = importer.ReadFileFromMemory(image.data(), image.size(), 0, "md3");
        ASSERT_NE(scene, nullptr) << importer.GetErrorString();
        ASSERT_EQ(scene->mNumMeshes, m.numSurfaces);
        // assimp keeps the surfaces in an order of its own: each surface has its match.
        for (uint32_t s = 0; s < m.numSurfaces; ++s) {
            bool found = false;
            for (unsigned k = 0; k < scene->mNumMeshes && !found; ++k)
                found = SameAsAssimpMesh(m.surfaces[s], *scene->mMeshes[k]);
            EXPECT_TRUE(found) << m.surfaces[s].name;
        }
    }
}

// A header whose end offset equals its surfaces offset is refused, as in the hand models
// that carry only tags.
TEST(MD3RealFiles, TagOnlyModelWithEndAtItsSurfacesIsRejected)
{
    REAL_FILE_OR_SKIP(image, "weapons2/machinegun/machinegun_hand.md3");
    ASSERT_EQ(GetU32(image, kOfsEnd), GetU32(image, kOfsSurfaces));
    MD3Model m;
    EXPECT_EQ(m.Read(Bytes(image), image.size()), 0);
    std::string fixed = image;
    PutU32(fixed, kOfsEnd, GetU32(image, kOfsEnd) + 1);
    ASSERT_EQ(m.Read(Bytes(fixed), fixed.size()), 1);
    EXPECT_EQ(m.numFrames, 30u);
    EXPECT_STREQ(m.tags[29][0].name, "tag_weapon");
}

// Every cut of a small real file is rejected; for the large ones, every cut at or next to the
// start of a record, and a spread of others.
TEST(MD3RealFiles, EveryTruncationIsRejected)
{
    for (const std::string& path : RealFileNames()) {
        SCOPED_TRACE(path);
        REAL_FILE_OR_SKIP(image, path);
        const RefModel ref = ParseByOffsets(image);
        std::vector<size_t> cuts;
        if (image.size() <= 20000) {
            for (size_t n = 0; n < image.size(); ++n)
                cuts.push_back(n);
        } else {
            for (size_t n = 0; n < image.size(); n += image.size() / 997)
                cuts.push_back(n);
            for (const RefSurface& s : ref.surfaces)
                for (uint32_t field : {0u, 88u, 92u, 96u, 100u, 104u}) {
                    const size_t at = field ? s.start + GetU32(image, s.start + field) : s.start;
                    for (size_t d : {0, 1, 2, 107, 108, 109})
                        if (at + d >= 1 && at + d - 1 < image.size())
                            cuts.push_back(at + d - 1);
                }
            cuts.push_back(image.size() - 1);
        }
        for (size_t n : cuts) {
            const std::string cut = image.substr(0, n);
            MD3Model m;
            ASSERT_EQ(m.Read(Bytes(cut), cut.size()), 0) << n;
            ASSERT_EQ(m.numSurfaces, 0u);
        }
    }
}

// Counts and offsets of a real file patched to values at and around the edges: the read
// never goes past the image (ASan watches), and a count larger than the bytes behind it
// rejects the file.
TEST(MD3RealFiles, PatchedCountsAndOffsetsNeverCrash)
{
    const std::vector<uint32_t> values = {0, 1, 2, 108, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF};
    for (const std::string& path : {std::string("players/sarge/upper.md3"),
                                    std::string("weapons2/railgun/railgun.md3")}) {
        SCOPED_TRACE(path);
        REAL_FILE_OR_SKIP(image, path);
        const RefModel ref = ParseByOffsets(image);
        std::vector<size_t> fields = {kNumFrames, kNumTags, kNumSurfaces, kOfsFrames,
                                      kOfsTags,   kOfsSurfaces, kOfsEnd};
        for (const RefSurface& s : ref.surfaces)
            for (size_t f = kSurfNumFrames; f <= kSurfOfsEnd; f += 4)
                fields.push_back(s.start + f);
        for (size_t field : fields) {
            const uint32_t original = GetU32(image, field);
            std::vector<uint32_t> tries = values;
            tries.insert(tries.end(), {original - 1, original + 1, original * 2});
            for (uint32_t v : tries) {
                std::string patched = image;
                PutU32(patched, field, v);
                MD3Model m;
                const int ok = m.Read(Bytes(patched), patched.size());
                if (v > original && field < kOfsFrames) { // a larger model count
                    EXPECT_EQ(ok, 0) << field << " = " << v;
                }
                if (ok)
                    m.Draw(m.matrix);
            }
        }
    }
}
