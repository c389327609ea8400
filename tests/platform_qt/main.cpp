// The widget tests share one application object, on Qt's offscreen platform unless the
// environment names another. Qt's user settings go to a scratch folder: the tests can see
// whether anything is written there, and the user's own stay untouched.
#include "platform/qt/TApplication.h"
#include "tests/support/OffscreenPlatform.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    UseOffscreenPlatform();
    testing::InitGoogleTest(&argc, argv);
    if (GTEST_FLAG_GET(list_tests))
        return RUN_ALL_TESTS(); // listing needs no application
    QTemporaryDir config;
    qputenv("XDG_CONFIG_HOME", config.path().toLocal8Bit());
    TApplication application(argc, argv);
    application.Title = "Tests";
    return RUN_ALL_TESTS();
}
