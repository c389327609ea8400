// Textures of the installed game data decode to the pictures ImageMagick reads from them, top
// row first: files of other writers than the one that made the other test images.
#include "DecodeSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace {

struct GameTexture {
    const char* file;
    int components;
    int tolerance; // largest difference allowed in any channel
};

const GameTexture kTextures[] = {
    {"icona_blue.tga", 4, 0},   // raw, 32 bits, no alpha bits declared, fourth bytes used as alpha
    {"iconr_shard.tga", 4, 0},  // run-length, 32 bits with 8 alpha bits
    {"skinoa.tga", 3, 0},       // raw, 24 bits, bottom-up
    {"splash.tga", 3, 0},       // raw, 24 bits, top-down
    {"skinspeciso.tga", 3, 0},  // run-length, 24 bits
    {"shotgun_spec.jpg", 3, 8}, // baseline JPEG
};

// A PAM file as ImageMagick writes it: a header of keyword lines up to ENDHDR, then the rows.
struct Pam {
    int width = 0, height = 0, depth = 0;
    std::string rows;
};

Pam ReadPam(const std::string& bytes) {
    Pam pam;
    const size_t end = bytes.find("ENDHDR\n");
    if (end == std::string::npos)
        return pam;
    std::istringstream header(bytes.substr(0, end));
    for (std::string key; header >> key;) {
        if (key == "WIDTH")
            header >> pam.width;
        else if (key == "HEIGHT")
            header >> pam.height;
        else if (key == "DEPTH")
            header >> pam.depth;
    }
    pam.rows = bytes.substr(end + 7);
    return pam;
}

void PrintTo(const GameTexture& texture, std::ostream* out) { *out << texture.file; }

class GameTextures : public testing::TestWithParam<GameTexture> {};

TEST_P(GameTextures, DecodeAsImageMagickReadsThem) {
    const GameTexture& row = GetParam();
    const std::string path = std::string(PIXLOAD_GAME_TEXTURES) + "/" + row.file;
    if (!std::filesystem::exists(path))
        GTEST_SKIP() << "game data not installed";
    const Pam expected = ReadPam(ReadFileBytes(path + ".pam"));
    ASSERT_EQ(expected.depth, row.components);
    Decoded d = DecodeBytes(DecoderFor(row.file), ReadFileBytes(path));
    ASSERT_TRUE(d.ok);
    ASSERT_EQ(d.width, expected.width);
    ASSERT_EQ(d.height, expected.height);
    ASSERT_EQ(d.components, row.components);
    ASSERT_EQ(d.pixels.size(), expected.rows.size());
    int wrong = 0;
    for (size_t i = 0; i < d.pixels.size(); ++i) {
        const int diff = std::abs(d.pixels[i] - static_cast<uint8_t>(expected.rows[i]));
        if (diff > row.tolerance && ++wrong <= 5)
            ADD_FAILURE() << "pixel " << i / row.components % d.width << ","
                          << i / row.components / d.width << " channel " << i % row.components
                          << " off by " << diff;
    }
    EXPECT_EQ(wrong, 0);
}

INSTANTIATE_TEST_SUITE_P(Files, GameTextures, testing::ValuesIn(kTextures), [](const auto& info) {
    std::string name = info.param.file;
    return name.substr(0, name.find('.'));
});

} // namespace
