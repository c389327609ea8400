// The form tests share one application object on Qt's offscreen platform.
#include "platform/qt/TApplication.h"
#include "tests/support/OffscreenPlatform.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    // Death tests start the program afresh rather than forking a running Qt application.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    TApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
