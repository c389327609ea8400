#pragma once
// A status bar of numbered text panels, each of a fixed width; the last one stretches to
// the right edge. A panel's new text is painted before SetPanelText returns, so it shows
// also while a long command keeps the message loop waiting.
#include <QLabel>
#include <QStatusBar>
#include <string>
#include <vector>

class TStatusBar : public QStatusBar {
    Q_OBJECT
public:
    explicit TStatusBar(QWidget* parent = nullptr);

    // Adds panel number PanelCount() with the given width in pixels.
    void AddPanel(int width);
    int PanelCount() const { return static_cast<int>(panels.size()); }
    // An index out of range is ignored.
    void SetPanelText(int index, const std::string& text);
    std::string PanelText(int index) const;
    // The panel's label, null when out of range (for tests and styling).
    QLabel* Panel(int index) const;

private:
    void UpdateStretch();

    std::vector<QLabel*> panels;
    std::vector<int> widths;
    QWidget* row;
};
