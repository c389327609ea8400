#include "platform/qt/GridNextCell.h"
#include "platform/qt/TStringGrid.h"
#include "platform/qt/TToolButton.h"
#include "platform/qt/VirtualKeys.h"
#include "tests/platform_qt/WidgetTestSupport.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <functional>
#include <utility>
#include <vector>

namespace {
using Cell = std::pair<int, int>; // column, row

// A 4 by 5 grid with one fixed row and column that records where the cursor is each time
// OnClick runs.
class GridTest : public testing::Test {
protected:
    void SetUp() override
    {
        grid.SetColCount(4);
        grid.SetRowCount(5);
        grid.resize(400, 300);
        grid.OnClick = [this](TObject* sender) {
            EXPECT_EQ(sender, &grid);
            clicks.emplace_back(grid.Col(), grid.Row());
        };
        ShowAndFocus(&grid);
    }

    // Puts the cursor on a cell that must be in range and not fixed, as other targets are refused.
    void StartAt(int column, int row)
    {
        grid.SetCol(column);
        grid.SetRow(row);
        ASSERT_EQ(Cell(grid.Col(), grid.Row()), Cell(column, row));
        // The two moves above may themselves run OnClick, so the record is emptied last.
        clicks.clear();
    }

    TStringGrid grid;
    std::vector<Cell> clicks;
};

TEST_F(GridTest, ClickRunsForEveryMoveOfTheCursorAndOnlyThen)
{
    struct Case {
        const char* name;
        Cell start;
        std::function<void(TStringGrid&)> move;
        std::vector<Cell> clicks;
    };
    // A mouse click on the current cell still runs OnClick, but setting the row or column it
    // already has does not. GridNextCell sets the column and then the row, so passing a row's end
    // from (3,2) gives two runs, (1,2) and (1,3).
    const std::vector<Case> cases = {
        {"mouse on another cell", {1, 1}, [](TStringGrid& g) { ClickCell(g, 2, 3); }, {{2, 3}}},
        {"mouse on the current cell", {2, 2}, [](TStringGrid& g) { ClickCell(g, 2, 2); }, {{2, 2}}},
        {"mouse on the fixed row", {1, 1}, [](TStringGrid& g) { ClickCell(g, 2, 0); }, {}},
        {"mouse on the fixed column", {1, 1}, [](TStringGrid& g) { ClickCell(g, 0, 3); }, {}},
        {"right button", {1, 1}, [](TStringGrid& g) { ClickCell(g, 2, 3, Qt::RightButton); }, {}},
        {"arrow right", {1, 1}, [](TStringGrid&) { PressKey(Qt::Key_Right); }, {{2, 1}}},
        {"arrow down", {1, 1}, [](TStringGrid&) { PressKey(Qt::Key_Down); }, {{1, 2}}},
        {"arrow up into the fixed row", {1, 1}, [](TStringGrid&) { PressKey(Qt::Key_Up); }, {}},
        {"arrow left into the fixed column", {1, 3}, [](TStringGrid&) { PressKey(Qt::Key_Left); }, {}},
        {"arrow down at the last row", {2, 4}, [](TStringGrid&) { PressKey(Qt::Key_Down); }, {}},
        {"tab at the end of a row", {3, 1}, [](TStringGrid&) { PressKey(Qt::Key_Tab); }, {{1, 2}}},
        {"tab at the last cell", {3, 4}, [](TStringGrid&) { PressKey(Qt::Key_Tab); }, {{1, 1}}},
        {"back tab at the start of a row", {1, 2}, [](TStringGrid&) { PressKey(Qt::Key_Backtab, Qt::ShiftModifier); },
         {{3, 1}}},
        {"ctrl home", {3, 4}, [](TStringGrid&) { PressKey(Qt::Key_Home, Qt::ControlModifier); }, {{1, 1}}},
        {"letter without editing", {1, 1}, [](TStringGrid&) { PressKey(Qt::Key_C); }, {}},
        {"program sets the row", {1, 1}, [](TStringGrid& g) { g.SetRow(3); }, {{1, 3}}},
        {"program sets the column", {1, 1}, [](TStringGrid& g) { g.SetCol(3); }, {{3, 1}}},
        {"program sets the current row", {1, 2}, [](TStringGrid& g) { g.SetRow(2); }, {}},
        {"program sets a fixed row", {1, 2}, [](TStringGrid& g) { g.SetRow(0); }, {}},
        {"program sets a column out of range", {1, 2}, [](TStringGrid& g) { g.SetCol(4); }, {}},
        {"next cell in a row", {1, 2}, [](TStringGrid& g) { GridNextCell(&g); }, {{2, 2}}},
        {"next cell past a row's end", {3, 2}, [](TStringGrid& g) { GridNextCell(&g); }, {{1, 2}, {1, 3}}},
        {"next cell past the last cell", {3, 4}, [](TStringGrid& g) { GridNextCell(&g); }, {{1, 4}, {1, 1}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartAt(c.start.first, c.start.second);
        c.move(grid);
        EXPECT_EQ(clicks, c.clicks);
        // The end position follows from the record: the last cell clicked, or the start if nothing
        // ran.
        const Cell end = c.clicks.empty() ? c.start : c.clicks.back();
        EXPECT_EQ(Cell(grid.Col(), grid.Row()), end);
        EXPECT_EQ(Cell(grid.currentColumn(), grid.currentRow()), end) << "Qt's cursor follows";
    }
}

TEST_F(GridTest, KeyDownRunsBeforeTheGridMovesAndMaySwallowTheKey)
{
    std::vector<std::pair<std::uint16_t, int>> seen; // key and the row at that time
    bool swallow = false;
    // The key is passed by reference, and setting it to 0 keeps the grid from acting on it.
    grid.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        seen.emplace_back(key, grid.Row());
        if (swallow)
            key = 0;
    };
    StartAt(1, 1);
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Tab); // Tab reaches a widget by another road than the other keys
    using Seen = std::vector<std::pair<std::uint16_t, int>>;
    // Down is seen at row 1, before the grid moves; Tab is seen at row 2 because that move has
    // been made by then.
    EXPECT_EQ(seen, (Seen{{VK_DOWN, 1}, {VK_TAB, 2}}));
    EXPECT_EQ(clicks, (std::vector<Cell>{{1, 2}, {2, 2}}));

    seen.clear();
    clicks.clear();
    swallow = true;
    PressKey(Qt::Key_Down);
    PressKey(Qt::Key_Tab);
    // With both keys swallowed the row is 2 each time and the cursor stays at (2,2).
    EXPECT_EQ(seen, (Seen{{VK_DOWN, 2}, {VK_TAB, 2}}));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(Cell(grid.Col(), grid.Row()), Cell(2, 2));
}

// Enter applies the row as typed and moves on, as the transform and character grids do.
TEST_F(GridTest, EnterHandlerReadsTheLiveEditorTextThenTheMoveCommitsIt)
{
    // Typing opens an editor only when editing is on.
    grid.SetEditing(true);
    std::vector<std::string> seenByKey, seenByClick;
    grid.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        if (key == VK_RETURN) {
            seenByKey.push_back(grid.Cell(1, 1));
            // The move is made from inside the key handler, while the editor is still open, so
            // OnClick runs before the key press has been fully handled.
            GridNextCell(&grid);
        }
    };
    // Takes the place of the fixture's handler, so `clicks` stays empty here. StartAt does not
    // clear this list, so the test counts on the cursor already being at (1,1).
    grid.OnClick = [&](TObject*) { seenByClick.push_back(grid.Cell(1, 1)); };
    StartAt(1, 1);
    TypeText("abc");
    ASSERT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.Cell(1, 1), "abc");
    EXPECT_EQ(grid.item(1, 1) ? grid.item(1, 1)->text().toStdString() : "", "") << "not yet committed";

    PressKey(Qt::Key_Return);
    EXPECT_EQ(seenByKey, std::vector<std::string>{"abc"});
    EXPECT_EQ(seenByClick, std::vector<std::string>{"abc"});
    EXPECT_EQ(Cell(grid.Col(), grid.Row()), Cell(2, 1));
    // The commit may come after the key press has returned, so this waits for it. The checks below
    // depend on the wait.
    EXPECT_EVENTUALLY_EQ(grid.item(1, 1) ? grid.item(1, 1)->text().toStdString() : "", "abc");
    EXPECT_FALSE(grid.EditorMode());
    EXPECT_EQ(grid.Cell(1, 1), "abc");
}

TEST_F(GridTest, ArrowInTheEditorRunsKeyDownWithTheLiveTextThenMovesAndCommits)
{
    grid.SetEditing(true);
    std::vector<std::string> seen;
    grid.OnKeyDown = [&](TObject*, std::uint16_t& key, TShiftState) {
        if (key == VK_DOWN)
            seen.push_back(grid.Cell(2, 2));
    };
    StartAt(2, 2);
    TypeText("7");
    ASSERT_TRUE(grid.EditorMode());
    // The handler does not move the cursor itself; the grid does that after it returns, to (2,3),
    // and the old cell's text is committed on the way.
    PressKey(Qt::Key_Down);
    EXPECT_EQ(seen, std::vector<std::string>{"7"});
    EXPECT_EQ(clicks, (std::vector<Cell>{{2, 3}}));
    EXPECT_EVENTUALLY_EQ(grid.item(2, 2) ? grid.item(2, 2)->text().toStdString() : "", "7");

    // Enter without a handler that moves commits in place.
    TypeText("8");
    PressKey(Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(grid.EditorMode(), false);
    EXPECT_EQ(grid.Cell(2, 3), "8");
    // The cursor is still on the cell where "8" was typed, as nothing moved it.
    EXPECT_EQ(Cell(grid.Col(), grid.Row()), Cell(2, 3));
}

TEST_F(GridTest, TextSetWhileTheCellIsEditedIsWhatTheEditCommits)
{
    grid.SetEditing(true);
    StartAt(3, 2);
    TypeText("old");
    // The new text has to reach the open editor too. If it went to the item alone, Enter would
    // write "old" back over it.
    grid.SetCell(3, 2, "new.md3");
    EXPECT_EQ(grid.Cell(3, 2), "new.md3");
    PressKey(Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(grid.EditorMode(), false);
    EXPECT_EQ(grid.Cell(3, 2), "new.md3");
}

// A click on the cursor's cell opens its editor only after the double-click time; keys typed
// before then have opened it already, and must not be put back to the old text when it comes.
TEST_F(GridTest, KeysTypedRightAfterAClickOnTheCursorAreKept)
{
    grid.SetEditing(true);
    grid.SetCell(1, 1, "old");
    StartAt(1, 1);
    // This click starts the delayed opening of the editor, and the typing that follows overtakes
    // it.
    ClickCell(grid, 1, 1);
    TypeText("new");
    ASSERT_TRUE(grid.EditorMode());
    // Waits past the double-click time with 200 ms to spare, so the delayed opening has come due
    // before the text is checked.
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    EXPECT_EQ(grid.Cell(1, 1), "new");
    PressKey(Qt::Key_Return);
    EXPECT_EVENTUALLY_EQ(grid.item(1, 1)->text().toStdString(), "new");

    // Untouched, the click opens the editor on the cell's text once the time is over.
    ASSERT_FALSE(grid.EditorMode());
    ClickCell(grid, 1, 1);
    EXPECT_FALSE(grid.EditorMode());
    QTest::qWait(QApplication::doubleClickInterval() + 200);
    ASSERT_TRUE(grid.EditorMode());
    EXPECT_EQ(grid.Cell(1, 1), "new");
}

TEST_F(GridTest, CellsKeepTheirBytes)
{
    // The first byte cannot begin a UTF-8 character, so a cell that kept its text only as decoded
    // characters could not give these bytes back.
    const std::string big5 = "\xB0\xA8\xA6\x57"; // not UTF-8
    const std::string utf8 = "\xE7\xB7\xA8\xE8\x99\x9F";
    grid.Cells[1][1] = big5;
    grid.Cells[2][1] = utf8;
    grid.Cells[0][0] = "Attrib";
    EXPECT_EQ(std::string(grid.Cells[1][1]), big5);
    EXPECT_EQ(grid.Cell(2, 1), utf8);
    // Qt's `item` takes the row first, while `Cell` and `Cells` take the column first: column 2,
    // row 1 is item (1, 2).
    EXPECT_EQ(grid.item(1, 2)->text(), QString::fromUtf8("編號"));
    EXPECT_STREQ(grid.Cells[0][0].c_str(), "Attrib");
    EXPECT_EQ(grid.Cell(7, 1), "") << "out of range";
    // A write outside the grid is dropped and adds no rows.
    grid.SetCell(1, 9, "ignored");
    EXPECT_EQ(grid.rowCount(), 5);

    grid.SetEditing(true);
    StartAt(1, 1);
    TypeText("x");
    PressKey(Qt::Key_Return);
    // A typed text must replace the kept bytes as well, or the cell would go on giving the old
    // ones.
    EXPECT_EVENTUALLY_EQ(grid.Cell(1, 1), std::string("x"));
}

TEST_F(GridTest, ResizingKeepsTextsAndClampsTheCursorWithoutAClick)
{
    grid.SetCell(1, 1, "kept");
    StartAt(3, 4);
    // The cursor starts at (3,4). Three rows pull it up to row 2, and two columns pull it left to
    // column 1.
    grid.SetRowCount(3);
    grid.SetColCount(2);
    EXPECT_EQ(Cell(grid.Col(), grid.Row()), Cell(1, 2));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(grid.Cell(1, 1), "kept");
    // Growing again brings empty cells and does not send the cursor back to where it was.
    grid.SetRowCount(6);
    EXPECT_EQ(grid.Cell(1, 5), "");
    EXPECT_EQ(Cell(grid.Col(), grid.Row()), Cell(1, 2));

    // Without fixed cells the cursor goes to the first cell, which a click then reaches.
    grid.SetFixedRows(0);
    grid.SetFixedCols(0);
    EXPECT_EQ(Cell(grid.Col(), grid.Row()), Cell(0, 0));
    // Row 0 was a fixed row until now, and clicks on it did not move the cursor.
    ClickCell(grid, 1, 0);
    EXPECT_EQ(clicks, (std::vector<Cell>{{1, 0}}));
}

TEST_F(GridTest, DragReportsHeldButtonButLeavesTheCursor)
{
    std::vector<std::pair<bool, int>> moves; // left held, y
    grid.OnMouseMove = [&](TObject*, TShiftState shift, int, int y) { moves.emplace_back(shift.Contains(ssLeft), y); };
    StartAt(1, 2);
    const QPoint from = CellCentre(grid, 1, 2), to = CellCentre(grid, 1, 4);
    QTest::mousePress(grid.viewport(), Qt::LeftButton, Qt::NoModifier, from);
    // The event is built by hand to state the held button: a move has no button of its own, but
    // the left one is listed as down.
    QMouseEvent drag(QEvent::MouseMove, QPointF(to), grid.viewport()->mapToGlobal(QPointF(to)), Qt::NoButton,
                     Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &drag);
    QTest::mouseRelease(grid.viewport(), Qt::LeftButton, Qt::NoModifier, to);
    QMouseEvent hover(QEvent::MouseMove, QPointF(from), grid.viewport()->mapToGlobal(QPointF(from)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid.viewport(), &hover);

    // The handler's y counts from the grid's top edge while the events use the viewport's, so the
    // distance between the two is added to the expected values.
    const int offset = grid.viewport()->mapTo(&grid, QPoint()).y();
    // Guards the reads of the first and last entries below.
    ASSERT_GE(moves.size(), 2u);
    EXPECT_EQ(moves.front(), std::make_pair(true, to.y() + offset));
    EXPECT_EQ(moves.back(), std::make_pair(false, from.y() + offset));
    EXPECT_EQ(Cell(grid.Col(), grid.Row()), Cell(1, 2));
}

TEST_F(GridTest, DoubleClickRunsAfterTheCursorIsOnTheCell)
{
    std::vector<Cell> doubles;
    grid.OnDblClick = [&](TObject*) { doubles.emplace_back(grid.Col(), grid.Row()); };
    StartAt(1, 1);
    // The handler must already find the cursor on (3,2), and OnClick must have run for that cell
    // too.
    QTest::mouseDClick(grid.viewport(), Qt::LeftButton, Qt::NoModifier, CellCentre(grid, 3, 2));
    EXPECT_EQ(doubles, (std::vector<Cell>{{3, 2}}));
    ASSERT_FALSE(clicks.empty());
    EXPECT_EQ(clicks.front(), Cell(3, 2));
}

// An editable grid in a window beside a line edit and a tool button, recording in order the
// grid's leaves (with the cell they name and its text), its clicks and the button's click.
class EditLeftTest : public testing::Test {
protected:
    void SetUp() override
    {
        auto* layout = new QHBoxLayout(&window);
        grid = new TStringGrid;
        other = new QLineEdit;
        button = new TToolButton;
        layout->addWidget(grid);
        layout->addWidget(other);
        layout->addWidget(button);
        grid->SetColCount(4);
        grid->SetRowCount(5);
        grid->SetEditing(true);
        // By the time this runs the editor is closed, but the cursor has not moved, so Col and Row
        // still name the edited cell and its text is the new one.
        grid->OnEditLeft = [this](TObject* sender) {
            EXPECT_EQ(sender, grid);
            EXPECT_FALSE(grid->EditorMode());
            seen.push_back("left " + Cursor() + " " + grid->Cell(grid->Col(), grid->Row()));
        };
        grid->OnClick = [this](TObject*) { seen.push_back("click " + Cursor()); };
        // Reading the cell from the button shows whether the edit was committed before the
        // button's handler ran.
        button->OnClick = [this](TObject*) { seen.push_back("button sees " + grid->Cell(1, 1)); };
        window.resize(700, 300);
        ShowAndFocus(&window);
    }

    std::string Cursor() const { return std::to_string(grid->Col()) + "," + std::to_string(grid->Row()); }

    // Types `text` over the old text of cell (1, 1), leaving its editor open.
    void EditFirstCell(const char* text)
    {
        // Undoes what the case before may have changed: editing turned off, the cursor moved, or
        // another window in front.
        grid->SetEditing(true);
        grid->SetCol(1);
        grid->SetRow(1);
        grid->SetCell(1, 1, "old");
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        grid->setFocus();
        // Setting up may run OnClick or end an edit still open, so the record is emptied just
        // before typing.
        seen.clear();
        TypeText(text);
        ASSERT_TRUE(grid->EditorMode());
        ASSERT_EQ(grid->Cell(1, 1), text);
    }

    QWidget window;
    // The window's layout makes these three its children, so they are destroyed with the window
    // and need no delete.
    TStringGrid* grid;
    QLineEdit* other;
    TToolButton* button;
    std::vector<std::string> seen;
};

TEST_F(EditLeftTest, AnEditEndedOtherThanByEnterOrEscapeIsLeftOnItsCellBeforeTheMove)
{
    struct Case {
        const char* name;
        std::function<void()> act;
        std::vector<std::string> seen;
        const char* text; // of the edited cell afterwards
    };
    QWidget elsewhere;
    // Enter and Escape run no leave: Enter keeps the new text and Escape brings back the old.
    // Setting the fixed rows ends the edit even though their number, 1, does not change.
    const std::vector<Case> cases = {
        {"mouse on another cell", [&] { ClickCell(*grid, 2, 3); }, {"left 1,1 new", "click 2,3"}, "new"},
        {"tab", [] { PressKey(Qt::Key_Tab); }, {"left 1,1 new", "click 2,1"}, "new"},
        {"arrow down", [] { PressKey(Qt::Key_Down); }, {"left 1,1 new", "click 1,2"}, "new"},
        {"program moves the cursor", [&] { grid->SetRow(3); }, {"left 1,1 new", "click 1,3"}, "new"},
        {"program sets the fixed rows", [&] { grid->SetFixedRows(1); }, {"left 1,1 new"}, "new"},
        {"focus to another control", [&] { other->setFocus(); }, {"left 1,1 new"}, "new"},
        {"tool button clicked", [&] { QTest::mouseClick(button, Qt::LeftButton); },
         {"left 1,1 new", "button sees new"}, "new"},
        {"tool button clicked by the program", [&] { button->Click(); }, {"left 1,1 new", "button sees new"}, "new"},
        {"another window", [&] { ShowAndFocus(&elsewhere); }, {"left 1,1 new"}, "new"},
        {"editing turned off", [&] { grid->SetEditing(false); }, {"left 1,1 new"}, "new"},
        {"enter", [] { PressKey(Qt::Key_Return); }, {}, "new"},
        {"escape", [] { PressKey(Qt::Key_Escape); }, {}, "old"},
        {"escape, then a click elsewhere",
         [&] {
             PressKey(Qt::Key_Escape);
             ClickCell(*grid, 2, 3);
         },
         {"click 2,3"}, "old"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EditFirstCell("new");
        c.act();
        // Focus and window changes arrive as events, so the record may fill only after the action
        // has returned.
        EXPECT_EVENTUALLY_EQ(seen, c.seen);
        EXPECT_EQ(grid->Cell(1, 1), c.text);
        EXPECT_EQ(grid->item(1, 1)->text().toStdString(), c.text);
        // Takes the second window away, so that the next case can make the grid's window active
        // again.
        elsewhere.hide();
    }
}

// A leave's handler may refuse the text and refill the grid, as the programs' commits do;
// the move that ended the edit then goes on from the refilled grid.
TEST_F(EditLeftTest, TheLeaveHandlerMayPutTheOldTextBackAndTheMoveGoesOn)
{
    grid->OnEditLeft = [this](TObject*) {
        seen.push_back("left " + Cursor());
        // Sets the row count to its present value, which stands in for a handler that rebuilds the
        // grid in the middle of the move.
        grid->SetRowCount(grid->RowCount());
        grid->SetCell(grid->Col(), grid->Row(), "old");
    };
    EditFirstCell("a,b");
    ClickCell(*grid, 2, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"left 1,1", "click 2,3"}));
    EXPECT_EQ(grid->Cell(1, 1), "old");
    // The grid's own cursor and Qt's have to agree after the refill, and the click must have gone
    // to the cell that was aimed at.
    EXPECT_EQ(Cell(grid->currentColumn(), grid->currentRow()), Cell(2, 3)) << "Qt's cursor follows";

    EditFirstCell("a,b");
    PressKey(Qt::Key_Tab);
    EXPECT_EQ(seen, (std::vector<std::string>{"left 1,1", "click 2,1"}));
    EXPECT_EQ(grid->Cell(1, 1), "old");
    EXPECT_EQ(Cell(grid->currentColumn(), grid->currentRow()), Cell(2, 1));
}

// A window that closes with an edit open, as when its form is destroyed, takes the edit
// with it: the form's handlers may be gone by then.
TEST(EditLeftWindowTest, AClosingWindowRunsNoLeave)
{
    // Declared outside the inner block because the handler refers to it while the window is being
    // destroyed at the block's end.
    int leaves = 0;
    {
        QWidget window;
        auto* layout = new QHBoxLayout(&window);
        auto* grid = new TStringGrid;
        layout->addWidget(grid);
        grid->SetEditing(true);
        grid->OnEditLeft = [&](TObject*) { ++leaves; };
        ShowAndFocus(&window);
        grid->setFocus();
        TypeText("x");
        ASSERT_TRUE(grid->EditorMode());
    }
    EXPECT_EQ(leaves, 0);
}

// GridNextCell on a grid that only records: the column is set before the row.
struct RecordingGrid {
    // The cases fill these by position: {1, 5, 2, 12, 1, 1, {}} is column 1, row 5, in 2 columns
    // by 12 rows, with one fixed column and one fixed row.
    int col, row, colCount, rowCount, fixedCols, fixedRows;
    std::vector<std::string> steps;
    int Col() const { return col; }
    int Row() const { return row; }
    int ColCount() const { return colCount; }
    int RowCount() const { return rowCount; }
    int FixedCols() const { return fixedCols; }
    int FixedRows() const { return fixedRows; }
    // The assignment inside the call changes the position and gives the number to record, so later
    // reads see the new column.
    void SetCol(int c) { steps.push_back("col " + std::to_string(col = c)); }
    void SetRow(int r) { steps.push_back("row " + std::to_string(row = r)); }
};

// Both setters are called even if one value stays the same, as in {"col 3", "row 3"}. From column
// 4 of 5 at row 1 the column wraps to the first one not fixed, 0, and the row goes to 2; from the
// last row it wraps to the first row not fixed, 1.
TEST(GridNextCellTest, MovesToTheNextCellWrappingPastFixedCells)
{
    struct Case {
        RecordingGrid grid;
        std::vector<std::string> steps;
    };
    const std::vector<Case> cases = {
        {{1, 5, 2, 12, 1, 1, {}}, {"col 1", "row 6"}},  // value column: one row down
        {{1, 11, 2, 12, 1, 1, {}}, {"col 1", "row 1"}}, // last row: back to the first
        {{2, 3, 5, 4, 0, 1, {}}, {"col 3", "row 3"}},   // within a row
        {{4, 1, 5, 4, 0, 1, {}}, {"col 0", "row 2"}},   // past the last column
        {{4, 3, 5, 4, 0, 1, {}}, {"col 0", "row 1"}},   // past the last cell
    };
    // Each case is copied, because GridNextCell changes the grid and the table is const.
    for (Case c : cases) {
        GridNextCell(&c.grid);
        EXPECT_EQ(c.grid.steps, c.steps);
    }
}
} // namespace
