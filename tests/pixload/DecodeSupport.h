#pragma once
// Shared by the decoder tests: decoding from an exactly sized copy (so that a read past the end
// trips the sanitizer), the known pictures the test images are made from, and byte patching.
#include "pixload/Pixload.h"

#include <cstdint>
#include <string>
#include <vector>

struct Decoded {
    bool ok = false;
    int width = 0;
    int height = 0;
    int components = 0;
    std::vector<uint8_t> pixels;
};

// Decodes `bytes` with `decode` from a heap copy of exactly their size.
Decoded DecodeBytes(PixloadDecodeFn decode, const std::string& bytes);

// The entry point for a file name's extension (BMP, TGA or JPG).
PixloadDecodeFn DecoderFor(const std::string& name);

// A picture from a text PNM fixture (P2 grey or P3 colour) as RGBA, alpha 255.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;
};
Picture ReadFixture(const std::string& name);

std::string ImageBytes(const std::string& name); // a picture written by ImageMagick at build time
std::string ReadFileBytes(const std::string& path);

void PutLE16(std::string& bytes, size_t offset, uint16_t value);
void PutLE32(std::string& bytes, size_t offset, uint32_t value);
std::string LE16(uint16_t value);
std::string LE32(uint32_t value);
