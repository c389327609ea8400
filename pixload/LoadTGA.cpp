// Targa images: colour-mapped (types 1 and 9), true-colour (2 and 10) and grey (3 and 11),
// raw or run-length, 8, 15, 16, 24 and 32 bits, any of the four origins.
#include "TQLIB/foundation/ByteReader.h"
#include "pixload/PixelBlock.h"
#include "pixload/Pixload.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

namespace {

struct Header {
    unsigned idLength, mapType, type, mapFirst, mapLength, mapBits;
    int64_t width, height;
    unsigned bits, descriptor;
};

// How a stored value (a pixel, or an entry of the colour map) becomes red, green, blue and
// alpha. Mapped values are indexes, turned into colours through a table.
enum class Stored {
    Grey8,
    GreyAlpha16,
    Colour15,
    Colour16Alpha,
    Colour24,
    Colour32,
    Index8,
    Index16
};

unsigned StoredBytes(Stored s) {
    switch (s) {
    case Stored::Grey8:
    case Stored::Index8:
        return 1;
    case Stored::Colour24:
        return 3;
    case Stored::Colour32:
        return 4;
    default:
        return 2;
    }
}

int Components(Stored s) {
    return s == Stored::GreyAlpha16 || s == Stored::Colour16Alpha || s == Stored::Colour32 ? 4 : 3;
}

unsigned char Widen5(unsigned v) {
    return static_cast<unsigned char>((v & 31) * 255 / 31);
}

// Converts `count` stored values to pixels of `c` components; `map` holds c bytes per index.
void ConvertRow(Stored kind, const unsigned char* s, unsigned char* d, int64_t count, int c,
                const unsigned char* map) {
    switch (kind) {
    case Stored::Grey8:
        for (int64_t i = 0; i < count; ++i, d += 3)
            d[0] = d[1] = d[2] = s[i];
        break;
    case Stored::GreyAlpha16:
        for (int64_t i = 0; i < count; ++i, s += 2, d += 4) {
            d[0] = d[1] = d[2] = s[0];
            d[3] = s[1];
        }
        break;
    case Stored::Colour15:
    case Stored::Colour16Alpha:
        for (int64_t i = 0; i < count; ++i, s += 2, d += c) {
            unsigned v = s[0] | s[1] << 8;
            d[0] = Widen5(v >> 10);
            d[1] = Widen5(v >> 5);
            d[2] = Widen5(v);
            if (c == 4)
                d[3] = v & 0x8000 ? 255 : 0;
        }
        break;
    case Stored::Colour24:
        for (int64_t i = 0; i < count; ++i, s += 3, d += 3) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
        }
        break;
    case Stored::Colour32:
        for (int64_t i = 0; i < count; ++i, s += 4, d += 4) {
            d[0] = s[2];
            d[1] = s[1];
            d[2] = s[0];
            d[3] = s[3];
        }
        break;
    case Stored::Index8:
        for (int64_t i = 0; i < count; ++i, d += c)
            std::memcpy(d, map + s[i] * c, c);
        break;
    case Stored::Index16:
        for (int64_t i = 0; i < count; ++i, s += 2, d += c)
            std::memcpy(d, map + (s[0] | s[1] << 8) * c, c);
        break;
    }
}

void MirrorRow(unsigned char* row, int64_t width, int c) {
    for (int64_t a = 0, b = width - 1; a < b; ++a, --b)
        std::swap_ranges(row + a * c, row + a * c + c, row + b * c);
}

// The stored values of each row in file order. Run-length packets may run on from one row
// into the next; a picture whose data ends early gives no row.
class RowReader {
public:
    RowReader(ByteReader& in, bool rle, int64_t width, unsigned bytes)
        : in(in), rle(rle), width(width), bytes(bytes) {}

    bool Allocate() {
        if (!rle)
            return true;
        buffer.reset(new (std::nothrow) unsigned char[width * bytes]);
        return buffer != nullptr;
    }

    const unsigned char* Next() {
        if (!rle) {
            const unsigned char* row = in.Here();
            return in.Skip(static_cast<uint64_t>(width) * bytes) ? row : nullptr;
        }
        for (int64_t x = 0; x < width;) {
            if (left == 0) {
                uint8_t header;
                if (!in.U8(header))
                    return nullptr;
                left = (header & 0x7F) + 1;
                repeat = header & 0x80;
                value = in.Here();
                if (repeat && !in.Skip(bytes))
                    return nullptr;
            }
            unsigned n = static_cast<unsigned>(std::min<int64_t>(left, width - x));
            unsigned char* d = buffer.get() + x * bytes;
            if (repeat) {
                for (unsigned i = 0; i < n; ++i)
                    std::memcpy(d + i * bytes, value, bytes);
            } else {
                if (!in.Bytes(d, static_cast<uint64_t>(n) * bytes))
                    return nullptr;
            }
            left -= n;
            x += n;
        }
        return buffer.get();
    }

private:
    ByteReader& in;
    bool rle;
    int64_t width;
    unsigned bytes;
    std::unique_ptr<unsigned char[]> buffer;
    unsigned left = 0; // values still to come from the current packet
    bool repeat = false;
    const unsigned char* value = nullptr;
};

unsigned char* LoadTGA(const unsigned char* data, int size, int* width, int* height,
                       int* components) {
    if (!data || size <= 0)
        return nullptr;
    // The fixed header; the x and y origin of the picture on a screen (bytes 8 to 11) play
    // no part.
    if (size < 18)
        return nullptr;
    Header h;
    h.idLength = data[0];
    h.mapType = data[1];
    h.type = data[2];
    h.mapFirst = data[3] | data[4] << 8;
    h.mapLength = data[5] | data[6] << 8;
    h.mapBits = data[7];
    h.width = data[12] | data[13] << 8;
    h.height = data[14] | data[15] << 8;
    h.bits = data[16];
    h.descriptor = data[17];
    if (h.mapType > 1 || !PixelBlock::ValidSize(h.width, h.height, 3))
        return nullptr;
    ByteReader in(data + 18, static_cast<uint64_t>(size) - 18);

    bool rle = h.type >= 9;
    unsigned base = rle ? h.type - 8 : h.type;
    // Sixteen-bit colour has one attribute bit; it is alpha only when the header says so.
    bool attributeIsAlpha = (h.descriptor & 15) > 0;
    auto colour = [&](unsigned bits, Stored& kind) {
        switch (bits) {
        case 15:
            kind = Stored::Colour15;
            return true;
        case 16:
            kind = attributeIsAlpha ? Stored::Colour16Alpha : Stored::Colour15;
            return true;
        case 24:
            kind = Stored::Colour24;
            return true;
        case 32:
            kind = Stored::Colour32;
            return true;
        default:
            return false;
        }
    };
    Stored kind;  // how each pixel is stored
    Stored shown; // what a pixel's colour is stored as: the map entries for mapped pictures
    if (base == 1) {
        if (h.mapType != 1 || (h.bits != 8 && h.bits != 16) || !colour(h.mapBits, shown))
            return nullptr;
        kind = h.bits == 8 ? Stored::Index8 : Stored::Index16;
    } else if (base == 2) {
        if (!colour(h.bits, kind))
            return nullptr;
        shown = kind;
    } else if (base == 3) {
        if (h.bits != 8 && h.bits != 16)
            return nullptr;
        shown = kind = h.bits == 8 ? Stored::Grey8 : Stored::GreyAlpha16;
    } else {
        return nullptr;
    }
    int c = Components(shown);

    if (!in.Skip(h.idLength))
        return nullptr;
    // The colour map as a table over every possible index; indexes it does not cover are
    // transparent black.
    std::unique_ptr<unsigned char[]> map;
    if (h.mapType == 1) {
        uint64_t mapBytes = static_cast<uint64_t>(h.mapLength) * ((h.mapBits + 7) / 8);
        if (!in.Has(mapBytes))
            return nullptr;
        if (base == 1) {
            size_t indexes = kind == Stored::Index8 ? 256 : 65536;
            map.reset(new (std::nothrow) unsigned char[indexes * c]());
            if (!map)
                return nullptr;
            if (h.mapFirst < indexes) {
                int64_t count = std::min<int64_t>(h.mapLength, indexes - h.mapFirst);
                unsigned char* entries = map.get() + h.mapFirst * c;
                ConvertRow(shown, in.Here(), entries, count, c, nullptr);
                // Zeros in the fourth byte of every entry, with no alpha bits declared, mean
                // opaque entries, as for 32-bit pixels; indexes without an entry stay clear.
                if (shown == Stored::Colour32 && !attributeIsAlpha) {
                    bool alphaUsed = false;
                    for (unsigned i = 0; i < h.mapLength; ++i)
                        alphaUsed |= in.Here()[i * 4 + 3] != 0;
                    for (int64_t i = 0; i < count && !alphaUsed; ++i)
                        entries[i * 4 + 3] = 255;
                }
            }
        }
        in.Skip(mapBytes);
    }

    uint64_t pixels = static_cast<uint64_t>(h.width) * h.height;
    unsigned bytes = StoredBytes(kind);
    // A raw picture must be all there; a run-length packet gives at most 128 pixels per byte
    // pair, so a claim beyond that is refused before anything is allocated.
    if (rle ? pixels > 64 * static_cast<uint64_t>(in.Left()) : pixels * bytes > in.Left())
        return nullptr;

    PixelBlock out;
    RowReader rows(in, rle, h.width, bytes);
    if (!out.Allocate(h.width, h.height, c) || !rows.Allocate())
        return nullptr;
    bool bottomUp = !(h.descriptor & 0x20), rightToLeft = h.descriptor & 0x10;
    for (int64_t y = 0; y < h.height; ++y) {
        const unsigned char* s = rows.Next();
        if (!s)
            return nullptr;
        unsigned char* d = out.Row(bottomUp ? h.height - 1 - y : y);
        ConvertRow(kind, s, d, h.width, c, map.get());
        if (rightToLeft)
            MirrorRow(d, h.width, c);
    }
    // Some writers fill the fourth byte of 32-bit pixels with zeros and declare no alpha bits.
    if (kind == Stored::Colour32 && !attributeIsAlpha)
        out.OpaqueWhenAlphaUnused();
    return out.Release(width, height, components);
}

} // namespace

extern "C" unsigned char* _LoadTGA(const unsigned char* data, int size, int* width, int* height,
                                   int* components) {
    return LoadTGA(data, size, width, height, components);
}
