// Meshes and groups: defaults, boxes, array pointers and the draw checks.
#include "TQLIB/model/tqGroup.h"
#include "TQLIB/model/tqMesh.h"

#include <gtest/gtest.h>

#include <cfloat>

namespace {

TEST(Mesh, NewMeshAndEmptyBoxes)
{
    tqMesh m;
    EXPECT_EQ(m.texture, -1);
    EXPECT_EQ(m.name.length, 0);
    EXPECT_EQ(m.vertexArray, nullptr);
    EXPECT_EQ(m.texcoordArray, nullptr);
    EXPECT_EQ(m.normalArray, nullptr);
    EXPECT_EQ(m.colorArray, nullptr);
    EXPECT_EQ(m.indexArray, nullptr);
    EXPECT_EQ(m.bboxMin, TQVEC3(0, 0, 0));
    EXPECT_EQ(m.matrix.m[0], 1.0f);
    EXPECT_EQ(m.matrix.m[12], 0.0f);
    m.CalcBounds();
    EXPECT_EQ(m.bboxMin, TQVEC3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(m.bboxMax, TQVEC3(-FLT_MAX, -FLT_MAX, -FLT_MAX));

    tqGroup g;
    EXPECT_EQ(g.bboxMax, TQVEC3(0, 0, 0));
    g.meshes.Add(new tqMesh);
    g.meshes[0]->CalcBounds();
    g.CalcBounds();
    EXPECT_EQ(g.bboxMin, TQVEC3(FLT_MAX, FLT_MAX, FLT_MAX));
    EXPECT_EQ(g.bboxMax, TQVEC3(-FLT_MAX, -FLT_MAX, -FLT_MAX));
}

TEST(Mesh, GroupBoxCoversTheMeshBoxes)
{
    tqGroup g;
    for (int i = 0; i < 2; ++i)
        g.meshes.Add(new tqMesh);
    g.meshes[0]->bboxMin = TQVEC3(0, 0, 0);
    g.meshes[0]->bboxMax = TQVEC3(1, 1, 1);
    g.meshes[1]->bboxMin = TQVEC3(-2, 0.5f, 0);
    g.meshes[1]->bboxMax = TQVEC3(0, 3, 0.5f);
    g.meshes.Add(nullptr);  // passed over here and by the destructor
    g.CalcBounds();
    EXPECT_EQ(g.bboxMin, TQVEC3(-2, 0, 0));
    EXPECT_EQ(g.bboxMax, TQVEC3(1, 3, 1));

    tqMesh m;
    m.vertices.Add(TQVEC3(1, -5, 2));
    m.vertices.Add(TQVEC3(-1, 4, 2));
    m.CalcBounds();
    EXPECT_EQ(m.bboxMin, TQVEC3(-1, -5, 2));
    EXPECT_EQ(m.bboxMax, TQVEC3(1, 4, 2));
}

TEST(Mesh, ArrayPointersFollowTheLists)
{
    tqMesh m;
    for (int i = 0; i < 3; ++i) {
        m.vertices.Add(TQVEC3(float(i), 0, 0));
        m.indices.Add(i);
    }
    m.SetArrayPointers();
    EXPECT_EQ(m.vertexArray, &m.vertices.element[0].x);
    EXPECT_EQ(m.indexArray, m.indices.element);
    EXPECT_EQ(m.texcoordArray, nullptr);
    EXPECT_EQ(m.colorArray, nullptr);
    EXPECT_EQ(m.DrawIndexCount(), 3);

    // Growing the vertices moves them: the stale pointer is not drawn until refreshed.
    for (int i = 0; i < 20; ++i)
        m.vertices.Add(TQVEC3());
    EXPECT_EQ(m.DrawIndexCount(), 0);
    m.SetArrayPointers();
    EXPECT_EQ(m.DrawIndexCount(), 3);

    // An emptied list gives a null pointer, never its freed array.
    m.indices.Clear();
    m.SetArrayPointers();
    EXPECT_EQ(m.indexArray, nullptr);
    EXPECT_EQ(m.DrawIndexCount(), 0);
}

TEST(Mesh, DrawChecks)
{
    tqMesh m;
    for (int i = 0; i < 3; ++i)
        m.vertices.Add(TQVEC3());
    for (int i : {0, 1, 2, 2, 1})
        m.indices.Add(i);
    m.texcoords.SetNum(2);
    m.colors.SetNum(3);
    m.SetArrayPointers();
    EXPECT_EQ(m.DrawIndexCount(), 3);  // whole triangles only
    EXPECT_EQ(m.DrawTexcoords(), nullptr);  // not one per vertex
    EXPECT_EQ(m.DrawColors(), m.colors.element);
    m.indices[1] = 3;
    EXPECT_EQ(m.DrawIndexCount(), 0);
    m.indices[1] = -1;
    EXPECT_EQ(m.DrawIndexCount(), 0);

    // Lists emptied behind the pointers' back: nothing is drawn from the freed arrays.
    m.indices[1] = 1;
    m.texcoords.SetNum(3);
    m.SetArrayPointers();
    m.vertices.Clear();
    m.texcoords.Clear();
    m.colors.Clear();
    EXPECT_EQ(m.DrawIndexCount(), 0);
    EXPECT_EQ(m.DrawTexcoords(), nullptr);
    EXPECT_EQ(m.DrawColors(), nullptr);
}

} // namespace
