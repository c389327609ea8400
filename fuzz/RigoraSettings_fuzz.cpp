// "Rigora.ini" of any bytes read into a search path, then written back.
#include "TQLIB/foundation/tqSearchPath.h"
#include "character_viewer/RigoraSettings.h"

#include <cstdio>
#include <string>
#include <unistd.h>

// The folder is made once per process; later runs overwrite the same file.
extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const std::string ini = [] {
        char name[] = "/tmp/rigora-ini-fuzz-XXXXXX";
        return std::string(mkdtemp(name)) + "/Rigora.ini";
    }();
    FILE* f = std::fopen(ini.c_str(), "wb");
    if (!f)
        return 0;
    std::fwrite(data, 1, size, f);
    // Closing flushes the buffered bytes, so the load below sees the whole input.
    std::fclose(f);
    // The search path is global and outlives a run, so folders from an earlier input must go
    // first.
    gSearchPath.Clear();
    gSearchPath.AddDirOf("Data/");
    LoadSearchPaths(gSearchPath, ini.c_str());
    SaveSearchPaths(gSearchPath, ini.c_str());
    gSearchPath.Clear();
    return 0;
}
