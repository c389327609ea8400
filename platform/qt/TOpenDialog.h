#pragma once
// Picks an existing file to open (see TFileDialog).
#include "platform/qt/TFileDialog.h"

class TOpenDialog : public TFileDialog {
public:
    explicit TOpenDialog(QWidget* owner = nullptr) : TFileDialog(Kind::Open, owner) {}
};
