#pragma once
// TForm1: Facetta's main window, with the group and mesh lists, the transform and mesh
// grids, the tool buttons of the file commands and the OpenGL view.
#include "TQLIB/foundation/TQSTR.h"
#include "platform/GLContext.h"
#include "platform/qt/Events.h"
#include "platform/qt/TListBox.h"
#include "platform/qt/TMenuItem.h"
#include "platform/qt/TOpenDialog.h"
#include "platform/qt/TPageControl.h"
#include "platform/qt/TPopupMenu.h"
#include "platform/qt/TSaveDialog.h"
#include "platform/qt/TStatusBar.h"
#include "platform/qt/TStringGrid.h"
#include "platform/qt/TTabSheet.h"
#include "platform/qt/TToolButton.h"
#include "platform/qt/TTreeView.h"

#include <QIcon>
#include <QToolBar>
#include <QWidget>
#include <cstdint>
#include <vector>

class QtGLContext;

class TForm1 : public QWidget {
    Q_OBJECT
public:
    explicit TForm1(QWidget* owner);
    ~TForm1() override;

    // The design's controls, in its order.
    QToolBar* ToolBar1;
    TToolButton* ToolButton1;
    TStatusBar* StatusBar1;
    TPageControl* PageControl1;
    TTabSheet* TabSheet1;
    QToolBar* ToolBar2;
    TToolButton* ToolButton6;
    TToolButton* ToolButton4;
    TToolButton* ToolButton5;
    TToolButton* ToolButton7;
    TToolButton* ToolButton8;
    TToolButton* ToolButton17;
    TListBox* ListBox2;
    TListBox* ListBox1;
    QToolBar* ToolBar4;
    TToolButton* ToolButton2;
    TStringGrid* StringGrid1;
    TStringGrid* StringGrid2;
    TTabSheet* TabSheet2;
    TTabSheet* TabSheet3;
    QToolBar* ToolBar3;
    TToolButton* ToolButton9;
    TToolButton* ToolButton10;
    TToolButton* ToolButton11;
    TToolButton* ToolButton15;
    TToolButton* ToolButton16;
    TTreeView* TreeView1;
    QToolBar* ToolBar5;
    TToolButton* ToolButton3;
    TToolButton* ToolButton12;
    TListBox* ListBox3;
    QToolBar* ToolBar6;
    TToolButton* ToolButton13;
    TToolButton* ToolButton14;
    TListBox* ListBox4;
    TTabSheet* TabSheet4;
    QtGLContext* ScrollBox1;        // the OpenGL view's window
    QWidget* ScrollBox1Container;  // what holds it in the form
    std::vector<QIcon> ImageList1;
    TOpenDialog OpenDialog1;
    TSaveDialog SaveDialog1;
    TPopupMenu* PopupMenu1;
    TMenuItem* Delete1;
    TMenuItem* TexCoordFlipU1;
    TMenuItem* TexCoordFlipV1;

    // Own fields.
    HDC hdc = nullptr;
    HGLRC hrc = nullptr;
    TQSTR startFolder;
    // "Facetta.ini" was there at start but did not read: it is left as it is at exit.
    bool settingsUnread = false;

    void FormCreate(TObject* sender);
    void FormDestroy(TObject* sender);
    void FormPaint(TObject* sender);

    void ScrollBox1Resize(TObject* sender);
    // button: 0 left, 1 right, 2 middle; any other is ignored.
    void ScrollBox1MouseDown(TObject* sender, int button, TShiftState shift, int x, int y);
    void ScrollBox1MouseUp(TObject* sender, int button, TShiftState shift, int x, int y);
    void ScrollBox1MouseMove(TObject* sender, TShiftState shift, int x, int y);

    void ToolButton6Click(TObject* sender);
    void ListBox2Click(TObject* sender);
    void ListBox1Click(TObject* sender);
    // A context-menu request at x, y on the mesh list's rows, before its menu opens.
    void ListBox1ContextPopup(TObject* sender, int x, int y);
    void StringGrid1Click(TObject* sender);
    void StringGrid1KeyDown(TObject* sender, std::uint16_t& key, TShiftState shift);
    void StringGrid1MouseMove(TObject* sender, TShiftState shift, int x, int y);
    void Delete1Click(TObject* sender);
    void ToolButton2Click(TObject* sender);
    void TexCoordFlipU1Click(TObject* sender);
    void TexCoordFlipV1Click(TObject* sender);

    void ToolButton4Click(TObject* sender);
    void ToolButton5Click(TObject* sender);
    void ToolButton17Click(TObject* sender);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildDesign();
    TToolButton* AddButton(QToolBar* bar, int picture, const char* hint = nullptr);
    bool ViewInput(QEvent* event);

    bool gridMoveSeen = false;  // the transform grid's mouse handler has seen a move
    int gridLastY = 0;
};

// The main form, set when it is created.
extern TForm1* Form1;

void InitFormView(TForm1* form);
void LoadSearchPaths(TForm1* form);
void SaveSearchPaths(TForm1* form);
void FillGroupList(TForm1* form);
void FillMeshList(TForm1* form);
void FillTransformGrid(TForm1* form);
void ApplyTransformGrid(TForm1* form);
void FillMeshInfoGrid(TForm1* form);

// printf-style text, at most 511 characters, into status panel 2, painted at once.
void PrintMessage(TForm1* form, const char* format, ...) __attribute__((format(printf, 2, 3)));
