#include "platform/qt/TPageControl.h"

#include "platform/qt/TTabSheet.h"

TPageControl::TPageControl(QWidget* parent) : QTabWidget(parent) {}

TTabSheet* TPageControl::Page(int index) const { return qobject_cast<TTabSheet*>(widget(index)); }
