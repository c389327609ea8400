// Open a model, save the chosen groups as one model file, convert a folder.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/model/tqModelFile.h"
#include "mesh_viewer/FolderConversion.h"
#include "mesh_viewer/MeshMgr.h"
#include "mesh_viewer/View.h"
#include "mesh_viewer/app/Main.h"

namespace {

// The full folder of a chosen path, ending in its separator; it joins the search folders.
// False when the path does not resolve.
bool FolderOfChoice(const std::string& path, std::string& folder)
{
    char* name = gSearchPath.AddFullPathOf(path.c_str());
    if (!name)
        return false;
    *name = 0;
    folder = gSearchPath.Result();
    return true;
}

} // namespace

void TForm1::ToolButton4Click(TObject*)
{
    OpenDialog1.Filter = "Model|*.3ds;*.mdq";
    if (!OpenDialog1.Execute())
        return;
    const std::string name = OpenDialog1.FileName;
    gSearchPath.AddFullPathOf(name.c_str());
    tqGroup* group = LoadModel(name.c_str());
    if (!group) {
        PrintMessage(this, "Error Loading: %s", name.c_str());
        return;
    }
    group->CalcBounds();
    gMeshMgr.AddGroup(group);
    FillGroupList(this);
    RenderScene(hdc);
}

void TForm1::ToolButton5Click(TObject*)
{
    SaveDialog1.Filter = "*.MDQ|*.MDQ";
    if (gMeshMgr.chosen.num == 0) {
        PrintMessage(this, "Error:Must Select Group");
        return;
    }
    SaveDialog1.OverwritePrompt = true; // the dialog is shared with the conversion target
    if (!SaveDialog1.Execute())
        return;
    const std::string name = SaveDialog1.FileName;
    gSearchPath.AddFullPathOf(name.c_str());
    gMeshMgr.BakeChosen();
    // The grid shows the transform as the bake left it, or the next edit would commit the
    // old values again on top of the baked vertices.
    FillTransformGrid(this);
    switch (gMeshMgr.SaveMerged(name.c_str())) {
    case 0:
        PrintMessage(this, " %s Saved", name.c_str());
        break;
    case -1:
        PrintMessage(this, "Error:No Mesh Groups Found");
        break;
    case -2:
        PrintMessage(this, "Error:Must Select Mesh Groups");
        break;
    default:
        PrintMessage(this, "Error:Saving %s Failed", name.c_str());
        break;
    }
}

void TForm1::ToolButton17Click(TObject*)
{
    OpenDialog1.Filter = "Model|*.3ds;*.mdq";
    if (!OpenDialog1.Execute())
        return;
    std::string source;
    if (!FolderOfChoice(OpenDialog1.FileName, source))
        return;
    SaveDialog1.OverwritePrompt = false; // only the chosen name's folder is used
    if (!SaveDialog1.Execute())
        return;
    std::string target;
    if (!FolderOfChoice(SaveDialog1.FileName, target))
        return;
    ConvertFolder(source, target, [this](const std::string& text) { PrintMessage(this, "%s", text.c_str()); });
}
