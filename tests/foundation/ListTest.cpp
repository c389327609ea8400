#include "TQLIB/List"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <cstring>
#include <functional>
#include <new>

namespace {

// Counts the live objects, so the tests see which slots are built and destroyed.
struct Counted {
    static int live;
    int value = -1;
    Counted() { ++live; }
    Counted(const Counted& other) : value(other.value) { ++live; }
    Counted& operator=(const Counted&) = default;
    ~Counted() { --live; }
};
int Counted::live = 0;

} // namespace

TEST(List, GrowsTo16ThenDoubles)
{
    tq::List<int> list;
    EXPECT_EQ(list.size, 0);
    EXPECT_EQ(list.element, nullptr);
    const int expected[] = {16, 16, 32, 64};
    const int adds[] = {1, 16, 17, 33};
    for (int i = 0; i < 4; ++i) {
        while (list.num < adds[i])
            list.Add(list.num);
        EXPECT_EQ(list.size, expected[i]) << "after " << adds[i] << " adds";
    }
    for (int i = 0; i < list.num; ++i)
        EXPECT_EQ(list[i], i);
}

// Every change of capacity moves the elements into a new array, even to the same size.
TEST(List, ResizeAndSetNumAlwaysMove)
{
    tq::List<int> list;
    for (int i = 0; i < 16; ++i)
        list.Add(i * 10);
    int* before = list.element;
    list.Add(160);
    EXPECT_NE(list.element, before) << "the 17th Add moves the list";
    EXPECT_EQ(list.size, 32);

    struct Case {
        int setNum, num, size;
    } cases[] = {{17, 17, 17}, {5, 5, 5}, {8, 8, 8}, {2, 2, 2}};
    for (const Case& c : cases) {
        before = list.element;
        list.SetNum(c.setNum);
        EXPECT_NE(list.element, before) << "SetNum(" << c.setNum << ")";
        EXPECT_EQ(list.num, c.num);
        EXPECT_EQ(list.size, c.size);
    }
    // Survivors stay in their places through the shrink to 5 and the growth to 8.
    EXPECT_EQ(list[0], 0);
    EXPECT_EQ(list[1], 10);

    list.Resize(10);
    EXPECT_EQ(list.num, 2) << "Resize does not change a smaller count";
    EXPECT_EQ(list.size, 10);
    list.Resize(1);
    EXPECT_EQ(list.num, 1);
    EXPECT_EQ(list[0], 0);

    list.SetNum(0);
    EXPECT_EQ(list.element, nullptr);
    EXPECT_EQ(list.size, 0);
    EXPECT_EQ(list.num, 0);
    list.Clear();
    EXPECT_EQ(list.element, nullptr);

    tq::List<int> reserved(4);
    EXPECT_EQ(reserved.size, 4);
    EXPECT_EQ(reserved.num, 0);
}

// Slots of types with a constructor are all built; the destructor runs on every slot.
TEST(List, BuildsAndDestroysEverySlot)
{
    {
        tq::List<Counted> list;
        list.SetNum(2);
        EXPECT_EQ(Counted::live, 2);
        list[0].value = 7;
        list[1].value = 8;
        list.SetNum(3);
        EXPECT_EQ(Counted::live, 3) << "the old array's slots are destroyed";
        EXPECT_EQ(list[0].value, 7);
        EXPECT_EQ(list[1].value, 8);
        EXPECT_EQ(list[2].value, -1) << "a new slot is built by the constructor";
        list.Clear();
        EXPECT_EQ(Counted::live, 0);
        list.Add(Counted());
        EXPECT_EQ(Counted::live, 16) << "spare slots are built too";
    }
    EXPECT_EQ(Counted::live, 0);
}

TEST(List, RemoveAtAndRemove)
{
    int a = 1, b = 2, c = 3;
    tq::List<int*> list;
    for (int* p : {&a, &b, &c, &b})
        list.Add(p);

    list.Remove(&b);
    ASSERT_EQ(list.num, 3);
    EXPECT_EQ(list[0], &a);
    EXPECT_EQ(list[1], &c);
    EXPECT_EQ(list[2], &b) << "only the first of two equal elements goes";

    list.RemoveAt(0);
    ASSERT_EQ(list.num, 2);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list[1], &b);
    EXPECT_EQ(list.size, 16) << "removal keeps the storage";

    // Out of range, and absent values, change nothing.
    for (int i : {-1, 2, 100, INT_MAX})
        list.RemoveAt(i);
    list.Remove(&a);
    ASSERT_EQ(list.num, 2);
    EXPECT_EQ(list[0], &c);
    EXPECT_EQ(list[1], &b);

    list.RemoveAt(list.num - 1);
    ASSERT_EQ(list.num, 1);
    EXPECT_EQ(list.element[1], &b) << "the freed last slot keeps its old value";
}

TEST(List, AppendAndAddFromTheSameList)
{
    tq::List<int> list, other;
    for (int i = 0; i < 3; ++i)
        other.Add(i);
    list.Append(other);
    list.Append(other);
    ASSERT_EQ(list.num, 6);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(list[i], i % 3);

    // Appending a list to itself doubles it, across a move to a larger array.
    tq::List<int> self;
    for (int i = 0; i < 10; ++i)
        self.Add(i);
    self.Append(self);
    ASSERT_EQ(self.num, 20);
    EXPECT_EQ(self.size, 32);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(self[i], i % 10);

    // Adding one of its own elements to a full list survives the move that the Add makes.
    tq::List<Counted> full;
    full.SetNum(16);
    full[0].value = 42;
    full.Add(full[0]);
    EXPECT_EQ(full[16].value, 42);
}

TEST(List, AddSlotReusesAnOldSlot)
{
    tq::List<int> list;
    EXPECT_EQ(list.AddSlot(), 0);
    EXPECT_EQ(list.size, 16);
    list[0] = 99;
    list.num = 0;
    EXPECT_EQ(list.AddSlot(), 0);
    EXPECT_EQ(list[0], 99);
}

// The readers' bulk fill: exactly n elements from unaligned bytes, in a new array; slots
// that later sizing adds are still built by the constructor.
TEST(List, SetNumFromCopiesTheBytes)
{
    struct Vec {
        float x = 0, y = 0, z = 0;
    };
    const float values[] = {1, 2, 3, 4, 5, 6};
    unsigned char bytes[1 + sizeof values];
    std::memcpy(bytes + 1, values, sizeof values);

    tq::List<Vec> list;
    list.SetNum(5);
    const Vec* before = list.element;
    list.SetNumFrom(bytes + 1, 2);
    EXPECT_NE(list.element, before);
    EXPECT_EQ(list.num, 2);
    EXPECT_EQ(list.size, 2);
    EXPECT_EQ(list[1].x, 4);
    EXPECT_EQ(list[1].z, 6);

    list.SetNum(3);
    EXPECT_EQ(list[0].y, 2) << "survivors stay";
    EXPECT_EQ(list[2].x, 0);
    EXPECT_EQ(list[2].z, 0) << "a new slot is built";

    list.SetNumFrom(bytes, 0);
    EXPECT_EQ(list.element, nullptr);
    EXPECT_EQ(list.num, 0);
    EXPECT_EQ(list.size, 0);
}

// Doubling past the int range must not wrap to a negative capacity.
TEST(List, GrowthPastTheIntRangeIsOutOfMemory)
{
    tq::List<char> list;
    list.size = list.num = INT_MAX / 2 + 1;
    EXPECT_THROW(list.Add('x'), std::bad_alloc);
    EXPECT_EQ(list.num, INT_MAX / 2 + 1) << "the list is left as it was";
    list.size = list.num = 0;
}

// The fatal assertions: two boxes on standard error (no GUI here), then exit code 3 with no
// destructor run, so nothing follows the second box.
TEST(ListDeathTest, FatalAssertions)
{
    struct Loud {
        ~Loud() { std::fputs("destructor ran\n", stderr); }
    };
    struct Case {
        const char* assertion;
        std::function<void()> run;
    } cases[] = {
        {"i>=0 && i<num, file TQLIB/List, line 98",
         [] {
             Loud loud;
             tq::List<int> empty;
             empty[0] = 1;
         }},
        {"i>=0 && i<num, file TQLIB/List, line 98",
         [] {
             tq::List<int> list;
             list.Add(1);
             const tq::List<int>& view = list;
             (void)view[-1];
         }},
        {"s>0, file TQLIB/List, line 122",
         [] {
             Loud loud;
             tq::List<int> list;
             list.SetNum(-1);
         }},
        {"s>0, file TQLIB/List, line 122", [] { tq::List<int> list(-3); }},
        {"s>0, file TQLIB/List, line 122",
         [] {
             const int bytes[1] = {};
             tq::List<int> list;
             list.SetNumFrom(bytes, -1);
         }},
        {"s>0, file TQLIB/List, line 122",
         [] {
             tq::List<int> list;
             list.Resize(0);
         }},
    };
    for (const Case& c : cases) {
        const std::string expected = std::string("^\\[foundation_tests\\] Assertion failed: ") +
                                     c.assertion +
                                     "\n\\[foundation_tests\\] Abnormal program termination\n$";
        EXPECT_EXIT(c.run(), ::testing::ExitedWithCode(3), expected) << c.assertion;
    }
}
