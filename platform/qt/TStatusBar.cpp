#include "platform/qt/TStatusBar.h"

#include <QHBoxLayout>

TStatusBar::TStatusBar(QWidget* parent) : QStatusBar(parent), row(new QWidget(this))
{
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    addWidget(row, 1);
}

void TStatusBar::AddPanel(int width)
{
    auto* label = new QLabel(row);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setTextFormat(Qt::PlainText); // messages hold file names, never markup
    row->layout()->addWidget(label);
    panels.push_back(label);
    widths.push_back(width);
    UpdateStretch();
}

void TStatusBar::UpdateStretch()
{
    auto* layout = static_cast<QHBoxLayout*>(row->layout());
    for (size_t i = 0; i < panels.size(); ++i) {
        QLabel* label = panels[i];
        const int width = widths[i];
        const bool last = i + 1 == panels.size();
        label->setMinimumWidth(width);
        label->setMaximumWidth(last ? QWIDGETSIZE_MAX : width);
        layout->setStretch(static_cast<int>(i), last ? 1 : 0);
    }
}

QLabel* TStatusBar::Panel(int index) const
{
    return index >= 0 && index < PanelCount() ? panels[static_cast<size_t>(index)] : nullptr;
}

void TStatusBar::SetPanelText(int index, const std::string& text)
{
    QLabel* label = Panel(index);
    if (!label)
        return;
    label->setText(QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())));
    label->repaint();
}

std::string TStatusBar::PanelText(int index) const
{
    const QLabel* label = Panel(index);
    return label ? label->text().toStdString() : std::string();
}
