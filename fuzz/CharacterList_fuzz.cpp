// A character list and its side file from the same bytes, read through the manager.
#include "TQLIB/foundation/tqSearchPath.h"
#include "character_viewer/MD3Mgr.h"

#include <cstdio>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, size_t size)
{
    static const std::string folder = [] {
        char name[] = "/tmp/charlist-fuzz-XXXXXX";
        return std::string(mkdtemp(name)) + "/";
    }();
    const std::string list = folder + "list.txt";
    const std::string side = folder + "list.NID";
    for (const std::string& name : {list, side}) {
        FILE* f = std::fopen(name.c_str(), "wb");
        if (!f)
            return 0;
        std::fwrite(data, 1, size, f);
        std::fclose(f);
    }
    // Lists are read by their full names, never through the search folders.
    gSearchPath.Clear();
    MD3Mgr mgr;
    mgr.loadTexture = nullptr;
    mgr.Load(list.c_str());
    mgr.Save(list.c_str());
    return 0;
}
