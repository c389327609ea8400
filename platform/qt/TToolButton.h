#pragma once
// A tool button. In the check style it stays down after a click and comes up at the next;
// its down state changes before OnClick runs, so the handler sees the new state. The
// handler may run a message loop of its own: a further click on the same button is then
// delivered inside it. A click takes the focus before OnClick runs, so an edit elsewhere
// (a grid's cell) has ended by then.
#include "platform/qt/Events.h"

#include <QToolButton>

enum class TToolButtonStyle { tbsButton, tbsCheck };

class TToolButton : public QToolButton {
    Q_OBJECT
public:
    explicit TToolButton(QWidget* parent = nullptr);

    void SetStyle(TToolButtonStyle style);
    TToolButtonStyle Style() const { return style; }
    bool Down() const;
    // Sets the down state without running OnClick.
    void SetDown(bool down);
    // Clicks as the user would: the button takes the focus (a disabled one does nothing).
    void Click();

    TNotifyEvent OnClick;

private:
    TToolButtonStyle style = TToolButtonStyle::tbsButton;
};
