#pragma once
// A list of text items (UTF-8). ItemIndex is the selected item (-1 for none); with
// multiple selection it is the item that has the focus, and Selected tells each item.
// OnClick runs after the user picks an item with the left mouse button or moves the
// selection with the keyboard; changes made by the program run nothing. The right button
// leaves the selection alone (it opens an attached popup menu), and dragging with a held
// button does not extend the selection.
#include "platform/qt/Events.h"

#include <QListWidget>
#include <string>

class TListBox : public QListWidget {
    Q_OBJECT
public:
    explicit TListBox(QWidget* parent = nullptr);

    class ItemsRef {
    public:
        explicit ItemsRef(TListBox& list) : list(list) {}
        void Add(const std::string& text);
        void Clear();
        int Count() const;
        // The text of item `index`, "" when out of range.
        std::string operator[](int index) const;

    private:
        TListBox& list;
    };
    ItemsRef Items{*this};

    int ItemIndex() const;
    // -1 clears the selection; other values out of range are ignored.
    void SetItemIndex(int index);

    // Extended multiple selection (Ctrl and Shift with the mouse and keyboard).
    void SetMultiSelect(bool on);
    bool MultiSelect() const;
    bool Selected(int index) const;
    void SetSelected(int index, bool selected);
    int SelCount() const;

    TNotifyEvent OnClick;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
