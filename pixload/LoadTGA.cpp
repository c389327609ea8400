// Targa images: colour-mapped (types 1 and 9), true-colour (2 and 10) and grey (3 and 11),
// raw or run-length, 8, 15, 16, 24 and 32 bits, any of the four origins.
#include "pixload/ByteReader.h"
#include "pixload/PixelBlock.h"
#include "pixload/Pixload.h"

#include <cstring>
#include <memory>
#include <new>

namespace {

struct Header {
    unsigned idLength, mapType, type, mapFirst, mapLength, mapBits;
    int64_t width, height;
    unsigned bits, descriptor;
};

// How one stored value (a pixel or a colour-map entry) becomes red, green, blue and alpha.
struct ValueFormat {
    unsigned bits = 0;
    bool grey = false;
    bool alpha = false;  // whether the value carries alpha worth keeping

    unsigned Bytes() const { return (bits + 7) / 8; }
    int Components() const { return alpha ? 4 : 3; }
    void Expand(const unsigned char* s, unsigned char* rgba) const {
        switch (bits) {
        case 8:  // grey only: colour-mapped values go through the map first
            rgba[0] = rgba[1] = rgba[2] = s[0];
            rgba[3] = 255;
            break;
        case 15:
        case 16:
            if (grey) {  // grey and alpha
                rgba[0] = rgba[1] = rgba[2] = s[0];
                rgba[3] = s[1];
            } else {
                unsigned v = s[0] | s[1] << 8;
                rgba[0] = static_cast<unsigned char>(((v >> 10) & 31) * 255 / 31);
                rgba[1] = static_cast<unsigned char>(((v >> 5) & 31) * 255 / 31);
                rgba[2] = static_cast<unsigned char>((v & 31) * 255 / 31);
                rgba[3] = v & 0x8000 ? 255 : 0;
            }
            break;
        case 24:
            rgba[0] = s[2];
            rgba[1] = s[1];
            rgba[2] = s[0];
            rgba[3] = 255;
            break;
        default:
            rgba[0] = s[2];
            rgba[1] = s[1];
            rgba[2] = s[0];
            rgba[3] = s[3];
            break;
        }
    }
};

bool ValidTrueColourBits(unsigned bits) { return bits == 15 || bits == 16 || bits == 24 || bits == 32; }

// Writes the stream of pixels in file order to their places in a top-row-first block.
class PixelPlacer {
public:
    PixelPlacer(PixelBlock& block, const Header& h)
        : block(block), width(h.width), height(h.height), c(block.Components()),
          bottomUp(!(h.descriptor & 0x20)), rightToLeft(h.descriptor & 0x10) {}

    bool Done() const { return y == height; }
    void Put(const unsigned char* rgba) {
        unsigned char* row = block.Row(bottomUp ? height - 1 - y : y);
        std::memcpy(row + (rightToLeft ? width - 1 - x : x) * c, rgba, c);
        if (++x == width) {
            x = 0;
            ++y;
        }
    }

private:
    PixelBlock& block;
    int64_t width, height;
    int c;
    bool bottomUp, rightToLeft;
    int64_t x = 0, y = 0;
};

unsigned char* LoadTGA(const unsigned char* data, int size, int* width, int* height, int* components) {
    if (!data || size <= 0) return nullptr;
    ByteReader in(data, static_cast<uint64_t>(size));
    Header h;
    h.idLength = in.U8();
    h.mapType = in.U8();
    h.type = in.U8();
    h.mapFirst = in.U16();
    h.mapLength = in.U16();
    h.mapBits = in.U8();
    in.Skip(4);  // x and y origin of the picture on a screen
    h.width = in.U16();
    h.height = in.U16();
    h.bits = in.U8();
    h.descriptor = in.U8();
    if (in.Failed() || h.mapType > 1 || !PixelBlock::ValidSize(h.width, h.height, 3)) return nullptr;

    bool rle = h.type >= 9;
    unsigned base = rle ? h.type - 8 : h.type;
    ValueFormat pixel;  // how the decoded value of a pixel is expanded
    ValueFormat stored;  // how a pixel is stored in the file
    stored.bits = h.bits;
    if (base == 1) {
        if (h.mapType != 1 || (h.bits != 8 && h.bits != 16) || !ValidTrueColourBits(h.mapBits)) return nullptr;
        pixel.bits = h.mapBits;
    } else if (base == 2) {
        if (!ValidTrueColourBits(h.bits)) return nullptr;
        pixel.bits = h.bits;
    } else if (base == 3) {
        if (h.bits != 8 && h.bits != 16) return nullptr;
        pixel.bits = h.bits;
        pixel.grey = true;
    } else {
        return nullptr;
    }
    // Sixteen-bit colour has one attribute bit; it is alpha only when the header says so.
    unsigned alphaBits = h.descriptor & 15;
    pixel.alpha = pixel.bits == 32 || (pixel.bits == 16 && (pixel.grey || alphaBits > 0));

    in.Skip(h.idLength);
    // Colour map, expanded once to RGBA; indexes outside it give transparent black.
    std::unique_ptr<unsigned char[][4]> map;
    unsigned mapBytes = (h.mapBits + 7) / 8;
    if (h.mapType == 1) {
        if (base == 1) {
            if (!in.Has(static_cast<uint64_t>(h.mapLength) * mapBytes)) return nullptr;
            map.reset(new (std::nothrow) unsigned char[h.mapLength + 1][4]);
            if (!map) return nullptr;
            for (unsigned i = 0; i < h.mapLength; ++i) pixel.Expand(in.Here() + i * mapBytes, map[i]);
        }
        in.Skip(static_cast<uint64_t>(h.mapLength) * mapBytes);
    }
    if (in.Failed()) return nullptr;

    uint64_t pixels = static_cast<uint64_t>(h.width) * h.height;
    unsigned bytes = stored.Bytes();
    // A raw picture must be all there; a run-length packet gives at most 128 pixels per byte
    // pair, so a claim beyond that is refused before anything is allocated.
    if (rle ? pixels > 64 * static_cast<uint64_t>(in.Remaining()) : pixels * bytes > in.Remaining()) return nullptr;

    PixelBlock out;
    if (!out.Allocate(h.width, h.height, pixel.Components())) return nullptr;
    PixelPlacer place(out, h);
    unsigned char rgba[4];
    auto expand = [&](const unsigned char* s) {
        if (base == 1) {
            unsigned index = bytes == 1 ? s[0] : s[0] | s[1] << 8;
            if (index >= h.mapFirst && index - h.mapFirst < h.mapLength)
                std::memcpy(rgba, map[index - h.mapFirst], 4);
            else
                std::memset(rgba, 0, 4);
        } else {
            pixel.Expand(s, rgba);
        }
    };
    const unsigned char* s = in.Here();
    if (!rle) {
        for (uint64_t i = 0; i < pixels; ++i, s += bytes) {
            expand(s);
            place.Put(rgba);
        }
        return out.Release(width, height, components);
    }
    // Packets may run on from one row into the next; a picture that ends early is not decoded.
    while (!place.Done()) {
        unsigned header = in.U8();
        unsigned count = (header & 0x7F) + 1;
        bool repeat = header & 0x80;
        if (!in.Has(repeat ? bytes : static_cast<uint64_t>(count) * bytes)) return nullptr;
        s = in.Here();
        if (repeat) expand(s);
        for (unsigned i = 0; i < count && !place.Done(); ++i) {
            if (!repeat) expand(s + i * bytes);
            place.Put(rgba);
        }
        in.Skip(repeat ? bytes : count * bytes);
    }
    return out.Release(width, height, components);
}

}  // namespace

extern "C" unsigned char* _LoadTGA(const unsigned char* data, int size, int* width, int* height, int* components) {
    return LoadTGA(data, size, width, height, components);
}
