// Rigora's main form on Qt's offscreen platform (its GL view gets no context there): lists
// opened and saved through answered dialogs, grid edits by keyboard and mouse, search
// folders, weapons, and the playback loop.
#include "character_viewer/app/RigoraGlobals.h"
#include "character_viewer/app/TForm1.h"
#include "platform/FileSystem.h"
#include "platform/qt/TApplication.h"
#include "platform/qt/TPageControl.h"
#include "platform/qt/TStatusBar.h"
#include "platform/qt/TStringGrid.h"
#include "platform/qt/TToolButton.h"
#include "tests/rigora_core/Md3Fixture.h"
#include "tests/support/TestSupport.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

const fs::path kPlayers = fs::path(OA_DATA) / "models/players";
const fs::path kWeapons = fs::path(OA_DATA) / "models/weapons2";

std::vector<std::string> gSkins;
int RecordSkin(const char* name)
{
    gSkins.push_back(name ? name : "");
    return 40 + static_cast<int>(gSkins.size());
}

class RigoraForm : public testing::Test {
protected:
    void SetUp() override
    {
        gMD3Mgr.Clear();
        gMD3Mgr.weaponModel = "";
        gMD3Mgr.weaponSkin = "";
        gMD3Mgr.status = MD3Mgr::kLoaded;
        gMD3Mgr.loadTexture = RecordSkin;
        gSkins.clear();
        gSearchPath.Clear();
        gStopped = 1;
        TFileDialog::SetAnswerHook([this](TFileDialog& dialog) {
            filters.push_back(dialog.Filter);
            if (answers.empty())
                return false;
            dialog.FileName = answers.front();
            answers.pop_front();
            return !dialog.FileName.empty();
        });
        form = std::make_unique<TForm1>(nullptr, (dir.path().string() + "/").c_str());
        form->show();
        QApplication::setActiveWindow(form.get());
    }
    void TearDown() override
    {
        form.reset();
        TFileDialog::SetAnswerHook({});
        gSearchPath.Clear();
        gMD3Mgr.Clear();
    }

    std::string Cell(TStringGrid* grid, int c, int r) { return grid->Cell(c, r); }
    std::vector<std::string> Row(TStringGrid* grid, int r)
    {
        std::vector<std::string> out;
        for (int c = 0; c < grid->ColCount(); ++c)
            out.push_back(grid->Cell(c, r));
        return out;
    }
    std::vector<std::string> Folders()
    {
        std::vector<std::string> out;
        for (int i = 0; i < gSearchPath.folders.num; ++i)
            out.push_back(gSearchPath.folders[i]->Safe());
        return out;
    }
    std::vector<std::string> Column(TStringGrid* grid, int c)
    {
        std::vector<std::string> out;
        for (int r = 0; r < grid->RowCount(); ++r)
            out.push_back(grid->Cell(c, r));
        return out;
    }
    std::string Panel(int i) { return form->StatusBar1->PanelText(i); }
    // The form's own boxes, without the GL driver's report of the missing context.
    std::vector<RecordedBox> FormBoxes()
    {
        std::vector<RecordedBox> out;
        for (const RecordedBox& box : boxes.boxes)
            if (box.caption != "ERROR")
                out.push_back(box);
        return out;
    }
    // A list of OpenArena players: the upper body, the legs, and one without a model.
    std::string WritePlayers()
    {
        return dir.Write("players.txt",
                         "major,Major,upper.md3,torso.tga,2,0,10,0,0,11,30,15,25,\r\n"
                         "legs,Major's legs,lower.md3,lower.tga,0,\r\n"
                         "ghost,Ghost,ghost.md3,,0,\r\n");
    }
    bool HavePlayers()
    {
        return fs::exists(kPlayers / "major/upper.md3") && fs::exists(kWeapons / "machinegun/mgun.tga");
    }
    void Key(TStringGrid* grid, Qt::Key key)
    {
        QWidget* target = QApplication::focusWidget() ? QApplication::focusWidget() : grid;
        QTest::keyClick(target, key);
    }
    void Type(TStringGrid* grid, const char* text)
    {
        grid->setFocus();
        QTest::keyClicks(grid, QString::fromUtf8(text).left(1));
        QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text).mid(1));
    }
    // Opens the editor of the grid's current cell and pastes the text over what it holds.
    void Paste(TStringGrid* grid, const char* text)
    {
        QGuiApplication::clipboard()->setText(QString::fromUtf8(text));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_F2);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    }
    void ClickCell(TStringGrid* grid, int c, int r)
    {
        const QRect cell = grid->visualRect(grid->model()->index(r, c));
        QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, cell.center());
    }

    MessageBoxRecorder boxes;
    TempFolder dir;
    std::deque<std::string> answers;
    std::vector<std::string> filters;
    std::unique_ptr<TForm1> form;
};

TEST_F(RigoraForm, StartsWithItsTextsAndWritesRigoraIniAtTheEnd)
{
    EXPECT_EQ(form->windowTitle().toStdString(), "Rigora Ver 0.1.4");
    EXPECT_EQ(Row(form->StringGrid2, 0), (std::vector<std::string>{"編號", "名稱", "模型", "材質", "動畫數"}));
    EXPECT_EQ(Row(form->StringGrid1, 0),
              (std::vector<std::string>{"編號", "開始(S)", "結束(E)", "循環(LS)", "循環(LE)", "ID"}));
    std::vector<std::string> labels;
    for (int r = 0; r < form->StringGrid4->RowCount(); ++r)
        labels.push_back(Cell(form->StringGrid4, 0, r));
    EXPECT_EQ(labels, (std::vector<std::string>{"參數", "名稱", "模型", "材質", "連接", "TagNum", "TagName"}));
    EXPECT_EQ(form->PageControl1->PageCount(), 3);
    EXPECT_EQ(form->StatusBar1->PanelCount(), 3);
    EXPECT_FALSE(form->StringGrid2->isEnabled());
    EXPECT_EQ(form->StringGrid2->RowCount(), 2);
    EXPECT_EQ(Folders(), std::vector<std::string>{"Data/"});
    EXPECT_EQ(Cell(form->StringGrid3, 0, 0), "Data/");
    EXPECT_FLOAT_EQ(gCamera.orbit.x, 45.0f);
    EXPECT_FLOAT_EQ(gCamera.orbit.y, 30.0f);
    EXPECT_FLOAT_EQ(gCamera.orbit.z, 10.0f);

    form.reset();
    EXPECT_EQ(ReadBytes(dir.path() / "Rigora.ini"), "Data/\r\n");
}

TEST_F(RigoraForm, OpensSavesAndSavesAsThroughTheDialogs)
{
    const std::string list = WritePlayers();
    answers = {list};
    form->ToolButton2->Click();
    EXPECT_EQ(filters.back(), "*.txt|*.txt|*.*|*.*");
    EXPECT_EQ(Panel(1), list);
    EXPECT_EQ(Folders(), (std::vector<std::string>{"Data/", dir.path().string() + "/"}));
    ASSERT_EQ(form->StringGrid2->RowCount(), 4);
    EXPECT_TRUE(form->StringGrid2->isEnabled());
    EXPECT_EQ(Row(form->StringGrid2, 2), (std::vector<std::string>{"legs", "Major's legs", "lower.md3", "lower.tga", "0"}));

    // Save writes the file it came from, byte for byte as it was.
    const std::string before = ReadBytes(list);
    fs::remove(list);
    form->ToolButton3->Click();
    EXPECT_EQ(ReadBytes(list), before);
    EXPECT_EQ(ReadBytes(dir.path() / "players.NID"), "major,2,0,0,\r\nlegs,0,\r\nghost,0,\r\n");

    // Save as: a name like a side file is refused with a message; cancel changes nothing.
    answers = {(dir.path() / "copy.nid").string()};
    form->ToolButton4->Click();
    ASSERT_EQ(FormBoxes().size(), 1u);
    EXPECT_NE(FormBoxes()[0].text.find("NID"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir.path() / "copy.nid"));
    EXPECT_EQ(Panel(1), list);
    form->ToolButton4->Click();
    EXPECT_EQ(Panel(1), list);

    const std::string copy = (dir.path() / "copy.txt").string();
    answers = {copy};
    form->ToolButton4->Click();
    EXPECT_EQ(Panel(1), copy);
    EXPECT_EQ(ReadBytes(copy), before);

    // A new list has no file name, and with no characters the save writes nothing.
    form->ToolButton1->Click();
    EXPECT_FALSE(form->StringGrid2->isEnabled());
    EXPECT_EQ(Panel(1), "");
    fs::remove(copy);
    form->ToolButton3->Click();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(Panel(2), "No characters to save");
}

TEST_F(RigoraForm, ANewListIsSavedUnderANameOfItsOwn)
{
    const std::string list = WritePlayers();
    const std::string before = ReadBytes(list);
    answers = {list};
    form->ToolButton2->Click();
    form->ToolButton1->Click();
    EXPECT_EQ(Panel(1), "");
    form->ToolButton6->Click();

    // Save asks for a name; cancelled, it writes nothing, and the list last opened stays.
    const size_t asked = filters.size();
    form->ToolButton3->Click();
    EXPECT_EQ(filters.size(), asked + 1);
    EXPECT_EQ(ReadBytes(list), before);
    EXPECT_EQ(Panel(1), "");
    const std::string fresh = (dir.path() / "fresh.txt").string();
    answers = {fresh};
    form->ToolButton3->Click();
    EXPECT_EQ(Panel(1), fresh);
    EXPECT_EQ(ReadBytes(fresh), ",,,,0,\r\n");
    EXPECT_EQ(ReadBytes(list), before);
    EXPECT_TRUE(FormBoxes().empty());
}

// Nothing is written for a list without characters: no name is asked, and the current file
// and the search folders stay as they were.
TEST_F(RigoraForm, SavingNoCharactersSaysSoAndChangesNothing)
{
    const std::string list = dir.Write("comments.txt", "// nobody here\r\n");
    answers = {list};
    form->ToolButton2->Click();
    ASSERT_EQ(Panel(1), list);
    ASSERT_EQ(gMD3Mgr.heads.num, 0);
    const std::vector<std::string> folders = Folders();
    fs::create_directory(dir.path() / "elsewhere");
    const std::string other = (dir.path() / "elsewhere" / "other.txt").string();
    for (TToolButton* button : {form->ToolButton3, form->ToolButton4}) {
        form->ShowStatusText("");
        answers = {other};
        const size_t asked = filters.size();
        button->Click();
        EXPECT_EQ(Panel(2), "No characters to save");
        EXPECT_EQ(filters.size(), asked);
        EXPECT_EQ(Panel(1), list);
        EXPECT_EQ(Folders(), folders);
        EXPECT_EQ(ReadBytes(list), "// nobody here\r\n");
        EXPECT_FALSE(fs::exists(other));
        EXPECT_FALSE(fs::exists(dir.path() / "comments.NID"));
    }
    EXPECT_TRUE(FormBoxes().empty());
}

TEST_F(RigoraForm, AFailedSaveSaysSoAndKeepsTheFileNameAndFolders)
{
    const std::string list = WritePlayers();
    answers = {list};
    form->ToolButton2->Click();
    const std::vector<std::string> folders = Folders();
    const std::string listText = ReadBytes(list);

    // A folder that is not there, a "folder" that is the list itself; and where the list or
    // its side file is to be, a folder stands, which no file replaces.
    fs::create_directories(dir.path() / "taken" / "list.txt");
    fs::create_directories(dir.path() / "ids" / "list.NID");
    const std::string nowhere = (dir.path() / "no folder" / "list.txt").string();
    const std::string inFile = (dir.path() / "players.txt" / "list.txt").string();
    const std::string taken = (dir.path() / "taken" / "list.txt").string();
    const std::string ids = (dir.path() / "ids" / "list.txt").string();
    const struct {
        std::string file, text;
    } cases[] = {
        {nowhere, "The character list \"" + nowhere + "\" was not written: No such file or directory."},
        {inFile, "The character list \"" + inFile + "\" was not written: Not a directory."},
        {taken, "The character list \"" + taken + "\" was not written: Is a directory."},
        {ids, "The side file \"" + (dir.path() / "ids" / "list.NID").string() +
                  "\" was not written: Is a directory: the segment ids of \"" + ids +
                  "\" are not saved."},
    };
    for (const auto& c : cases) {
        boxes.boxes.clear();
        answers = {c.file};
        form->ToolButton4->Click();
        EXPECT_EQ(Panel(1), list);
        EXPECT_EQ(Folders(), folders) << c.file;
        ASSERT_EQ(FormBoxes().size(), 1u) << c.file;
        EXPECT_EQ(FormBoxes()[0].text, c.text);
        EXPECT_EQ(FormBoxes()[0].caption, "Rigora");
    }
    EXPECT_FALSE(fs::exists(dir.path() / "no folder"));

    // Save to a current file whose folder has gone says so too.
    fs::create_directory(dir.path() / "gone");
    const std::string gone = (dir.path() / "gone" / "list.txt").string();
    answers = {gone};
    form->ToolButton4->Click();
    ASSERT_EQ(Panel(1), gone);
    fs::remove_all(dir.path() / "gone");
    boxes.boxes.clear();
    form->ToolButton3->Click();
    ASSERT_EQ(FormBoxes().size(), 1u);
    EXPECT_EQ(FormBoxes()[0].text,
              "The character list \"" + gone + "\" was not written: No such file or directory.");
    EXPECT_EQ(Panel(1), gone);

    // A save that works asks only whether the list is to be replaced; no folder that
    // refused the list is kept at the end.
    boxes.boxes.clear();
    answers = {list};
    {
        MessageBoxRecorder yes(IDYES);
        form->ToolButton4->Click();
        ASSERT_EQ(yes.boxes.size(), 1u);
        EXPECT_EQ(yes.boxes[0].text, "\"" + list + "\" already exists.\nDo you want to replace it?");
    }
    EXPECT_TRUE(FormBoxes().empty());
    EXPECT_EQ(Panel(1), list);
    EXPECT_EQ(ReadBytes(list), listText);
    form.reset();
    const std::string ini = ReadBytes(dir.path() / "Rigora.ini");
    for (const char* folder : {"no folder/", "players.txt/", "taken/", "ids/"})
        EXPECT_EQ(ini.find((dir.path() / folder).string()), std::string::npos) << ini;
}

TEST_F(RigoraForm, EnterCommitsTheRowAndTheCursorMoveSelectsTheNext)
{
    form->ToolButton6->Click();
    form->ToolButton6->Click();
    ASSERT_EQ(form->StringGrid2->RowCount(), 3);
    TStringGrid* grid = form->StringGrid2;
    grid->SetCol(1);
    grid->SetRow(1);
    ASSERT_EQ(gMD3Mgr.current, gMD3Mgr.heads[0]);
    Type(grid, "Hero");
    Key(grid, Qt::Key_Return);
    EXPECT_STREQ(gMD3Mgr.heads[0]->name.Safe(), "Hero");
    EXPECT_EQ(grid->Col(), 2);

    // The count cell: a huge number is clamped, and Enter past the last column goes to the
    // next row, whose character becomes current.
    grid->SetCol(4);
    Type(grid, "99999999999");
    Key(grid, Qt::Key_Return);
    EXPECT_EQ(gMD3Mgr.heads[0]->segmentCount, MDHead::kMaxTypedSegments);
    EXPECT_EQ(grid->Col(), 0);
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(gMD3Mgr.current, gMD3Mgr.heads[1]);
    grid->SetCol(4);
    Type(grid, "-4");
    Key(grid, Qt::Key_Return);
    EXPECT_EQ(gMD3Mgr.heads[1]->segmentCount, 0);
    EXPECT_EQ(Cell(grid, 4, 2), "0");
    // From the last cell of the last row back to the first row.
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(gMD3Mgr.current, gMD3Mgr.heads[0]);

    // A click on a row selects its character; a missing model says so in panel 2.
    grid->Cells[2][2] = "nowhere.md3";
    Key(grid, Qt::Key_Down);
    EXPECT_STREQ(gMD3Mgr.heads[0]->modelFile.Safe(), "");
    ClickCell(grid, 0, 2);
    EXPECT_EQ(gMD3Mgr.current, gMD3Mgr.heads[1]);
    EXPECT_EQ(gMD3Mgr.status, MD3Mgr::kFileNotFound);
    EXPECT_EQ(Panel(2), "File not Found");

    // Deleting the current character refills the grid.
    form->ToolButton7->Click();
    EXPECT_EQ(grid->RowCount(), 2);
    EXPECT_STREQ(gMD3Mgr.heads[0]->name.Safe(), "Hero");
}

TEST_F(RigoraForm, SegmentEditsGoToTheSelectedSegment)
{
    const std::string list = dir.Write("two.txt", "k,K,,,2,0,10,0,0,11,30,15,25,\r\n");
    answers = {list};
    form->ToolButton2->Click();
    ClickCell(form->StringGrid2, 0, 1);
    ASSERT_EQ(form->StringGrid1->RowCount(), 3);
    EXPECT_EQ(Row(form->StringGrid1, 2), (std::vector<std::string>{"1", "11", "30", "15", "25", "0"}));
    MDHead* head = gMD3Mgr.current;
    ASSERT_NE(head, nullptr);

    TStringGrid* grid = form->StringGrid1;
    ClickCell(grid, 5, 1);
    EXPECT_EQ(head->selected, &head->segments[0]);
    Type(grid, "7");
    Key(grid, Qt::Key_Return);
    EXPECT_EQ(head->segments[0].id, 7);
    // The cursor went on to the next row, whose segment now plays.
    EXPECT_EQ(grid->Row(), 2);
    EXPECT_EQ(head->selected, &head->segments[1]);
    EXPECT_EQ(head->animation.records[0].loopStart, 15);

    grid->SetCol(2);
    Type(grid, "40");
    Key(grid, Qt::Key_Up);
    EXPECT_EQ(head->segments[1].end, 40);
    EXPECT_EQ(head->selected, &head->segments[0]);

    form->ToolButton3->Click();
    EXPECT_EQ(ReadBytes(list), "k,K,,,2,0,10,0,0,11,40,15,25,\r\n");
    EXPECT_EQ(ReadBytes(dir.path() / "two.NID"), "k,2,7,0,\r\n");
}

// The list files end every field with a comma and every character with a line break, quote
// nothing, and skip lines that begin with "//": a cell whose text would not read back as its
// field is refused, however the text came, and panel 2 says why.
TEST_F(RigoraForm, ACellThatWouldNotReadBackIsRefusedAndSaid)
{
    const std::string list = dir.Write("one.txt", "k,Head,head.md3,head.tga,1,0,10,0,0,\r\n");
    answers = {list};
    form->ToolButton2->Click();
    TStringGrid* grid = form->StringGrid2;
    ClickCell(grid, 1, 1);
    MDHead* head = gMD3Mgr.current;
    ASSERT_NE(head, nullptr);
    const std::string comma = "No commas: they end the fields of the list file";
    const std::string lineBreak = "No line breaks: they end the characters of the list file";
    const std::string comment = "No ids that begin with \"//\": the list file skips such lines";
    const std::vector<std::string> kept{"k", "Head", "head.md3", "head.tga", "1"};

    // Typed or pasted (Qt's line editor keeps a pasted line break), with Enter and the arrow
    // keys alike: the cell gets its old text back and the cursor stays.
    const struct {
        int col;
        Qt::Key key;
        const char* text;
        bool pasted;
        const std::string& why;
    } cases[] = {{1, Qt::Key_Return, "Head, edited", false, comma}, {0, Qt::Key_Down, "k,2", false, comma},
                 {3, Qt::Key_Up, "a,b.tga", false, comma},          {4, Qt::Key_Return, "3,4", false, comma},
                 {1, Qt::Key_Return, "Head\nTail", true, lineBreak}, {3, Qt::Key_Down, "a\r\nb.tga", true, lineBreak},
                 {0, Qt::Key_Up, "k\r", true, lineBreak},           {4, Qt::Key_Return, "2\n", true, lineBreak},
                 {0, Qt::Key_Return, "//k", false, comment},        {0, Qt::Key_Right, "//", true, comment}};
    for (const auto& c : cases) {
        form->ShowStatusText("");
        grid->SetCol(c.col);
        if (c.pasted)
            Paste(grid, c.text);
        else
            Type(grid, c.text);
        ASSERT_EQ(Cell(grid, c.col, 1), c.text);
        Key(grid, c.key);
        EXPECT_EQ(Panel(2), c.why) << c.text;
        EXPECT_EQ(Row(grid, 1), kept) << c.text;
        EXPECT_EQ(grid->Col(), c.col);
        EXPECT_EQ(grid->Row(), 1);
    }
    // A picked file name would split the same way.
    fs::create_directory(dir.path() / "models");
    for (const auto& [name, why] : {std::pair{"a,b.md3", comma}, std::pair{"a\nb.md3", lineBreak}}) {
        form->ShowStatusText("");
        answers = {(dir.path() / "models" / name).string()};
        grid->SetCol(2);
        form->StringGrid2DblClick();
        EXPECT_EQ(Panel(2), why);
        EXPECT_STREQ(head->modelFile.Safe(), "head.md3");
        EXPECT_EQ(Cell(grid, 2, 1), "head.md3");
    }

    // The segment grid, typed, pasted or set: the refused cell alone keeps its value, the
    // others are taken.
    TStringGrid* segments = form->StringGrid1;
    ClickCell(segments, 2, 1);
    ASSERT_EQ(head->selected, &head->segments[0]);
    Type(segments, "1,5");
    Key(segments, Qt::Key_Return);
    EXPECT_EQ(Panel(2), comma);
    EXPECT_EQ(Cell(segments, 2, 1), "10");
    EXPECT_EQ(segments->Col(), 2);
    Paste(segments, "1\n5");
    Key(segments, Qt::Key_Return);
    EXPECT_EQ(Panel(2), lineBreak);
    EXPECT_EQ(Cell(segments, 2, 1), "10");
    EXPECT_EQ(head->segments[0].end, 10);
    for (const auto& [id, why] : {std::pair{"9,", comma}, std::pair{"9\r", lineBreak}}) {
        segments->Cells[1][1] = "4";
        segments->Cells[5][1] = id;
        Key(segments, Qt::Key_Right);
        EXPECT_EQ(Panel(2), why);
        EXPECT_EQ(head->segments[0].start, 4);
        EXPECT_EQ(head->segments[0].id, 0);
        EXPECT_EQ(Cell(segments, 5, 1), "0");
    }

    // Text that reads back goes in and on as before ("//" starts no line but the id's), and
    // the list reads back whole.
    grid->SetCol(1);
    Type(grid, "//Head edited");
    Key(grid, Qt::Key_Return);
    EXPECT_STREQ(head->name.Safe(), "//Head edited");
    EXPECT_EQ(grid->Col(), 2);
    form->ToolButton3->Click();
    EXPECT_EQ(ReadBytes(list), "k,//Head edited,head.md3,head.tga,1,4,10,0,0,\r\n");
    answers = {list};
    form->ToolButton2->Click();
    ASSERT_EQ(grid->RowCount(), 2);
    EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"k", "//Head edited", "head.md3", "head.tga", "1"}));
}

// Open starts on the first row: its character is the current one and the segment grid shows
// its segments, so what is typed there lands in them; an empty list leaves no character.
TEST_F(RigoraForm, AfterOpenEditsLandInTheCharacterShown)
{
    answers = {dir.Write("old.txt", "o,Old,,,3,1,2,0,0,3,4,0,0,5,6,0,0,\r\nl,Last,,,1,7,8,0,0,\r\n")};
    form->ToolButton2->Click();
    ClickCell(form->StringGrid2, 1, 2);
    ClickCell(form->StringGrid1, 2, 1);
    ASSERT_EQ(gMD3Mgr.current, gMD3Mgr.heads[1]);

    const std::string list = dir.Write("two.txt", "p,P,,,1,0,5,0,0,\r\nq,Q,,,2,10,20,0,0,30,40,0,0,\r\n");
    answers = {list};
    form->ToolButton2->Click();
    TStringGrid* grid = form->StringGrid2;
    TStringGrid* segments = form->StringGrid1;
    EXPECT_EQ(grid->Row(), 1);
    EXPECT_EQ(gMD3Mgr.current, gMD3Mgr.heads[0]);
    ASSERT_EQ(segments->RowCount(), 2);
    EXPECT_TRUE(segments->isEnabled());
    EXPECT_EQ(Row(segments, 1), (std::vector<std::string>{"0", "0", "5", "0", "0", "0"}));

    ClickCell(segments, 3, 1);
    Type(segments, "2");
    Key(segments, Qt::Key_Return);
    form->ToolButton3->Click();
    EXPECT_EQ(ReadBytes(list), "p,P,,,1,0,5,2,0,\r\nq,Q,,,2,10,20,0,0,30,40,0,0,\r\n");

    answers = {dir.Write("none.txt", "// no characters\r\n")};
    form->ToolButton2->Click();
    EXPECT_EQ(gMD3Mgr.current, nullptr);
    EXPECT_FALSE(segments->isEnabled());
    EXPECT_EQ(segments->RowCount(), 2);
    for (int c = 1; c <= 4; ++c)
        EXPECT_EQ(Cell(segments, c, 1), "") << c;
}

// A cell left without Enter (a click elsewhere, Tab, the focus going to another control or
// a tool button) is committed as Enter commits it, with the same refusal; Escape discards.
TEST_F(RigoraForm, AnEditLeftWithoutEnterIsCommittedAsEnterCommitsIt)
{
    const std::string list = dir.Write("one.txt", "k,Head,head.md3,head.tga,1,0,10,0,0,\r\n");
    answers = {list};
    form->ToolButton2->Click();
    TStringGrid* grid = form->StringGrid2;
    TStringGrid* segments = form->StringGrid1;
    ClickCell(grid, 1, 1);
    MDHead* head = gMD3Mgr.current;
    ASSERT_NE(head, nullptr);

    Type(grid, "Clicked");
    ClickCell(grid, 3, 1);
    EXPECT_STREQ(head->name.Safe(), "Clicked");
    Type(grid, "tabbed.tga");
    Key(grid, Qt::Key_Tab);
    EXPECT_STREQ(head->skinFile.Safe(), "tabbed.tga");

    // Refused on the way into the segment grid (whose click leaves panel 2 alone).
    ClickCell(grid, 1, 1);
    form->ShowStatusText("");
    Type(grid, "a,b");
    ClickCell(segments, 1, 1);
    EXPECT_EQ(Panel(2), "No commas: they end the fields of the list file");
    EXPECT_EQ(Cell(grid, 1, 1), "Clicked");
    EXPECT_STREQ(head->name.Safe(), "Clicked");

    Type(grid, "gone");
    Key(grid, Qt::Key_Escape);
    ClickCell(grid, 0, 1);
    EXPECT_STREQ(head->name.Safe(), "Clicked");
    EXPECT_EQ(Cell(grid, 1, 1), "Clicked");

    ClickCell(segments, 2, 1);
    Type(segments, "12");
    Key(segments, Qt::Key_Tab);
    EXPECT_EQ(head->segments[0].end, 12);

    // Typed, then the save button clicked at once: the file holds what was typed.
    ClickCell(grid, 1, 1);
    Type(grid, "Saved");
    QTest::mouseClick(form->ToolButton3, Qt::LeftButton);
    EXPECT_STREQ(head->name.Safe(), "Saved");
    EXPECT_EQ(ReadBytes(list), "k,Saved,head.md3,tabbed.tga,1,0,12,0,0,\r\n");
}

TEST_F(RigoraForm, SearchFoldersAreAddedRemovedAndKept)
{
    fs::create_directory(dir.path() / "textures");
    answers = {(dir.path() / "textures" / "any name.txt").string()};
    form->ToolButton10->Click();
    EXPECT_EQ(filters.back(), "*.*|*.*");
    ASSERT_EQ(form->StringGrid3->RowCount(), 2);
    EXPECT_EQ(Cell(form->StringGrid3, 0, 1), (dir.path() / "textures").string() + "/");
    form->ToolButton10->Click(); // cancelled
    EXPECT_EQ(form->StringGrid3->RowCount(), 2);

    form->StringGrid3->SetRow(0);
    form->ToolButton11->Click();
    EXPECT_EQ(Folders(), std::vector<std::string>{(dir.path() / "textures").string() + "/"});
    form.reset();
    EXPECT_EQ(ReadBytes(dir.path() / "Rigora.ini"), (dir.path() / "textures").string() + "/\r\n");
}

// A settings file that is there but does not read holds folders that this run does not know:
// it is left as it is at exit. An empty one is written like a missing one.
TEST_F(RigoraForm, ASettingsFileThatDoesNotReadIsLeftAsItIs)
{
    form.reset();
    const fs::path ini = dir.path() / "Rigora.ini";
    const std::string kept = "/kept/by/the/user/\r\n";
    fs::create_directory(dir.path() / "textures");
    auto runAddingAFolder = [&] {
        gSearchPath.Clear();
        form = std::make_unique<TForm1>(nullptr, (dir.path().string() + "/").c_str());
        answers = {(dir.path() / "textures" / "any.txt").string()};
        form->ToolButton10->Click();
        form.reset();
    };

    fs::remove(ini);
    fs::create_directory(ini);
    dir.Write("Rigora.ini/inside", kept);
    runAddingAFolder();
    EXPECT_TRUE(fs::is_directory(ini));
    EXPECT_EQ(ReadBytes(ini / "inside"), kept);

    // Past 4 GiB no file is read whole (sparse, it takes no room).
    fs::remove_all(ini);
    dir.Write("Rigora.ini", kept);
    const std::uintmax_t huge = (std::uintmax_t{1} << 32) + kept.size();
    fs::resize_file(ini, huge);
    runAddingAFolder();
    EXPECT_EQ(fs::file_size(ini), huge);
    std::string start(kept.size(), 0);
    std::ifstream(ini, std::ios::binary).read(start.data(), std::streamsize(start.size()));
    EXPECT_EQ(start, kept);
    EXPECT_TRUE(FormBoxes().empty());

    fs::remove(ini);
    dir.Write("Rigora.ini", "");
    runAddingAFolder();
    EXPECT_EQ(ReadBytes(ini), "Data/\r\n" + (dir.path() / "textures").string() + "/\r\n");
}

TEST_F(RigoraForm, ASettingsFileThatCannotBeWrittenIsSaidSoAtTheEnd)
{
    form.reset();
    fs::create_directory(dir.path() / "gone");
    dir.Write("plain", "a file, not a folder");
    const struct {
        fs::path folder;
        const char* reason;
    } cases[] = {{dir.path() / "gone", "No such file or directory"},
                 {dir.path() / "plain", "Not a directory"}};
    for (const auto& c : cases) {
        boxes.boxes.clear();
        form = std::make_unique<TForm1>(nullptr, (c.folder.string() + "/").c_str());
        fs::remove_all(dir.path() / "gone");
        form.reset();
        ASSERT_EQ(FormBoxes().size(), 1u) << c.folder;
        EXPECT_EQ(FormBoxes()[0].text, "The settings file \"" + (c.folder / "Rigora.ini").string() +
                                           "\" was not written: " + c.reason + ".");
        EXPECT_EQ(FormBoxes()[0].caption, "Rigora");
        EXPECT_EQ(FormBoxes()[0].type, MB_OK | MB_ICONEXCLAMATION);
    }
}

// Save as replaces a file only after a yes. Its dialog is shared with the search folder
// picker, which asks nothing and leaves the picked name proposed: Enter on it must not
// replace the model with the list.
TEST_F(RigoraForm, SaveAsAsksBeforeReplacingAFileAndTheFolderPickerDoesNot)
{
    const std::string list = WritePlayers();
    answers = {list};
    form->ToolButton2->Click();
    const std::string model = dir.Write("models/lower.md3", "model bytes");
    answers = {model};
    form->ToolButton10->Click();
    EXPECT_TRUE(FormBoxes().empty());
    const std::vector<std::string> folders = Folders();
    ASSERT_EQ(folders.back(), (dir.path() / "models").string() + "/");
    ASSERT_EQ(form->SaveDialog1.FileName, model);

    const std::string shout = dir.Write("SHOUT.TXT", "shout");
    const std::string lower = (dir.path() / "shout.txt").string(); // the save would write SHOUT.TXT
    for (const std::string& chosen : {model, lower}) {
        MessageBoxRecorder no(IDNO);
        answers = {chosen};
        form->ToolButton4->Click();
        ASSERT_EQ(no.boxes.size(), 1u) << chosen;
        EXPECT_EQ(no.boxes[0].text,
                  "\"" + (chosen == model ? model : shout) + "\" already exists.\nDo you want to replace it?");
        EXPECT_EQ(no.boxes[0].caption, ProgramFileName());
        EXPECT_EQ(no.boxes[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
        EXPECT_EQ(Panel(1), list);
        EXPECT_EQ(Folders(), folders);
    }
    EXPECT_EQ(ReadBytes(model), "model bytes");
    EXPECT_EQ(ReadBytes(shout), "shout");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.path() / "models"), {}), 1) << "no side file either";

    {
        MessageBoxRecorder yes(IDYES);
        answers = {lower};
        form->ToolButton4->Click();
        EXPECT_EQ(yes.boxes.size(), 1u);
    }
    EXPECT_EQ(ReadBytes(shout), ReadBytes(list));
    EXPECT_EQ(Panel(1), lower);

    // The picker asks nothing after save as asked.
    answers = {dir.Write("textures/skin.tga", "skin")};
    form->ToolButton10->Click();
    EXPECT_TRUE(FormBoxes().empty());
    EXPECT_EQ(Folders().back(), (dir.path() / "textures").string() + "/");
}

TEST_F(RigoraForm, AWeaponHangsAtTheChosenTagWithItsSkin)
{
    if (!HavePlayers())
        GTEST_SKIP() << "openarena-data is not installed";
    gSearchPath.AddDirOf((kPlayers / "major/").c_str());
    answers = {WritePlayers()};
    form->ToolButton2->Click(); // opens on the first character, with its model and skin
    ASSERT_NE(gMD3Mgr.model, nullptr);
    EXPECT_EQ(gSkins, std::vector<std::string>{"torso.tga"});
    TStringGrid* weapon = form->StringGrid4;
    EXPECT_EQ(Cell(weapon, 1, 4), "tag_weapon");
    EXPECT_EQ(Cell(weapon, 1, 5), "0");

    answers = {(kWeapons / "machinegun/machinegun.md3").string()};
    weapon->SetRow(2);
    form->StringGrid4DblClick();
    EXPECT_EQ(filters.back(), "*.MD3|*.MD3");
    EXPECT_EQ(Cell(weapon, 1, 1), "Cube.003");
    EXPECT_EQ(Cell(weapon, 1, 2), "machinegun.md3");
    EXPECT_EQ(Cell(weapon, 1, 5), "2");
    EXPECT_EQ(Cell(weapon, 1, 6), "tag_barrel, tag_flash, ");

    answers = {(kWeapons / "machinegun/mgun.tga").string()};
    weapon->SetRow(3);
    form->StringGrid4DblClick();
    EXPECT_EQ(filters.back(), "Image|*.JPG;*.BMP;*.TGA");
    EXPECT_EQ(gSkins.back(), "mgun.tga");
    EXPECT_EQ(gMD3Mgr.AttachedSurface()->skin, gMD3Mgr.loadTexture ? 40 + static_cast<int>(gSkins.size()) : 0);
    EXPECT_EQ(Cell(weapon, 1, 3), "mgun.tga");

    // Row 1 moves to the next tag, and back after the last.
    weapon->SetRow(1);
    form->StringGrid4DblClick();
    EXPECT_EQ(Cell(weapon, 1, 4), "tag_head");
    EXPECT_EQ(Cell(weapon, 1, 1), "");
    form->StringGrid4DblClick();
    EXPECT_EQ(Cell(weapon, 1, 4), "tag_weapon");

    // A model file that does not read says so.
    const std::string text = dir.Write("broken.md3", "no model here\r\n");
    form->StringGrid2->Cells[2][3] = "broken.md3";
    form->StringGrid2->SetRow(3);
    form->CommitCharacterRow();
    form->ShowStatusText("");
    ClickCell(form->StringGrid2, 1, 3);
    EXPECT_EQ(gMD3Mgr.status, MD3Mgr::kReadFailed);
    EXPECT_EQ(gMD3Mgr.model, nullptr);
    EXPECT_EQ(Panel(2), "Error Loading: broken.md3");
    weapon->SetRow(1);
    form->StringGrid4DblClick(); // no model: nothing happens
    EXPECT_TRUE(FormBoxes().empty());
}

TEST_F(RigoraForm, AModelThatDoesNotReadIsSaidSoAndChangesNoWeapon)
{
    const std::vector<Md3Surface> body{{"U_Body", 0, 0, 0, 1, 1, 1}};
    dir.Write("body.md3", BuildMd3("body", 1, {"tag_weapon"}, body));
    dir.Write("gun.md3", BuildMd3("gun", 1, {}, {{"barrel", 0, 0, 0, 1, 1, 1}}));
    std::string cut = BuildMd3("cut", 2, {"tag_weapon"}, body);
    cut.resize(cut.size() - 5);
    dir.Write("cut.md3", cut);
    answers = {dir.Write("list.txt", "b,Body,body.md3,,0,\r\nc,Cut,cut.md3,,0,\r\ng,Ghost,ghost.md3,,0,\r\n")};
    form->ToolButton2->Click();
    TStringGrid* grid = form->StringGrid2;

    ClickCell(grid, 1, 2);
    EXPECT_EQ(gMD3Mgr.model, nullptr);
    EXPECT_EQ(Panel(2), "Error Loading: cut.md3");
    ClickCell(grid, 1, 3);
    EXPECT_EQ(Panel(2), "File not Found");
    // A model that reads is shown and leaves panel 2 alone.
    ClickCell(grid, 1, 1);
    ASSERT_NE(gMD3Mgr.model, nullptr);
    EXPECT_EQ(Panel(2), "File not Found");

    // A weapon that does not read hangs nothing: the one before stays at its tag, drawn with
    // the model, and every row of the weapon page stays as it was.
    TStringGrid* weapon = form->StringGrid4;
    weapon->SetRow(2);
    answers = {(dir.path() / "gun.md3").string()};
    form->StringGrid4DblClick();
    ASSERT_EQ(Cell(weapon, 1, 1), "barrel");
    const MD3Model* gun = gMD3Mgr.AttachedModel();
    ASSERT_NE(gun, nullptr);
    const std::vector<std::string> rows = Column(weapon, 1);
    for (const char* bad : {"cut.md3", "list.txt"}) {
        answers = {(dir.path() / bad).string()};
        form->StringGrid4DblClick();
        EXPECT_EQ(Panel(2), std::string("Error Loading: ") + bad);
        EXPECT_EQ(gMD3Mgr.model->attached[0], gun) << bad;
        EXPECT_EQ(gun->parent, gMD3Mgr.model);
        EXPECT_EQ(Column(weapon, 1), rows) << bad;
    }
    EXPECT_TRUE(FormBoxes().empty());
}

// The weapon hangs at the model it was put on: when a cursor move in the character grid reads
// the model anew, or Open takes it away, the weapon page names no weapon any more. A model
// file that is not found leaves the model, and the weapon with its names.
TEST_F(RigoraForm, TheWeaponPageNamesOnlyTheWeaponThatHangs)
{
    const std::vector<Md3Surface> body{{"U_Body", 0, 0, 0, 1, 1, 1}};
    dir.Write("body.md3", BuildMd3("body", 1, {"tag_weapon"}, body));
    dir.Write("gun.md3", BuildMd3("gun", 1, {"tag_flash"}, {{"barrel", 0, 0, 0, 1, 1, 1}}));
    const std::string list = dir.Write("list.txt", "b,Body,body.md3,,0,\r\nm,Missing,missing.md3,,0,\r\n");
    answers = {list};
    form->ToolButton2->Click();
    ASSERT_NE(gMD3Mgr.model, nullptr);
    TStringGrid* grid = form->StringGrid2;
    TStringGrid* weapon = form->StringGrid4;
    auto arm = [&] {
        answers = {(dir.path() / "gun.md3").string(), (dir.path() / "gun.tga").string()};
        weapon->SetRow(2);
        form->StringGrid4DblClick();
        weapon->SetRow(3);
        form->StringGrid4DblClick();
        ASSERT_NE(gMD3Mgr.AttachedModel(), nullptr);
        ASSERT_EQ(Column(weapon, 1),
                  (std::vector<std::string>{"", "barrel", "gun.md3", "gun.tga", "tag_weapon", "1", "tag_flash, "}));
    };
    const std::vector<std::string> unarmed{"", "", "", "", "tag_weapon", "0", ""};

    arm();
    ClickCell(grid, 1, 2);
    EXPECT_EQ(Panel(2), "File not Found");
    EXPECT_NE(gMD3Mgr.AttachedModel(), nullptr);
    EXPECT_EQ(Column(weapon, 1)[2], "gun.md3");
    EXPECT_EQ(Column(weapon, 1)[3], "gun.tga");

    // Back on the first character, and from cell to cell within its row.
    ClickCell(grid, 1, 1);
    EXPECT_EQ(gMD3Mgr.AttachedModel(), nullptr);
    EXPECT_EQ(Column(weapon, 1), unarmed);
    arm();
    Key(grid, Qt::Key_Right);
    EXPECT_EQ(grid->Col(), 2);
    EXPECT_EQ(Column(weapon, 1), unarmed);
    // A model picked in the grid is committed without a cursor move: the page follows too.
    arm();
    answers = {(dir.path() / "body.md3").string()};
    form->StringGrid2DblClick();
    EXPECT_EQ(Column(weapon, 1), unarmed);

    arm();
    answers = {list};
    form->ToolButton2->Click();
    EXPECT_EQ(Column(weapon, 1), unarmed);
    EXPECT_STREQ(gMD3Mgr.weaponModel.Safe(), "");
    EXPECT_STREQ(gMD3Mgr.weaponSkin.Safe(), "");

    // A new list drops the model, and the weapon's names with it.
    arm();
    form->ToolButton1->Click();
    EXPECT_EQ(gMD3Mgr.model, nullptr);
    EXPECT_EQ(Column(weapon, 1)[2], "");
    EXPECT_EQ(Column(weapon, 1)[3], "");
}

TEST_F(RigoraForm, DragsOverTheViewOrbitAndZoomPastTheTarget)
{
    form->ShowStatusText("File not Found");
    form->ScrollBox1MouseMove(100, 100); // the first move only sets the start
    EXPECT_EQ(Panel(2), "L:旋轉 R:縮放");
    EXPECT_FLOAT_EQ(gCamera.orbit.x, 45.0f);

    form->ScrollBox1MouseDown(0);
    form->ScrollBox1MouseMove(110, 95);
    EXPECT_FLOAT_EQ(gCamera.orbit.x, 40.0f);
    EXPECT_FLOAT_EQ(gCamera.orbit.y, 40.0f);
    form->ScrollBox1MouseUp(0);

    // Upwards with the right button the distance passes zero and turns negative.
    form->ScrollBox1MouseDown(1);
    form->ScrollBox1MouseMove(110, -55);
    EXPECT_NEAR(gCamera.orbit.z, -5.0f, 1e-4f);
    form->ScrollBox1MouseUp(1);
    form->ScrollBox1MouseDown(2); // the middle button does nothing here
    form->ScrollBox1MouseMove(300, 300);
    EXPECT_NEAR(gCamera.orbit.z, -5.0f, 1e-4f);
    EXPECT_FLOAT_EQ(gCamera.orbit.y, 40.0f);
}

TEST_F(RigoraForm, PlayStopAndPlayAgain)
{
    form->ToolButton6->Click();
    bool downWhilePlaying = false;
    std::string fps;
    auto stopSoon = [&] {
        QTimer::singleShot(150, form.get(), [&] {
            downWhilePlaying = form->ToolButton9->Down() && gStopped == 0;
            fps = Panel(0);
            form->ToolButton9->Click();
        });
    };
    for (int round = 0; round < 2; ++round) {
        downWhilePlaying = false;
        fps.clear();
        stopSoon();
        form->ToolButton9->Click(); // returns once the loop has ended
        EXPECT_TRUE(downWhilePlaying) << round;
        EXPECT_EQ(fps.rfind("FPS: ", 0), 0u) << fps;
        EXPECT_EQ(fps.back(), ' ');
        EXPECT_FALSE(form->ToolButton9->Down());
        EXPECT_EQ(gStopped, 1);
    }
}

// The program's own way to the end: the form as the main form of a running application.
class MainForm : public TForm1 {
public:
    explicit MainForm(QWidget* owner) : TForm1(owner, folder.c_str()) {}
    static std::string folder;
};
std::string MainForm::folder;

int PlayThenEnd(const std::function<void(MainForm*)>& end)
{
    TempFolder dir;
    MainForm::folder = dir.path().string() + "/";
    MessageBoxRecorder boxes;
    MainForm* form = nullptr;
    Application->CreateForm(form);
    QTimer::singleShot(0, form, [form] { form->ToolButton9->Click(); });
    QTimer::singleShot(200, form, [form, end] {
        if (gStopped == 0)
            end(form);
    });
    const int code = Application->Run();
    const bool raised = !form->ToolButton9->Down() && gStopped == 1;
    Application->DestroyForms();
    const bool iniWritten = ReadBytes(dir.path() / "Rigora.ini") == "Data/\r\n";
    return raised && iniWritten ? code : 100 + code;
}

// The child ends with _exit: only its code counts, not what the libraries keep until exit.
TEST(RigoraProgram, QuitDuringPlaybackEndsLoopThenApplication)
{
    EXPECT_EXIT(_exit(PlayThenEnd([](MainForm*) { QCoreApplication::quit(); })),
                testing::ExitedWithCode(0), "");
    EXPECT_EXIT(_exit(PlayThenEnd([](MainForm*) { QCoreApplication::exit(7); })),
                testing::ExitedWithCode(7), "");
    EXPECT_EXIT(_exit(PlayThenEnd([](MainForm* form) { form->close(); })),
                testing::ExitedWithCode(0), "");
}

} // namespace
