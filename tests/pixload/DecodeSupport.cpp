/*
 * Runs the decoders on byte strings and supplies the data their results are compared with.
 * DecodeBytes turns a decoder's raw buffer and sizes into a Decoded that owns its pixels, checking
 * the outcome on the way. The file readers report problems as non-fatal test failures and still
 * return what they have.
 */
#include "DecodeSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>

Decoded DecodeBytes(PixloadDecodeFn decode, const std::string& bytes) {
    std::unique_ptr<unsigned char[]> copy(
        new unsigned char[bytes.size() + (bytes.empty() ? 1 : 0)]);
    std::memcpy(copy.get(), bytes.data(), bytes.size());
    Decoded d;
    // Marker values that show whether a failing decoder wrote to its outputs.
    int w = -7, h = -7, c = -7;
    unsigned char* pixels = decode(copy.get(), static_cast<int>(bytes.size()), &w, &h, &c);
    if (!pixels) {
        // A failed decode leaves the caller's sizes as they were.
        EXPECT_EQ(w, -7);
        EXPECT_EQ(h, -7);
        EXPECT_EQ(c, -7);
        return d;
    }
    d.ok = true;
    d.width = w;
    d.height = h;
    d.components = c;
    EXPECT_GT(w, 0);
    EXPECT_GT(h, 0);
    EXPECT_TRUE(c == 1 || c == 3 || c == 4) << c;
    // The checks above do not stop the function, so bad sizes must be kept out of this product.
    if (w > 0 && h > 0 && c > 0)
        d.pixels.assign(pixels, pixels + static_cast<size_t>(w) * h * c);
    _FreeImage(pixels);
    return d;
}

// The match is case-sensitive, and any other ending goes to the JPEG decoder.
PixloadDecodeFn DecoderFor(const std::string& name) {
    std::string ext = name.substr(name.rfind('.') + 1);
    if (ext == "bmp")
        return _LoadBMP;
    if (ext == "tga")
        return _LoadTGA;
    return _LoadJPG;
}

std::string ReadFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in) << path;
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

Picture ReadFixture(const std::string& name) {
    std::istringstream in(ReadFileBytes(std::string(PIXLOAD_FIXTURES) + "/" + name));
    std::string magic;
    int maxValue = 0;
    Picture p;
    in >> magic >> p.width >> p.height >> maxValue;
    int channels = magic == "P3" ? 3 : 1;
    for (int i = 0; i < p.width * p.height; ++i) {
        int v[3];
        for (int k = 0; k < channels; ++k)
            in >> v[k];
        // A grey sample is repeated into red, green and blue.
        for (int k = 0; k < 3; ++k)
            p.rgba.push_back(static_cast<uint8_t>(v[channels == 3 ? k : 0]));
        p.rgba.push_back(255);
    }
    EXPECT_TRUE(in) << name;
    return p;
}

std::string ImageBytes(const std::string& name) {
    return ReadFileBytes(std::string(PIXLOAD_IMAGES) + "/" + name);
}

// Overwrites in place; the length is unchanged as long as both bytes lie within the string.
void PutLE16(std::string& bytes, size_t offset, uint16_t value) {
    bytes.replace(offset, 2, LE16(value));
}
void PutLE32(std::string& bytes, size_t offset, uint32_t value) {
    bytes.replace(offset, 4, LE32(value));
}
std::string LE16(uint16_t v) {
    return {static_cast<char>(v & 255), static_cast<char>(v >> 8)};
}
// Low half first: 0x11223344 becomes 44 33 22 11.
std::string LE32(uint32_t v) {
    return LE16(static_cast<uint16_t>(v)) + LE16(static_cast<uint16_t>(v >> 16));
}
