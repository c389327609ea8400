/*
 * Owns one calloc buffer from a successful Allocate until Release hands it over or the destructor
 * frees it. A null pixels pointer means an empty block, and both Allocate and Release test it. The
 * size fields are set only once memory is held.
 */
#include "pixload/PixelBlock.h"

#include "pixload/Pixload.h"

#include <cstdlib>

PixelBlock::~PixelBlock() {
    std::free(pixels);
}

bool PixelBlock::ValidSize(int64_t width, int64_t height, int components) {
    return width > 0 && height > 0 && width <= kMaxImageSide && height <= kMaxImageSide &&
           (components == 1 || components == 3 || components == 4);
}

bool PixelBlock::Allocate(int64_t w, int64_t h, int c) {
    // A block already held is refused, as overwriting its pointer would leak it. The largest
    // accepted size is 16384 * 16384 * 4 = 1073741824 bytes.
    if (pixels || !ValidSize(w, h, c))
        return false;
    // calloc leaves untouched pages unmapped, so a large picture that a run-length file
    // mostly skips costs no more than the pixels it writes.
    pixels = static_cast<unsigned char*>(
        std::calloc(static_cast<size_t>(w * h), static_cast<size_t>(c)));
    if (!pixels)
        return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    components = c;
    return true;
}

void PixelBlock::OpaqueWhenAlphaUnused() {
    if (components != 4)
        return;
    const int64_t count = static_cast<int64_t>(width) * height;
    // A single nonzero alpha byte leaves the whole picture unchanged.
    for (int64_t i = 0; i < count; ++i)
        if (pixels[i * 4 + 3])
            return;
    for (int64_t i = 0; i < count; ++i)
        pixels[i * 4 + 3] = 255;
}

unsigned char* PixelBlock::Release(int* outWidth, int* outHeight, int* outComponents) {
    if (!pixels || !outWidth || !outHeight || !outComponents)
        return nullptr;
    *outWidth = width;
    *outHeight = height;
    *outComponents = components;
    unsigned char* block = pixels;
    // Otherwise the destructor would free memory the caller now owns.
    pixels = nullptr;
    return block;
}

extern "C" void _FreeImage(unsigned char* pixels) {
    std::free(pixels);
}
