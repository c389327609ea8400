#include "platform/qt/TShiftState.h"

TShiftState TShiftState::FromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons)
{
    unsigned bits = 0;
    if (modifiers & Qt::ShiftModifier)
        bits |= ssShift;
    if (modifiers & Qt::AltModifier)
        bits |= ssAlt;
    if (modifiers & Qt::ControlModifier)
        bits |= ssCtrl;
    if (buttons & Qt::LeftButton)
        bits |= ssLeft;
    if (buttons & Qt::RightButton)
        bits |= ssRight;
    if (buttons & Qt::MiddleButton)
        bits |= ssMiddle;
    return TShiftState{bits};
}
