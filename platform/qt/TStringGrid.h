#pragma once
// A grid of text cells addressed as (column, row), with fixed (header) rows at the top and
// fixed columns at the left that are part of the cell numbering but can never hold the
// cursor. Texts are std::string in UTF-8; a cell keeps the exact bytes it was given, so
// texts in other encodings come back unchanged unless the user edits them.
//
// The cursor (Col, Row) is always a non-fixed cell. OnClick runs after every move of the
// cursor to another cell, by the mouse, the keyboard (arrows, Tab, Home, End, page keys)
// or the program (SetCol, SetRow), and for a mouse press on the current cell. OnKeyDown
// runs before the grid (or its cell editor) handles a key; setting the key to 0 swallows
// it. With editing on, Cell reads the open editor's live text, and moving the cursor
// commits the edit first. Keys without a code (VirtualKeys.h) are not reported.
//
// OnEditLeft runs when an open cell editor closes other than by Enter or Escape: the
// cursor moves away (mouse, Tab, arrows, SetCol or SetRow), the focus goes elsewhere
// (another control, a tool button that is clicked, another window) or editing is turned
// off. The edit is committed to the cell by then and the editor closed; Col and Row still
// name the edited cell, and the OnClick of the move that closed it comes after. Enter is
// left to OnKeyDown; Escape puts the old text back and runs nothing; an edit open while
// its window closes is dropped.
#include "platform/qt/Events.h"

#include <QTableWidget>
#include <QTimer>
#include <string>

class TStringGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit TStringGrid(QWidget* parent = nullptr);

    int ColCount() const { return columnCount(); }
    int RowCount() const { return rowCount(); }
    // Resizing keeps the texts of the cells that remain; a cursor beyond the new size moves
    // to the last cell without running OnClick.
    void SetColCount(int count);
    void SetRowCount(int count);
    int FixedCols() const { return fixedCols; }
    int FixedRows() const { return fixedRows; }
    // A new count of fixed columns or rows puts the cursor on the first non-fixed cell,
    // without running OnClick.
    void SetFixedCols(int count);
    void SetFixedRows(int count);

    int Col() const { return col; }
    int Row() const { return row; }
    // Moves the cursor; a column or row out of range or fixed is ignored. Runs OnClick when
    // the cursor moved.
    void SetCol(int column);
    void SetRow(int row);

    std::string Cell(int column, int row) const;
    void SetCell(int column, int row, const std::string& text);

    // Cells[col][row] reads and writes one cell.
    class CellRef {
    public:
        CellRef(TStringGrid& grid, int column, int row) : grid(grid), column(column), row(row) {}
        CellRef& operator=(const std::string& text)
        {
            grid.SetCell(column, row, text);
            return *this;
        }
        CellRef& operator=(const CellRef& other) { return *this = other.str(); }
        std::string str() const { return grid.Cell(column, row); }
        operator std::string() const { return str(); }
        // Valid until the end of the full expression that holds the reference.
        const char* c_str() const { return (text = str()).c_str(); }

    private:
        TStringGrid& grid;
        int column, row;
        mutable std::string text;
    };
    class ColumnRef {
    public:
        ColumnRef(TStringGrid& grid, int column) : grid(grid), column(column) {}
        CellRef operator[](int row) const { return CellRef(grid, column, row); }

    private:
        TStringGrid& grid;
        int column;
    };
    class CellsRef {
    public:
        explicit CellsRef(TStringGrid& grid) : grid(grid) {}
        ColumnRef operator[](int column) const { return ColumnRef(grid, column); }

    private:
        TStringGrid& grid;
    };
    CellsRef Cells{*this};

    // Cell editing (typing, F2, a double click or a click on the current cell opens the
    // editor on a non-fixed cell). Off by default.
    void SetEditing(bool on);
    bool Editing() const { return editing; }
    // True while a cell editor is open.
    bool EditorMode() const;

    void SetColWidth(int column, int width);
    void SetDefaultRowHeight(int height);

    TNotifyEvent OnClick;
    TNotifyEvent OnEditLeft;
    TNotifyEvent OnDblClick;
    TKeyEvent OnKeyDown;
    TMouseMoveEvent OnMouseMove;

protected:
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    QModelIndex moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    class Delegate;
    friend class Delegate;

    bool IsFixed(int column, int row) const { return column < fixedCols || row < fixedRows; }
    bool InRange(int column, int row) const;
    void SyncCursor();
    void ClampCursor();
    void MoveCursorTo(int column, int row);
    void QtCurrentChanged(int row, int column);
    // Runs OnKeyDown; true when the handler swallowed the key.
    bool KeyDown(QKeyEvent* event);
    // Runs Qt's own handling of an input event; a cursor move that it makes runs OnClick
    // once it is done, not from inside Qt's selection code.
    template <class Handling>
    void Deferred(Handling&& handling);
    void RunClick();
    // Commits and closes an open editor: a leave, unless Enter is being handled.
    void EndEdit();

    int fixedCols = 1, fixedRows = 1;
    int col = 1, row = 1;
    bool editing = false;
    bool quiet = false; // Qt cursor changes made by this class itself run nothing
    bool handlingKey = false; // OnKeyDown has run for the key being handled
    bool keyEndsEdit = false; // Enter or Escape is being handled in the editor
    int deferDepth = 0;
    bool clickPending = false;
    bool pressOnCursor = false; // the left button went down on the cursor's cell, no editor open
    QTimer clickEdit;           // opens the editor a while after a click on the cursor's cell
    Delegate* delegate;
};
