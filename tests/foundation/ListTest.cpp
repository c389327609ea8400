#include "TQLIB/List"

#include <gtest/gtest.h>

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
