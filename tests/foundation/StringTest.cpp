#include "TQLIB/foundation/TQSTR.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace {

// The buffer holds exactly the text and its terminator, or nothing at all.
void ExpectHolds(const TQSTR& s, const char* text)
{
    const int length = static_cast<int>(std::string(text).size());
    EXPECT_EQ(s.length, length);
    if (length == 0) {
        EXPECT_EQ(s.c_str(), nullptr);
        EXPECT_EQ(s.buffer.element, nullptr);
        EXPECT_STREQ(s.Safe(), "");
        return;
    }
    ASSERT_NE(s.c_str(), nullptr);
    EXPECT_STREQ(s.c_str(), text);
    EXPECT_EQ(s.text, s.buffer.element);
    EXPECT_EQ(s.buffer.num, length + 1);
    EXPECT_EQ(s.buffer.size, length + 1);
}

} // namespace

TEST(String, ConstructionTable)
{
    struct Case {
        TQSTR s;
        const char* text;
    } cases[] = {
        {TQSTR(), ""},          {TQSTR(""), ""},       {TQSTR("abc"), "abc"},
        {TQSTR(-5), "-5"},      {TQSTR(0), "0"},       {TQSTR(INT_MIN), "-2147483648"},
        {TQSTR(TQSTR("x")), "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ExpectHolds(c.s, c.text);
        EXPECT_EQ(c.s.caseSensitive, 0);
    }
}

TEST(String, EqualityHeedsTheLeftFlag)
{
    struct Case {
        const char* a;
        const char* b;
        char leftFlag;
        bool equal;
    } cases[] = {
        {"abc", "ABC", 0, true},   {"abc", "ABC", 1, false}, {"abc", "abc", 1, true},
        {"abc", "abd", 0, false},  {"abc", "ab", 0, false},  {"", "", 0, true},
        {"", "a", 0, false},       {"Data/", "DATA/", 0, true},
        // Only ASCII letters fold: the C locale maps no other byte.
        {"\xe9", "\xc9", 0, false},
    };
    for (const Case& c : cases) {
        TQSTR a(c.a), b(c.b);
        a.caseSensitive = c.leftFlag;
        EXPECT_EQ(a == b, c.equal) << '"' << c.a << "\" == \"" << c.b << '"';
        EXPECT_EQ(b == a, c.equal || c.leftFlag) << "the right operand's flag is 0";
    }
    // The empty string compares as "" with either side empty.
    EXPECT_EQ(TQSTR().Compare(TQSTR(""), 1), 0);
    EXPECT_LT(TQSTR().Compare(TQSTR("a"), 0), 0);
    EXPECT_GT(TQSTR("a").Compare(TQSTR(), 1), 0);
    // Without case "a" sorts before "B"; exactly, 'a' comes after 'B'.
    EXPECT_LT(TQSTR("a").Compare(TQSTR("B"), 0), 0);
    EXPECT_GT(TQSTR("a").Compare(TQSTR("B"), 1), 0);
    // Bytes above 127 compare as unsigned.
    EXPECT_GT(TQSTR("\xff").Compare(TQSTR("a"), 0), 0);
}

TEST(String, AssignmentCopiesAndKeepsTheFlag)
{
    TQSTR source("Wood.bmp");
    TQSTR target;
    target.caseSensitive = 1;
    target = source;
    ExpectHolds(target, "Wood.bmp");
    EXPECT_NE(target.c_str(), source.c_str()) << "each string owns its text";
    EXPECT_EQ(target.caseSensitive, 1);
    target = "";
    ExpectHolds(target, "");
    EXPECT_EQ(target.caseSensitive, 1);
    target.Set("again");
    source.Clear();
    ExpectHolds(source, "");
    ExpectHolds(target, "again");
}

// A counted text: at most n characters, ending early at a zero; nothing is read past n.
TEST(String, SetCountedText)
{
    const char unterminated[3] = {'a', 'b', 'c'};
    struct Case {
        const char* s;
        size_t n;
        const char* text;
    } cases[] = {
        {unterminated, 3, "abc"}, {unterminated, 2, "ab"}, {"a\0b", 3, "a"},
        {"abc", 0, ""},           {"\0bc", 3, ""},        {nullptr, 5, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TQSTR s("old");
        s.Set(c.s, c.n);
        ExpectHolds(s, c.text);
    }
    TQSTR s("models/wood.bmp");
    s.Set(s.c_str() + 7, 4);
    ExpectHolds(s, "wood");
}

// Setting a string from itself or from inside its own text must not read freed memory.
TEST(String, SelfAssignmentAndSelfAppend)
{
    TQSTR s("models/wood.bmp");
    s = s;
    ExpectHolds(s, "models/wood.bmp");
    s = s.c_str();
    ExpectHolds(s, "models/wood.bmp");
    s = s.c_str() + 7;
    ExpectHolds(s, "wood.bmp");
    s.Set(s.c_str() + s.length);
    ExpectHolds(s, "");
    s = "ab";
    s += s;
    ExpectHolds(s, "abab");
}

TEST(String, Append)
{
    TQSTR s;
    s += TQSTR();
    ExpectHolds(s, "");
    s += TQSTR("models/");
    ExpectHolds(s, "models/");
    const char* before = s.c_str();
    s += TQSTR();
    EXPECT_EQ(s.c_str(), before) << "appending nothing allocates nothing";
    s += TQSTR("wood.bmp");
    ExpectHolds(s, "models/wood.bmp");
}

// The text is cut at 511 characters and its terminator, however long the arguments are.
TEST(String, FormatCutsAt511)
{
    TQSTR s;
    s.Format("Pos: %4.1f,%4.1f,%4.1f", 1.25, -20.0, 300.06);
    ExpectHolds(s, "Pos:  1.2,-20.0,300.1");
    struct Case {
        size_t argument, length;
    } cases[] = {{510, 510}, {511, 511}, {512, 511}, {5000, 511}};
    for (const Case& c : cases) {
        const std::string long_(c.argument, 'x');
        s.Format("%s", long_.c_str());
        EXPECT_EQ(s.length, static_cast<int>(c.length)) << c.argument;
        ExpectHolds(s, std::string(c.length, 'x').c_str());
    }
    s.Format("%s", "");
    ExpectHolds(s, "");
}
