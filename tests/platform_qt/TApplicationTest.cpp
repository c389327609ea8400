/*
 * Checks the application object on a running Qt event system: exceptions that leave a handler,
 * message boxes, number formatting and the life of the main loop. The tests drive real widgets
 * with clicks and timers, and where a call blocks in an event loop, a timer set beforehand acts
 * from inside it. The application is shared by the whole program, so the last test, which ends Run
 * and destroys the forms, changes state that the others would also see.
 */
#include "platform/qt/TApplication.h"
#include "platform/qt/TToolButton.h"
#include "tests/platform_qt/WidgetTestSupport.h"
#include "tests/support/TestSupport.h"

#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <clocale>
#include <stdexcept>

namespace {
// A form whose own event code throws, past any handler of the controls.
class ThrowingForm : public QWidget {
protected:
    // Throws from Qt's own event delivery, with no OnClick in between, so catching exceptions in
    // the controls alone would not be enough.
    void mousePressEvent(QMouseEvent*) override { throw std::runtime_error("from the form"); }
};

TEST(ApplicationTest, ExceptionEscapingAHandlerIsShownAndTheProgramGoesOn)
{
    MessageBoxRecorder boxes;
    TToolButton button;
    int clicks = 0;
    // The first click throws a standard exception, whose text is shown, and the second an int,
    // which has no text. The third returns normally and proves that the button still works.
    button.OnClick = [&](TObject*) {
        ++clicks;
        if (clicks == 1)
            throw std::runtime_error("Grid index out of range");
        if (clicks == 2)
            throw 42;
    };
    button.Click();
    button.Click();
    button.Click();
    EXPECT_EQ(clicks, 3);

    ThrowingForm form;
    ShowAndFocus(&form);
    QTest::mouseClick(&form, Qt::LeftButton);
    QTest::mouseClick(&form, Qt::LeftButton);

    // Two boxes come from the button and two from the form, in that order. The button's third
    // click adds none.
    ASSERT_EQ(boxes.boxes.size(), 4u);
    EXPECT_EQ(boxes.boxes[0].text, "Grid index out of range");
    EXPECT_EQ(boxes.boxes[1].text, "Unknown exception");
    EXPECT_EQ(boxes.boxes[2].text, "from the form");
    EXPECT_EQ(boxes.boxes[3].text, "from the form");
    for (const RecordedBox& box : boxes.boxes) {
        EXPECT_EQ(box.caption, "Tests");
        EXPECT_EQ(box.type, unsigned(MB_OK | MB_ICONERROR));
    }
}

TEST(ApplicationTest, MessageBoxesShowAQtBoxWithCaptionTextAndIcon)
{
    struct Case {
        unsigned type;
        QMessageBox::Icon icon;
        QMessageBox::StandardButton press;
        int result;
    };
    const std::vector<Case> cases = {
        {MB_OK | MB_ICONEXCLAMATION, QMessageBox::Warning, QMessageBox::Ok, IDOK},
        {MB_OK | MB_ICONINFORMATION, QMessageBox::Information, QMessageBox::Ok, IDOK},
        {MB_OKCANCEL | MB_ICONERROR, QMessageBox::Critical, QMessageBox::Cancel, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, QMessageBox::Question, QMessageBox::No, IDNO},
        {MB_YESNO, QMessageBox::NoIcon, QMessageBox::Yes, IDYES},
    };
    for (const Case& c : cases) {
        QString caption, text;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        // The timer has to be set before MessageBox, which does not return until the box is
        // closed. It fires in the box's own event loop, when the box is the active modal widget,
        // and the click it makes ends that loop. The locals captured by reference are still alive
        // then.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            caption = box->windowTitle();
            text = box->text();
            icon = box->icon();
            ASSERT_NE(box->button(c.press), nullptr);
            box->button(c.press)->click();
        });
        // The text is passed as UTF-8 bytes and must reach the box as the same characters.
        EXPECT_EQ(MessageBox("初始化失敗", "ERROR", c.type), c.result);
        EXPECT_EQ(caption, "ERROR");
        EXPECT_EQ(text, QString::fromUtf8("初始化失敗"));
        EXPECT_EQ(icon, c.icon);
    }
}

TEST(ApplicationTest, NumbersKeepTheDecimalPointWhateverTheEnvironment)
{
    char text[32];
    // The float nearest to 0.1 is slightly larger, and widening it to double shows the extra
    // digits. Under a locale with a decimal comma the text would begin with "0,".
    std::snprintf(text, sizeof text, "%.15g", double(0.1f));
    EXPECT_STREQ(text, "0.100000001490116");
    EXPECT_STREQ(std::setlocale(LC_NUMERIC, nullptr), "C");
}

// The main form's closing ends Run, also while a handler runs a message loop of its own,
// which sees Terminated and ends first. Forms live until DestroyForms.
TEST(ApplicationTest, ClosingTheMainFormEndsTheLoopsAndRun)
{
    QWidget* main = nullptr;
    QWidget* other = nullptr;
    // The first form created becomes the main form, so the order of these two calls matters.
    Application->CreateForm(main);
    Application->CreateForm(other);
    ASSERT_EQ(Application->MainForm(), main);
    auto* play = new TToolButton(main);
    play->SetStyle(TToolButtonStyle::tbsCheck);
    bool loopEnded = false;
    play->OnClick = [&](TObject*) {
        // Both timers are started before the inner loop, which is what delivers them: other closes
        // after about 20 ms and main after about 40, which sets Terminated and lets the loop end.
        QTimer::singleShot(20, other, [&] { other->close(); });
        QTimer::singleShot(40, main, [&] { main->close(); });
        while (!Application->Terminated())
            Application->ProcessMessages();
        loopEnded = true;
        // The main form is closed by now but not destroyed, so the handler can still use its
        // button.
        play->SetDown(false);
    };
    // Fires only once Run has started its loop, so the click handler and its own loop run nested
    // inside Run.
    QTimer::singleShot(0, play, [&] {
        other->show();
        play->Click();
    });
    EXPECT_EQ(Application->Run(), 0);
    EXPECT_TRUE(loopEnded);
    EXPECT_TRUE(Application->Terminated());
    EXPECT_FALSE(play->Down());

    // A QPointer becomes null when its widget is deleted, so the deletion can be checked without
    // touching the old pointer.
    QPointer<QWidget> guard(main);
    Application->DestroyForms();
    EXPECT_TRUE(guard.isNull());
    EXPECT_EQ(Application->MainForm(), nullptr);
    EXPECT_EQ(Application->Run(), 0) << "nothing left to run";
}
} // namespace
