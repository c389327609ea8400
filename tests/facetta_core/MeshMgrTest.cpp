/*
 * Drives MeshMgr through its life: groups are added, moved by transforms, baked, edited and saved
 * as one merged model. Groups, transforms and shown flags run in parallel by group index, while
 * currentGroup, currentMesh and the chosen list select what an operation works on. The small
 * meshes built here have coordinates that make each result easy to work out by hand. Saved files
 * are compared byte by byte or read back through tqReadModel, and negative results tell the
 * reasons for a refused save apart.
 */
#include "mesh_viewer/MeshMgr.h"

#include "TQLIB/model/tqModelFile.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

tqMesh* MakeMesh(const char* name, std::initializer_list<TQVEC3> vertices, bool withTexcoords = false)
{
    tqMesh* mesh = new tqMesh;
    mesh->name = name;
    for (const TQVEC3& v : vertices) {
        mesh->vertices.Add(v);
        // Texture coordinates copy the vertex's x and y, so a test sets both through one vertex
        // list.
        if (withTexcoords) {
            TQVEC2 uv;
            uv.u = v.x;
            uv.v = v.y;
            mesh->texcoords.Add(uv);
        }
    }
    // Bounds and array pointers come after the last Add, since a list that grows may move its
    // storage and leave earlier pointers behind.
    mesh->CalcBounds();
    mesh->SetArrayPointers();
    return mesh;
}

// Mesh i spans x from i to i + 1 and y and z from 0 to 1, so each mesh in a group has its own
// first vertex. Names are the prefix and the index, as in "one0".
tqGroup* MakeGroup(int meshes, const char* prefix = "m")
{
    tqGroup* group = new tqGroup;
    for (int i = 0; i < meshes; ++i) {
        const std::string name = prefix + std::to_string(i);
        group->meshes.Add(MakeMesh(name.c_str(), {TQVEC3(float(i), 0, 0), TQVEC3(float(i) + 1, 1, 1)}));
    }
    group->CalcBounds();
    return group;
}

void ExpectVec(const TQVEC3& v, float x, float y, float z)
{
    EXPECT_FLOAT_EQ(v.x, x);
    EXPECT_FLOAT_EQ(v.y, y);
    EXPECT_FLOAT_EQ(v.z, z);
}

TEST(MeshMgr, AddGroupStartsShownWithIdentityTransformAndKeepsSelection)
{
    MeshMgr mgr;
    mgr.AddGroup(MakeGroup(1));
    mgr.currentGroup = 0;
    // Group 0 gets a position and is hidden so that a reset of older entries, or a copy of them
    // into the new one, would show.
    mgr.transforms[0].position = TQVEC3(5, 5, 5);
    mgr.shown[0] = 0;
    mgr.AddGroup(MakeGroup(2));
    EXPECT_EQ(mgr.groups.num, 2);
    EXPECT_EQ(mgr.transforms.num, 2);
    EXPECT_EQ(mgr.shown[0], 0);  // earlier flags stay
    EXPECT_EQ(mgr.shown[1], 1);
    ExpectVec(mgr.transforms[1].position, 0, 0, 0);
    ExpectVec(mgr.transforms[1].rotation, 0, 0, 0);
    ExpectVec(mgr.transforms[1].scale, 1, 1, 1);
    EXPECT_EQ(mgr.currentGroup, 0);

    // A choice and a current mesh are set first, so that Clear has something to forget.
    mgr.chosen.Add(1);
    mgr.currentMesh = 1;
    mgr.Clear();
    EXPECT_EQ(mgr.groups.num, 0);
    EXPECT_EQ(mgr.chosen.num, 0);
    EXPECT_EQ(mgr.currentGroup, -1);
    EXPECT_EQ(mgr.currentMesh, -1);
    mgr.AddGroup(MakeGroup(1));
    EXPECT_EQ(mgr.shown[0], 1);  // shown at once, whatever the group before the clear was
    ExpectVec(mgr.transforms[0].position, 0, 0, 0);
    ExpectVec(mgr.transforms[0].scale, 1, 1, 1);
}

TEST(MeshMgr, BakeMovesVerticesResetsTransformAndKeepsBoxes)
{
    MeshMgr mgr;
    tqGroup* group = new tqGroup;
    group->meshes.Add(MakeMesh("a", {TQVEC3(1, 1, 1), TQVEC3(0, 0, 0)}));
    group->CalcBounds();
    mgr.AddGroup(group);
    mgr.currentGroup = 0;
    mgr.transforms[0].position = TQVEC3(1, 0, 0);
    mgr.transforms[0].scale = TQVEC3(2, 2, 2);
    // Remembers where the draw array lies, to show below that baking changes the vertices in
    // place.
    const float* before = group->meshes[0]->vertexArray;
    mgr.BakeCurrent();
    // Scale is applied before position: 1 * 2 + 1 = 3 in x. Moving first would give (1 + 1) * 2 =
    // 4.
    ExpectVec(group->meshes[0]->vertices[0], 3, 2, 2);
    ExpectVec(group->meshes[0]->vertices[1], 1, 0, 0);
    ExpectVec(mgr.transforms[0].position, 0, 0, 0);
    ExpectVec(mgr.transforms[0].scale, 1, 1, 1);
    ExpectVec(group->bboxMax, 1, 1, 1);             // boxes wait for the next CalcBounds
    ExpectVec(group->meshes[0]->bboxMax, 1, 1, 1);
    EXPECT_EQ(group->meshes[0]->vertexArray, before);  // no list changed size
}

TEST(MeshMgr, BakeChosenBakesThoseGroupsAndKeepsTheSelection)
{
    MeshMgr mgr;
    for (int i = 0; i < 3; ++i)
        mgr.AddGroup(MakeGroup(5));
    for (int i = 0; i < 3; ++i)
        mgr.transforms[i].position = TQVEC3(10, 0, 0);
    mgr.currentGroup = 0;
    // Mesh 4 is the last of five, and the current group is not among the chosen ones. Baking
    // groups 1 and 2 must therefore leave a selection that it does not itself use.
    mgr.currentMesh = 4;
    mgr.chosen.Add(1);
    mgr.chosen.Add(2);
    mgr.BakeChosen();
    EXPECT_EQ(mgr.currentGroup, 0);
    EXPECT_EQ(mgr.currentMesh, 4);
    ExpectVec(mgr.groups[0]->meshes[0]->vertices[0], 0, 0, 0);  // not chosen: untouched
    ExpectVec(mgr.transforms[0].position, 10, 0, 0);
    for (int g : {1, 2}) {
        ExpectVec(mgr.groups[g]->meshes[0]->vertices[0], 10, 0, 0);
        ExpectVec(mgr.transforms[g].position, 0, 0, 0);
    }
}

TEST(MeshMgr, DeleteCurrentMeshShiftsRecomputesBoxAndForgetsMesh)
{
    MeshMgr mgr;
    tqGroup* group = new tqGroup;
    group->meshes.Add(MakeMesh("first", {TQVEC3(-5, -5, -5), TQVEC3(0, 0, 0)}));
    group->meshes.Add(MakeMesh("second", {TQVEC3(1, 1, 1), TQVEC3(2, 3, 4)}));
    group->CalcBounds();
    mgr.AddGroup(group);
    mgr.currentGroup = 0;
    mgr.currentMesh = 0;
    mgr.DeleteCurrentMesh();
    ASSERT_EQ(group->meshes.num, 1);
    EXPECT_STREQ(group->meshes[0]->name.c_str(), "second");
    // The second mesh has moved into slot 0. Dropping the index keeps a repeated delete from
    // removing that mesh as well.
    EXPECT_EQ(mgr.currentMesh, -1);
    // The group box shrinks to the remaining mesh; the deleted one had stretched it down to -5.
    ExpectVec(group->bboxMin, 1, 1, 1);
    ExpectVec(group->bboxMax, 2, 3, 4);
    mgr.DeleteCurrentMesh();  // no current mesh: nothing
    EXPECT_EQ(group->meshes.num, 1);
}

TEST(MeshMgr, FlipTwiceGivesTheCoordinatesBack)
{
    MeshMgr mgr;
    tqGroup* group = new tqGroup;
    group->meshes.Add(MakeMesh("uv", {TQVEC3(0.25f, 0.75f, 0), TQVEC3(-1, 2, 0)}, true));
    mgr.AddGroup(group);
    tq::List<TQVEC2>& uv = group->meshes[0]->texcoords;
    mgr.FlipU();  // no current mesh: nothing
    EXPECT_EQ(uv[0].u, 0.25f);
    mgr.currentGroup = 0;
    mgr.currentMesh = 0;
    mgr.FlipU();
    // A flip negates the coordinate and does not compute 1 - u, which would give 0.75. Negation
    // loses no bits, so two flips restore the exact value.
    EXPECT_EQ(uv[0].u, -0.25f);
    EXPECT_EQ(uv[0].v, 0.75f);
    mgr.FlipV();
    EXPECT_EQ(uv[1].v, -2.0f);
    mgr.FlipU();
    mgr.FlipV();
    EXPECT_EQ(uv[0].u, 0.25f);
    EXPECT_EQ(uv[0].v, 0.75f);
    EXPECT_EQ(uv[1].u, -1.0f);
    EXPECT_EQ(uv[1].v, 2.0f);
}

TEST(MeshMgr, StaleIndexesReadNoGroup)
{
    MeshMgr mgr;
    mgr.AddGroup(MakeGroup(2));
    struct Case {
        // Only group 0 with meshes 0 and 1 exists. The pairs cover negative indexes, the first
        // index past the end, and cases where just one of the two is wrong.
        int group, mesh;
    } cases[] = {{-1, 0}, {1, 0}, {7, -1}, {0, 2}, {0, -5}, {-3, -3}};
    for (const Case& c : cases) {
        mgr.currentGroup = c.group;
        mgr.currentMesh = c.mesh;
        EXPECT_EQ(mgr.CurrentMesh(), nullptr);
        mgr.FlipU();
        mgr.BakeCurrent();
        mgr.DeleteCurrentMesh();
        // The count shows that the delete did nothing; a wrong index must not fall back to some
        // other mesh.
        EXPECT_EQ(mgr.groups[0]->meshes.num, 2);
    }
    mgr.chosen.Add(9);  // a stale chosen index is passed over by bake and save
    mgr.BakeChosen();
    std::vector<unsigned char> file;
    mgr.WriteMerged(file);
    // With its only choice passed over, the file holds no mesh: 12 bytes of header text, 2 more
    // bytes, a 4-byte mesh count and 2 closing bytes, 20 in all.
    EXPECT_EQ(file.size(), 12u + 2 + 4 + 2);
}

TEST(MeshMgr, SaveMergedRefusesWithoutGroupsOrChoiceAndTouchesNoFile)
{
    TempFolder dir;
    const std::string path = (dir.path() / "out.MDQ").string();
    MeshMgr mgr;
    // Having no groups at all is reported before an empty choice: both hold here, and the result
    // is -1. Once a group exists, the missing choice gives -2.
    EXPECT_EQ(mgr.SaveMerged(path.c_str()), -1);
    mgr.AddGroup(MakeGroup(1));
    EXPECT_EQ(mgr.SaveMerged(path.c_str()), -2);
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(MeshMgr, SaveMergedWritesTheExactBytes)
{
    // Two meshes, "a" and an unnamed one, one vertex each and no other data.
    MeshMgr mgr;
    tqGroup* group = new tqGroup;
    group->meshes.Add(MakeMesh("a", {TQVEC3(1, 2, 3)}));
    group->meshes.Add(MakeMesh("", {TQVEC3(-1, 0.5f, 0)}));
    mgr.AddGroup(group);
    mgr.chosen.Add(0);
    TempFolder dir;
    const std::string path = (dir.path() / "pair.MDQ").string();
    ASSERT_EQ(mgr.SaveMerged(path.c_str()), 0);

    // Takes the float's bytes as they lie in memory, so the comparison is exact and involves no
    // number formatting.
    auto f32 = [](float f) { return std::string(reinterpret_cast<const char*>(&f), 4); };
    std::string expected = "tqModel 2.0 ";
    // The explicit lengths keep the zero bytes; a plain literal would end at its first one. Counts
    // are four bytes with the lowest first.
    expected += std::string("\x00\x01", 2) + std::string("\x02\x00\x00\x00", 4);
    expected += std::string("a\x00", 2) + std::string("\x01\x01", 2) + std::string("\x01\x00\x00\x00", 4);
    expected += f32(1) + f32(2) + f32(3) + "\xff\xff";
    expected += std::string("\x00", 1) + std::string("\x01\x01", 2) + std::string("\x01\x00\x00\x00", 4);
    expected += f32(-1) + f32(0.5f) + f32(0) + "\xff\xff" + "\xff\xff";
    EXPECT_EQ(ReadBytes(path), expected);
}

TEST(MeshMgr, SaveMergedWritesChosenGroupsInOrderAndReadsBack)
{
    MeshMgr mgr;
    mgr.AddGroup(MakeGroup(1, "zero"));
    mgr.AddGroup(MakeGroup(2, "one"));
    mgr.AddGroup(MakeGroup(3, "two"));
    mgr.chosen.Add(1);
    mgr.chosen.Add(2);
    // The current selection points into a chosen group, so a save that walked the groups through
    // it would be noticed below.
    mgr.currentGroup = 2;
    mgr.currentMesh = 1;
    TempFolder dir;
    const std::string path = (dir.path() / "merged.MDQ").string();
    ASSERT_EQ(mgr.SaveMerged(path.c_str()), 0);
    EXPECT_EQ(mgr.currentGroup, 2);
    EXPECT_EQ(mgr.currentMesh, 1);

    const std::string bytes = ReadBytes(path);
    uint32_t count = 0;
    // The mesh count lies at bytes 14 to 17, after 12 bytes of header text and 2 more, so 18 bytes
    // must exist before it is read.
    ASSERT_GE(bytes.size(), 18u);
    std::memcpy(&count, bytes.data() + 14, 4);
    EXPECT_EQ(count, 5u);
    std::unique_ptr<tqGroup> back(tqReadModel(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), nullptr));
    ASSERT_TRUE(back);
    const char* names[] = {"one0", "one1", "two0", "two1", "two2"};
    ASSERT_EQ(back->meshes.num, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_STREQ(back->meshes[i]->name.c_str(), names[i]);
        ASSERT_EQ(back->meshes[i]->vertices.num, 2);
        // Meshes 0 and 1 come from group 1, the rest from group 2: i = 4 is mesh 2 of group 2.
        const tqMesh* original = mgr.groups[i < 2 ? 1 : 2]->meshes[i < 2 ? i : i - 2];
        EXPECT_EQ(back->meshes[i]->vertices[1], original->vertices[1]);
    }
}

TEST(MeshMgr, FailedSaveKeepsTheOldFileAndSaysSo)
{
    MeshMgr mgr;
    mgr.AddGroup(MakeGroup(1));
    mgr.chosen.Add(0);
    TempFolder dir;
    // The parent folders are missing, and saving does not create them.
    EXPECT_EQ(mgr.SaveMerged((dir.path() / "no" / "such" / "x.MDQ").string().c_str()), -3);
    // A folder in the file's place cannot be replaced; it stays as it was.
    std::filesystem::create_directory(dir.path() / "taken.MDQ");
    EXPECT_EQ(mgr.SaveMerged((dir.path() / "taken.MDQ").string().c_str()), -3);
    EXPECT_TRUE(std::filesystem::is_directory(dir.path() / "taken.MDQ"));
    // The one entry left is the folder taken.MDQ itself.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);  // no temporary left
}

} // namespace
