// Windows and OS/2 bitmaps: 1, 4 and 8 bits through a palette, 16 and 32 bits through channel
// masks, 24 bits, RLE8 and RLE4, rows stored bottom-up or top-down.
#include "TQLIB/foundation/ByteReader.h"
#include "pixload/PixelBlock.h"
#include "pixload/Pixload.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// These are the numbers stored in the file's compression field. ReadHeader reads that field
// straight into Header::compression, so the values cannot be renumbered.
enum : uint32_t { kRGB = 0, kRLE8 = 1, kRLE4 = 2, kBitFields = 3, kAlphaBitFields = 6 };

// One colour channel of a 16- or 32-bit pixel, widened to 8 bits.
struct Channel {
    // Zero means that the pixel has no such channel; the call operator then returns the caller's
    // substitute.
    uint32_t mask = 0;
    int shift = 0;
    uint32_t max = 0;
    uint8_t widened[256] = {}; // for channels of up to 8 bits

    explicit Channel(uint32_t m) : mask(m) {
        if (!mask)
            return;
        // A zero mask has to leave before this: its trailing zero count is 32, and shifting a
        // 32-bit value by 32 is undefined. For 0x7C00 the shift is 10 and max is 31.
        shift = std::countr_zero(mask);
        max = mask >> shift; // gaps in a mask only widen max, so the result stays <= 255
        if (max < 256)
            for (uint32_t v = 0; v <= max; ++v)
                widened[v] = Widen(v);
    }
    // Scales 0..max to 0..255, rounded to nearest by adding half the divisor. With max 31, the
    // value 16 gives (4080 + 15) / 31 = 132. The 64-bit product leaves room for masks of up to 32
    // bits.
    uint8_t Widen(uint64_t v) const { return static_cast<uint8_t>((v * 255 + max / 2) / max); }
    uint8_t operator()(uint32_t pixel, uint8_t absent) const {
        if (!mask)
            return absent;
        uint32_t v = (pixel & mask) >> shift;
        return max < 256 ? widened[v] : Widen(v);
    }
};

// What the decoders need from the headers, whichever variant the file uses. The height is stored
// without its sign, which moves to topDown; the width keeps the file's sign until LoadBMP checks
// the size.
struct Header {
    int64_t width = 0;
    int64_t height = 0;
    bool topDown = false;
    unsigned bits = 0;
    uint32_t compression = kRGB;
    uint32_t colorsUsed = 0;
    uint32_t masks[4] = {0, 0, 0, 0}; // red, green, blue, alpha
    bool hasMasks = false;
    int paletteEntrySize = 4;
    uint64_t paletteOffset = 0;
    uint64_t pixelOffset = 0;
};

// Reads the file header and the info header into h. A false result may leave h partly filled, so
// the caller must drop it.
bool ReadHeader(const unsigned char* data, size_t size, Header& h) {
    ByteReader in(data, size);
    uint8_t b, m;
    uint32_t pixelOffset, infoSize;
    if (!in.U8(b) || !in.U8(m) || b != 'B' || m != 'M')
        return false;
    // The file size and reserved words are often wrong and never needed.
    if (!in.Skip(8) || !in.U32(pixelOffset) || !in.U32(infoSize))
        return false;
    h.pixelOffset = pixelOffset;
    if (infoSize == 12) { // the OS/2 1.x core header
        uint16_t width, height, planes, bits;
        if (!in.U16(width) || !in.U16(height) || !in.U16(planes) || !in.U16(bits))
            return false;
        h.width = width;
        h.height = height;
        h.bits = bits;
        // This variant has no compression or colour count field, so the defaults in Header stand.
        // Its palette entries are 3 bytes, without the fourth byte of later headers.
        h.paletteEntrySize = 3;
    } else if (infoSize >= 16) {
        int32_t width, height;
        uint16_t planes, bits;
        if (!in.I32(width) || !in.I32(height) || !in.U16(planes) || !in.U16(bits))
            return false;
        // The info size counts its own 4 bytes, so 16 bytes end after the bit count, 20 after the
        // compression and 36 after the colour count. A shorter header keeps the defaults for what
        // it does not hold.
        if (infoSize >= 20 && !in.U32(h.compression))
            return false;
        if (infoSize >= 36 && (!in.Skip(12) || !in.U32(h.colorsUsed)))
            return false;
        h.width = width;
        h.bits = bits;
        h.topDown = height < 0;
        // Widened before negating, because the lowest 32-bit value has no positive counterpart in
        // 32 bits.
        h.height = height < 0 ? -int64_t{height} : height;
        // OS/2 2.x headers (64 bytes or short) number their compressions differently above RLE4.
        bool windows = infoSize == 40 || infoSize == 52 || infoSize == 56 || infoSize >= 108;
        if (!windows && h.compression > kRLE4)
            return false;
        if (h.compression == kBitFields || h.compression == kAlphaBitFields) {
            // A 40-byte header keeps its masks right after it; later ones hold them inside.
            ByteReader masks(data, size);
            int count = infoSize == 40 ? (h.compression == kAlphaBitFields ? 4 : 3)
                                       : (infoSize >= 56 ? 4 : 3);
            // Both layouts put the masks at byte 54, after 14 bytes of file header and 40 of info
            // header, so one reader serves them all.
            if (!masks.Skip(14 + 40))
                return false;
            for (int i = 0; i < count; ++i)
                if (!masks.U32(h.masks[i]))
                    return false;
            h.hasMasks = true;
        }
    } else {
        return false;
    }
    uint64_t maskBytes =
        infoSize == 40 && h.hasMasks ? (h.compression == kAlphaBitFields ? 16 : 12) : 0;
    // Masks that follow a 40-byte header push the palette position back: three of them give 14 +
    // 40 + 12 = 66. Masks inside a longer header are already counted in infoSize.
    h.paletteOffset = 14 + static_cast<uint64_t>(infoSize) + maskBytes;
    if (h.pixelOffset == 0)
        h.pixelOffset = h.paletteOffset; // some writers leave it unset
    // The decoders rely on these pairs of compression and depth: DecodeIndexed divides 8 by the
    // depth, and DecodeMasked reads either 2 or 4 bytes per pixel.
    switch (h.compression) {
    case kRGB:
        return h.bits == 1 || h.bits == 4 || h.bits == 8 || h.bits == 16 || h.bits == 24 ||
               h.bits == 32;
    case kRLE8:
        return h.bits == 8;
    case kRLE4:
        return h.bits == 4;
    case kBitFields:
    case kAlphaBitFields:
        return h.bits == 16 || h.bits == 32;
    default:
        return false;
    }
}

// Palette entries as red, green, blue; entries the file does not hold stay black.
struct Palette {
    uint8_t rgb[256][3] = {};

    void Read(const unsigned char* data, uint64_t size, const Header& h) {
        // A count of 0 means a full palette. It is then cut to what the depth can index, so a
        // 1-bit image reads at most 2 entries, and to the whole entries left in the file.
        uint64_t count = h.colorsUsed ? h.colorsUsed : 256;
        if (count > (1u << h.bits))
            count = 1u << h.bits;
        if (h.paletteOffset >= size)
            return;
        uint64_t available = (size - h.paletteOffset) / h.paletteEntrySize;
        if (count > available)
            count = available;
        for (uint64_t i = 0; i < count; ++i) {
            const unsigned char* e = data + h.paletteOffset + i * h.paletteEntrySize;
            // The file stores blue, green, red; the table is turned round here so that the
            // decoders can copy entries as they are.
            rgb[i][0] = e[2];
            rgb[i][1] = e[1];
            rgb[i][2] = e[0];
        }
    }
};

// Maps a row in file order to its output row. For a bottom-up image of height 4, file row 0 goes
// to output row 3.
unsigned char* DestRow(PixelBlock& block, const Header& h, int64_t fileRow) {
    return block.Row(h.topDown ? fileRow : h.height - 1 - fileRow);
}

void DecodeIndexed(const unsigned char* src, uint64_t stride, const Header& h, const Palette& pal,
                   PixelBlock& out) {
    unsigned perByte = 8 / h.bits;
    unsigned mask = (1u << h.bits) - 1;
    for (int64_t y = 0; y < h.height; ++y, src += stride) {
        unsigned char* d = DestRow(out, h, y);
        if (h.bits == 8) {
            for (int64_t x = 0; x < h.width; ++x, d += 3)
                std::memcpy(d, pal.rgb[src[x]], 3);
            continue;
        }
        for (int64_t x = 0; x < h.width; ++x, d += 3) {
            // The leftmost pixel sits in the highest bits. At 4 bits, x = 0 gives shift 4 and x =
            // 1 gives shift 0; at 1 bit, x = 0 gives shift 7.
            unsigned shift = 8 - h.bits * (1 + x % perByte);
            std::memcpy(d, pal.rgb[(src[x / perByte] >> shift) & mask], 3);
        }
    }
}

void DecodeMasked(const unsigned char* src, uint64_t stride, const Header& h, PixelBlock& out) {
    uint32_t defaults16[4] = {0x7C00, 0x03E0, 0x001F, 0};
    uint32_t defaults32[4] = {0xFF0000, 0xFF00, 0xFF, 0xFF000000};
    // Without masks in the file, 16-bit pixels are read as 5-5-5 with the top bit ignored, and
    // 32-bit pixels as bytes in the order blue, green, red, alpha.
    const uint32_t* m = h.hasMasks ? h.masks : h.bits == 16 ? defaults16 : defaults32;
    Channel r(m[0]), g(m[1]), b(m[2]), a(m[3]);
    int c = out.Components();
    int bytes = h.bits / 8;
    for (int64_t y = 0; y < h.height; ++y, src += stride) {
        unsigned char* d = DestRow(out, h, y);
        const unsigned char* s = src;
        for (int64_t x = 0; x < h.width; ++x, s += bytes, d += c) {
            uint32_t v = bytes == 2
                             ? s[0] | s[1] << 8
                             : s[0] | s[1] << 8 | s[2] << 16 | static_cast<uint32_t>(s[3]) << 24;
            d[0] = r(v, 0);
            d[1] = g(v, 0);
            d[2] = b(v, 0);
            // LoadBMP allocates a fourth component only when the format can carry alpha, so with
            // three this write would land in the next pixel.
            if (c == 4)
                d[3] = a(v, 255);
        }
    }
    // Plain 32-bit bitmaps often leave the fourth byte at zero.
    if (!h.hasMasks)
        out.OpaqueWhenAlphaUnused();
}

void DecodeRGB24(const unsigned char* src, uint64_t stride, const Header& h, PixelBlock& out) {
    for (int64_t y = 0; y < h.height; ++y, src += stride) {
        unsigned char* d = DestRow(out, h, y);
        const unsigned char* s = src;
        for (int64_t x = 0; x < h.width; ++x, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
    }
}

// Run-length data may stop early (end of bitmap, or the file simply ends) and may skip
// pixels with deltas; pixels it never sets stay black.
void DecodeRLE(ByteReader& in, const Header& h, const Palette& pal, PixelBlock& out) {
    bool four = h.compression == kRLE4;
    int64_t x = 0, y = 0;
    // Pixels of a run beyond the row's end are dropped, not wrapped.
    auto visible = [&](unsigned count) {
        return static_cast<unsigned>(std::clamp<int64_t>(h.width - x, 0, count));
    };
    // Writes n pixels from the current position and takes each palette index from the callable.
    // Callers clip n first and skip the call when it is 0, since x may by then lie beyond the row.
    auto paint = [&](unsigned n, auto index) {
        unsigned char* d = DestRow(out, h, y) + x * 3;
        for (unsigned i = 0; i < n; ++i, d += 3)
            std::memcpy(d, pal.rgb[index(i)], 3);
    };
    // The condition also ends decoding after a delta that jumps below the last row, so paint is
    // never given a row outside the image.
    while (y < h.height) {
        uint8_t count, value;
        if (!in.U8(count) || !in.U8(value))
            return;
        // An encoded run. At 4 bits the two nibbles alternate, high one first: count 5 with value
        // 0x12 paints 1, 2, 1, 2, 1.
        if (count > 0) {
            if (unsigned n = visible(count))
                paint(n,
                      [&](unsigned i) { return four ? (i & 1 ? value & 15 : value >> 4) : value; });
            // Advances by the full count even when the run was clipped. In a row 10 wide, a run of
            // 5 at x = 8 paints 2 pixels and leaves x at 13, so later runs paint nothing until an
            // end of line or a delta moves on.
            x += count;
        } else if (value == 0) {
            x = 0;
            ++y;
        } else if (value == 1) {
            return;
        } else if (value == 2) {
            uint8_t dx, dy;
            if (!in.U8(dx) || !in.U8(dy))
                return;
            x += dx;
            y += dy;
        } else {
            // A literal run of value pixels, padded to an even number of bytes. At 4 bits, 5
            // pixels take 3 bytes and 1 byte of padding.
            uint64_t bytes = four ? (value + 1) / 2 : value;
            if (!in.Has(bytes))
                return;
            const unsigned char* s = in.Here();
            if (unsigned n = visible(value))
                paint(n, [&](unsigned i) {
                    return four ? (i & 1 ? s[i / 2] & 15 : s[i / 2] >> 4) : s[i];
                });
            x += value;
            if (!in.Skip(bytes + (bytes & 1)))
                return;
        }
    }
}

unsigned char* LoadBMP(const unsigned char* data, int size, int* width, int* height,
                       int* components) {
    if (!data || size <= 0)
        return nullptr;
    uint64_t length = static_cast<uint64_t>(size);
    Header h;
    if (!ReadHeader(data, length, h) || !PixelBlock::ValidSize(h.width, h.height, 3))
        return nullptr;
    // Checked before the subtractions from length below, which are unsigned and would wrap round
    // for an offset past the end.
    if (h.pixelOffset >= length)
        return nullptr;

    // At 32 bits the fourth byte counts as alpha unless the file's masks leave alpha out; at 16
    // bits alpha needs a mask of its own.
    bool alpha =
        h.bits == 32 ? !h.hasMasks || h.masks[3] : h.bits == 16 && h.hasMasks && h.masks[3];
    PixelBlock out;
    Palette pal;
    if (h.bits <= 8)
        pal.Read(data, length, h);

    // Run-length data has no fixed row size, so it is decoded before the size check below and may
    // end early without being rejected.
    if (h.compression == kRLE8 || h.compression == kRLE4) {
        if (!out.Allocate(h.width, h.height, 3))
            return nullptr;
        ByteReader in(data + h.pixelOffset, length - h.pixelOffset);
        DecodeRLE(in, h, pal, out);
        return out.Release(width, height, components);
    }

    uint64_t rowBytes = (static_cast<uint64_t>(h.width) * h.bits + 7) / 8;
    // Rows are padded to 4 bytes. A 24-bit row of 3 pixels has 9 bytes and a stride of 12; a 1-bit
    // row of 10 pixels has 2 bytes and a stride of 4.
    uint64_t stride = (rowBytes + 3) & ~uint64_t{3};
    // The last row may lack its padding; everything else must be in the file.
    if (length - h.pixelOffset < stride * (h.height - 1) + rowBytes)
        return nullptr;
    if (!out.Allocate(h.width, h.height, alpha ? 4 : 3))
        return nullptr;
    const unsigned char* src = data + h.pixelOffset;
    if (h.bits <= 8)
        DecodeIndexed(src, stride, h, pal, out);
    else if (h.bits == 24)
        DecodeRGB24(src, stride, h, out);
    else
        DecodeMasked(src, stride, h, out);
    return out.Release(width, height, components);
}

} // namespace

// The entry point with C linkage, outside the unnamed namespace so that other units can link to
// it. It returns null for an image that is rejected.
extern "C" unsigned char* _LoadBMP(const unsigned char* data, int size, int* width, int* height,
                                   int* components) {
    return LoadBMP(data, size, width, height, components);
}
