/*
 * Drives a shown list box with real mouse and key events and with calls from the program, and
 * compares which of them run OnClick. The fixture's handler notes the item index at each run, so
 * `clicks` holds both the number and the order of the user's choices. Further tests cover multiple
 * selection and an attached popup menu.
 */
#include "platform/qt/TListBox.h"
#include "platform/qt/TMenuItem.h"
#include "platform/qt/TPopupMenu.h"
#include "tests/platform_qt/WidgetTestSupport.h"

#include <QContextMenuEvent>

namespace {
class ListBoxTest : public testing::Test {
protected:
    void SetUp() override
    {
        for (const char* text : {"0", "1", "2", "3"})
            list.Items.Add(text);
        list.resize(120, 200);
        list.OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, &list);
            clicks.push_back(list.ItemIndex());
        };
        ShowAndFocus(&list);
    }
    void ClickItem(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                   Qt::MouseButton button = Qt::LeftButton)
    {
        // Item rectangles are in viewport coordinates, so the click goes to the viewport and not
        // to the list itself.
        QTest::mouseClick(list.viewport(), button, modifiers, list.visualItemRect(list.item(index)).center());
    }

    TListBox list;
    std::vector<int> clicks;
};

TEST_F(ListBoxTest, ClickRunsForTheUsersChoiceNotForTheProgramsChanges)
{
    EXPECT_EQ(list.ItemIndex(), -1);
    ClickItem(2);
    ClickItem(2);
    PressKey(Qt::Key_Down);
    EXPECT_EQ(clicks, (std::vector<int>{2, 2, 3}));
    // The selection cannot move, so OnClick stays silent; clicking an item already selected does
    // run it.
    PressKey(Qt::Key_Down); // already at the last item
    EXPECT_EQ(clicks.size(), 3u);

    clicks.clear();
    list.SetItemIndex(1);
    EXPECT_EQ(list.ItemIndex(), 1);
    // An index past the end is ignored and 1 stays selected, while -1 clears the selection.
    list.SetItemIndex(9);
    EXPECT_EQ(list.ItemIndex(), 1);
    list.SetItemIndex(-1);
    EXPECT_EQ(list.ItemIndex(), -1);
    list.Items.Clear();
    list.Items.Add("only");
    EXPECT_EQ(list.Items.Count(), 1);
    EXPECT_EQ(list.Items[0], "only");
    // Reading past the end gives an empty text.
    EXPECT_EQ(list.Items[1], "");
    EXPECT_EQ(list.ItemIndex(), -1) << "a refilled list has no selection";
    EXPECT_TRUE(clicks.empty());
}

TEST_F(ListBoxTest, MultipleSelectionGivesTheFocusedItemAndEachItemsState)
{
    list.SetMultiSelect(true);
    ClickItem(0);
    ClickItem(2, Qt::ControlModifier);
    ClickItem(0, Qt::ControlModifier); // deselects 0, which keeps the focus
    EXPECT_EQ(clicks, (std::vector<int>{0, 2, 0}));
    EXPECT_EQ(list.ItemIndex(), 0);
    EXPECT_FALSE(list.Selected(0));
    EXPECT_TRUE(list.Selected(2));
    EXPECT_EQ(list.SelCount(), 1);
    // The range runs from item 0, the last one clicked, to item 3, so all four become selected.
    ClickItem(3, Qt::ShiftModifier);
    EXPECT_EQ(list.SelCount(), 4);
    EXPECT_FALSE(list.Selected(7));
}

TEST_F(ListBoxTest, RightButtonOpensTheAttachedMenuAndKeepsTheSelection)
{
    TPopupMenu menu;
    TMenuItem* item = menu.AddItem("DeleteMesh");
    int chosen = 0;
    item->OnClick = [&](TObject* sender) {
        EXPECT_EQ(sender, item);
        ++chosen;
    };
    menu.AttachTo(&list);
    ClickItem(1);
    clicks.clear();

    const QPoint at = list.visualItemRect(list.item(3)).center();
    QTest::mouseClick(list.viewport(), Qt::RightButton, Qt::NoModifier, at);
    // A simulated mouse click brings no context menu request with it, so one is sent by hand at
    // the same point.
    QContextMenuEvent request(QContextMenuEvent::Mouse, at, list.viewport()->mapToGlobal(at));
    QApplication::sendEvent(list.viewport(), &request);
    EXPECT_TRUE(menu.isVisible());
    EXPECT_EQ(list.ItemIndex(), 1);
    EXPECT_TRUE(clicks.empty());

    item->Click();
    EXPECT_EQ(chosen, 1);
    EXPECT_EQ(item->Caption(), "DeleteMesh");
    menu.hide();
}
} // namespace
