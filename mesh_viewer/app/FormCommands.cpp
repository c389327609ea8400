// The group and mesh lists, the transform and mesh grids, and the commands clear, delete
// mesh, bake and flip texture coordinates.
#include "TQLIB/view/tqTexture.h"
#include "mesh_viewer/GridText.h"
#include "mesh_viewer/MeshMgr.h"
#include "mesh_viewer/View.h"
#include "mesh_viewer/app/Main.h"
#include "platform/qt/GridNextCell.h"
#include "platform/qt/VirtualKeys.h"

namespace {

// The centre of a box; the camera looks there when a group is picked.
TQVEC3 CentreOf(const tqGroup& group) { return (group.bboxMin + group.bboxMax) * 0.5f; }

} // namespace

void FillGroupList(TForm1* form)
{
    TListBox& list = *form->ListBox2;
    list.Items.Clear();
    for (int i = 0; i < gMeshMgr.groups.num; ++i)
        list.Items.Add(GridIntText(i));
    // The list shows the chosen groups selected, since they are what a save writes, and the
    // current group as its focused item.
    for (int i = 0; i < gMeshMgr.chosen.num; ++i)
        list.SetSelected(gMeshMgr.chosen.element[i], true);
    if (gMeshMgr.CurrentGroup())
        list.setCurrentRow(gMeshMgr.currentGroup, QItemSelectionModel::NoUpdate);
}

void FillMeshList(TForm1* form)
{
    form->ListBox1->Items.Clear();
    if (const tqGroup* group = gMeshMgr.CurrentGroup())
        for (int i = 0; i < group->meshes.num; ++i)
            form->ListBox1->Items.Add(GridIntText(i));
}

void FillTransformGrid(TForm1* form)
{
    const tqGroup* group = gMeshMgr.CurrentGroup();
    if (!group)
        return;
    long long vertices = 0, indices = 0;
    for (int k = 0; k < group->meshes.num; ++k) {
        if (const tqMesh* mesh = group->meshes.element[k]) {
            vertices += mesh->vertices.num;
            indices += mesh->indices.num;
        }
    }
    defTransform& t = gMeshMgr.transforms[gMeshMgr.currentGroup];
    TStringGrid& grid = *form->StringGrid1;
    for (int r = 1; r <= 9; ++r)
        grid.Cells[1][r] = GridFloatText(t.Value(r - 1));
    grid.Cells[1][10] = GridIntText(vertices);
    grid.Cells[1][11] = GridIntText(indices / 3);
}

void ApplyTransformGrid(TForm1* form)
{
    if (!gMeshMgr.CurrentGroup())
        return;
    defTransform& t = gMeshMgr.transforms[gMeshMgr.currentGroup];
    TStringGrid& grid = *form->StringGrid1;
    // A value that is not finite or does not fit a float is refused: the old one stays.
    for (int r = 1; r <= 9; ++r)
        ParseGridFloat(grid.Cells[1][r].c_str(), t.Value(r - 1));
    RenderScene(form->hdc);
}

void FillMeshInfoGrid(TForm1* form)
{
    TStringGrid& grid = *form->StringGrid2;
    for (int r = 1; r < grid.RowCount(); ++r)
        grid.Cells[1][r] = "";
    const tqMesh* mesh = gMeshMgr.CurrentMesh();
    if (!mesh)
        return;
    grid.Cells[1][1] = mesh->name.Safe();
    grid.Cells[1][2] = GridIntText(mesh->vertices.num);
    grid.Cells[1][3] = GridIntText(mesh->indices.num / 3);
    grid.Cells[1][4] = GridIntText(mesh->indices.num);
    const char* texture = GetTextureName(mesh->texture);
    grid.Cells[1][5] = texture ? texture : "";
}

void TForm1::ToolButton6Click(TObject*)
{
    gMeshMgr.Clear();
    FillGroupList(this);
    FillMeshList(this);
    RenderScene(hdc);
}

void TForm1::ListBox2Click(TObject*)
{
    // Only an item that names a group becomes the current group; anything else leaves none.
    const int g = ListBox2->ItemIndex();
    gMeshMgr.currentGroup = gMeshMgr.Group(g) ? g : -1;
    gMeshMgr.currentMesh = -1;
    gMeshMgr.chosen.Clear();
    const int items = ListBox2->Items.Count();
    for (int i = 0; i < items && i < gMeshMgr.shown.num; ++i) {
        gMeshMgr.shown[i] = 0;
        if (ListBox2->Selected(i) && gMeshMgr.Group(i)) {
            gMeshMgr.chosen.Add(i);
            gMeshMgr.shown[i] = 1;
        }
    }
    if (const tqGroup* group = gMeshMgr.CurrentGroup()) {
        gCamera.target = CentreOf(*group);
        // Only the upper side is tested: a far negative centre is kept.
        const TQVEC3& c = gCamera.target;
        if (c.x > 100000.0f || c.y > 100000.0f || c.z > 100000.0f)
            gCamera.target = TQVEC3(0, 0, 0);
        gCamera.Update();
        gCamera.UpdateInverse();
    }
    FillMeshList(this);
    FillTransformGrid(this);
    RenderScene(hdc);
}

void TForm1::ListBox1Click(TObject*)
{
    const tqGroup* group = gMeshMgr.CurrentGroup();
    const int m = ListBox1->ItemIndex();
    gMeshMgr.currentMesh = group && m >= 0 && m < group->meshes.num ? m : -1;
    FillMeshInfoGrid(this);
    RenderScene(hdc);
}

void TForm1::ListBox1ContextPopup(TObject*, int x, int y)
{
    // The menu acts on the row under the pointer: it becomes the current mesh first, as a
    // left click makes it; beside the rows no mesh is current.
    const QListWidgetItem* item = ListBox1->itemAt(x, y);
    ListBox1->SetItemIndex(item ? ListBox1->row(item) : -1);
    ListBox1Click(ListBox1);
}

void TForm1::StringGrid1Click(TObject*) { ApplyTransformGrid(this); }

void TForm1::StringGrid1KeyDown(TObject*, std::uint16_t& key, TShiftState)
{
    if (key == VK_RETURN) {
        ApplyTransformGrid(this);
        GridNextCell(StringGrid1);
    } else if (key == VK_UP || key == VK_DOWN) {
        ApplyTransformGrid(this);
    }
}

void TForm1::StringGrid1MouseMove(TObject*, TShiftState shift, int, int y)
{
    if (!gridMoveSeen) {
        gridMoveSeen = true;
        gridLastY = y;
    }
    const float dy = static_cast<float>(y - gridLastY);
    if (gMeshMgr.CurrentGroup() && shift.Contains(ssLeft)) {
        const int r = StringGrid1->Row();
        if (r >= 1 && r <= 9)
            gMeshMgr.transforms[gMeshMgr.currentGroup].Value(r - 1) += 0.1f * dy;
        FillTransformGrid(this);
        RenderScene(hdc);
    }
    gridLastY = y;
}

void TForm1::Delete1Click(TObject*)
{
    gMeshMgr.DeleteCurrentMesh();
    FillMeshList(this);
    // The camera is not updated here: the new target counts from the next camera change.
    if (const tqGroup* group = gMeshMgr.CurrentGroup())
        gCamera.target = CentreOf(*group);
    RenderScene(hdc);
}

void TForm1::ToolButton2Click(TObject*)
{
    gMeshMgr.BakeCurrent();
    FillTransformGrid(this);
}

void TForm1::TexCoordFlipU1Click(TObject*)
{
    gMeshMgr.FlipU();
    RenderScene(hdc);
}

void TForm1::TexCoordFlipV1Click(TObject*)
{
    gMeshMgr.FlipV();
    RenderScene(hdc);
}
