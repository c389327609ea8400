#pragma once
// Event types of the form controls. Every event is a std::function member that may be
// empty; the control passes itself as the sender. Exceptions that escape a handler are
// caught by the control and shown by the application object (TApplication::HandleException).
#include "platform/qt/TShiftState.h"

#include <QObject>
#include <cstdint>
#include <functional>

using TObject = QObject;

using TNotifyEvent = std::function<void(TObject* sender)>;
// The handler may set key to 0 to keep the control from handling the key itself.
using TKeyEvent = std::function<void(TObject* sender, std::uint16_t& key, TShiftState shift)>;
// Positions are in the control's own pixels.
using TMouseMoveEvent = std::function<void(TObject* sender, TShiftState shift, int x, int y)>;
