#pragma once
// One command of a popup menu; OnClick runs when it is chosen.
#include "platform/qt/Events.h"

#include <QAction>
#include <string>

class TMenuItem : public QAction {
    Q_OBJECT
public:
    TMenuItem(const std::string& caption, QObject* parent);
    std::string Caption() const;
    // Chooses the item as the user would (a disabled item does nothing).
    void Click() { trigger(); }

    TNotifyEvent OnClick;
};
