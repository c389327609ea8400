// The not-found hook that each program defines, recording for the test programs.
#include "tests/support/TestSupport.h"

#include "TQLIB/foundation/tqSearchPath.h"

std::vector<std::string> gNotFoundReports;

void ReportFileNotFound(const char* name) { gNotFoundReports.push_back(name ? name : ""); }
