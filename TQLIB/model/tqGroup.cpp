/*
 * Deletes the owned meshes, merges their stored boxes, and builds the model image in memory before
 * one call replaces the file.
 */
#include "TQLIB/model/tqGroup.h"

#include "TQLIB/model/tqModelFile.h"
#include "platform/FileSystem.h"

#include <cfloat>
#include <vector>

tqGroup::~tqGroup()
{
    // Deleting a null entry does nothing, so no test is needed.
    for (int i = 0; i < meshes.num; ++i)
        delete meshes.element[i];
    meshes.Clear();
}

void tqGroup::CalcBounds()
{
    TQVEC3 lo(FLT_MAX, FLT_MAX, FLT_MAX);
    TQVEC3 hi(-FLT_MAX, -FLT_MAX, -FLT_MAX);
    for (int i = 0; i < meshes.num; ++i) {
        const tqMesh* mesh = meshes.element[i];
        if (!mesh)
            continue;
        // Vertices are not read here, so a changed mesh needs its own CalcBounds first; x ranges
        // 1..3 and -2..2 merge to -2..3.
        lo = TQVEC3::Min(lo, mesh->bboxMin);
        hi = TQVEC3::Max(hi, mesh->bboxMax);
    }
    bboxMin = lo;
    bboxMax = hi;
}

bool tqGroup::Save(const char* path) const
{
    // Null entries are not written, so the count covers only the records that follow.
    uint32_t count = 0;
    for (int i = 0; i < meshes.num; ++i)
        count += meshes.element[i] != nullptr;
    std::vector<unsigned char> file;
    tqWriteModelHeaderV2(count, file);
    for (int i = 0; i < meshes.num; ++i)
        if (meshes.element[i])
            tqWriteMeshV2(*meshes.element[i], file);
    tqWriteModelEndV2(file);
    // A null or empty path returns false before any write is tried.
    return path && *path && WriteFileReplacing(path, file.data(), file.size());
}
