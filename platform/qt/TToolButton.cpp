#include "platform/qt/TToolButton.h"

#include "platform/qt/TApplication.h"

TToolButton::TToolButton(QWidget* parent) : QToolButton(parent)
{
    setAutoRaise(true);
    // A click takes the focus, as on a form: an edit open elsewhere (a grid's cell editor)
    // ends before the click runs.
    setFocusPolicy(Qt::StrongFocus);
    // Qt flips a checkable button before it emits clicked.
    connect(this, &QAbstractButton::clicked, this, [this] { TApplication::Invoke(OnClick, this); });
}

void TToolButton::SetStyle(TToolButtonStyle newStyle)
{
    style = newStyle;
    setCheckable(style == TToolButtonStyle::tbsCheck);
}

void TToolButton::Click()
{
    if (isEnabled())
        setFocus(Qt::MouseFocusReason);
    click();
}

bool TToolButton::Down() const { return style == TToolButtonStyle::tbsCheck ? isChecked() : isDown(); }

void TToolButton::SetDown(bool down)
{
    if (style == TToolButtonStyle::tbsCheck)
        setChecked(down);
    else
        setDown(down);
}
