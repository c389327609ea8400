// The globals and hooks that the engine library declares and each program defines,
// defined here for the test and fuzz programs.
#include "tests/support/TestSupport.h"

#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "TQLIB/view/tqTexture.h"

tqSearchPath gSearchPath;
tqRenderDevice gDevice;
tqTexture gTextures;

std::vector<std::string> gNotFoundReports;

void ReportFileNotFound(const char* name) { gNotFoundReports.push_back(name ? name : ""); }
