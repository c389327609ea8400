#include "platform/qt/TApplication.h"
#include "platform/qt/TToolButton.h"
#include "tests/platform_qt/WidgetTestSupport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QTimer>

namespace {
TEST(ToolButtonTest, CheckButtonIsDownBeforeItsClickRuns)
{
    TToolButton button;
    button.SetStyle(TToolButtonStyle::tbsCheck);
    std::vector<bool> seen;
    button.OnClick = [&](TObject*) { seen.push_back(button.Down()); };
    ShowAndFocus(&button);
    QTest::mouseClick(&button, Qt::LeftButton);
    EXPECT_TRUE(button.Down());
    button.Click();
    EXPECT_FALSE(button.Down());
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));

    button.SetDown(true); // the program's change runs nothing
    EXPECT_TRUE(button.Down());
    EXPECT_EQ(seen.size(), 2u);
}

// A click handler that runs its own message loop until a second click on the same button
// ends it, and raises the button after it, as a play button does.
TEST(ToolButtonTest, SecondClickArrivesInsideTheFirstClicksLoop)
{
    TToolButton button;
    button.SetStyle(TToolButtonStyle::tbsCheck);
    ShowAndFocus(&button);
    bool stopped = true;
    int depth = 0, maxDepth = 0, turns = 0;
    std::vector<bool> downAtClick;
    button.OnClick = [&](TObject*) {
        downAtClick.push_back(button.Down());
        maxDepth = std::max(maxDepth, ++depth);
        stopped = !stopped;
        while (!stopped && turns < 100000) {
            Application->ProcessMessages();
            ++turns;
        }
        button.SetDown(false);
        --depth;
    };
    QTimer::singleShot(20, &button, [&] { QTest::mouseClick(&button, Qt::LeftButton); });
    QTest::mouseClick(&button, Qt::LeftButton);

    EXPECT_TRUE(stopped);
    EXPECT_LT(turns, 100000) << "the second click never arrived";
    EXPECT_EQ(maxDepth, 2);
    EXPECT_EQ(downAtClick, (std::vector<bool>{true, false}));
    EXPECT_FALSE(button.Down());

    // And a third click starts again.
    QTimer::singleShot(20, &button, [&] { button.Click(); });
    button.Click();
    EXPECT_EQ(downAtClick, (std::vector<bool>{true, false, true, false}));
    EXPECT_FALSE(button.Down());
}

// The focus leaves an edit before the click runs, so the edit has ended by then.
TEST(ToolButtonTest, AClickTakesTheFocusBeforeItsClickRuns)
{
    QWidget window;
    auto* layout = new QHBoxLayout(&window);
    auto* edit = new QLineEdit;
    auto* button = new TToolButton;
    layout->addWidget(edit);
    layout->addWidget(button);
    ShowAndFocus(&window);
    std::vector<bool> editHadFocus;
    button->OnClick = [&](TObject*) {
        EXPECT_EQ(QApplication::focusWidget(), button);
        editHadFocus.push_back(edit->hasFocus());
    };
    for (const bool byMouse : {true, false}) {
        edit->setFocus();
        ASSERT_TRUE(edit->hasFocus());
        if (byMouse)
            QTest::mouseClick(button, Qt::LeftButton);
        else
            button->Click();
    }
    EXPECT_EQ(editHadFocus, (std::vector<bool>{false, false}));
}

TEST(ToolButtonTest, PlainButtonDoesNotStayDown)
{
    TToolButton button;
    int clicks = 0;
    button.OnClick = [&](TObject*) { ++clicks; };
    button.Click();
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(button.Down());
    button.setEnabled(false);
    button.Click();
    EXPECT_EQ(clicks, 1);
}
} // namespace
