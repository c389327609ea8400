/*
 * Gives a QListWidget string-based item access and an OnClick hook, raised by a left press on an
 * item and by keys that change the current row or the selection. The selection mode decides what
 * ItemIndex reports: the selected row in single mode, the current row in multi-select mode.
 */
#include "platform/qt/TListBox.h"

#include "platform/qt/TApplication.h"

#include <QKeyEvent>
#include <QMouseEvent>

TListBox::TListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(SingleSelection);
}

void TListBox::ItemsRef::Add(const std::string& text)
{
    list.addItem(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
}

void TListBox::ItemsRef::Clear() { list.clear(); }

int TListBox::ItemsRef::Count() const { return list.count(); }

std::string TListBox::ItemsRef::operator[](int index) const
{
    // An index outside the list finds no item and yields an empty string.
    const QListWidgetItem* item = list.item(index);
    return item ? item->text().toStdString() : std::string();
}

int TListBox::ItemIndex() const
{
    if (MultiSelect())
        return currentRow();
    // The current row can be unselected, so single mode asks the selection and gives -1 when it is
    // empty.
    const QModelIndexList rows = selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TListBox::SetItemIndex(int index)
{
    if (index == -1) {
        clearSelection();
        // Clearing the selection leaves the current row in place, and ItemIndex would still return
        // it in multi-select mode.
        setCurrentRow(-1, QItemSelectionModel::NoUpdate);
    } else if (index >= 0 && index < count()) {
        setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    }
}

void TListBox::SetMultiSelect(bool on) { setSelectionMode(on ? ExtendedSelection : SingleSelection); }

bool TListBox::MultiSelect() const { return selectionMode() == ExtendedSelection; }

bool TListBox::Selected(int index) const
{
    const QListWidgetItem* entry = item(index);
    return entry && entry->isSelected();
}

void TListBox::SetSelected(int index, bool selected)
{
    if (QListWidgetItem* entry = item(index))
        entry->setSelected(selected);
}

int TListBox::SelCount() const { return static_cast<int>(selectedItems().size()); }

void TListBox::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->accept();
        return;
    }
    // Looked up before the base class handles the press, as its signals can run code that changes
    // the list.
    const bool onItem = itemAt(event->position().toPoint()) != nullptr;
    QListWidget::mousePressEvent(event);
    if (onItem)
        TApplication::Invoke(OnClick, this);
}

void TListBox::mouseMoveEvent(QMouseEvent* event)
{
    // Moves with a button held are dropped, so dragging does not change the selection.
    if (event->buttons() == Qt::NoButton)
        QListWidget::mouseMoveEvent(event);
}

void TListBox::keyPressEvent(QKeyEvent* event)
{
    // State before the key, to compare afterwards: Up with only row 0 selected and current changes
    // neither, so OnClick stays silent.
    const int current = currentRow();
    const QModelIndexList selection = selectionModel()->selectedRows();
    QListWidget::keyPressEvent(event);
    if (currentRow() != current || selectionModel()->selectedRows() != selection)
        TApplication::Invoke(OnClick, this);
}
