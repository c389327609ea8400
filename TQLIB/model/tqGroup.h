#pragma once
// tqGroup: the meshes that one model file yields, owned, with a box over all of them.
#include "TQLIB/List"
#include "TQLIB/foundation/TQVEC.h"
#include "TQLIB/model/tqMesh.h"

#include <string>

class tqGroup {
public:
    tq::List<tqMesh*> meshes;  // owned; null entries are passed over
    TQVEC3 bboxMin;
    TQVEC3 bboxMax;

    tqGroup() = default;
    ~tqGroup();
    tqGroup(const tqGroup&) = delete;
    tqGroup& operator=(const tqGroup&) = delete;

    // The box over the meshes' stored boxes; a group without meshes gets +FLT_MAX / -FLT_MAX.
    void CalcBounds();

    // Writes the group as a current-format model file. The file is replaced only when the
    // whole image was written; false (and the old file untouched) otherwise.
    bool Save(const char* path) const;
};
