/*
 * Checks that a loaded scene is consistent: ExpectSound hands each mesh to ExpectDrawable, then
 * follows the tracks' parent links.
 */
#pragma once
// Checks shared by the model tests: what every mesh a reader returns must satisfy, whatever
// the input was.
#include "TQLIB/model/tq3DS.h"
#include "TQLIB/model/tqGroup.h"

#include <gtest/gtest.h>

inline void ExpectDrawable(const tqMesh& m)
{
    EXPECT_EQ(m.indices.num % 3, 0);
    // The casts make a negative index huge. A failed ASSERT leaves only this function, so
    // ExpectSound goes on to the next mesh.
    for (int i = 0; i < m.indices.num; ++i)
        ASSERT_LT(static_cast<uint32_t>(m.indices.element[i]), static_cast<uint32_t>(m.vertices.num));
    EXPECT_TRUE(m.texcoords.num == 0 || m.texcoords.num == m.vertices.num);
    // The draw pointers must lead into the mesh's own lists, or be null for an empty one.
    EXPECT_EQ(m.vertexArray, m.vertices.num ? &m.vertices.element[0].x : nullptr);
    EXPECT_EQ(m.texcoordArray, m.texcoords.num ? &m.texcoords.element[0].u : nullptr);
    EXPECT_EQ(m.indexArray, m.indices.num ? m.indices.element : nullptr);
    EXPECT_EQ(m.DrawIndexCount(), m.indices.num);
}

inline void ExpectSound(const tq3DS& r)
{
    for (int i = 0; i < r.meshes.num; ++i) {
        ExpectDrawable(*r.meshes.element[i]);
        EXPECT_GE(r.meshes.element[i]->texture, -1);
    }
    for (int i = 0; i < r.tracks.num; ++i) {
        const tqTrack* t = r.tracks.element[i];
        ASSERT_NE(t, nullptr);
        if (t->parent) {
            bool found = false;
            // The parent must be a track of this same scene.
            for (int k = 0; k < r.tracks.num; ++k)
                found |= r.tracks.element[k] == t->parent;
            EXPECT_TRUE(found);
        }
    }
}
