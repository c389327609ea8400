// The program globals that Facetta's core works on, defined for its tests.
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqFPS.h"
#include "mesh_viewer/MeshMgr.h"

MeshMgr gMeshMgr;
tqCamera gCamera;
tqFPS gFPS;
