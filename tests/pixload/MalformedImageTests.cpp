// Headers that must not decode: each row patches one field of a good file, so the row shows
// exactly which value is refused.
#include "DecodeSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using Patch = std::function<void(std::string&)>;

// The patch works on a copy of the file's bytes in memory, so rows sharing a file do not affect
// one another.
struct Malformed {
    const char* name;
    const char* file;
    Patch patch;
};

// Offsets inside the files ImageMagick writes for the real-image tests.
enum BmpField {
    kBmpPixelOffset = 10,
    kBmpInfoSize = 14,
    kBmpWidth = 18,
    kBmpHeight = 22,
    kBmpBits = 28,
    kBmpCompression = 30
};
enum TgaField { kTgaMapType = 1, kTgaType = 2, kTgaWidth = 12, kTgaHeight = 14, kTgaBits = 16 };

// Finds the marker FF C0 of a baseline JPEG frame. After it come two length bytes and one
// precision byte, which puts the height at +5 and the width at +7. A progressive file has another
// frame marker, so the rows need a baseline one.
size_t JpegFrameOffset(const std::string& bytes) {
    return bytes.find("\xff\xc0");
}
// JPEG stores its numbers high byte first, unlike BMP and TGA: 20000 is 0x4E20 and is written as
// 4E, 20.
void PutBE16(std::string& bytes, size_t offset, uint16_t v) {
    bytes[offset] = static_cast<char>(v >> 8);
    bytes[offset + 1] = static_cast<char>(v & 255);
}

// The good BMP and TGA pictures have 3 rows, so a height of 4 claims one row more than the data
// holds. A negative BMP height means top row first, but 0x80000000 has no positive counterpart in
// 32 bits, so it cannot simply be negated.
const Malformed kMalformed[] = {
    {"BmpMagic", "bmp24.bmp", [](std::string& b) { b[1] = 'X'; }},
    {"BmpWidthZero", "bmp24.bmp", [](std::string& b) { PutLE32(b, kBmpWidth, 0); }},
    {"BmpWidthNegative", "bmp24.bmp",
     [](std::string& b) { PutLE32(b, kBmpWidth, static_cast<uint32_t>(-6)); }},
    {"BmpHeightMostNegative", "bmp24.bmp",
     [](std::string& b) { PutLE32(b, kBmpHeight, 0x80000000u); }},
    {"BmpWidthTooLarge", "bmp24.bmp", [](std::string& b) { PutLE32(b, kBmpWidth, 16385); }},
    {"BmpMorePixelsThanData", "bmp24.bmp",
     [](std::string& b) {
         // Each side is one less than the 16385 refused above, so this row turns on the amount of
         // data: at 3 bytes a pixel the header claims 805,306,368 bytes.
         PutLE32(b, kBmpWidth, 16384);
         PutLE32(b, kBmpHeight, 16384);
     }},
    {"BmpOneRowShort", "bmp24.bmp", [](std::string& b) { PutLE32(b, kBmpHeight, 4); }},
    {"BmpBitsSeven", "bmp24.bmp", [](std::string& b) { PutLE16(b, kBmpBits, 7); }},
    {"BmpEmbeddedJpeg", "bmp24.bmp", [](std::string& b) { PutLE32(b, kBmpCompression, 4); }},
    {"BmpRle8WithTwentyFourBits", "bmp24.bmp",
     [](std::string& b) { PutLE32(b, kBmpCompression, 1); }},
    {"BmpInfoSizeEight", "bmp24.bmp", [](std::string& b) { PutLE32(b, kBmpInfoSize, 8); }},
    {"BmpPixelsPastTheEnd", "bmp24.bmp",
     [](std::string& b) { PutLE32(b, kBmpPixelOffset, static_cast<uint32_t>(b.size())); }},
    {"TgaTypeZero", "tga24.tga", [](std::string& b) { b[kTgaType] = 0; }},
    {"TgaTypeUnknown", "tga24.tga", [](std::string& b) { b[kTgaType] = 32; }},
    {"TgaMapTypeTwo", "tga24.tga", [](std::string& b) { b[kTgaMapType] = 2; }},
    {"TgaMappedWithoutMap", "tga8.tga", [](std::string& b) { b[kTgaMapType] = 0; }},
    {"TgaBitsTwelve", "tga24.tga", [](std::string& b) { b[kTgaBits] = 12; }},
    {"TgaWidthZero", "tga24.tga", [](std::string& b) { PutLE16(b, kTgaWidth, 0); }},
    {"TgaHeightTooLarge", "tga24.tga", [](std::string& b) { PutLE16(b, kTgaHeight, 16385); }},
    {"TgaOneRowShort", "tga24.tga", [](std::string& b) { PutLE16(b, kTgaHeight, 4); }},
    {"TgaRunLengthClaimBeyondData", "tga24rle.tga",
     [](std::string& b) {
         // Run-length data may be shorter than the picture, but only so far. A packet covers at
         // most 128 pixels, so this size needs at least 2,097,152 packets of 4 bytes, about 8 MB,
         // far more than a 6 by 3 file holds.
         PutLE16(b, kTgaWidth, 16384);
         PutLE16(b, kTgaHeight, 16384);
     }},
    {"TgaMapPastTheEnd", "tga8.tga", [](std::string& b) { PutLE16(b, 5, 60000); }},
    {"JpgMagic", "jpg.jpg", [](std::string& b) { b[1] = 0; }},
    {"JpgHeightZero", "jpg.jpg", [](std::string& b) { PutBE16(b, JpegFrameOffset(b) + 5, 0); }},
    {"JpgWidthTooLarge", "jpg.jpg",
     [](std::string& b) { PutBE16(b, JpegFrameOffset(b) + 7, 20000); }},
    {"JpgNoFrame", "jpg.jpg", [](std::string& b) { b.resize(JpegFrameOffset(b)); }},
};

TEST(MalformedImages, DoNotDecode) {
    for (const Malformed& m : kMalformed) {
        SCOPED_TRACE(m.name);
        std::string bytes = ImageBytes(m.file);
        // The untouched file has to decode first, otherwise the refusal after the patch could come
        // from something else than the patched field.
        ASSERT_TRUE(DecodeBytes(DecoderFor(m.file), bytes).ok);
        m.patch(bytes);
        EXPECT_FALSE(DecodeBytes(DecoderFor(m.file), bytes).ok);
    }
}

TEST(MalformedImages, NoDataOrNoPlaceForTheSizeIsRefused) {
    const char* files[] = {"bmp24.bmp", "tga24.tga", "jpg.jpg"};
    for (const char* file : files) {
        SCOPED_TRACE(file);
        PixloadDecodeFn decode = DecoderFor(file);
        std::string bytes = ImageBytes(file);
        auto data = reinterpret_cast<const unsigned char*>(bytes.data());
        int size = static_cast<int>(bytes.size());
        int w, h, c;
        // Each call spoils one argument and keeps the others good, so a decoder that misses a
        // single check shows up on its own line. Only the returned pointer is looked at, as the
        // sizes are never set here.
        EXPECT_EQ(decode(nullptr, size, &w, &h, &c), nullptr);
        EXPECT_EQ(decode(data, 0, &w, &h, &c), nullptr);
        EXPECT_EQ(decode(data, -1, &w, &h, &c), nullptr);
        EXPECT_EQ(decode(data, size, nullptr, &h, &c), nullptr);
        EXPECT_EQ(decode(data, size, &w, &h, nullptr), nullptr);
    }
}

} // namespace
