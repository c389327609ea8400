// Facetta's settings text and grid cells: read whatever the bytes hold, never past them.
#include "mesh_viewer/GridText.h"
#include "mesh_viewer/SearchPathSettings.h"

#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> text(data, data + size);
    text.push_back(0);
    tqSearchPath paths;
    ReadSearchPathsText(text.data(), paths);
    (void)SearchPathsText(paths);

    std::vector<char> cell(data, data + size);
    cell.push_back(0);
    float value = 0;
    if (ParseGridFloat(cell.data(), value))
        (void)GridFloatText(value);
    return 0;
}
