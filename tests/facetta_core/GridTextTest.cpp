/*
 * Checks the text a float gets in a grid cell, the reading of typed cells, and message formatting.
 * One table of values and texts serves three tests: writing, writing under a comma locale, and
 * reading back. The parser's result tells refusal from acceptance, so text without a number still
 * succeeds with 0, while non-finite or too large input fails.
 */
#include "mesh_viewer/GridText.h"
#include "mesh_viewer/MessageText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>

namespace {

// Runs the body with LC_NUMERIC set to a locale whose decimal point is a comma, as a
// program under Qt gets from a German environment.
class CommaLocale {
public:
    CommaLocale()
    {
        // The name is copied into a string because the next setlocale call may overwrite the
        // buffer that the returned pointer refers to.
        saved = std::setlocale(LC_NUMERIC, nullptr);
        active = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }
    ~CommaLocale() { std::setlocale(LC_NUMERIC, saved.c_str()); }
    bool active;

private:
    std::string saved;
};

struct FloatCase {
    float value;
    const char* text;
};
// Texts carry up to 15 significant digits, so 0.1f shows its binary error. Small values switch to
// an exponent between 0.5e-4 (still plain) and 0.00001, and negative zero loses its sign.
const FloatCase kFloats[] = {
    {0.1f, "0.100000001490116"},
    {1.0f, "1"},
    {0.0f, "0"},
    {-0.0f, "0"},
    {-2.5f, "-2.5"},
    {100.0f, "100"},
    {12345678.0f, "12345678"},
    {123456.789f, "123456.7890625"},
    {0.00001f, "9.99999974737875E-6"},
    {0.5e-4f, "0.0000499999987368938"},
    {1e20f, "1.00000002004088E20"},
    {3.4028235e38f, "3.40282346638529E38"},
};

TEST(GridText, FloatsAsTheFormLibraryWritesThem)
{
    for (const FloatCase& c : kFloats)
        EXPECT_EQ(GridFloatText(c.value), c.text) << c.value;
    EXPECT_EQ(GridIntText(-42), "-42");
}

TEST(GridText, NoDecimalCommaInAnyLocale)
{
    CommaLocale comma;
    if (!comma.active)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.1f", 0.5);
    ASSERT_STREQ(probe, "0,5");  // the locale is really in force
    for (const FloatCase& c : kFloats)
        EXPECT_EQ(GridFloatText(c.value), c.text);
    float v = 7;
    ASSERT_TRUE(ParseGridFloat("1.5", v));
    EXPECT_EQ(v, 1.5f);
    ASSERT_TRUE(ParseGridFloat("1,5", v));
    EXPECT_EQ(v, 1.0f);  // a comma ends the number, as in the C locale
}

TEST(GridText, ShownFloatsReadBackExactly)
{
    for (const FloatCase& c : kFloats) {
        float v = 99;
        ASSERT_TRUE(ParseGridFloat(GridFloatText(c.value).c_str(), v));
        // Negative zero passes too: its text "0" reads back as +0, which compares equal to -0.
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(GridText, CellsReadLikeAtof)
{
    struct Case {
        const char* text;
        float value;
    } cases[] = {
        {"1.5", 1.5f}, {"  -2", -2.0f}, {"+3e1", 30.0f}, {"1.5abc", 1.5f}, {"-.25", -0.25f},
        {"abc", 0.0f}, {"", 0.0f}, {".", 0.0f}, {"--1", 0.0f}, {"1E20", 1e20f}, {"7e", 7.0f},
        {"1e-400", 0.0f}, {"-1e-50", -0.0f}, {"0x10", 16.0f}, {"\n\t 4", 4.0f},
    };
    for (const auto& c : cases) {
        // Starting at 99 proves that the parser stored a value, even where the expected result is
        // 0.
        float v = 99;
        ASSERT_TRUE(ParseGridFloat(c.text, v)) << c.text;
        EXPECT_EQ(v, c.value) << c.text;
    }
}

TEST(GridText, NonFiniteAndOutOfRangeAreRefused)
{
    // Overflow is refused, while underflow such as "1e-400" in the test above is accepted as zero.
    // The old value must survive a refusal.
    for (const char* text : {"inf", "-INF", "nan", "infinity", "3.5e38", "-1e39", "1e400"}) {
        float v = 4.0f;
        EXPECT_FALSE(ParseGridFloat(text, v)) << text;
        EXPECT_EQ(v, 4.0f) << text;
    }
}

TEST(MessageText, CutAt511Characters)
{
    const std::string name(2000, 'n');
    const std::string text = FormatMessageText("File: %s not found", name.c_str());
    // "File: " takes 6 characters, so 505 of the 2000 letters fit and " not found" is lost.
    EXPECT_EQ(text.size(), 511u);
    EXPECT_EQ(text.substr(0, 7), "File: n");
}

TEST(MessageText, NameIsNeverTheFormat)
{
    EXPECT_EQ(FormatMessageText("Error Loading: %s", "/tmp/%s%n%x.3ds"), "Error Loading: /tmp/%s%n%x.3ds");
    EXPECT_EQ(FormatMessageText(" %s Saved", "a.MDQ"), " a.MDQ Saved");
}

} // namespace
