// Pictures written by ImageMagick from the known fixtures decode to those pixels, top row first.
#include "DecodeSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ostream>

namespace {

struct RealImage {
    const char* file;
    const char* picture; // the fixture it was made from
    const char* alpha;   // fixture holding its alpha, or null
    int components;
    int tolerance; // largest difference allowed in any channel
};

const RealImage kImages[] = {
    {"bmp1.bmp", "mono.ppm", nullptr, 3, 0},
    {"bmp4.bmp", "colour9.ppm", nullptr, 3, 0},
    {"bmp8.bmp", "colour18.ppm", nullptr, 3, 0},
    {"bmp8rle.bmp", "colour18.ppm", nullptr, 3, 0},
    {"bmp8os2.bmp", "colour18.ppm", nullptr, 3, 0},
    {"bmp24.bmp", "colour18.ppm", nullptr, 3, 0},
    {"bmp24os2.bmp", "colour18.ppm", nullptr, 3, 0},
    {"bmp565.bmp", "colour18.ppm", nullptr, 3, 10}, // ImageMagick's own rounding to 5 and 6 bits
    {"bmp32.bmp", "colour18.ppm", "alpha18.pgm", 4, 0},
    {"tga8.tga", "colour18.ppm", nullptr, 3, 0},
    {"tga8rle.tga", "colour18.ppm", nullptr, 3, 0},
    {"tga24.tga", "colour18.ppm", nullptr, 3, 0},
    {"tga24top.tga", "colour18.ppm", nullptr, 3, 0},
    {"tga24rle.tga", "colour18.ppm", nullptr, 3, 0},
    {"tga32.tga", "colour18.ppm", "alpha18.pgm", 4, 0},
    {"tga32rle.tga", "colour18.ppm", "alpha18.pgm", 4, 0},
    {"tgagrey.tga", "grey.ppm", nullptr, 3, 0}, // grey comes out as three equal channels
    {"tgagreyrle.tga", "grey.ppm", nullptr, 3, 0},
    {"jpg.jpg", "colour18.ppm", nullptr, 3, 12},
    {"jpgprogressive.jpg", "colour18.ppm", nullptr, 3, 12},
    {"jpggrey.jpg", "grey.ppm", nullptr, 3, 6},
    {"jpgcmyk.jpg", "colour18.ppm", nullptr, 3, 12},
};

void PrintTo(const RealImage& image, std::ostream* out) { *out << image.file; }

class RealImages : public testing::TestWithParam<RealImage> {};

TEST_P(RealImages, DecodeToTheKnownPixelsTopRowFirst) {
    const RealImage& row = GetParam();
    Picture expected = ReadFixture(row.picture);
    if (row.alpha) {
        Picture alpha = ReadFixture(row.alpha);
        for (size_t i = 3; i < expected.rgba.size(); i += 4)
            expected.rgba[i] = alpha.rgba[i - 3];
    }
    Decoded d = DecodeBytes(DecoderFor(row.file), ImageBytes(row.file));
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.width, expected.width);
    ASSERT_EQ(d.height, expected.height);
    ASSERT_EQ(d.components, row.components);
    int worst = 0;
    for (int i = 0; i < d.width * d.height; ++i) {
        for (int k = 0; k < d.components; ++k) {
            int diff = std::abs(d.pixels[i * d.components + k] - expected.rgba[i * 4 + k]);
            if (diff > worst)
                worst = diff;
            EXPECT_LE(diff, row.tolerance)
                << "pixel " << i % d.width << "," << i / d.width << " channel " << k;
        }
    }
    if (row.components == 3 && std::string(row.picture) == "grey.ppm") {
        for (int i = 0; i < d.width * d.height; ++i) {
            EXPECT_EQ(d.pixels[i * 3], d.pixels[i * 3 + 1]);
            EXPECT_EQ(d.pixels[i * 3], d.pixels[i * 3 + 2]);
        }
    }
}

// Every shorter prefix of a file either does not decode or decodes to the whole file's picture:
// a short file never gives a wrong picture, and the decoders never read past the size they are
// given (the copy is exactly that size, so the sanitizer build catches any read beyond it).
// Run-length bitmaps may end early by design; their prefixes need only decode to a valid size.
TEST_P(RealImages, TruncatedAtEveryOffsetFailOrMatchTheWhole) {
    const RealImage& row = GetParam();
    std::string bytes = ImageBytes(row.file);
    PixloadDecodeFn decode = DecoderFor(row.file);
    Decoded whole = DecodeBytes(decode, bytes);
    ASSERT_TRUE(whole.ok);
    bool mayEndEarly = std::string(row.file) == "bmp8rle.bmp";
    for (size_t n = 0; n < bytes.size(); ++n) {
        Decoded d = DecodeBytes(decode, bytes.substr(0, n));
        if (!d.ok)
            continue;
        ASSERT_EQ(d.width, whole.width) << "prefix " << n;
        ASSERT_EQ(d.height, whole.height) << "prefix " << n;
        ASSERT_EQ(d.components, whole.components) << "prefix " << n;
        if (!mayEndEarly) {
            ASSERT_EQ(d.pixels, whole.pixels) << "prefix " << n;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, RealImages, testing::ValuesIn(kImages), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

} // namespace
