#pragma once
// A context menu of TMenuItems, opened by a right click on the controls it is attached to.
#include "platform/qt/TMenuItem.h"

#include <QMenu>
#include <string>

class TPopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit TPopupMenu(QWidget* parent = nullptr);

    // Appends an item owned by the menu.
    TMenuItem* AddItem(const std::string& caption);
    // A context-menu request on `control` (for a scrolling control: on its viewport)
    // opens the menu at the pointer.
    void AttachTo(QWidget* control);
    // Opens the menu at a global screen position without waiting for a choice.
    void Popup(int x, int y);
};
