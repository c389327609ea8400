#pragma once
// Picks a file name to save to, which need not exist; an existing file is not asked about
// (see TFileDialog).
#include "platform/qt/TFileDialog.h"

class TSaveDialog : public TFileDialog {
public:
    explicit TSaveDialog(QWidget* owner = nullptr) : TFileDialog(Kind::Save, owner) {}
};
