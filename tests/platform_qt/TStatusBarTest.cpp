/*
 * Checks that a status panel repaints within the call that sets its text, so progress shows even
 * while the program is busy, and that panel indexes and widths hold.
 */
#include "platform/qt/TStatusBar.h"
#include "tests/platform_qt/WidgetTestSupport.h"

namespace {
class PaintCounter : public QObject {
public:
    int paints = 0;
    // Returning false lets the event go on to the panel, so counting does not stop the painting.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }
};

TEST(StatusBarTest, PanelTextIsPaintedBeforeTheCallReturns)
{
    QWidget form;
    auto* bar = new TStatusBar(&form);
    for (int width : {120, 200, 50})
        bar->AddPanel(width);
    form.resize(800, 40);
    bar->setGeometry(0, 0, 800, 24);
    ShowAndFocus(&form);
    // Lets the first paints of the new window pass before counting begins.
    QTest::qWait(20);

    PaintCounter counter;
    bar->Panel(2)->installEventFilter(&counter);
    bar->SetPanelText(2, "Convert: Car.3ds");
    EXPECT_EQ(counter.paints, 1) << "painted without a return to the message loop";
    EXPECT_EQ(bar->PanelText(2), "Convert: Car.3ds");

    bar->SetPanelText(0, "<b>not markup</b>");
    EXPECT_EQ(bar->Panel(0)->textFormat(), Qt::PlainText);
    // Index 3 is one past the last panel: the write is dropped and the read gives an empty text.
    bar->SetPanelText(3, "ignored");
    EXPECT_EQ(bar->PanelText(3), "");
    EXPECT_EQ(bar->PanelCount(), 3);
    EXPECT_EQ(bar->Panel(0)->width(), 120);
    EXPECT_GT(bar->Panel(2)->width(), 50) << "the last panel reaches the right edge";
}
} // namespace
