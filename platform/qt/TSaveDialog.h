#pragma once
// Picks a file name to save to, which need not exist; replacing an existing file is asked
// about first unless OverwritePrompt is off (see TFileDialog).
#include "platform/qt/TFileDialog.h"

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(QWidget* owner = nullptr) : TFileDialog(Kind::Save, owner) {}
};
