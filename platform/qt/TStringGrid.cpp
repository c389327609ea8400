#include "platform/qt/TStringGrid.h"

#include "platform/qt/TApplication.h"
#include "platform/qt/VirtualKeys.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {
// Sets a flag (when `set`) for the length of a scope, restoring its old value.
class ScopedFlag {
public:
    explicit ScopedFlag(bool& flag, bool set = true) : flag(flag), old(flag) { flag = flag || set; }
    ~ScopedFlag() { flag = old; }
    ScopedFlag(const ScopedFlag&) = delete;
    ScopedFlag& operator=(const ScopedFlag&) = delete;

private:
    bool& flag;
    bool old;
};

bool IsNavigationKey(int key)
{
    switch (key) {
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: return true;
    default: return false;
    }
}
} // namespace

// Paints the fixed cells as headers, keeps track of the open editor and lets OnKeyDown see
// the editor's keys before the editor and the grid handle them.
class TStringGrid::Delegate : public QStyledItemDelegate {
public:
    explicit Delegate(TStringGrid* grid) : QStyledItemDelegate(grid), grid(grid) {}

    QLineEdit* Editor() const { return editor.data(); }
    bool EditorAt(int column, int row) const
    {
        return editor && editorIndex.isValid() && editorIndex.row() == row && editorIndex.column() == column;
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (grid->IsFixed(index.column(), index.row()))
            return nullptr;
        QWidget* widget = QStyledItemDelegate::createEditor(parent, option, index);
        editor = qobject_cast<QLineEdit*>(widget);
        editorIndex = index;
        return widget;
    }

    void destroyEditor(QWidget* widget, const QModelIndex& index) const override
    {
        if (widget == editor)
            editor = nullptr;
        QStyledItemDelegate::destroyEditor(widget, index);
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!grid->IsFixed(index.column(), index.row())) {
            QStyledItemDelegate::paint(painter, option, index);
            return;
        }
        QStyleOptionViewItem header = option;
        header.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        painter->fillRect(option.rect, option.palette.button());
        QStyledItemDelegate::paint(painter, header, index);
    }

protected:
    bool eventFilter(QObject* object, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QStyledItemDelegate::eventFilter(object, event);
        if (resending) // handled below already; the editor's turn now
            return false;
        if (grid->handlingKey) // the key that opened the editor, seen by OnKeyDown before
            return QStyledItemDelegate::eventFilter(object, event);
        auto* key = static_cast<QKeyEvent*>(event);
        const int col = grid->col, row = grid->row;
        // What Enter's handler or Escape does to the edit is no leave.
        const int k = key->key();
        const bool enter = k == Qt::Key_Return || k == Qt::Key_Enter;
        ScopedFlag ending(grid->keyEndsEdit, enter || k == Qt::Key_Escape);
        if (grid->KeyDown(key))
            return true;
        // The handler moved the cursor, which committed and closed this editor.
        if (grid->col != col || grid->row != row) {
            key->accept();
            return true;
        }
        ScopedFlag handling(grid->handlingKey);
        grid->Deferred([&] {
            // Enter commits (here and now: Qt would do it later, from the event loop, where
            // it would look like a leave), Escape reverts, Tab moves on; the editor and then
            // the grid (through the usual passing on of keys the editor leaves) handle the rest.
            if (enter && editor && object == editor) {
                grid->commitData(editor);
                grid->closeEditor(editor, QAbstractItemDelegate::SubmitModelCache);
                return;
            }
            if (QStyledItemDelegate::eventFilter(object, event))
                return;
            ScopedFlag again(resending);
            const bool rowKey = k == Qt::Key_Up || k == Qt::Key_Down || k == Qt::Key_PageUp || k == Qt::Key_PageDown;
            QCoreApplication::sendEvent(rowKey ? static_cast<QObject*>(grid) : object, key);
        });
        key->accept();
        return true;
    }

private:
    TStringGrid* grid;
    bool resending = false;
    mutable QPointer<QLineEdit> editor;
    mutable QPersistentModelIndex editorIndex;
};

TStringGrid::TStringGrid(QWidget* parent) : QTableWidget(5, 5, parent), delegate(new Delegate(this))
{
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setMinimumSectionSize(1);
    horizontalHeader()->setDefaultSectionSize(64);
    verticalHeader()->setDefaultSectionSize(24);
    setItemDelegate(delegate);
    setSelectionMode(SingleSelection);
    setSelectionBehavior(SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    setEditTriggers(NoEditTriggers);
    viewport()->setMouseTracking(true);
    connect(this, &QTableWidget::currentCellChanged, this,
            [this](int row, int column, int, int) { QtCurrentChanged(row, column); });
    // Late enough for a double click to come first; a key typed meanwhile has opened the
    // editor with its text, and then nothing is left to do.
    clickEdit.setSingleShot(true);
    connect(&clickEdit, &QTimer::timeout, this, [this] {
        if (editing && !EditorMode() && !IsFixed(col, row))
            edit(currentIndex());
    });
    SyncCursor();
}

bool TStringGrid::InRange(int column, int row) const
{
    return column >= 0 && row >= 0 && column < columnCount() && row < rowCount();
}

void TStringGrid::SyncCursor()
{
    ScopedFlag q(quiet);
    if (InRange(col, row))
        setCurrentCell(row, col);
    else
        setCurrentIndex(QModelIndex());
}

void TStringGrid::ClampCursor()
{
    col = std::max(std::min(col, columnCount() - 1), fixedCols);
    row = std::max(std::min(row, rowCount() - 1), fixedRows);
    SyncCursor();
}

void TStringGrid::SetColCount(int count)
{
    {
        ScopedFlag q(quiet);
        setColumnCount(std::max(count, 0));
    }
    ClampCursor();
}

void TStringGrid::SetRowCount(int count)
{
    {
        ScopedFlag q(quiet);
        setRowCount(std::max(count, 0));
    }
    ClampCursor();
}

void TStringGrid::SetFixedCols(int count)
{
    EndEdit();
    fixedCols = std::max(count, 0);
    col = fixedCols;
    row = fixedRows;
    ClampCursor();
    viewport()->update();
}

void TStringGrid::SetFixedRows(int count)
{
    EndEdit();
    fixedRows = std::max(count, 0);
    col = fixedCols;
    row = fixedRows;
    ClampCursor();
    viewport()->update();
}

void TStringGrid::SetCol(int column) { MoveCursorTo(column, row); }

void TStringGrid::SetRow(int newRow) { MoveCursorTo(col, newRow); }

void TStringGrid::MoveCursorTo(int column, int newRow)
{
    if (!InRange(column, newRow) || IsFixed(column, newRow) || (column == col && newRow == row))
        return;
    EndEdit(); // while the cursor is still on the edited cell
    col = column;
    row = newRow;
    SyncCursor();
    RunClick();
}

void TStringGrid::QtCurrentChanged(int newRow, int column)
{
    if (quiet)
        return;
    if (!InRange(column, newRow) || IsFixed(column, newRow)) {
        SyncCursor();
        return;
    }
    if (column == col && newRow == row)
        return;
    clickEdit.stop();
    col = column;
    row = newRow;
    if (deferDepth > 0)
        clickPending = true;
    else
        RunClick();
}

template <class Handling>
void TStringGrid::Deferred(Handling&& handling)
{
    ++deferDepth;
    handling();
    if (--deferDepth == 0 && clickPending) {
        clickPending = false;
        RunClick();
    }
}

void TStringGrid::RunClick() { TApplication::Invoke(OnClick, this); }

std::string TStringGrid::Cell(int column, int cellRow) const
{
    if (!InRange(column, cellRow))
        return {};
    const QTableWidgetItem* cell = item(cellRow, column);
    QString text;
    if (delegate->EditorAt(column, cellRow))
        text = delegate->Editor()->text();
    else if (cell)
        text = cell->text();
    // Bytes that are not UTF-8 come back as they were stored while the text is unchanged.
    if (cell) {
        const QVariant bytes = cell->data(Qt::UserRole);
        if (bytes.isValid()) {
            const QByteArray stored = bytes.toByteArray();
            if (QString::fromUtf8(stored) == text)
                return stored.toStdString();
        }
    }
    return text.toStdString();
}

void TStringGrid::SetCell(int column, int cellRow, const std::string& text)
{
    if (!InRange(column, cellRow))
        return;
    const QByteArray bytes(text.data(), static_cast<qsizetype>(text.size()));
    const QString shown = QString::fromUtf8(bytes);
    QTableWidgetItem* cell = item(cellRow, column);
    if (!cell) {
        cell = new QTableWidgetItem;
        setItem(cellRow, column, cell);
    }
    cell->setData(Qt::UserRole, shown.toUtf8() == bytes ? QVariant() : QVariant(bytes));
    cell->setText(shown); // an open editor on the cell shows the new text too
    if (delegate->EditorAt(column, cellRow))
        delegate->Editor()->setText(shown);
}

void TStringGrid::SetEditing(bool on)
{
    editing = on;
    if (!on)
        EndEdit();
    // A click on the cursor's cell opens the editor through clickEdit, not Qt's own delayed
    // open: that one swallows every key typed before it comes.
    setEditTriggers(on ? (DoubleClicked | EditKeyPressed | AnyKeyPressed) : NoEditTriggers);
}

bool TStringGrid::EditorMode() const { return delegate->Editor() != nullptr; }

void TStringGrid::EndEdit()
{
    if (QLineEdit* editor = delegate->Editor()) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

void TStringGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    if (!editor || editor != delegate->Editor() || keyEndsEdit) {
        QTableWidget::closeEditor(editor, hint);
        return;
    }
    // A leave: the editor closes in place, the handler sees the committed cell under the
    // cursor, and then a move that Tab asks for follows (Qt's closing with no editor). A
    // window that is closing, as when its form is destroyed, takes the edit with it: the
    // form's handlers may be gone already.
    QTableWidget::closeEditor(editor, QAbstractItemDelegate::NoHint);
    if (!window()->isHidden())
        TApplication::Invoke(OnEditLeft, this);
    QTableWidget::closeEditor(nullptr, hint);
}

void TStringGrid::SetColWidth(int column, int width) { setColumnWidth(column, width); }

void TStringGrid::SetDefaultRowHeight(int height) { verticalHeader()->setDefaultSectionSize(height); }

bool TStringGrid::KeyDown(QKeyEvent* event)
{
    std::uint16_t key = VirtualKeyFromQt(event->key());
    if (key == 0 || !OnKeyDown)
        return false;
    TApplication::Invoke(OnKeyDown, this, key, TShiftState::FromQt(event->modifiers()));
    if (key != 0)
        return false;
    event->accept();
    return true;
}

bool TStringGrid::event(QEvent* event)
{
    if (event->type() != QEvent::KeyPress || handlingKey)
        return QTableWidget::event(event);
    // Tab reaches the grid here, before keyPressEvent, so OnKeyDown runs at this point.
    if (KeyDown(static_cast<QKeyEvent*>(event)))
        return true;
    ScopedFlag handling(handlingKey);
    bool result = false;
    Deferred([&] { result = QTableWidget::event(event); });
    return result;
}

void TStringGrid::keyPressEvent(QKeyEvent* event)
{
    // Without editing only the cursor keys do something: no jump to a cell by its text.
    if (!editing && !IsNavigationKey(event->key())) {
        event->ignore();
        return;
    }
    Deferred([&] { QTableWidget::keyPressEvent(event); });
}

void TStringGrid::mousePressEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    // Only the left button moves the cursor, and never onto a fixed cell.
    if (event->button() != Qt::LeftButton || !index.isValid() || IsFixed(index.column(), index.row())) {
        event->accept();
        return;
    }
    const bool onCursor = index.column() == col && index.row() == row;
    pressOnCursor = onCursor && !EditorMode();
    Deferred([&] {
        QTableWidget::mousePressEvent(event);
        if (onCursor)
            clickPending = true;
    });
}

void TStringGrid::mouseReleaseEvent(QMouseEvent* event)
{
    const QModelIndex index = indexAt(event->position().toPoint());
    if (editing && pressOnCursor && event->button() == Qt::LeftButton && index.column() == col && index.row() == row)
        clickEdit.start(QApplication::doubleClickInterval());
    pressOnCursor = false;
    Deferred([&] { QTableWidget::mouseReleaseEvent(event); });
}

void TStringGrid::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint at = viewport()->mapTo(this, event->position().toPoint());
    TApplication::Invoke(OnMouseMove, this, TShiftState::FromQt(event->modifiers(), event->buttons()), at.x(),
                         at.y());
    // A drag with a held button leaves the cursor on its cell.
    if (event->buttons() == Qt::NoButton)
        QTableWidget::mouseMoveEvent(event);
}

void TStringGrid::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    clickEdit.stop(); // the double click opens the editor itself
    Deferred([&] { QTableWidget::mouseDoubleClickEvent(event); });
    TApplication::Invoke(OnDblClick, this);
}

QModelIndex TStringGrid::moveCursor(CursorAction action, Qt::KeyboardModifiers modifiers)
{
    int c = col, r = row;
    switch (action) {
    case MoveNext:
        if (++c >= columnCount()) {
            c = fixedCols;
            if (++r >= rowCount())
                r = fixedRows;
        }
        break;
    case MovePrevious:
        if (--c < fixedCols) {
            c = columnCount() - 1;
            if (--r < fixedRows)
                r = rowCount() - 1;
        }
        break;
    default: {
        const QModelIndex to = QTableWidget::moveCursor(action, modifiers);
        if (!to.isValid())
            return to;
        c = std::max(to.column(), fixedCols);
        r = std::max(to.row(), fixedRows);
    }
    }
    if (!InRange(c, r) || IsFixed(c, r))
        return currentIndex();
    return model()->index(r, c);
}
