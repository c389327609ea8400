// The globals that the engine library declares and each program defines, defined here for
// the test, benchmark and fuzz programs.
#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "TQLIB/view/tqTexture.h"

tqSearchPath gSearchPath;
tqRenderDevice gDevice;
tqTexture gTextures;
