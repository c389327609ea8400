// The bitmap font's display lists on a real Mesa context: which lists exist, where each glyph
// lands against the raster position, how far it moves it, and when the lists are not made.
// The glyphs come from the installed sans-serif font, so the checks are about shape and
// placement, not exact images.
#include "tests/support/TestSupport.h"
#include "tests/view/HeadlessGL.h"

#include "TQLIB/view/XbtFont.h"
#include "platform/GLFontBitmaps.h"

#include <GL/gl.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <set>
#include <string>
#include <utility>

namespace {

constexpr int kSize = 64;

// Lit pixels relative to the raster position where the text started: x to the right, y up
// from the baseline, so the row just above the baseline is y 0.
struct Drawn {
    std::set<std::pair<int, int>> ink;
    float advance = 0;  // how far the raster position moved

    int Left() const { return std::min_element(ink.begin(), ink.end())->first; }
    int Right() const { return std::max_element(ink.begin(), ink.end())->first; }
    int Bottom() const { return Extreme(false); }
    int Top() const { return Extreme(true); }
    bool Lit(int x, int y) const { return ink.count({x, y}) != 0; }

private:
    int Extreme(bool top) const
    {
        int y = top ? -kSize : kSize;
        for (const auto& p : ink)
            y = top ? std::max(y, p.second) : std::min(y, p.second);
        return y;
    }
};

// Draws text on a cleared view from (10, 40) in screen units, the way a caller of the font
// does: the list base set so that a character's code picks its list.
Drawn Draw(const XbtFont& font, const std::string& text)
{
    gDevice.Viewport(kSize, kSize);
    gDevice.Clear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    gDevice.Ortho(kSize, kSize, -1, 1);
    gDevice.BindTexture(0);
    gDevice.SetColor(0xFFFFFFFFu);
    glRasterPos2i(10, 40);
    GLfloat start[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, start);
    glListBase(font.base - 32);
    glCallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    glListBase(0);
    GLfloat end[4] = {};
    glGetFloatv(GL_CURRENT_RASTER_POSITION, end);
    glFinish();

    Drawn drawn;
    drawn.advance = end[0] - start[0];
    EXPECT_EQ(end[1], start[1]) << "the raster position moved off the baseline";
    const auto all = ReadAll(kSize, kSize);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x)
            if (all[y * kSize + x][0] == 255)
                drawn.ink.emplace(x - static_cast<int>(start[0]), y - static_cast<int>(start[1]));
    return drawn;
}

TEST(Font, MakesOneListPerCharacterFrom32To127AndDeleteRemovesThem)
{
    HeadlessGL gl(kSize, kSize);
    REQUIRE_GL(gl);
    XbtFont font;
    ASSERT_TRUE(font.Create(gl.dc));
    ASSERT_NE(font.base, 0u);
    for (uint32_t i = 0; i < 96; ++i)
        ASSERT_TRUE(glIsList(font.base + i)) << i;

    // Every printable character leaves ink and moves the raster position on; the space
    // only moves it.
    for (char c = '!'; c <= '~'; ++c) {
        const Drawn drawn = Draw(font, std::string(1, c));
        EXPECT_FALSE(drawn.ink.empty()) << c;
        EXPECT_GT(drawn.advance, 0) << c;
    }
    const Drawn space = Draw(font, " ");
    EXPECT_TRUE(space.ink.empty());
    EXPECT_GT(space.advance, 0);

    const uint32_t base = font.base;
    font.Delete();
    EXPECT_EQ(font.base, 0u);
    EXPECT_FALSE(glIsList(base));
}

// Rows upside down, bits in the wrong order within a byte, rows padded to another width
// than the one in force, or an origin off the baseline each break one of these.
TEST(Font, GlyphsStandOnTheBaselineTheRightWayRound)
{
    HeadlessGL gl(kSize, kSize);
    REQUIRE_GL(gl);
    XbtFont font;
    ASSERT_TRUE(font.Create(gl.dc));

    // 'H': two posts from the baseline up, straight on every row (a row of more than one
    // byte shears if its padding is wrong), and a bar between them off the top and bottom.
    const Drawn h = Draw(font, "H");
    ASSERT_FALSE(h.ink.empty());
    EXPECT_EQ(h.Bottom(), 0);
    EXPECT_GE(h.Top(), 8);
    EXPECT_GT(h.Right() - h.Left() + 1, 8) << "the glyph fits one byte a row";
    for (int y = h.Bottom(); y <= h.Top(); ++y)
        EXPECT_TRUE(h.Lit(h.Left(), y) && h.Lit(h.Right(), y)) << "row " << y;
    int barRows = 0;
    for (int y = h.Bottom() + 1; y < h.Top(); ++y) {
        bool across = true;
        for (int x = h.Left(); x <= h.Right(); ++x)
            across = across && h.Lit(x, y);
        barRows += across;
    }
    EXPECT_GT(barRows, 0);
    EXPECT_GE(h.Left(), 0) << "ink left of the origin";
    EXPECT_LT(h.Right(), h.advance) << "ink beyond the advance";

    // 'L': the bar along the baseline, the stem on the left up to the top.
    const Drawn l = Draw(font, "L");
    ASSERT_FALSE(l.ink.empty());
    EXPECT_EQ(l.Bottom(), 0);
    for (int x = l.Left(); x <= l.Right(); ++x)
        EXPECT_TRUE(l.Lit(x, 0)) << "column " << x;
    EXPECT_TRUE(l.Lit(l.Left(), l.Top()));
    EXPECT_FALSE(l.Lit(l.Right(), l.Top())) << "the stem is on the right or the bar on top";

    // '.': a dot on the baseline; 'p': a descender below it and a bowl above.
    const Drawn dot = Draw(font, ".");
    ASSERT_FALSE(dot.ink.empty());
    EXPECT_EQ(dot.Bottom(), 0);
    EXPECT_LE(dot.Top(), 3);
    EXPECT_LT(dot.advance, h.advance);
    const Drawn p = Draw(font, "p");
    ASSERT_FALSE(p.ink.empty());
    EXPECT_LE(p.Bottom(), -2);
    EXPECT_GE(p.Top(), 5);
}

// Each list moves the raster position by its own advance, so text lays out glyph after glyph:
// "H." is the ink of 'H' and the ink of '.' one 'H' advance further on.
TEST(Font, EachGlyphMovesTheRasterPositionByItsAdvance)
{
    HeadlessGL gl(kSize, kSize);
    REQUIRE_GL(gl);
    XbtFont font;
    ASSERT_TRUE(font.Create(gl.dc));
    const Drawn h = Draw(font, "H");
    const Drawn dot = Draw(font, ".");
    const Drawn both = Draw(font, "H.");

    std::set<std::pair<int, int>> expected = h.ink;
    const int shift = static_cast<int>(h.advance);
    ASSERT_EQ(static_cast<float>(shift), h.advance) << "a hinted glyph advances whole pixels";
    for (const auto& [x, y] : dot.ink)
        expected.emplace(x + shift, y);
    EXPECT_EQ(both.ink, expected);
    EXPECT_EQ(both.advance, h.advance + dot.advance);
}

// The call makes nothing for a device context it is not current on, or for list base 0.
TEST(Font, BitmapCallRefusesAnotherWindowsContextAndListBaseZero)
{
    HeadlessGL gl(kSize, kSize);
    REQUIRE_GL(gl);
    HeadlessGLContext otherWindow(kSize, kSize);
    const HDC otherDc = GetDC(&otherWindow);
    ASSERT_NE(otherDc, nullptr);
    XbtFont font;
    font.base = glGenLists(96);

    EXPECT_FALSE(wglUseFontBitmaps(nullptr, 32, 96, font.base));
    EXPECT_FALSE(wglUseFontBitmaps(otherDc, 32, 96, font.base));
    EXPECT_FALSE(wglUseFontBitmaps(gl.dc, 32, 96, 0));
    const Drawn drawn = Draw(font, "H");
    EXPECT_TRUE(drawn.ink.empty());
    EXPECT_EQ(drawn.advance, 0);
    ReleaseDC(&otherWindow, otherDc);
}

// When no font can be found the call fails, Create says so, and the lists draw nothing.
TEST(Font, CreateFailsWhenNoFontIsInstalled)
{
    TempFolder folder;
    const std::string config =
        folder.Write("fonts.conf", "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n");
    // Fontconfig reads the file named here on every load of a configuration.
    struct FontconfigFile {
        std::optional<std::string> before;
        explicit FontconfigFile(const std::string& path)
        {
            if (const char* value = std::getenv("FONTCONFIG_FILE"))
                before = value;
            setenv("FONTCONFIG_FILE", path.c_str(), 1);
        }
        ~FontconfigFile()
        {
            if (before)
                setenv("FONTCONFIG_FILE", before->c_str(), 1);
            else
                unsetenv("FONTCONFIG_FILE");
        }
    } noFonts(config);

    HeadlessGL gl(kSize, kSize);
    REQUIRE_GL(gl);
    XbtFont font;
    EXPECT_FALSE(font.Create(gl.dc));
    EXPECT_TRUE(Draw(font, "H").ink.empty());
}

} // namespace
