// NextLine over a file image that carries the hidden zero after its bytes, as tqFile does.
#include "TQLIB/foundation/tqFile.h"

#include <cstring>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    std::vector<char> image(size + 1);
    std::memcpy(image.data(), data, size);
    image[size] = 0;
    char* cursor = image.data();
    while (char* line = NextLine(&cursor))
        (void)std::strlen(line);
    return 0;
}
