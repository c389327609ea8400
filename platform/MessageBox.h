#pragma once
// Message boxes in the shape of the Windows call: text, caption and a type made of a
// button set and an icon. A GUI program installs a handler that shows a real box; without
// one the box is written to standard error. Tests install a recorder.
#include <functional>

enum : unsigned {
    MB_OK = 0x0000,
    MB_OKCANCEL = 0x0001,
    MB_YESNO = 0x0004,
    MB_ICONERROR = 0x0010,
    MB_ICONQUESTION = 0x0020,
    MB_ICONEXCLAMATION = 0x0030,
    MB_ICONINFORMATION = 0x0040,
    MB_ICONMASK = 0x00F0,
};
enum : int { IDOK = 1, IDCANCEL = 2, IDYES = 6, IDNO = 7 };

using MessageBoxHandler = std::function<int(const char* text, const char* caption, unsigned type)>;

// Shows the box and returns the button pressed (IDOK when nothing asks).
int MessageBox(const char* text, const char* caption, unsigned type);

// Installs a handler and returns the one it replaces; an empty handler restores the
// standard-error box.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);
