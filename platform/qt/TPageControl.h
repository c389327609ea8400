#pragma once
// Tabbed pages; each page is a TTabSheet that adds itself with its caption.
#include <QTabWidget>

class TTabSheet;

class TPageControl : public QTabWidget {
    Q_OBJECT
public:
    explicit TPageControl(QWidget* parent = nullptr);

    int PageCount() const { return count(); }
    TTabSheet* Page(int index) const;
    int ActivePageIndex() const { return currentIndex(); }
    void SetActivePageIndex(int index) { setCurrentIndex(index); }
};
