// Decodes arbitrary bytes as a TGA file; a result must be a whole block of the size reported.
#include "pixload/Pixload.h"

#include <climits>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size > INT_MAX)
        return 0;
    int width = 0, height = 0, components = 0;
    unsigned char* pixels = _LoadTGA(data, static_cast<int>(size), &width, &height, &components);
    if (pixels) {
        volatile unsigned char last = pixels[static_cast<size_t>(width) * height * components - 1];
        (void)last;
        _FreeImage(pixels);
    }
    return 0;
}
