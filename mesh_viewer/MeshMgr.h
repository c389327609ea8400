#pragma once
// MeshMgr: Facetta's scene. The opened groups (owned), one transform and one shown flag per
// group, the current group and mesh that the lists select, and the chosen groups that a
// save writes together as one model file.
#include "TQLIB/List"
#include "TQLIB/foundation/TQVEC.h"
#include "TQLIB/model/tqGroup.h"
#include "TQLIB/model/tqMesh.h"

#include <vector>

struct defTransform {
    TQVEC3 position;
    TQVEC3 rotation;  // radians about x, y and z
    TQVEC3 scale;

    defTransform() = default;  // all nine floats 0
    // Position 0, rotation 0, scale 1: what a group starts with and a bake leaves.
    static defTransform Identity();
    // The nine floats in the grid's order: position x, y, z, rotation x, y, z, scale x, y, z.
    float& Value(int i) { return (&position.x)[i]; }
};
static_assert(sizeof(defTransform) == 9 * sizeof(float));

class MeshMgr {
public:
    tq::List<tqGroup*> groups;
    tq::List<defTransform> transforms;
    tq::List<char> shown;
    int currentGroup = -1;
    int currentMesh = -1;
    tq::List<int> chosen;

    MeshMgr() = default;
    ~MeshMgr();
    MeshMgr(const MeshMgr&) = delete;
    MeshMgr& operator=(const MeshMgr&) = delete;

    // The shown groups in white under their transforms, then the red boxes of the current
    // group and mesh under the camera's view alone. Needs a current GL context.
    void Draw();
    void Clear();
    void AddGroup(tqGroup* group);
    void DeleteCurrentMesh();
    // The group or mesh at an index, or null when the index is outside the lists, so that a
    // stale or -1 selection never reads past them.
    tqGroup* Group(int index) const;
    tqGroup* CurrentGroup() const { return Group(currentGroup); }
    tqMesh* CurrentMesh() const;
    void BakeCurrent();
    void BakeChosen();
    void FlipU();
    void FlipV();

    // The chosen groups' meshes as one model file: 0 when written, -1 without groups, -2
    // without a chosen group (no file is touched for either), -3 when the file could not be
    // written (an old file of that name is then left as it was).
    int SaveMerged(const char* path);
    void WriteMerged(std::vector<unsigned char>& file) const;
    static void WriteMesh(const tqMesh& mesh, std::vector<unsigned char>& file);

private:
    void Bake(int index);
    void Flip(int component);
};

// The 12 edges of the box between two corners, in the current colour.
void DrawBox(const TQVEC3& min, const TQVEC3& max);

extern MeshMgr gMeshMgr;
