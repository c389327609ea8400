#include "platform/qt/TPopupMenu.h"

#include <QAbstractScrollArea>

TPopupMenu::TPopupMenu(QWidget* parent) : QMenu(parent) {}

TMenuItem* TPopupMenu::AddItem(const std::string& caption)
{
    auto* item = new TMenuItem(caption, this);
    addAction(item);
    return item;
}

void TPopupMenu::AttachTo(QWidget* control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint& at) {
        // Scrolling controls report the position on their viewport.
        const auto* area = qobject_cast<QAbstractScrollArea*>(control);
        const QWidget* origin = area ? area->viewport() : control;
        popup(origin->mapToGlobal(at));
    });
}

void TPopupMenu::Popup(int x, int y) { popup(QPoint(x, y)); }
