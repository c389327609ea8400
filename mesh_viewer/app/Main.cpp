/*
 * Builds the main window in code and ties its controls, the OpenGL view and the program globals
 * together. The constructor lays out the controls and wires their events, then creates the GL
 * context, the font and the starting view, later steps needing what earlier ones made. Paint,
 * resize and mouse events of the view pass through guarded callbacks to RenderScene, ResizeView,
 * SetViewButton and MoveOverView. The destructor releases the context and writes the search paths
 * back to the settings file read at start, so gSearchPath must still be filled when the form goes.
 */
#include "mesh_viewer/app/Main.h"

#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/view/XbtFont.h"
#include "TQLIB/view/tqRenderDevice.h"
#include "TQLIB/view/tqTexture.h"
#include "mesh_viewer/GridText.h"
#include "mesh_viewer/MeshMgr.h"
#include "mesh_viewer/MessageText.h"
#include "mesh_viewer/SearchPathSettings.h"
#include "mesh_viewer/View.h"
#include "platform/FileSystem.h"
#include "platform/MessageBox.h"
#include "platform/qt/GridNextCell.h"
#include "platform/qt/QtGLContext.h"
#include "platform/qt/TApplication.h"

#include <QGuiApplication>
#include <QMouseEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <functional>

// Defined in Globals.cpp, whose header declares just the shutdown steps.
extern XbtFont gFont;

// Null before the constructor runs and again after the destructor, so code that reports through it
// must accept null, as PrintMessage does.
TForm1* Form1 = nullptr;

namespace {

QString Utf8(const char* text) { return QString::fromUtf8(text); }

// Runs a handler as the form library runs its events: an exception that escapes it is shown
// and the program goes on.
void Guarded(const std::function<void()>& handler) { TApplication::Invoke(handler); }

// The form library's numbering of the view's three buttons; -1 for any other.
int ViewButtonOf(Qt::MouseButton button)
{
    // Qt's button values are bit flags (1, 2, 4), not consecutive indexes, so they are mapped case
    // by case and cannot be cast.
    switch (button) {
    case Qt::LeftButton: return kViewLeft;
    case Qt::RightButton: return kViewRight;
    case Qt::MiddleButton: return kViewMiddle;
    default: return -1;
    }
}

// Place relative to the parent, as the design gives it.
void Place(QWidget* w, int left, int top, int width, int height) { w->setGeometry(left, top, width, height); }

} // namespace

TForm1::TForm1(QWidget* owner) : QWidget(owner)
{
    // Handlers that run during creation (a file-not-found report) reach the form through it.
    Form1 = this;
    // The control pointers have no initial values. FormCreate uses the view and both grids, so the
    // design has to be built before it runs.
    BuildDesign();
    Guarded([this] { FormCreate(this); });
}

TForm1::~TForm1()
{
    // A destructor is noexcept by default: an exception that left FormDestroy unguarded would end
    // the program.
    Guarded([this] { FormDestroy(this); });
    // Cleared after FormDestroy, so that messages raised there still find the form, and only if no
    // other form has taken the pointer over.
    if (Form1 == this)
        Form1 = nullptr;
}

// Makes a button and appends it to the bar. A picture index outside ImageList1 gives a button
// without an icon, and a null hint gives one without a tool tip; neither is reported.
TToolButton* TForm1::AddButton(QToolBar* bar, int picture, const char* hint)
{
    auto* button = new TToolButton(bar);
    if (picture >= 0 && picture < static_cast<int>(ImageList1.size()))
        button->setIcon(ImageList1[static_cast<size_t>(picture)]);
    if (hint)
        button->setToolTip(Utf8(hint));
    // The bar lays its widgets out itself, so buttons stand in the order of the AddButton calls
    // and need no Place.
    bar->addWidget(button);
    return button;
}

// Creates the controls at fixed coordinates for an 800 by 600 form and connects their events. Run
// it once, from the constructor: a second run would create a second set of controls.
void TForm1::BuildDesign()
{
    setWindowTitle("Facetta v0.2.2");
    QFont font("MS Sans Serif");
    // Given in pixels, like the rectangles below, so the text keeps its proportion to them
    // whatever the screen's DPI.
    font.setPixelSize(11);
    setFont(font);
    // The form is still hidden, so Qt holds the resize event back until it is shown. Delivered
    // here, it would reach resizeEvent before the bars and pages exist.
    resize(800, 600);
    // Has to follow the resize, because rect() gives the size just set: for 800 by 600 its centre
    // is (399, 299), which is taken off the screen's centre to get the top left corner.
    if (QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    // The button pictures, indexes 0 to 8.
    const QStyle::StandardPixmap pictures[] = {
        QStyle::SP_DialogResetButton, QStyle::SP_DialogOpenButton, QStyle::SP_DialogSaveButton,
        QStyle::SP_BrowserReload,     QStyle::SP_DialogApplyButton, QStyle::SP_ComputerIcon,
        QStyle::SP_FileIcon,          QStyle::SP_DirIcon,           QStyle::SP_DirOpenIcon,
    };
    // AddButton looks pictures up by index, so the list is filled before the first button is made;
    // otherwise the buttons would silently lack icons.
    for (QStyle::StandardPixmap p : pictures)
        ImageList1.push_back(style()->standardIcon(p));

    auto toolBar = [](QWidget* parent, int left, int top, int width, int height) {
        auto* bar = new QToolBar(parent);
        bar->setIconSize(QSize(16, 16));
        bar->setMovable(false);
        Place(bar, left, top, width, height);
        return bar;
    };

    ToolBar1 = toolBar(this, 0, 0, 800, 25);
    ToolBar1->setStyleSheet("QToolBar { border: 1px solid palette(mid); }");
    ToolButton1 = AddButton(ToolBar1, 5);

    StatusBar1 = new TStatusBar(this);
    Place(StatusBar1, 0, 576, 800, 24);
    // The order of the panels matters: panel 0 shows the text that MoveOverView returns, and panel
    // 2 the text of PrintMessage.
    StatusBar1->AddPanel(120);
    StatusBar1->AddPanel(200);
    StatusBar1->AddPanel(50);

    PageControl1 = new TPageControl(this);
    Place(PageControl1, 0, 24, 225, 553);
    TabSheet1 = new TTabSheet(PageControl1, "Mesh");

    ToolBar2 = toolBar(TabSheet1, 0, 0, 217, 25);
    ToolButton6 = AddButton(ToolBar2, 0);
    ToolButton4 = AddButton(ToolBar2, 1);
    ToolButton5 = AddButton(ToolBar2, 2);
    ToolButton7 = new TToolButton(ToolBar2);  // separator, 8 wide
    ToolButton7->setFixedWidth(8);
    ToolButton7->setEnabled(false);
    ToolButton7->setAutoRaise(true);
    ToolBar2->addWidget(ToolButton7);
    ToolButton8 = AddButton(ToolBar2, 3, "XYZ->XZY");
    ToolButton8->setEnabled(false);
    ToolButton17 = AddButton(ToolBar2, 8, "全目錄轉換");

    ListBox2 = new TListBox(TabSheet1);
    Place(ListBox2, 0, 24, 57, 121);
    ListBox2->SetMultiSelect(true);
    ListBox1 = new TListBox(TabSheet1);
    Place(ListBox1, 56, 24, 161, 121);

    ToolBar4 = toolBar(TabSheet1, 0, 145, 217, 24);
    ToolButton2 = AddButton(ToolBar4, 4, "合併");

    StringGrid1 = new TStringGrid(TabSheet1);
    Place(StringGrid1, 0, 168, 217, 241);
    StringGrid1->SetColCount(2);
    StringGrid1->SetFixedCols(1);
    StringGrid1->SetFixedRows(1);
    StringGrid1->SetColWidth(0, 64);
    // A starting width only: showEvent fits this column to the room the grid really has.
    StringGrid1->SetColWidth(1, 147);
    StringGrid1->SetDefaultRowHeight(18);
    StringGrid1->SetEditing(true);
    StringGrid1->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    StringGrid1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    StringGrid2 = new TStringGrid(TabSheet1);
    Place(StringGrid2, 0, 416, 216, 105);
    StringGrid2->SetColCount(2);
    StringGrid2->SetFixedCols(1);
    StringGrid2->SetFixedRows(1);
    StringGrid2->SetColWidth(0, 64);
    StringGrid2->SetColWidth(1, 145);
    StringGrid2->SetDefaultRowHeight(18);
    StringGrid2->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);

    TabSheet2 = new TTabSheet(PageControl1, "LOD");
    TabSheet2->setEnabled(false);

    TabSheet3 = new TTabSheet(PageControl1, "Skin");
    ToolBar3 = toolBar(TabSheet3, 0, 0, 217, 25);
    ToolButton9 = AddButton(ToolBar3, 6);
    ToolButton10 = AddButton(ToolBar3, 7);
    ToolButton11 = AddButton(ToolBar3, 2);
    ToolButton15 = new TToolButton(ToolBar3);
    ToolButton15->setFixedWidth(8);
    ToolButton15->setEnabled(false);
    ToolButton15->setAutoRaise(true);
    ToolBar3->addWidget(ToolButton15);
    ToolButton16 = AddButton(ToolBar3, 0);
    TreeView1 = new TTreeView(TabSheet3);
    Place(TreeView1, 0, 24, 217, 153);
    TreeView1->setToolTip(Utf8("骨架"));
    ToolBar5 = toolBar(TabSheet3, 0, 177, 217, 24);
    ToolButton3 = AddButton(ToolBar5, 6);
    ToolButton12 = AddButton(ToolBar5, 0);
    ListBox3 = new TListBox(TabSheet3);
    Place(ListBox3, 0, 201, 217, 137);
    ListBox3->setToolTip(Utf8("皮膚模型"));
    ToolBar6 = toolBar(TabSheet3, 0, 338, 217, 24);
    ToolButton13 = AddButton(ToolBar6, 6);
    ToolButton14 = AddButton(ToolBar6, 0);
    ListBox4 = new TListBox(TabSheet3);
    Place(ListBox4, 0, 362, 217, 159);
    ListBox4->setToolTip(Utf8("動作"));

    TabSheet4 = new TTabSheet(PageControl1, "Morph");
    PageControl1->SetActivePageIndex(0);

    ScrollBox1 = new QtGLContext;
    // The view is not placed directly. The container holds it in the form, so this rectangle, and
    // later the one in resizeEvent, is set on the container.
    ScrollBox1Container = ScrollBox1->Container(this);
    Place(ScrollBox1Container, 224, 24, 577, 553);
    ScrollBox1Container->setAutoFillBackground(true);
    QPalette teal = ScrollBox1Container->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    ScrollBox1Container->setPalette(teal);

    SaveDialog1.DefaultExt = "MDQ";

    PopupMenu1 = new TPopupMenu(this);
    Delete1 = PopupMenu1->AddItem("DeleteMesh");
    TexCoordFlipU1 = PopupMenu1->AddItem("TexCoordFlipU");
    TexCoordFlipV1 = PopupMenu1->AddItem("TexCoordFlipV");
    // Connected before the menu, so that the row is picked before the menu opens.
    connect(ListBox1, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        Guarded([&] { ListBox1ContextPopup(ListBox1, at.x(), at.y()); });
    });
    // Qt calls the slots of one signal in the order they were connected, which is what lets the
    // handler above run first.
    PopupMenu1->AttachTo(ListBox1);

    // Events.
    ToolButton6->OnClick = [this](TObject* s) { ToolButton6Click(s); };
    ToolButton4->OnClick = [this](TObject* s) { ToolButton4Click(s); };
    ToolButton5->OnClick = [this](TObject* s) { ToolButton5Click(s); };
    ToolButton17->OnClick = [this](TObject* s) { ToolButton17Click(s); };
    ToolButton2->OnClick = [this](TObject* s) { ToolButton2Click(s); };
    ListBox2->OnClick = [this](TObject* s) { ListBox2Click(s); };
    ListBox1->OnClick = [this](TObject* s) { ListBox1Click(s); };
    StringGrid1->OnClick = [this](TObject* s) { StringGrid1Click(s); };
    StringGrid1->OnKeyDown = [this](TObject* s, std::uint16_t& key, TShiftState shift) { StringGrid1KeyDown(s, key, shift); };
    // An edit left without Enter is applied as Enter applies it.
    StringGrid1->OnEditLeft = [this](TObject*) { ApplyTransformGrid(this); };
    StringGrid1->OnMouseMove = [this](TObject* s, TShiftState shift, int x, int y) { StringGrid1MouseMove(s, shift, x, y); };
    Delete1->OnClick = [this](TObject* s) { Delete1Click(s); };
    TexCoordFlipU1->OnClick = [this](TObject* s) { TexCoordFlipU1Click(s); };
    TexCoordFlipV1->OnClick = [this](TObject* s) { TexCoordFlipV1Click(s); };

    ScrollBox1->paint = [this] { Guarded([this] { FormPaint(this); }); };
    ScrollBox1->resized = [this](int, int) {
        Guarded([this] { ScrollBox1Resize(this); });
    };
    ScrollBox1->input = [this](QEvent* event) { return ViewInput(event); };
    // A button released anywhere, also away from the view, is no longer held over it.
    qApp->installEventFilter(this);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    // Installed on the application object, this filter sees releases meant for other objects too.
    // Those of ScrollBox1 are left out because ViewInput reports them.
    if (event->type() == QEvent::MouseButtonRelease && watched != ScrollBox1) {
        SetViewButton(ViewButtonOf(static_cast<QMouseEvent*>(event)->button()), false);
    }
    // The event is observed, not consumed, so the release still reaches the control it was meant
    // for.
    return QWidget::eventFilter(watched, event);
}

void TForm1::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The value column ends at the grid's edge, beside a vertical scroll bar where there is
    // one, so that the grid never scrolls sideways and hides its labels.
    for (TStringGrid* grid : {StringGrid1, StringGrid2}) {
        // With a viewport 200 wide and labels 64 wide, the value column gets 136. The lower bound
        // of 1 keeps the width positive when the labels alone fill the grid.
        grid->SetColWidth(1, std::max(1, grid->viewport()->width() - grid->columnWidth(0)));
        grid->horizontalScrollBar()->setValue(0);
    }
}

void TForm1::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Anchors: the page control keeps its left, top and bottom, the view all four sides,
    // the tool and status bars span the width.
    const int w = width(), h = height();
    // The numbers repeat the design's margins: at 800 by 600 the status bar starts at 576, the
    // page control is 553 high and the view is 577 by 553, just as BuildDesign places them. A
    // margin changed there has to be changed here as well.
    ToolBar1->setGeometry(0, 0, w, 25);
    StatusBar1->setGeometry(0, h - 24, w, 24);
    // In a form less than 47 high the difference is negative; the bound turns it into an empty
    // rectangle.
    PageControl1->setGeometry(0, 24, 225, std::max(0, h - 47));
    ScrollBox1Container->setGeometry(224, 24, std::max(0, w - 223), std::max(0, h - 47));
}

// Turns Qt mouse events of the view into calls of the ScrollBox1 handlers. Returns true for an
// event it has handled and false for one it leaves alone.
bool TForm1::ViewInput(QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease: {
        auto* e = static_cast<QMouseEvent*>(event);
        const int button = ViewButtonOf(e->button());
        if (button < 0)
            return false;  // buttons beyond the three are not the view's
        // Qt's buttons() is the state after the event: a press includes its button, a release no
        // longer does. The button that changed is therefore passed separately.
        const TShiftState shift = TShiftState::FromQt(e->modifiers(), e->buttons());
        // Qt gives the position in floating point; toPoint rounds it, so 10.6 becomes 11.
        const QPoint p = e->position().toPoint();
        if (event->type() == QEvent::MouseButtonPress)
            Guarded([&] { ScrollBox1MouseDown(this, button, shift, p.x(), p.y()); });
        else
            Guarded([&] { ScrollBox1MouseUp(this, button, shift, p.x(), p.y()); });
        return true;
    }
    case QEvent::MouseMove: {
        auto* e = static_cast<QMouseEvent*>(event);
        const TShiftState shift = TShiftState::FromQt(e->modifiers(), e->buttons());
        const QPoint p = e->position().toPoint();
        Guarded([&] { ScrollBox1MouseMove(this, shift, p.x(), p.y()); });
        return true;
    }
    default:
        return false;
    }
}

void TForm1::FormCreate(TObject*)
{
    // The context comes first: the device state, the font's lists and the projection set below all
    // belong to it.
    gDevice.CreateContext(ScrollBox1, 16, hdc, hrc);
    gDevice.InitState();
    gFont.Create(hdc);
    const int h = ScrollBox1->Height();
    // The height may still be 0 here, so 1 stands in to keep the aspect ratio from dividing by
    // zero. A view of 577 by 553 gives about 1.04.
    gDevice.Perspective(45.0f, static_cast<float>(ScrollBox1->Width()) / static_cast<float>(h > 0 ? h : 1), 0.1f, 1000.0f);
    InitFormView(this);
    // The view window may not report its size before its first paint: take it now, so that
    // the first frame has its real size.
    ScrollBox1Resize(this);
}

void TForm1::FormDestroy(TObject*)
{
    // Runs from the destructor's body, while the view window and startFolder still exist; Qt
    // deletes the child widgets later, in the base class destructor.
    gDevice.ReleaseContext(ScrollBox1, hdc, hrc);
    hdc = nullptr;
    hrc = nullptr;
    SaveSearchPaths(this);
}

void TForm1::FormPaint(TObject*)
{
    // A size change that the window has not reported yet is taken before the frame.
    if (ScrollBox1->Width() != gViewWidth || ScrollBox1->Height() != gViewHeight)
        ScrollBox1Resize(this);
    RenderScene(hdc);
}

void TForm1::ScrollBox1Resize(TObject*) { ResizeView(ScrollBox1->Width(), ScrollBox1->Height()); }

// Held buttons are tracked through these SetViewButton calls, not through the shift state. A
// release that went unreported would leave a button counted as held, hence the event filter.
void TForm1::ScrollBox1MouseDown(TObject*, int button, TShiftState, int, int) { SetViewButton(button, true); }

void TForm1::ScrollBox1MouseUp(TObject*, int button, TShiftState, int, int) { SetViewButton(button, false); }

void TForm1::ScrollBox1MouseMove(TObject*, TShiftState, int x, int y)
{
    StatusBar1->SetPanelText(0, MoveOverView(x, y, hdc));
}

// Writes the fixed labels of both grids, sets the starting camera, remembers the current folder
// and loads the search paths from it.
void InitFormView(TForm1* form)
{
    TStringGrid& g1 = *form->StringGrid1;
    // Cells takes the column first, then the row: this is the heading of the value column.
    g1.Cells[1][0] = "Value";
    g1.SetRowCount(12);
    const char* transformLabels[] = {"Attrib", "PosX",   "PosY",   "PosZ",   "RotX",     "RotY",
                                     "RotZ",   "ScaleX", "ScaleY", "ScaleZ", "Vertices", "Triangle"};
    // Row 0 is the heading row, rows 1 to 9 hold position, rotation and scale, and rows 10 and 11
    // the counts. The row count, the label array and this bound must stay equal.
    for (int r = 0; r < 12; ++r)
        g1.Cells[0][r] = transformLabels[r];

    TStringGrid& g2 = *form->StringGrid2;
    g2.Cells[1][0] = "Value";
    g2.SetRowCount(6);
    const char* meshLabels[] = {"Attrib", "Name", "Vertices", "Triangles", "ListIndex", "Texture"};
    for (int r = 0; r < 6; ++r)
        g2.Cells[0][r] = meshLabels[r];

    gCamera.target = TQVEC3(0, 0, 0);
    gCamera.SetOrbit(45.0f, 30.0f, 10.0f);
    gCamera.Update();
    gCamera.UpdateInverse();

    // Any length: the folder is kept whole, however deep.
    form->startFolder = CurrentFolder().c_str();
    LoadSearchPaths(form);
}

void LoadSearchPaths(TForm1* form)
{
    // Needs startFolder, which InitFormView sets just before. The folder is taken once, so loading
    // and saving use the same file even if the current folder changes during the run.
    form->settingsUnread = !ReadSearchPaths(SettingsFileIn(form->startFolder.Safe()), gSearchPath);
}

void SaveSearchPaths(TForm1* form)
{
    // A file that did not read at start may keep folders this run never saw.
    if (form->settingsUnread)
        return;
    // The settings are written at exit, when the form is going: a failure, which leaves the
    // old file whole, is said in a box of its own.
    const std::string path = SettingsFileIn(form->startFolder.Safe());
    if (!WriteSearchPaths(path, gSearchPath)) {
        const std::string text = "The settings file \"" + path + "\" was not written: " + std::strerror(errno) + ".";
        MessageBox(text.c_str(), "Facetta", MB_OK | MB_ICONEXCLAMATION);
    }
}

// Does nothing without a form, which lets code report before the form exists or after it has gone.
void PrintMessage(TForm1* form, const char* format, ...)
{
    if (!form)
        return;
    va_list args;
    va_start(args, format);
    const std::string text = FormatMessageText(format, args);
    va_end(args);
    form->StatusBar1->SetPanelText(2, text);
}

// A null name is replaced by an empty string, because passing null for %s is undefined.
void ReportFileNotFound(const char* name) { PrintMessage(Form1, "File: %s not found", name ? name : ""); }
