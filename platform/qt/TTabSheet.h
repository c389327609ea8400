#pragma once
// One page of a TPageControl; the controls of the page are its children. A disabled page
// can still be shown, its controls cannot be used.
#include <QWidget>
#include <string>

class TPageControl;

class TTabSheet : public QWidget {
    Q_OBJECT
public:
    // Appends the page to `pageControl` with the caption (UTF-8).
    TTabSheet(TPageControl* pageControl, const std::string& caption);
    std::string Caption() const;
};
