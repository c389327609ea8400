/*
 * Hides the header on construction; everything else is the stock QTreeWidget.
 */
#include "platform/qt/TTreeView.h"

TTreeView::TTreeView(QWidget* parent) : QTreeWidget(parent)
{
    setHeaderHidden(true);
}
