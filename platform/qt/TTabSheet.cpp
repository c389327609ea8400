/*
 * Keeps the caption as the widget's window title and, given a page control, adds itself there as a
 * tab.
 */
#include "platform/qt/TTabSheet.h"

#include "platform/qt/TPageControl.h"

TTabSheet::TTabSheet(TPageControl* pageControl, const std::string& caption)
{
    setWindowTitle(QString::fromStdString(caption));
    if (pageControl)
        pageControl->addTab(this, windowTitle());
}

std::string TTabSheet::Caption() const { return windowTitle().toStdString(); }
