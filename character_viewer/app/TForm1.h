#pragma once
// Rigora's main form: the character, segment, search-folder and weapon grids on the left,
// the GL view on the right, the status bar below; and the playback loop of the play button.
#include "TQLIB/foundation/TQSTR.h"
#include "platform/GLContext.h"
#include "platform/qt/TOpenDialog.h"
#include "platform/qt/TSaveDialog.h"

#include <QWidget>
#include <cstdint>
#include <string>

class QtGLContext;
class TPageControl;
class TStatusBar;
class TStringGrid;
class TTabSheet;
class TToolButton;
class QEvent;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    // programFolder: where "Rigora.ini" lies; the executable's folder unless given (tests).
    explicit TForm1(QWidget* owner = nullptr, const char* programFolder = nullptr);
    ~TForm1() override;

    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    TTabSheet* TabSheet2;
    TTabSheet* TabSheet3;
    TToolButton* ToolButton1;
    TToolButton* ToolButton2;
    TToolButton* ToolButton3;
    TToolButton* ToolButton4;
    TToolButton* ToolButton6;
    TToolButton* ToolButton7;
    TToolButton* ToolButton9;
    TToolButton* ToolButton14;
    TToolButton* ToolButton10;
    TToolButton* ToolButton11;
    TToolButton* ToolButton12;
    TToolButton* ToolButton13;
    TStringGrid* StringGrid2; // characters
    TStringGrid* StringGrid3; // search folders
    TStringGrid* StringGrid4; // weapon
    QWidget* Panel1;
    TStringGrid* StringGrid1; // segments
    QtGLContext* ScrollBox1;  // the GL view
    QWidget* ScrollBox1Container;
    TStatusBar* StatusBar1;
    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;

    HDC hdc = nullptr;
    HGLRC hrc = nullptr;
    TQSTR currentFile;
    TQSTR programFolder;
    // "Rigora.ini" was there at start but did not read: it is left as it is at exit.
    bool keepSettingsFile = false;

    void FormCreate();
    void FormDestroy();
    void FormPaint();
    void InitFormView();

    void ToolButton1Click();
    void ToolButton2Click();
    void ToolButton3Click();
    void ToolButton4Click();
    void ToolButton6Click();
    void ToolButton7Click();
    void ToolButton9Click();
    void ToolButton10Click();
    void ToolButton11Click();
    void StringGrid2Click();
    void StringGrid2DblClick();
    void StringGrid2KeyDown(uint16_t& key);
    void StringGrid1Click();
    void StringGrid1KeyDown(uint16_t& key);
    void StringGrid4DblClick();
    void ScrollBox1Resize(int width, int height);
    void ScrollBox1MouseDown(int button);
    void ScrollBox1MouseUp(int button);
    void ScrollBox1MouseMove(int x, int y);

    void FillCharacterGrid();
    void FillSegmentGrid();
    void FillPathGrid();
    void FillWeaponGrid();
    // False when a cell was refused: its text would not read back from the list file as the
    // field it was written as (a comma, a line break, an id that begins with "//").
    bool CommitCharacterRow();
    bool CommitSegmentRow();
    // True, with "No characters to save" in panel 2, when the list is empty.
    bool NothingToSave();
    void SetCurrentFileName(const char* name);
    void ShowStatusText(const char* text);
    void Render();
    void PlayLoop();

    std::string SettingsFile() const;

private:
    bool ViewInput(QEvent* event);

    // Mouse over the view: held flags for left, right and middle, and the last position.
    unsigned char mouseButtons[3] = {0, 0, 0};
    bool firstMove = true;
    int lastX = 0, lastY = 0;
};

// 1 while stopped, 0 while the play button's loop runs.
extern unsigned char gStopped;
