// Facetta's program globals, built by unit initialisation in this order: the main module's
// search path, font and mesh manager, then the view module's render device, camera,
// texture manager and frame counter.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/XbtFont.h"
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqFPS.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "TQLIB/view/tqTexture.h"
#include "mesh_viewer/MeshMgr.h"
#include "mesh_viewer/app/Globals.h"

tqSearchPath gSearchPath;
XbtFont gFont;
MeshMgr gMeshMgr;

tqRenderDevice gDevice;
tqCamera gCamera;
tqTexture gTextures;
tqFPS gFPS;

// The objects are static; finalisation releases what each holds, in reverse order, at the
// point of shutdown where the steps belong. Their destructors at exit then find nothing left.
void DoneViewGlobals()
{
    // gFPS and gCamera hold nothing. The textures go while the form's context is current.
    gTextures.Clear();
    gDevice.Release();
}

void DoneMainGlobals()
{
    gMeshMgr.Clear();
    gFont.Delete();  // no context is current any more: the lists went with it
    gSearchPath.Clear();
}
