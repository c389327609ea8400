#pragma once
// The pixel block a decoder fills and hands out: tightly packed rows, top row first. Size
// checks are done here once, in 64 bits, so no decoder allocates from unchecked header values.
#include <cstdint>

// Larger pictures are refused: no texture can be that big, and the counts stay far from
// overflow in every later product.
inline constexpr int64_t kMaxImageSide = 16384;

class PixelBlock {
public:
    PixelBlock() = default;
    PixelBlock(const PixelBlock&) = delete;
    PixelBlock& operator=(const PixelBlock&) = delete;
    ~PixelBlock();

    // True when the dimensions are ones a decoder may produce.
    static bool ValidSize(int64_t width, int64_t height, int components);

    // Allocates a zeroed block; false when the size is refused or memory is short.
    bool Allocate(int64_t width, int64_t height, int components);

    unsigned char* Row(int64_t y) { return pixels + y * RowBytes(); }
    int64_t RowBytes() const { return static_cast<int64_t>(width) * components; }
    int Width() const { return width; }
    int Height() const { return height; }
    int Components() const { return components; }

    // Sets every alpha byte to 255 when the block has four components and all of them are 0:
    // writers that leave the fourth byte unused mean an opaque picture, not an invisible one.
    void OpaqueWhenAlphaUnused();

    // Gives the block to the caller (freed with _FreeImage) and writes its size.
    unsigned char* Release(int* outWidth, int* outHeight, int* outComponents);

private:
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    int components = 0;
};
