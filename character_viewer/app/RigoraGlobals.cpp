#include "character_viewer/app/RigoraGlobals.h"

// One translation unit: the globals are built in the order written here.
tqRenderDevice gDevice;
tqCamera gCamera;
tqTexture gTextures;
tqSearchPath gSearchPath;
tqFPS gFPS;
MD3Mgr gMD3Mgr(&gCamera);

// Rigora reports a missing file only where the form says so.
void ReportFileNotFound(const char*) {}
