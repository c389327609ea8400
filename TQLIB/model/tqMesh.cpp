#include "TQLIB/model/tqMesh.h"

#include "TQLIB/view/tqTexture.h"

#include <cfloat>

namespace {
// The first float of a list of vectors, or null for a list without storage; each vector is
// exactly its floats, so its address is that of its first component.
template <class Vec> float* Floats(const tq::List<Vec>& list)
{
    return reinterpret_cast<float*>(list.element);
}
} // namespace

tqMesh::tqMesh() : bboxMin(0, 0, 0), bboxMax(0, 0, 0) {}

void tqMesh::CalcBounds()
{
    TQVEC3 lo(FLT_MAX, FLT_MAX, FLT_MAX);
    TQVEC3 hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    // TQVEC3::Min and Max, written out so that the loop over large meshes is inlined.
    const TQVEC3* v = vertices.element;
    for (int i = 0; i < vertices.num; ++i) {
        const TQVEC3& p = v[i];
        lo.x = p.x < lo.x ? p.x : lo.x;
        lo.y = p.y < lo.y ? p.y : lo.y;
        lo.z = p.z < lo.z ? p.z : lo.z;
        hi.x = p.x > hi.x ? p.x : hi.x;
        hi.y = p.y > hi.y ? p.y : hi.y;
        hi.z = p.z > hi.z ? p.z : hi.z;
    }
    bboxMin = lo;
    bboxMax = hi;
}

void tqMesh::SetArrayPointers()
{
    // A pointer left at an emptied list's old array would hand freed memory to GL.
    vertexArray = vertices.num ? Floats(vertices) : nullptr;
    texcoordArray = texcoords.num ? Floats(texcoords) : nullptr;
    normalArray = normals.num ? Floats(normals) : nullptr;
    colorArray = colors.num ? colors.element : nullptr;
    indexArray = indices.num ? indices.element : nullptr;
}

void tqMesh::SetTexture(tqTexture& textures, const char* file, int mipmaps)
{
    constexpr int kLinear = 0x2601;  // GL_LINEAR
    const bool named = file && *file;
    texture = textures.Load(named ? file : nullptr, kLinear, 1, mipmaps);
    if (named && texture <= 0)
        textureFile = textures.UnmadeName(file);
    else
        textureFile.Clear();
}

int tqMesh::DrawIndexCount() const
{
    if (!indexArray || indexArray != indices.element || !vertexArray ||
        vertexArray != Floats(vertices))
        return 0;
    const int count = indices.num - indices.num % 3;
    const uint32_t limit = static_cast<uint32_t>(vertices.num);
    for (int i = 0; i < count; ++i)
        if (static_cast<uint32_t>(indices.element[i]) >= limit)
            return 0;
    return count;
}

const float* tqMesh::DrawTexcoords() const
{
    if (texcoords.num != vertices.num || !texcoordArray || texcoordArray != Floats(texcoords))
        return nullptr;
    return texcoordArray;
}

const int32_t* tqMesh::DrawColors() const
{
    if (colors.num != vertices.num || !colorArray || colorArray != colors.element)
        return nullptr;
    return colorArray;
}
