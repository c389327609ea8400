// The widget tests share one application object, on Qt's offscreen platform unless the
// environment names another.
#include "platform/qt/TApplication.h"

#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // listing needs no application
    TApplication application(argc, argv);
    application.Title = "Tests";
    return RUN_ALL_TESTS();
}
