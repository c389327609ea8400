// Variants that ImageMagick does not write, built byte by byte: top-down and run-length-4
// bitmaps, deltas and clipped runs, channel masks, Targa's 16-bit alpha and unused 32-bit
// alpha in pixels and colour maps, mirrored rows, packets that run across rows and colour
// maps that start above index 0.
#include "DecodeSupport.h"

#include <gtest/gtest.h>

namespace {

using Bytes = std::string;

Bytes Rgb(int r, int g, int b) {
    return {char(r), char(g), char(b)};
}
Bytes Rgba(int r, int g, int b, int a) {
    return Rgb(r, g, b) + char(a);
}
const Bytes kRed = Rgb(255, 0, 0), kGreen = Rgb(0, 255, 0), kBlue = Rgb(0, 0, 255),
            kBlack = Rgb(0, 0, 0);

// A bitmap with a 40-byte header; `extra` (masks) and then the palette follow the header.
Bytes Bmp(int width, int height, int bits, int compression, const Bytes& extra,
          const Bytes& palette, const Bytes& data, int colorsUsed = 0) {
    uint32_t offset = static_cast<uint32_t>(14 + 40 + extra.size() + palette.size());
    Bytes info = LE32(40) + LE32(static_cast<uint32_t>(width)) +
                 LE32(static_cast<uint32_t>(height)) + LE16(1) + LE16(static_cast<uint16_t>(bits)) +
                 LE32(static_cast<uint32_t>(compression)) +
                 LE32(static_cast<uint32_t>(data.size())) + LE32(0) + LE32(0) +
                 LE32(static_cast<uint32_t>(colorsUsed)) + LE32(0);
    return "BM" + LE32(offset + static_cast<uint32_t>(data.size())) + LE32(0) + LE32(offset) +
           info + extra + palette + data;
}

// Palette entries are stored blue, green, red, reserved.
Bytes BmpPalette(std::initializer_list<Bytes> colours) {
    Bytes p;
    for (const Bytes& c : colours)
        p += Bytes{c[2], c[1], c[0], 0};
    return p;
}

Bytes Tga(int type, int width, int height, int bits, int descriptor, const Bytes& data,
          int mapFirst = 0, int mapLength = 0, int mapBits = 0, const Bytes& map = {}) {
    Bytes h{0, char(mapLength ? 1 : 0), char(type)};
    h += LE16(static_cast<uint16_t>(mapFirst)) + LE16(static_cast<uint16_t>(mapLength)) +
         char(mapBits);
    h += LE32(0) + LE16(static_cast<uint16_t>(width)) + LE16(static_cast<uint16_t>(height)) +
         char(bits) + char(descriptor);
    return h + map + data;
}

struct HandMade {
    const char* name;
    PixloadDecodeFn decode;
    Bytes file;
    int width, height, components;
    Bytes pixels; // expected, top row first
};

std::vector<HandMade> Cases() {
    Bytes pal4 = BmpPalette({kBlack, kRed, kGreen, kBlue});
    return {
        {"BmpTopDown24", _LoadBMP,
         Bmp(2, -2, 24, 0, {}, {},
             Bytes{0, 0, '\xff', 0, '\xff', 0, 0, 0} + Bytes{'\xff', 0, 0, 0, 0, 0, 0, 0}),
         2, 2, 3, kRed + kGreen + kBlue + kBlack},
        // Run of alternating nibbles; absolute nibbles; a delta, then the end of the bitmap.
        {"BmpRle4", _LoadBMP,
         Bmp(4, 3, 4, 2, {}, pal4,
             Bytes{4, 0x12, 0, 0} + Bytes{0, 3, 0x31, 0x20, 0, 0} +
                 Bytes{0, 2, 2, 0, 2, 0x33, 0, 1}),
         4, 3, 3,
         kBlack + kBlack + kBlue + kBlue + kBlue + kRed + kGreen + kBlack + kRed + kGreen + kRed +
             kGreen},
        // A run longer than its row is clipped, not wrapped; an odd absolute run is padded;
        // an index beyond the palette is black.
        {"BmpRle8", _LoadBMP,
         Bmp(3, 2, 8, 1, {}, BmpPalette({kBlack, kRed, kGreen}),
             Bytes{5, 1, 0, 0} + Bytes{0, 3, 2, 7, 2, 0, 0, 1}, 3),
         3, 2, 3, kGreen + kBlack + kGreen + kRed + kRed + kRed},
        {"Bmp16DefaultIs555", _LoadBMP, Bmp(2, 1, 16, 0, {}, {}, LE16(0x7C00) + LE16(0x03E0)), 2, 1,
         3, kRed + kGreen},
        {"Bmp16MasksAfterShortHeader", _LoadBMP,
         Bmp(3, 1, 16, 3, LE32(0xF800) + LE32(0x07E0) + LE32(0x001F), {},
             LE16(0xF800) + LE16(0x07E0) + LE16(0x001F) + LE16(0)),
         3, 1, 3, kRed + kGreen + kBlue},
        {"Bmp32ZeroAlphaMeansOpaque", _LoadBMP,
         Bmp(2, 1, 32, 0, {}, {}, Bytes{0, 0, '\xff', 0, 0, '\xff', 0, 0}), 2, 1, 4,
         Rgba(255, 0, 0, 255) + Rgba(0, 255, 0, 255)},
        {"Bmp32AlphaKeptWhenUsed", _LoadBMP,
         Bmp(2, 1, 32, 0, {}, {}, Bytes{0, 0, '\xff', '\x80', 0, '\xff', 0, 0}), 2, 1, 4,
         Rgba(255, 0, 0, 128) + Rgba(0, 255, 0, 0)},
        {"Tga16AttributeBitIsAlpha", _LoadTGA, Tga(2, 2, 1, 16, 1, LE16(0xFC00) + LE16(0x03E0)), 2,
         1, 4, Rgba(255, 0, 0, 255) + Rgba(0, 255, 0, 0)},
        {"Tga15HasNoAlpha", _LoadTGA, Tga(2, 2, 1, 15, 0, LE16(0xFC00) + LE16(0x001F)), 2, 1, 3,
         kRed + kBlue},
        // Top-right origin: rows top first, each stored right to left.
        {"TgaTopRightOrigin", _LoadTGA,
         Tga(2, 2, 2, 24, 0x30, Bytes{0, 0, '\xff', 0, '\xff', 0} + Bytes{'\xff', 0, 0, 0, 0, 0}),
         2, 2, 3, kGreen + kRed + kBlack + kBlue},
        {"TgaBottomRightOrigin", _LoadTGA,
         Tga(2, 2, 2, 24, 0x10, Bytes{0, 0, '\xff', 0, '\xff', 0} + Bytes{'\xff', 0, 0, 0, 0, 0}),
         2, 2, 3, kBlack + kBlue + kGreen + kRed},
        {"TgaRunAcrossRows", _LoadTGA,
         Tga(10, 2, 2, 24, 0x20, Bytes{'\x82', 0, 0, '\xff', 0, '\xff', 0, 0}), 2, 2, 3,
         kRed + kRed + kRed + kBlue},
        {"TgaMapStartsAboveZero", _LoadTGA,
         Tga(1, 3, 1, 8, 0x20, Bytes{2, 3, 0}, 2, 2, 24, Bytes{0, '\xff', 0, '\xff', 0, 0}), 3, 1,
         3, kGreen + kBlue + kBlack},
        // A fourth byte that is zero throughout, with no alpha bits declared, means opaque;
        // once any pixel uses it, or the header declares it, it is alpha.
        {"Tga32ZeroAlphaMeansOpaque", _LoadTGA,
         Tga(2, 2, 2, 32, 0,
             Bytes{'\xff', 0, 0, 0, 0, 0, 0, 0} + Bytes{0, 0, '\xff', 0, 0, '\xff', 0, 0}),
         2, 2, 4,
         Rgba(255, 0, 0, 255) + Rgba(0, 255, 0, 255) + Rgba(0, 0, 255, 255) +
             Rgba(0, 0, 0, 255)},
        {"Tga32RunLengthZeroAlphaMeansOpaque", _LoadTGA,
         Tga(10, 3, 1, 32, 0x20, Bytes{'\x81', 0, 0, '\xff', 0} + Bytes{0, '\xff', 0, 0, 0}),
         3, 1, 4, Rgba(255, 0, 0, 255) + Rgba(255, 0, 0, 255) + Rgba(0, 0, 255, 255)},
        {"Tga32AlphaKeptWhenUsed", _LoadTGA,
         Tga(2, 2, 1, 32, 0x20, Bytes{0, 0, '\xff', 0, 0, '\xff', 0, 1}), 2, 1, 4,
         Rgba(255, 0, 0, 0) + Rgba(0, 255, 0, 1)},
        {"Tga32DeclaredZeroAlphaIsTransparent", _LoadTGA,
         Tga(2, 2, 1, 32, 0x28, Bytes{0, 0, '\xff', 0, 0, '\xff', 0, 0}), 2, 1, 4,
         Rgba(255, 0, 0, 0) + Rgba(0, 255, 0, 0)},
        // The same for 32-bit colour map entries: zero in every entry's fourth byte means
        // opaque entries, while an index without an entry stays clear; one entry that uses it,
        // even if no pixel shows it, or the header's alpha bits keep it.
        {"TgaMapped32ZeroAlphaMeansOpaque", _LoadTGA,
         Tga(1, 3, 1, 8, 0x20, Bytes{1, 0, 5}, 0, 2, 32, Bytes{0, 0, '\xff', 0, 0, '\xff', 0, 0}),
         3, 1, 4, Rgba(0, 255, 0, 255) + Rgba(255, 0, 0, 255) + Rgba(0, 0, 0, 0)},
        {"TgaMapped32RunLengthZeroAlphaMeansOpaque", _LoadTGA,
         Tga(9, 3, 1, 8, 0, Bytes{'\x82', 3}, 3, 1, 32, Bytes{'\xff', 0, 0, 0}), 3, 1, 4,
         Rgba(0, 0, 255, 255) + Rgba(0, 0, 255, 255) + Rgba(0, 0, 255, 255)},
        {"TgaMapped32AlphaKeptWhenUsed", _LoadTGA,
         Tga(1, 2, 1, 8, 0x20, Bytes{0, 1}, 0, 3, 32,
             Bytes{0, 0, '\xff', 0, 0, '\xff', 0, 0, '\xff', 0, 0, 7}),
         2, 1, 4, Rgba(255, 0, 0, 0) + Rgba(0, 255, 0, 0)},
        {"TgaMapped32DeclaredZeroAlphaIsTransparent", _LoadTGA,
         Tga(1, 2, 1, 8, 0x28, Bytes{0, 1}, 0, 2, 32, Bytes{0, 0, '\xff', 0, 0, '\xff', 0, 0}),
         2, 1, 4, Rgba(255, 0, 0, 0) + Rgba(0, 255, 0, 0)},
        {"TgaGreyWithAlpha", _LoadTGA, Tga(3, 1, 1, 16, 0x28, Bytes{100, 50}), 1, 1, 4,
         Rgba(100, 100, 100, 50)},
    };
}

TEST(HandMadeImages, DecodeToTheirPixels) {
    for (const HandMade& c : Cases()) {
        SCOPED_TRACE(c.name);
        Decoded d = DecodeBytes(c.decode, c.file);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.width, c.width);
        EXPECT_EQ(d.height, c.height);
        EXPECT_EQ(d.components, c.components);
        EXPECT_EQ(d.pixels, std::vector<uint8_t>(c.pixels.begin(), c.pixels.end()));
    }
}

TEST(HandMadeImages, TruncatedNeverCrash) {
    for (const HandMade& c : Cases()) {
        SCOPED_TRACE(c.name);
        for (size_t n = 0; n < c.file.size(); ++n)
            DecodeBytes(c.decode, c.file.substr(0, n));
    }
}

} // namespace
