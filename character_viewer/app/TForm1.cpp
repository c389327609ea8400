#include "character_viewer/app/TForm1.h"

#include "character_viewer/ListFields.h"
#include "character_viewer/RigoraSettings.h"
#include "character_viewer/RigoraView.h"
#include "character_viewer/app/RigoraGlobals.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/qt/GridNextCell.h"
#include "platform/qt/QtGLContext.h"
#include "platform/qt/TPageControl.h"
#include "platform/qt/TStatusBar.h"
#include "platform/qt/TStringGrid.h"
#include "platform/qt/TTabSheet.h"
#include "platform/qt/TToolButton.h"
#include "platform/qt/VirtualKeys.h"

#include <QEventLoop>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPointer>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

unsigned char gStopped = 1;

namespace {

const char* const kListFilter = "*.txt|*.txt|*.*|*.*";
const char* const kModelFilter = "*.MD3|*.MD3";
const char* const kImageFilter = "Image|*.JPG;*.BMP;*.TGA";

TToolButton* AddButton(QHBoxLayout* bar, QWidget* parent, const char* hint, QStyle::StandardPixmap icon)
{
    auto* button = new TToolButton(parent);
    if (hint)
        button->setToolTip(QString::fromUtf8(hint));
    button->setIcon(parent->style()->standardIcon(icon));
    button->setAutoRaise(true);
    bar->addWidget(button);
    return button;
}

QHBoxLayout* AddToolBar(QVBoxLayout* page)
{
    auto* bar = new QHBoxLayout;
    bar->setSpacing(1);
    page->addLayout(bar);
    return bar;
}

void AddSeparator(QHBoxLayout* bar) { bar->addSpacing(8); }

std::string Decimal(int n) { return std::to_string(n); }

float Aspect(int width, int height) { return static_cast<float>(width) / static_cast<float>(height > 0 ? height : 1); }

void Warn(const std::string& text) { MessageBox(text.c_str(), "Rigora", MB_OK | MB_ICONEXCLAMATION); }

std::string LoadErrorText(const char* name) { return std::string("Error Loading: ") + name; }

// What, which file, and the reason the system gave for the failed write.
std::string NotWritten(const char* what, const std::string& name, int reason)
{
    return std::string(what) + " \"" + name + "\" was not written: " + std::strerror(reason);
}

// Cells are committed as list fields: a cell whose text would not read back as its field is
// refused, and the first refused cell of a row says why.
class RowCheck {
public:
    bool Fits(const std::string& text, bool startsLine = false)
    {
        const FieldFault fault = OneFieldFault(text.c_str(), startsLine);
        if (refused == FieldFault::None)
            refused = fault;
        return fault == FieldFault::None;
    }
    bool Taken() const { return refused == FieldFault::None; }
    const char* Reason() const
    {
        switch (refused) {
        case FieldFault::Comma: return "No commas: they end the fields of the list file";
        case FieldFault::LineBreak: return "No line breaks: they end the characters of the list file";
        case FieldFault::CommentMark: return "No ids that begin with \"//\": the list file skips such lines";
        default: return "";
        }
    }

private:
    FieldFault refused = FieldFault::None;
};

} // namespace

TForm1::TForm1(QWidget* owner, const char* folder) : QWidget(owner), OpenDialog1(this), SaveDialog1(this)
{
    setWindowTitle(QString::fromUtf8("Rigora Ver 0.1.4"));
    QFont font = this->font();
    font.setFamily("MS Sans Serif");
    setFont(font);
    resize(1010, 720);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(0);
    auto* body = new QHBoxLayout;
    top->addLayout(body, 1);
    auto* left = new QVBoxLayout;
    body->addLayout(left);

    PageControl1 = new TPageControl(this);
    PageControl1->setFixedWidth(390);
    left->addWidget(PageControl1, 3);

    TabSheet1 = new TTabSheet(PageControl1, "MD3");
    auto* md3 = new QVBoxLayout(TabSheet1);
    md3->setContentsMargins(2, 2, 2, 2);
    QHBoxLayout* bar1 = AddToolBar(md3);
    ToolButton1 = AddButton(bar1, TabSheet1, "製作新檔", QStyle::SP_FileIcon);
    ToolButton2 = AddButton(bar1, TabSheet1, "開啟舊檔", QStyle::SP_DialogOpenButton);
    ToolButton3 = AddButton(bar1, TabSheet1, "存檔", QStyle::SP_DialogSaveButton);
    ToolButton4 = AddButton(bar1, TabSheet1, "另存新檔", QStyle::SP_DriveFDIcon);
    AddSeparator(bar1);
    ToolButton6 = AddButton(bar1, TabSheet1, "新增人物", QStyle::SP_FileDialogNewFolder);
    ToolButton7 = AddButton(bar1, TabSheet1, "刪除人物", QStyle::SP_TrashIcon);
    AddSeparator(bar1);
    ToolButton9 = AddButton(bar1, TabSheet1, "撥放", QStyle::SP_MediaPlay);
    ToolButton9->SetStyle(TToolButtonStyle::tbsCheck);
    // Buttons without an action are shown inert, so that none looks like a way to stop play.
    ToolButton14 = AddButton(bar1, TabSheet1, nullptr, QStyle::SP_MediaStop);
    ToolButton14->setEnabled(false);
    bar1->addStretch();
    StringGrid2 = new TStringGrid(TabSheet1);
    StringGrid2->setToolTip(QString::fromUtf8("人物"));
    StringGrid2->SetColCount(5);
    StringGrid2->SetFixedCols(0);
    StringGrid2->SetFixedRows(1);
    StringGrid2->SetEditing(true);
    static const int characterWidths[] = {60, 80, 90, 80, 50};
    for (int c = 0; c < 5; ++c)
        StringGrid2->SetColWidth(c, characterWidths[c]);
    md3->addWidget(StringGrid2);

    TabSheet2 = new TTabSheet(PageControl1, "Option");
    auto* option = new QVBoxLayout(TabSheet2);
    option->setContentsMargins(2, 2, 2, 2);
    QHBoxLayout* bar2 = AddToolBar(option);
    ToolButton10 = AddButton(bar2, TabSheet2, "新增路徑", QStyle::SP_FileDialogNewFolder);
    ToolButton11 = AddButton(bar2, TabSheet2, "刪除路徑", QStyle::SP_TrashIcon);
    bar2->addStretch();
    StringGrid3 = new TStringGrid(TabSheet2);
    StringGrid3->setToolTip(QString::fromUtf8("搜尋路徑"));
    StringGrid3->SetColCount(1);
    StringGrid3->SetFixedCols(0);
    StringGrid3->SetFixedRows(0);
    StringGrid3->SetColWidth(0, 360);
    option->addWidget(StringGrid3);

    TabSheet3 = new TTabSheet(PageControl1, "Weapon");
    auto* weapon = new QVBoxLayout(TabSheet3);
    weapon->setContentsMargins(2, 2, 2, 2);
    QHBoxLayout* bar3 = AddToolBar(weapon);
    ToolButton12 = AddButton(bar3, TabSheet3, nullptr, QStyle::SP_ArrowLeft);
    ToolButton13 = AddButton(bar3, TabSheet3, nullptr, QStyle::SP_ArrowRight);
    ToolButton12->setEnabled(false);
    ToolButton13->setEnabled(false);
    bar3->addStretch();
    StringGrid4 = new TStringGrid(TabSheet3);
    StringGrid4->SetColCount(2);
    StringGrid4->SetFixedCols(1);
    StringGrid4->SetFixedRows(1);
    StringGrid4->SetRowCount(7);
    StringGrid4->SetColWidth(0, 70);
    StringGrid4->SetColWidth(1, 290);
    weapon->addWidget(StringGrid4);

    Panel1 = new QWidget(this);
    Panel1->setFixedWidth(390);
    auto* panel = new QVBoxLayout(Panel1);
    panel->setContentsMargins(2, 2, 2, 2);
    StringGrid1 = new TStringGrid(Panel1);
    StringGrid1->setToolTip(QString::fromUtf8("畫格設定"));
    StringGrid1->SetColCount(6);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetEditing(true);
    for (int c = 0; c < 6; ++c)
        StringGrid1->SetColWidth(c, c == 0 ? 40 : 62);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    panel->addWidget(StringGrid1);
    left->addWidget(Panel1, 2);

    ScrollBox1 = new QtGLContext;
    ScrollBox1Container = ScrollBox1->Container(this);
    ScrollBox1Container->setMinimumSize(200, 200);
    body->addWidget(ScrollBox1Container, 1);

    StatusBar1 = new TStatusBar(this);
    StatusBar1->AddPanel(100);
    StatusBar1->AddPanel(250);
    StatusBar1->AddPanel(50);
    top->addWidget(StatusBar1);

    // Events, named after control and event.
    ToolButton1->OnClick = [this](TObject*) { ToolButton1Click(); };
    ToolButton2->OnClick = [this](TObject*) { ToolButton2Click(); };
    ToolButton3->OnClick = [this](TObject*) { ToolButton3Click(); };
    ToolButton4->OnClick = [this](TObject*) { ToolButton4Click(); };
    ToolButton6->OnClick = [this](TObject*) { ToolButton6Click(); };
    ToolButton7->OnClick = [this](TObject*) { ToolButton7Click(); };
    ToolButton9->OnClick = [this](TObject*) { ToolButton9Click(); };
    ToolButton10->OnClick = [this](TObject*) { ToolButton10Click(); };
    ToolButton11->OnClick = [this](TObject*) { ToolButton11Click(); };
    StringGrid2->OnClick = [this](TObject*) { StringGrid2Click(); };
    StringGrid2->OnDblClick = [this](TObject*) { StringGrid2DblClick(); };
    StringGrid2->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { StringGrid2KeyDown(key); };
    StringGrid1->OnClick = [this](TObject*) { StringGrid1Click(); };
    StringGrid1->OnKeyDown = [this](TObject*, uint16_t& key, TShiftState) { StringGrid1KeyDown(key); };
    // An edit left without Enter is committed as Enter commits it, with the same refusals.
    StringGrid2->OnEditLeft = [this](TObject*) { CommitCharacterRow(); };
    StringGrid1->OnEditLeft = [this](TObject*) { CommitSegmentRow(); };
    StringGrid4->OnDblClick = [this](TObject*) { StringGrid4DblClick(); };
    ScrollBox1->paint = [this] { FormPaint(); };
    ScrollBox1->resized = [this](int w, int h) { ScrollBox1Resize(w, h); };
    ScrollBox1->input = [this](QEvent* event) { return ViewInput(event); };

    programFolder = folder ? folder : ProgramFolder().c_str();
    FormCreate();
}

TForm1::~TForm1() { FormDestroy(); }

void TForm1::FormCreate()
{
    gDevice.CreateContext(ScrollBox1, 16, hdc, hrc);
    gDevice.InitState();
    gDevice.Perspective(45.0f, Aspect(ScrollBox1->Width(), ScrollBox1->Height()), 0.1f, 1000.0f);
    InitFormView();
}

void TForm1::InitFormView()
{
    static const char* const characterHeaders[] = {"編號", "名稱", "模型", "材質", "動畫數"};
    static const char* const segmentHeaders[] = {"編號", "開始(S)", "結束(E)", "循環(LS)", "循環(LE)", "ID"};
    static const char* const weaponLabels[] = {"參數", "名稱", "模型", "材質", "連接", "TagNum", "TagName"};
    for (int c = 0; c < 5; ++c)
        StringGrid2->Cells[c][0] = characterHeaders[c];
    for (int c = 0; c < 6; ++c)
        StringGrid1->Cells[c][0] = segmentHeaders[c];
    StringGrid4->SetRowCount(7);
    for (int r = 0; r < 7; ++r)
        StringGrid4->Cells[0][r] = weaponLabels[r];
    FillCharacterGrid();
    FillSegmentGrid();

    gCamera.target = {0.0f, 0.0f, 0.0f};
    gCamera.SetOrbit(45.0f, 30.0f, 10.0f);
    gCamera.Update();
    gCamera.UpdateInverse();

    gSearchPath.AddDirOf("Data/");
    keepSettingsFile = !LoadSearchPaths(gSearchPath, SettingsFile().c_str());
    FillPathGrid();
}

std::string TForm1::SettingsFile() const { return SettingsFileName(programFolder.Safe()); }

void TForm1::FormDestroy()
{
    // Stop a running playback loop: nothing may draw on this form once it is going.
    gStopped = 1;
    // The textures go while their context is current; after the release GL is out of reach.
    gTextures.Clear();
    gDevice.ReleaseContext(ScrollBox1, hdc, hrc);
    hdc = nullptr;
    hrc = nullptr;
    if (keepSettingsFile)
        return;
    const std::string settings = SettingsFile();
    if (!SaveSearchPaths(gSearchPath, settings.c_str()))
        Warn(NotWritten("The settings file", settings, errno) + ".");
}

void TForm1::FormPaint() { Render(); }

void TForm1::Render() { RenderScene(hdc, gCamera, gMD3Mgr.model); }

void TForm1::ScrollBox1Resize(int width, int height)
{
    gDevice.Viewport(width, height);
    gDevice.Perspective(45.0f, Aspect(width, height), 0.1f, 1000.0f);
}

bool TForm1::ViewInput(QEvent* event)
{
    auto buttonIndex = [](Qt::MouseButton b) {
        return b == Qt::LeftButton ? 0 : b == Qt::RightButton ? 1 : b == Qt::MiddleButton ? 2 : -1;
    };
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        const int index = buttonIndex(static_cast<QMouseEvent*>(event)->button());
        if (index < 0)
            return false;
        if (event->type() == QEvent::MouseButtonPress)
            ScrollBox1MouseDown(index);
        else
            ScrollBox1MouseUp(index);
        return true;
    }
    case QEvent::MouseMove: {
        const QPointF p = static_cast<QMouseEvent*>(event)->position();
        ScrollBox1MouseMove(static_cast<int>(p.x()), static_cast<int>(p.y()));
        return true;
    }
    default:
        return false;
    }
}

void TForm1::ScrollBox1MouseDown(int button) { mouseButtons[button] = 1; }

void TForm1::ScrollBox1MouseUp(int button) { mouseButtons[button] = 0; }

void TForm1::ScrollBox1MouseMove(int x, int y)
{
    if (firstMove) {
        firstMove = false;
        lastX = x;
        lastY = y;
    }
    const int dx = x - lastX;
    const int dy = y - lastY;
    if (mouseButtons[0]) {
        gCamera.orbit.x += static_cast<float>(dy);
        gCamera.orbit.y += static_cast<float>(dx);
        gCamera.Update();
        gCamera.UpdateInverse();
        gFPS.Tick();
        Render();
    }
    if (mouseButtons[1]) {
        gCamera.orbit.z += static_cast<float>(dy) * 0.1f;
        gCamera.Update();
        gCamera.UpdateInverse();
        gFPS.Tick();
        Render();
    }
    lastX = x;
    lastY = y;
    ShowStatusText("L:旋轉 R:縮放");
}

// Tool buttons.

void TForm1::ToolButton1Click()
{
    gMD3Mgr.Clear();
    FillCharacterGrid();
    FillSegmentGrid();
    FillWeaponGrid();
    Render();
    // The new list has no file yet: its first save asks for a name rather than replacing
    // the list last opened or saved.
    SetCurrentFileName("");
}

void TForm1::ToolButton2Click()
{
    OpenDialog1.Filter = kListFilter;
    if (!OpenDialog1.Execute())
        return;
    const std::string name = OpenDialog1.FileName;
    gSearchPath.AddFullPathOf(name.c_str());
    FillPathGrid();
    gMD3Mgr.Load(name.c_str());
    SetCurrentFileName(name.c_str());
    FillCharacterGrid();
    // The list opens on its first cell, put there without a click; its character then becomes
    // current as by a click, so that the segment grid shows its segments and edits land in
    // them. An empty list leaves no character current and the other grids empty.
    StringGrid2->SetFixedRows(1);
    if (gMD3Mgr.heads.num > 0) {
        StringGrid2Click();
    } else {
        FillSegmentGrid();
        FillWeaponGrid();
        Render();
    }
}

// A list whose file name is longer than three characters and ends in "NID" would be its own
// side file: the save would write the ids over the characters. Such a name is refused with a
// message.
static bool RefusedListName(const char* name)
{
    if (!IsRefusedListName(name))
        return false;
    Warn(std::string("A character list may not be named \"") + name +
         "\": its side file (the name ending in \"NID\") would replace it.");
    return true;
}

// Saves the characters to the list file and its side file; false, with a message naming
// the file that was not written and why, when a write failed.
static bool SaveList(const char* name)
{
    const MD3Mgr::SaveResult result = gMD3Mgr.Save(name);
    const int reason = errno;
    switch (result) {
    case MD3Mgr::SaveResult::WriteFailed:
        Warn(NotWritten("The character list", name, reason) + ".");
        return false;
    case MD3Mgr::SaveResult::SideFileFailed:
        Warn(NotWritten("The side file", SideFileName(name), reason) + ": the segment ids of \"" +
             name + "\" are not saved.");
        return false;
    default:
        return true;
    }
}

// An empty list writes no file; saying so keeps a save from looking done.
bool TForm1::NothingToSave()
{
    if (gMD3Mgr.heads.num > 0)
        return false;
    ShowStatusText("No characters to save");
    return true;
}

void TForm1::ToolButton3Click()
{
    if (currentFile.length == 0)
        ToolButton4Click();
    else if (!NothingToSave() && !RefusedListName(currentFile.text))
        SaveList(currentFile.text);
}

void TForm1::ToolButton4Click()
{
    // No name is asked for a list that would not be written.
    if (NothingToSave())
        return;
    SaveDialog1.Filter = kListFilter;
    SaveDialog1.OverwritePrompt = true; // the dialog is shared with the search folders
    if (!SaveDialog1.Execute())
        return;
    const std::string name = SaveDialog1.FileName;
    if (RefusedListName(name.c_str()))
        return;
    // Only a list that was written becomes the current file, with its folder searched.
    if (!SaveList(name.c_str()))
        return;
    gSearchPath.AddFullPathOf(name.c_str());
    FillPathGrid();
    SetCurrentFileName(name.c_str());
}

void TForm1::ToolButton6Click()
{
    gMD3Mgr.AddHead();
    FillCharacterGrid();
}

void TForm1::ToolButton7Click()
{
    gMD3Mgr.DeleteCurrent();
    FillCharacterGrid();
    FillSegmentGrid();
}

void TForm1::ToolButton10Click()
{
    SaveDialog1.Filter = "*.*|*.*";
    SaveDialog1.OverwritePrompt = false; // only the chosen name's folder is used
    if (!SaveDialog1.Execute())
        return;
    gSearchPath.AddFullPathOf(SaveDialog1.FileName.c_str());
    FillPathGrid();
}

void TForm1::ToolButton11Click()
{
    gSearchPath.Remove(StringGrid3->Row());
    FillPathGrid();
}

// Character grid.

void TForm1::StringGrid2Click()
{
    gMD3Mgr.Select(StringGrid2->Row() - 1);
    if (gMD3Mgr.status == MD3Mgr::kFileNotFound)
        ShowStatusText("File not Found");
    else if (gMD3Mgr.status == MD3Mgr::kReadFailed && gMD3Mgr.current)
        ShowStatusText(LoadErrorText(gMD3Mgr.current->modelFile.Safe()).c_str());
    FillWeaponGrid();
    FillSegmentGrid();
    Render();
}

void TForm1::StringGrid2DblClick()
{
    const int col = StringGrid2->Col();
    if (col == 2)
        OpenDialog1.Filter = kModelFilter;
    else if (col == 3)
        OpenDialog1.Filter = kImageFilter;
    else
        return;
    if (!OpenDialog1.Execute())
        return;
    const char* bare = gSearchPath.AddFullPathOf(OpenDialog1.FileName.c_str());
    const std::string name = bare ? bare : "";
    FillPathGrid();
    StringGrid2->Cells[col][StringGrid2->Row()] = name;
    CommitCharacterRow();
}

// A refused commit swallows the key: the cursor stays on the cell, whose text can be typed
// again, and the reason stays in panel 2.
void TForm1::StringGrid2KeyDown(uint16_t& key)
{
    if (key == VK_RETURN) {
        if (CommitCharacterRow())
            GridNextCell(StringGrid2);
        else
            key = 0;
    } else if (key >= VK_LEFT && key <= VK_DOWN) {
        if (!CommitCharacterRow())
            key = 0;
    }
}

bool TForm1::CommitCharacterRow()
{
    const int r = StringGrid2->Row();
    RowCheck check;
    if (MDHead* c = gMD3Mgr.Select(r - 1)) {
        // A refused cell leaves its field as it was; the refill shows the old text. The id
        // starts the character's line.
        TQSTR* const texts[] = {&c->id, &c->name, &c->modelFile, &c->skinFile};
        for (int col = 0; col < 4; ++col) {
            const std::string text = StringGrid2->Cells[col][r];
            if (check.Fits(text, col == 0))
                *texts[col] = text.c_str();
        }
        const std::string count = StringGrid2->Cells[4][r];
        if (check.Fits(count))
            c->SetSegmentCount(TypedSegmentCount(count.c_str()));
        FillSegmentGrid();
        // The selection read the model anew, which took off the weapon hanging at the old one.
        FillWeaponGrid();
    }
    FillCharacterGrid();
    if (!check.Taken())
        ShowStatusText(check.Reason());
    Render();
    return check.Taken();
}

void TForm1::FillCharacterGrid()
{
    const int n = gMD3Mgr.heads.num;
    if (n == 0) {
        StringGrid2->SetRowCount(2);
        for (int c = 0; c < 5; ++c)
            StringGrid2->Cells[c][1] = "";
        StringGrid2->setEnabled(false);
        return;
    }
    StringGrid2->setEnabled(true);
    StringGrid2->SetRowCount(n + 1);
    // Setting the fixed rows puts the cursor back on the first cell: only when they change.
    if (StringGrid2->FixedRows() != 1)
        StringGrid2->SetFixedRows(1);
    for (int i = 0; i < n; ++i) {
        const MDHead& h = *gMD3Mgr.heads[i];
        StringGrid2->Cells[0][i + 1] = h.id.Safe();
        StringGrid2->Cells[1][i + 1] = h.name.Safe();
        StringGrid2->Cells[2][i + 1] = h.modelFile.Safe();
        StringGrid2->Cells[3][i + 1] = h.skinFile.Safe();
        StringGrid2->Cells[4][i + 1] = Decimal(h.segmentCount);
    }
}

// Segment grid.

void TForm1::StringGrid1Click()
{
    if (!gMD3Mgr.current)
        return;
    gMD3Mgr.current->SelectSegment(StringGrid1->Row() - 1);
    FillSegmentGrid();
}

void TForm1::StringGrid1KeyDown(uint16_t& key)
{
    if (key == VK_RETURN) {
        if (CommitSegmentRow())
            GridNextCell(StringGrid1);
        else
            key = 0;
    } else if (key >= VK_LEFT && key <= VK_DOWN) {
        if (!CommitSegmentRow())
            key = 0;
    }
}

bool TForm1::CommitSegmentRow()
{
    MDHead* c = gMD3Mgr.current;
    if (!c || !c->selected)
        return true;
    const int r = StringGrid1->Row();
    MDFrameSeg& s = *c->selected;
    RowCheck check;
    int32_t* const values[] = {&s.start, &s.end, &s.loopStart, &s.loopEnd, &s.id};
    for (int col = 1; col <= 5; ++col) {
        const std::string text = StringGrid1->Cells[col][r];
        if (check.Fits(text))
            *values[col - 1] = ReadDecimal(text.c_str());
        else // the grid is not refilled here: the refused cell alone gets its value back
            StringGrid1->Cells[col][r] = Decimal(*values[col - 1]);
    }
    if (!check.Taken())
        ShowStatusText(check.Reason());
    return check.Taken();
}

void TForm1::FillSegmentGrid()
{
    const MDHead* c = gMD3Mgr.current;
    if (!c || c->segments.num == 0) {
        StringGrid1->setEnabled(false);
        StringGrid1->SetRowCount(2);
        for (int col = 1; col <= 4; ++col)
            StringGrid1->Cells[col][1] = "";
        return;
    }
    StringGrid1->setEnabled(true);
    StringGrid1->SetRowCount(c->segments.num + 1);
    for (int i = 0; i < c->segments.num; ++i) {
        const MDFrameSeg& s = c->segments[i];
        StringGrid1->Cells[0][i + 1] = Decimal(i);
        StringGrid1->Cells[1][i + 1] = Decimal(s.start);
        StringGrid1->Cells[2][i + 1] = Decimal(s.end);
        StringGrid1->Cells[3][i + 1] = Decimal(s.loopStart);
        StringGrid1->Cells[4][i + 1] = Decimal(s.loopEnd);
        StringGrid1->Cells[5][i + 1] = Decimal(s.id);
    }
}

// Search folders and weapon.

void TForm1::FillPathGrid()
{
    StringGrid3->SetRowCount(gSearchPath.folders.num);
    for (int i = 0; i < gSearchPath.folders.num; ++i)
        StringGrid3->Cells[0][i] = gSearchPath.folders[i]->Safe();
}

void TForm1::FillWeaponGrid()
{
    const MD3Mesh* surface = gMD3Mgr.AttachedSurface();
    StringGrid4->Cells[1][1] = surface ? surface->name : "";
    StringGrid4->Cells[1][2] = gMD3Mgr.weaponModel.Safe();
    StringGrid4->Cells[1][3] = gMD3Mgr.weaponSkin.Safe();
    if (gMD3Mgr.tagNames.num > 0)
        StringGrid4->Cells[1][4] = gMD3Mgr.CurrentTagName();
    StringGrid4->Cells[1][5] = "0";
    StringGrid4->Cells[1][6] = "";
    const MD3Model* m = gMD3Mgr.AttachedModel();
    if (!m)
        return;
    StringGrid4->Cells[1][5] = Decimal(static_cast<int>(m->numTags));
    std::string names;
    if (m->numFrames > 0)
        for (uint32_t q = 0; q < m->numTags; ++q)
            names += std::string(m->tags[0][q].name) + ", ";
    StringGrid4->Cells[1][6] = names;
}

void TForm1::StringGrid4DblClick()
{
    if (!gMD3Mgr.model)
        return;
    switch (StringGrid4->Row()) {
    case 1:
    case 4:
        gMD3Mgr.NextTag();
        FillWeaponGrid();
        break;
    case 2: {
        OpenDialog1.Filter = kModelFilter;
        if (OpenDialog1.Execute()) {
            const char* bare = gSearchPath.AddFullPathOf(OpenDialog1.FileName.c_str());
            if (bare) {
                const std::string name = bare; // the search path's result is reused by the read
                if (gMD3Mgr.AttachWeapon(name.c_str()) == MD3Mgr::AttachResult::ReadFailed)
                    ShowStatusText(LoadErrorText(name.c_str()).c_str());
            }
            FillWeaponGrid();
        }
        break;
    }
    case 3: {
        OpenDialog1.Filter = kImageFilter;
        if (OpenDialog1.Execute()) {
            const char* bare = gSearchPath.AddFullPathOf(OpenDialog1.FileName.c_str());
            const std::string name = bare ? bare : "";
            const int texture = bare && gMD3Mgr.loadTexture ? gMD3Mgr.loadTexture(name.c_str()) : 0;
            gMD3Mgr.SetWeaponSkin(name.c_str(), texture);
            FillWeaponGrid();
        }
        break;
    }
    default:
        break;
    }
    Render();
}

void TForm1::SetCurrentFileName(const char* name)
{
    currentFile = name;
    StatusBar1->SetPanelText(1, currentFile.Safe());
}

void TForm1::ShowStatusText(const char* text) { StatusBar1->SetPanelText(2, text); }

// Playback.

void TForm1::ToolButton9Click()
{
    QPointer<TForm1> alive(this);
    PlayLoop();
    if (alive)
        ToolButton9->SetDown(false);
}

void TForm1::PlayLoop()
{
    gStopped = !gStopped;
    gFPS.Tick();
    // Every handler runs nested in here; one of them may end the program and its forms.
    QPointer<TForm1> alive(this);
    while (!gStopped) {
        // One turn handles the events that are waiting. A quit request (the main form
        // closed, the application asked to end) ends the turn's loop with another code, or
        // at once, and is left standing for the application's own loop, which then ends.
        constexpr int kTurnDone = 0x7E57A11;
        QEventLoop turn;
        QTimer::singleShot(0, &turn, [&turn] { turn.exit(kTurnDone); });
        if (turn.exec() != kTurnDone || !alive) {
            gStopped = 1;
            return;
        }
        if (gStopped)
            break;
        gFPS.Update();
        char text[128];
        std::snprintf(text, sizeof text, "FPS: %d ", gFPS.fps);
        StatusBar1->SetPanelText(0, text);
        gMD3Mgr.Animate(gFPS.frameTime);
        Render();
    }
}
