#include "platform/qt/TMenuItem.h"

#include "platform/qt/TApplication.h"

TMenuItem::TMenuItem(const std::string& caption, QObject* parent) : QAction(QString::fromStdString(caption), parent)
{
    connect(this, &QAction::triggered, this, [this] { TApplication::Invoke(OnClick, this); });
}

std::string TMenuItem::Caption() const { return text().toStdString(); }
