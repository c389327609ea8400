// Real scenes: the sample .3ds files of assimp-testmodels and .3ds files written by
// `assimp export` from the MD3 models of openarena-data, each read by lib3ds as the
// reference and by our reader, then saved as a model file and read back.
#include "TQLIB/model/tq3DS.h"
#include "TQLIB/model/tqModelFile.h"
#include "tests/model/ModelChecks.h"
#include "tests/support/TestSupport.h"

#include "platform/FileSystem.h"
#include "TQLIB/view/tqTexture.h"

#include <cstring>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#ifdef TQ_HAVE_LIB3DS
#include <lib3ds/camera.h>
#include <lib3ds/file.h>
#include <lib3ds/light.h>
#include <lib3ds/material.h>
#include <lib3ds/mesh.h>
#include <lib3ds/node.h>
#endif

namespace fs = std::filesystem;

namespace {

const char* const kSampleFolder = "/usr/share/assimp/models/3DS";
const char* const kPk3 = "/usr/share/games/openarena/baseoa/pak0.pk3";
// The file names must differ even across folders, because the conversion drops the folder part and
// writes all of them into one place.
const char* const kMd3Models[] = {
    "models/mapobjects/banner/banner5.md3", "models/weapons2/rocketl/rocketl.md3",
    "models/weapons2/shotgun/shotgun.md3", "models/weapons2/plasma/plasma.md3",
    "models/ammo/rocket/rocket.md3",
};

// A folder that is not there gives an empty list, which the caller turns into a skipped test
// rather than a failure.
std::vector<std::string> SampleScenes()
{
    std::vector<std::string> files;
    if (!fs::is_directory(kSampleFolder))
        return files;
    for (const std::string& name : ListFolder(kSampleFolder, "*.3ds"))
        files.push_back(std::string(kSampleFolder) + "/" + name);
    return files;
}

bool HaveTool(const char* tool)
{
    // The shell's own lookup decides: exit status 0 means the tool is on the path. The name is
    // pasted in unquoted, so it must be a plain word.
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// The MD3 models converted once for all tests; empty when the tools or data are missing.
class ConvertedScenes : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Leaving early keeps files empty, which makes SetUp skip each test, and folder null,
        // which the later delete accepts.
        if (!fs::exists(kPk3) || !HaveTool("unzip") || !HaveTool("assimp"))
            return;
        folder = new TempFolder;
        for (const char* model : kMd3Models) {
            const fs::path md3 = folder->path() / fs::path(model).filename();
            fs::path scene = md3;
            scene.replace_extension(".3ds");
            // unzip -p writes the member to its output, redirected into the .md3 file; && lets the
            // export run only after a successful extraction.
            const std::string command = "unzip -p '" + std::string(kPk3) + "' '" + model + "' > '" +
                                        md3.string() + "' && assimp export '" + md3.string() + "' '" +
                                        scene.string() + "' >/dev/null 2>&1";
            // A model that fails to convert is left out here; the count check in
            // MatchTheReferenceReader reports the loss.
            if (std::system(command.c_str()) == 0 && fs::exists(scene))
                files.push_back(scene.string());
        }
    }
    static void TearDownTestSuite()
    {
        // Both statics go back to their starting state, so a repeated run of the suite does not
        // see paths into a deleted folder.
        delete folder;
        folder = nullptr;
        files.clear();
    }
    void SetUp() override
    {
        if (files.empty())
            GTEST_SKIP() << "openarena-data, unzip or assimp-utils missing: no converted scenes";
    }
    static TempFolder* folder;
    static std::vector<std::string> files;
};
TempFolder* ConvertedScenes::folder = nullptr;
std::vector<std::string> ConvertedScenes::files;

std::unique_ptr<tq3DS> ReadFile(const std::string& path, bool convert, bool keyframes)
{
    const std::string bytes = ReadBytes(path);
    // EXPECT rather than ASSERT, since a fatal assertion needs a function that returns void.
    EXPECT_FALSE(bytes.empty()) << path;
    // An exact-size copy, so that a read past the end is caught under the sanitizers.
    const std::vector<unsigned char> image(bytes.begin(), bytes.end());
    auto r = std::make_unique<tq3DS>();
    // The axis choice is set before Load. The null texture table leaves a material index in each
    // textured mesh, which CompareScene relies on.
    r->convertAxes = convert;
    r->Load(image.data(), image.size(), nullptr, keyframes);
    return r;
}

const tqMesh* FindMesh(const tq3DS& r, const char* name)
{
    // The first match wins when names repeat. The result belongs to r and must not outlive it.
    for (int i = 0; i < r.meshes.num; ++i)
        if (std::strcmp(r.meshes[i]->name.Safe(), name) == 0)
            return r.meshes[i];
    return nullptr;
}

void ExpectClose(float got, double want, const char* what)
{
    // The margin is absolute near zero and relative for large values: a wanted 1000 allows about
    // 0.01, a wanted 0 allows 0.00001.
    EXPECT_NEAR(got, want, 1e-5 * (1 + std::fabs(want))) << what;
}

template <class T> bool SameBytes(const tq::List<T>& a, const tq::List<T>& b)
{
    // Comparing bytes is stricter than comparing floats, as 0.0 and -0.0 differ. The test for zero
    // comes first so that memcmp is not handed the pointers of empty lists.
    return a.num == b.num && (a.num == 0 || std::memcmp(a.element, b.element, sizeof(T) * size_t(a.num)) == 0);
}

// The model-file round trip of a whole scene.
void ExpectSavedAndReadBack(const std::string& path)
{
    TempFolder out;
    const std::string bytes = ReadBytes(path);
    std::unique_ptr<tqGroup> group(Load3DSGroup(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr));
    // The bounds are computed before saving, so the box compared at the end is the one that was
    // written.
    group->CalcBounds();
    const std::string saved = (out.path() / "scene.MDQ").string();
    ASSERT_TRUE(group->Save(saved.c_str()));
    const std::string image = ReadBytes(saved);
    std::unique_ptr<tqGroup> back(tqReadModel(reinterpret_cast<const unsigned char*>(image.data()), image.size(), nullptr));
    ASSERT_NE(back, nullptr);
    ASSERT_EQ(back->meshes.num, group->meshes.num);
    for (int i = 0; i < group->meshes.num; ++i) {
        const tqMesh& a = *group->meshes[i];
        const tqMesh& b = *back->meshes[i];
        EXPECT_STREQ(a.name.Safe(), b.name.Safe());
        ASSERT_EQ(a.vertices.num, b.vertices.num);
        ASSERT_EQ(a.texcoords.num, b.texcoords.num);
        ASSERT_EQ(a.indices.num, b.indices.num);
        EXPECT_TRUE(SameBytes(a.vertices, b.vertices));
        EXPECT_TRUE(SameBytes(a.texcoords, b.texcoords));
        EXPECT_TRUE(SameBytes(a.indices, b.indices));
    }
    // back gets no CalcBounds call of its own: its box must come out of tqReadModel. A group
    // without meshes has no box worth comparing.
    if (group->meshes.num) {
        EXPECT_EQ(back->bboxMin, group->bboxMin);
        EXPECT_EQ(back->bboxMax, group->bboxMax);
    }
}

#ifdef TQ_HAVE_LIB3DS

// Owns the reference scene and frees it on every way out of a test helper, a failed ASSERT
// included. file is null when loading failed. Copying the struct would free the scene twice.
struct Lib3ds {
    Lib3dsFile* file;
    explicit Lib3ds(const std::string& path) : file(lib3ds_file_load(path.c_str())) {}
    ~Lib3ds()
    {
        if (file)
            lib3ds_file_free(file);
    }
};

// Works for any list chained through next; a null head counts as 0.
template <class T> int Count(const T* first)
{
    int n = 0;
    for (; first; first = first->next)
        ++n;
    return n;
}

// Meshes, materials and the axis turn against lib3ds's reading of the same file.
void CompareScene(const std::string& path)
{
    SCOPED_TRACE(path);
    Lib3ds ref(path);
    ASSERT_NE(ref.file, nullptr);
    // The same file is read twice: raw keeps the stored coordinates for exact comparison, turned
    // has the axis change applied.
    const auto raw = ReadFile(path, false, false);
    const auto turned = ReadFile(path, true, false);
    ExpectSound(*raw);
    ExpectSound(*turned);

    // Every named object is a mesh, lights and cameras too.
    const int objects = Count(ref.file->meshes) + Count(ref.file->lights) + Count(ref.file->cameras);
    EXPECT_EQ(raw->meshes.num, objects);
    EXPECT_EQ(raw->materials.num, Count(ref.file->materials));
    for (const Lib3dsMaterial* m = ref.file->materials; m; m = m->next) {
        const int i = raw->FindMaterial(m->name);
        ASSERT_GE(i, 0) << m->name;
        EXPECT_STREQ(raw->materials[i]->map.Safe(), m->texture1_map.name);
    }

    for (const Lib3dsMesh* m = ref.file->meshes; m; m = m->next) {
        SCOPED_TRACE(m->name);
        // Matched by name, because our list also holds the lights and cameras and so its positions
        // do not correspond to the reference's.
        const tqMesh* ours = FindMesh(*raw, m->name);
        const tqMesh* ourTurned = FindMesh(*turned, m->name);
        ASSERT_NE(ours, nullptr);
        ASSERT_EQ(ours->vertices.num, int(m->points));
        // Coordinates are kept only when there is one per vertex: 4 points with 3 texels must give
        // an empty list.
        ASSERT_EQ(ours->texcoords.num, m->texels == m->points ? int(m->texels) : 0);
        int faces = 0;
        for (Lib3dsDword f = 0; f < m->faces; ++f) {
            const Lib3dsWord* p = m->faceL[f].points;
            // The test adds 1 or 0. A face naming a vertex that does not exist is expected to be
            // dropped by our reader.
            faces += p[0] < m->points && p[1] < m->points && p[2] < m->points;
        }
        ASSERT_EQ(ours->indices.num, 3 * faces);
        // Only when no face was dropped does face f sit at indices 3f to 3f + 2.
        if (faces == int(m->faces)) {
            for (Lib3dsDword f = 0; f < m->faces; ++f)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(ours->indices[int(3 * f + k)], m->faceL[f].points[k]);
        }
        // The mesh's material is one that its faces name.
        if (ours->texture >= 0) {
            // Faces may name several materials while a mesh holds one, so any of the named ones is
            // accepted.
            bool named = false;
            for (Lib3dsDword f = 0; f < m->faces; ++f)
                named |= raw->materials[ours->texture]->name == TQSTR(m->faceL[f].material);
            EXPECT_TRUE(named);
        }
        // Our matrix has rows of four and the reference's first three columns are compared; row 3,
        // elements 12 to 14, is the translation.
        for (int k = 0; k < 4; ++k)
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(ours->matrix.m[4 * k + c], m->matrix[k][c]);

        // (x, y, z) becomes (x, c·y + z, -y + c·z), c the float cosine of -90 degrees.
        const double c = std::cos(-1.5707964f);
        // Starting from the infinities lets the first vertex set both ends.
        double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
        for (Lib3dsDword i = 0; i < m->points; ++i) {
            const float* p = m->pointL[i].pos;
            // Untouched coordinates must match exactly; only the turned ones below need a margin.
            EXPECT_EQ(ours->vertices[int(i)], TQVEC3(p[0], p[1], p[2]));
            // c is about -4.4e-8, not 0, so (0, 1000, 0) is expected at y = -0.000044 and z =
            // -1000.
            const double want[3] = {p[0], c * p[1] + p[2], -p[1] + c * p[2]};
            const TQVEC3& got = ourTurned->vertices[int(i)];
            ExpectClose(got.x, want[0], "x");
            ExpectClose(got.y, want[1], "y");
            ExpectClose(got.z, want[2], "z");
            // The box grows from the wanted coordinates, not from our vertices, so the bounds are
            // checked independently of them.
            for (int a = 0; a < 3; ++a) {
                lo[a] = std::min(lo[a], want[a]);
                hi[a] = std::max(hi[a], want[a]);
            }
        }
        // The second condition never changes inside the loop; it skips the loop where the counts
        // differ, since our list is then empty.
        for (Lib3dsDword i = 0; i < m->texels && m->texels == m->points; ++i) {
            EXPECT_EQ(ours->texcoords[int(i)].u, m->texelL[i][0]);
            // v is stored with its sign turned: 0.25 in the file reads as -0.25.
            EXPECT_EQ(ours->texcoords[int(i)].v, -m->texelL[i][1]);
        }
        // Without points lo and hi are still infinite and there is nothing to compare.
        if (m->points) {
            ExpectClose(ourTurned->bboxMin.x, lo[0], "min x");
            ExpectClose(ourTurned->bboxMin.y, lo[1], "min y");
            ExpectClose(ourTurned->bboxMin.z, lo[2], "min z");
            ExpectClose(ourTurned->bboxMax.x, hi[0], "max x");
            ExpectClose(ourTurned->bboxMax.y, hi[1], "max y");
            ExpectClose(ourTurned->bboxMax.z, hi[2], "max z");
        }
    }
}

// Siblings are walked by the loop and children by recursion, so a node comes before its
// descendants. Nodes of other types are not collected, but their children still are.
void CollectObjectNodes(Lib3dsNode* node, std::vector<Lib3dsNode*>& out)
{
    for (; node; node = node->next) {
        if (node->type == LIB3DS_OBJECT_NODE)
            out.push_back(node);
        CollectObjectNodes(node->childs, out);
    }
}

// Hamilton product, for the accumulated rotation keys.
void Mul(const double a[4], const double b[4], double out[4])
{
    // Components are ordered x, y, z, w. All four are computed before out is written, so out may
    // be the same array as a or b.
    const double x = a[3] * b[0] + a[0] * b[3] + a[1] * b[2] - a[2] * b[1];
    const double y = a[3] * b[1] - a[0] * b[2] + a[1] * b[3] + a[2] * b[0];
    const double z = a[3] * b[2] + a[0] * b[1] - a[1] * b[0] + a[2] * b[3];
    const double w = a[3] * b[3] - a[0] * b[0] - a[1] * b[1] - a[2] * b[2];
    out[0] = x, out[1] = y, out[2] = z, out[3] = w;
}

// Keys against lib3ds's reading of them; evaluation at and between keys against values
// computed here from those keys.
struct KeyCounts {
    // These totals let a caller demand that comparisons really took place, since CompareKeyframes
    // quietly passes over nodes and meshes it cannot pair.
    int tracks = 0;
    int evaluations = 0;
};

void CompareKeyframes(const std::string& path, KeyCounts& counts)
{
    SCOPED_TRACE(path);
    Lib3ds ref(path);
    std::vector<Lib3dsNode*> nodes;
    CollectObjectNodes(ref.file->nodes, nodes);
    const auto r = ReadFile(path, false, true);
    for (Lib3dsNode* node : nodes) {
        // Our tracks are indexed by node id, so an id past the end has no counterpart to compare.
        if (node->node_id >= r->tracks.num)
            continue;
        SCOPED_TRACE(node->name);
        const tqTrack& t = *r->tracks[node->node_id];
        const Lib3dsObjectData& d = node->data.object;
        // Indexing from the address of x relies on x, y and z lying next to each other as floats.
        for (int a = 0; a < 3; ++a)
            EXPECT_EQ((&t.pivot.x)[a], d.pivot[a]);
        ASSERT_EQ(t.posKeys.num, Count(d.pos_track.keyL));
        // k follows the linked list; the counts were asserted equal above, so it stays inside
        // posKeys.
        int k = 0;
        for (const Lib3dsLin3Key* key = d.pos_track.keyL; key; key = key->next, ++k) {
            EXPECT_EQ(t.posKeys[k].frame, key->tcb.frame);
            EXPECT_EQ(t.posKeys[k].position, TQVEC3(key->value[0], key->value[1], key->value[2]));
        }
        ASSERT_EQ(t.rotKeys.num, Count(d.rot_track.keyL));
        // The file's rotation keys are relative to the key before, while ours hold the total, so
        // the product starts from the identity: two keys of 0.5 about one axis must give 0.5 and
        // then 1.0.
        double acc[4] = {0, 0, 0, 1};
        k = 0;
        for (const Lib3dsQuatKey* key = d.rot_track.keyL; key; key = key->next, ++k) {
            const double s = std::sin(key->angle / 2.0);
            double len = std::sqrt(double(key->axis[0]) * key->axis[0] + double(key->axis[1]) * key->axis[1] +
                                   double(key->axis[2]) * key->axis[2]);
            // A zero axis would divide by zero; a length of 1 leaves x, y and z at 0 instead.
            if (len == 0)
                len = 1;
            const double q[4] = {s * key->axis[0] / len, s * key->axis[1] / len, s * key->axis[2] / len,
                                 std::cos(key->angle / 2.0)};
            double next[4];
            // The earlier rotations stand on the left. Swapping the factors would change the
            // result whenever the axes differ.
            Mul(acc, q, next);
            std::copy(next, next + 4, acc);
            EXPECT_EQ(t.rotKeys[k].frame, key->tcb.frame);
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(t.rotKeys[k].rotation[c], acc[c], 1e-5);
        }
        ++counts.tracks;
    }
    // A root's world position at a key is the rest translation plus the key, and halfway
    // to the next key the mean of the two.
    if (!r->keyframesApplied)
        return;
    // Track i is paired with mesh i here, so the loop stops at the shorter list.
    for (int i = 0; i < r->tracks.num && i < r->meshes.num; ++i) {
        const tqTrack& t = *r->tracks[i];
        // A child's world position also depends on its parent, so the simple sum below holds for
        // roots only.
        if (t.parent || t.posKeys.num == 0)
            continue;
        // Null for an object that is a light or camera, as only the reference's meshes are
        // searched.
        const Lib3dsMesh* m = lib3ds_file_mesh_by_name(ref.file, r->meshes[i]->name.Safe());
        if (!m)
            continue;
        for (int k = 0; k < t.posKeys.num; ++k) {
            const TQVEC3 a = t.posKeys[k].position;
            const float f0 = float(t.posKeys[k].frame);
            ++counts.evaluations;
            // t refers to the track inside r, so the call updates the worldPosition read next.
            r->EvaluateAt(f0);
            for (int c = 0; c < 3; ++c)
                ExpectClose((&t.worldPosition.x)[c], double(m->matrix[3][c]) + (&a.x)[c], "at key");
            // The last key has no successor, and the test for it comes first to keep k + 1 in
            // range. Keys on the same or an earlier frame have no halfway point.
            if (k + 1 == t.posKeys.num || !(float(t.posKeys[k + 1].frame) > f0))
                continue;
            const TQVEC3 b = t.posKeys[k + 1].position;
            // With x = 0 at frame 0 and x = 3 at frame 30, frame 15 must give 1.5 plus the rest
            // translation.
            r->EvaluateAt((f0 + float(t.posKeys[k + 1].frame)) / 2);
            for (int c = 0; c < 3; ++c)
                ExpectClose((&t.worldPosition.x)[c],
                            double(m->matrix[3][c]) + ((&a.x)[c] + double((&b.x)[c])) / 2, "halfway");
        }
    }
}

TEST(SampleScenes, MatchTheReferenceReader)
{
    const auto files = SampleScenes();
    if (files.empty())
        GTEST_SKIP() << "assimp-testmodels is not installed (" << kSampleFolder << ")";
    // Shared by all the files, so the minimum applies to the set and a file without keyframes is
    // no failure.
    KeyCounts counts;
    for (const std::string& path : files) {
        CompareScene(path);
        CompareKeyframes(path, counts);
        ExpectSavedAndReadBack(path);
    }
    // Guards against a run in which everything was skipped and nothing compared.
    EXPECT_GE(counts.tracks, 2);
    EXPECT_GE(counts.evaluations, 1);
}

TEST_F(ConvertedScenes, MatchTheReferenceReader)
{
    // EXPECT lets the models that did convert be compared even when one is lost.
    EXPECT_EQ(files.size(), std::size(kMd3Models));
    KeyCounts counts;
    for (const std::string& path : files) {
        CompareScene(path);
        CompareKeyframes(path, counts);
        ExpectSavedAndReadBack(path);
    }
}

#endif

TEST(SampleScenes, TexturesAreAskedForByMapName)
{
    const std::string path = std::string(kSampleFolder) + "/cube_with_diffuse_texture.3DS";
    if (!fs::exists(path))
        GTEST_SKIP() << "assimp-testmodels is not installed (" << path << ")";
    // The report list is global and may still hold names from another test.
    gNotFoundReports.clear();
    tqTexture textures;
    const std::string bytes = ReadBytes(path);
    std::unique_ptr<tqGroup> group(Load3DSGroup(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), &textures));
    ASSERT_GT(group->meshes.num, 0);
    // The image lies in no search folder: asked for once per mesh by its map name, found nowhere.
    ASSERT_FALSE(gNotFoundReports.empty());
    for (const std::string& name : gNotFoundReports)
        EXPECT_EQ(name, gNotFoundReports[0]);
    // 0 marks a texture that was named but not found, as opposed to -1 for none named.
    EXPECT_EQ(group->meshes[0]->texture, 0);
}

TEST_F(ConvertedScenes, BoundsAndNamesSurviveLoadModel)
{
    for (const std::string& path : files) {
        SCOPED_TRACE(path);
        std::unique_ptr<tqGroup> g(LoadModel(path.c_str()));
        ASSERT_NE(g, nullptr);
        ASSERT_GT(g->meshes.num, 0);
        int vertices = 0;
        for (int i = 0; i < g->meshes.num; ++i) {
            ExpectDrawable(*g->meshes[i]);
            vertices += g->meshes[i]->vertices.num;
            // The box may be larger than the vertices need, but none may lie outside it.
            for (int k = 0; k < g->meshes[i]->vertices.num; ++k) {
                const TQVEC3& v = g->meshes[i]->vertices[k];
                EXPECT_TRUE(v.x >= g->bboxMin.x && v.x <= g->bboxMax.x);
                EXPECT_TRUE(v.y >= g->bboxMin.y && v.y <= g->bboxMax.y);
                EXPECT_TRUE(v.z >= g->bboxMin.z && v.z <= g->bboxMax.z);
            }
        }
        // The bounds loop passes without checking anything when the meshes are empty, so at least
        // one vertex is required.
        EXPECT_GT(vertices, 0);
    }
}

} // namespace
