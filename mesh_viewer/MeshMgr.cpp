/*
 * Keeps the opened groups and draws, edits and saves them. Groups, transforms and shown flags are
 * matched by index, and AddGroup extends all three together. Selections are plain indices that can
 * go stale, so they are resolved through the checked lookups Group and CurrentMesh. Baking moves a
 * group's transform into its vertices; the merged file is written from the meshes alone, so a
 * caller that wants the placement kept must bake before SaveMerged.
 */
#include "mesh_viewer/MeshMgr.h"

#include "TQLIB/foundation/TQMATRIX.h"
#include "TQLIB/model/tqModelFile.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "platform/FileSystem.h"

defTransform defTransform::Identity()
{
    defTransform t;
    t.scale = TQVEC3(1, 1, 1);
    return t;
}

namespace {

TQMATRIX ComposeOf(const defTransform& t)
{
    TQMATRIX m;
    m.Compose(&t.position, &t.rotation, &t.scale);
    return m;
}

} // namespace

MeshMgr::~MeshMgr() { Clear(); }

void DrawBox(const TQVEC3& a, const TQVEC3& b)
{
    // Two points per edge: the first two rows are the face at a.y, the next two the face at b.y,
    // and the last two the four edges that join them along y.
    const float box[24 * 3] = {
        a.x, a.y, a.z, b.x, a.y, a.z,  b.x, a.y, a.z, b.x, a.y, b.z,
        b.x, a.y, b.z, a.x, a.y, b.z,  a.x, a.y, b.z, a.x, a.y, a.z,
        a.x, b.y, a.z, b.x, b.y, a.z,  b.x, b.y, a.z, b.x, b.y, b.z,
        b.x, b.y, b.z, a.x, b.y, b.z,  a.x, b.y, b.z, a.x, b.y, a.z,
        a.x, a.y, a.z, a.x, b.y, a.z,  b.x, a.y, a.z, b.x, b.y, a.z,
        a.x, a.y, b.z, a.x, b.y, b.z,  b.x, a.y, b.z, b.x, b.y, b.z,
    };
    gDevice.DrawLines(box, 24, 1.0f);
}

void MeshMgr::Draw()
{
    gDevice.SetColor(0xffffffffu);
    for (int i = 0; i < groups.num; ++i) {
        const tqGroup* group = groups.element[i];
        if (!group || i >= shown.num || !shown.element[i])
            continue;
        gDevice.PushMatrix();
        // Multiplied onto the camera's view already loaded; the pop after the meshes keeps this
        // transform from reaching the next group.
        gDevice.MultMatrix(ComposeOf(transforms[i]));
        for (int k = 0; k < group->meshes.num; ++k) {
            const tqMesh* mesh = group->meshes.element[k];
            if (!mesh)
                continue;
            // A mesh whose indices or arrays do not fit its vertices draws nothing rather
            // than letting GL read past them.
            const int count = mesh->DrawIndexCount();
            if (count == 0)
                continue;
            gDevice.BindTexture(mesh->texture > 0 ? mesh->texture : 0);  // 0 and -1: untextured
            gDevice.SetArrays(mesh->vertexArray, mesh->DrawTexcoords(), nullptr, mesh->DrawColors());
            gDevice.DrawElements(GL_TRIANGLES, mesh->indexArray, count);
        }
        gDevice.PopMatrix();
    }
    // The low byte is red, so this is opaque red. The colour stays set for both boxes.
    gDevice.SetColor(0xff0000ffu);
    gDevice.BindTexture(0);
    if (const tqGroup* group = CurrentGroup()) {
        DrawBox(group->bboxMin, group->bboxMax);
        if (const tqMesh* mesh = CurrentMesh())
            DrawBox(mesh->bboxMin, mesh->bboxMax);
    }
}

void MeshMgr::Clear()
{
    // The list holds bare pointers, so the groups are deleted here before the list forgets them.
    for (int i = 0; i < groups.num; ++i)
        delete groups.element[i];
    groups.Clear();
    transforms.Clear();
    chosen.Clear();
    currentGroup = -1;
    currentMesh = -1;
}

void MeshMgr::AddGroup(tqGroup* group)
{
    if (!group)
        return;
    // From here the manager owns the group, and Clear deletes it.
    groups.Add(group);
    transforms.Add(defTransform::Identity());
    shown.SetNum(groups.num);  // keeps the earlier groups' flags
    shown[groups.num - 1] = 1;
}

tqGroup* MeshMgr::Group(int index) const
{
    if (index < 0 || index >= groups.num)
        return nullptr;
    return groups.element[index];
}

tqMesh* MeshMgr::CurrentMesh() const
{
    // A valid index can still give null, because a slot in the mesh list may be empty.
    const tqGroup* group = CurrentGroup();
    if (!group || currentMesh < 0 || currentMesh >= group->meshes.num)
        return nullptr;
    return group->meshes.element[currentMesh];
}

void MeshMgr::DeleteCurrentMesh()
{
    tqGroup* group = CurrentGroup();
    tqMesh* mesh = CurrentMesh();
    if (!mesh) {
        // A stale index names nothing to delete; forget it all the same.
        currentMesh = -1;
        return;
    }
    // Taken out of the list before it is deleted, so the list never holds a dangling pointer.
    group->meshes.RemoveAt(currentMesh);
    delete mesh;
    // The old index would now name another mesh or none.
    currentMesh = -1;
    // The removed mesh may have set the group's extent, and the red box is drawn from it.
    group->CalcBounds();
}

void MeshMgr::Bake(int index)
{
    tqGroup* group = Group(index);
    if (!group)
        return;
    const TQMATRIX m = ComposeOf(transforms[index]);
    for (int k = 0; k < group->meshes.num; ++k) {
        tqMesh* mesh = group->meshes.element[k];
        if (!mesh)
            continue;
        for (int v = 0; v < mesh->vertices.num; ++v)
            mesh->vertices.element[v] = TQMATRIX::TransformPoint(mesh->vertices.element[v], m);
    }
    // The vertices now carry the transform; left in place, it would be applied a second time by
    // Draw or the next bake.
    transforms[index] = defTransform::Identity();
}

void MeshMgr::BakeCurrent() { Bake(currentGroup); }

void MeshMgr::BakeChosen()
{
    // A group listed twice is still moved only once, since its first bake leaves the identity
    // behind.
    for (int i = 0; i < chosen.num; ++i)
        Bake(chosen.element[i]);
}

void MeshMgr::Flip(int component)
{
    tqMesh* mesh = CurrentMesh();
    if (!mesh)
        return;
    for (int i = 0; i < mesh->texcoords.num; ++i) {
        float* uv = mesh->texcoords.element[i];
        // Component 0 is u and 1 is v. A u of 0.25 becomes -0.25, and a second flip restores it.
        uv[component] = -uv[component];
    }
}

void MeshMgr::FlipU() { Flip(0); }
void MeshMgr::FlipV() { Flip(1); }

void MeshMgr::WriteMesh(const tqMesh& mesh, std::vector<unsigned char>& file) { tqWriteMeshV2(mesh, file); }

void MeshMgr::WriteMerged(std::vector<unsigned char>& file) const
{
    if (groups.num == 0 || chosen.num == 0)
        return;
    // Gathered first because the header needs the mesh count before any mesh is written: groups of
    // 2 and 3 meshes give 5. Null slots are skipped here so that the count matches what follows.
    tq::List<tqMesh*> gathered;
    for (int i = 0; i < chosen.num; ++i) {
        const tqGroup* group = Group(chosen.element[i]);
        if (!group)
            continue;
        for (int k = 0; k < group->meshes.num; ++k)
            if (group->meshes.element[k])
                gathered.Add(group->meshes.element[k]);
    }
    tqWriteModelHeaderV2(static_cast<uint32_t>(gathered.num), file);
    for (int k = 0; k < gathered.num; ++k)
        WriteMesh(*gathered.element[k], file);
    tqWriteModelEndV2(file);
}

int MeshMgr::SaveMerged(const char* path)
{
    // Tested before the choice, so an empty scene gives -1 even though nothing is chosen either.
    if (groups.num == 0)
        return -1;
    if (chosen.num == 0)
        return -2;
    // The whole file is built in memory before the disk is touched.
    std::vector<unsigned char> file;
    WriteMerged(file);
    return WriteFileReplacing(path, file.data(), file.size()) ? 0 : -3;
}
