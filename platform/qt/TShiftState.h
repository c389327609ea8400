#pragma once
// The set of modifier keys and mouse buttons held during a key or mouse event.
#include <Qt>

enum TShiftFlag : unsigned {
    ssShift = 0x01,
    ssAlt = 0x02,
    ssCtrl = 0x04,
    ssLeft = 0x08,
    ssRight = 0x10,
    ssMiddle = 0x20,
    ssDouble = 0x40,
};

struct TShiftState {
    unsigned bits = 0;
    bool Contains(TShiftFlag flag) const { return (bits & flag) != 0; }
    bool operator==(const TShiftState&) const = default;

    // The state of a Qt event: its keyboard modifiers and the mouse buttons held.
    static TShiftState FromQt(Qt::KeyboardModifiers modifiers, Qt::MouseButtons buttons = Qt::NoButton);
};
