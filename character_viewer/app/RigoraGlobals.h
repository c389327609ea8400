#pragma once
// Rigora's program globals, built in this order and destroyed in the reverse order.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqCamera.h"
#include "TQLIB/view/tqFPS.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "TQLIB/view/tqTexture.h"
#include "character_viewer/MD3Mgr.h"

extern tqRenderDevice gDevice;
extern tqCamera gCamera;
extern tqTexture gTextures;
extern tqSearchPath gSearchPath;
extern tqFPS gFPS;
extern MD3Mgr gMD3Mgr;
