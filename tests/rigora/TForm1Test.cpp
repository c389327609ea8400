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

#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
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

    // A new list saves nothing and keeps the file name.
    form->ToolButton1->Click();
    EXPECT_FALSE(form->StringGrid2->isEnabled());
    fs::remove(copy);
    form->ToolButton3->Click();
    EXPECT_FALSE(fs::exists(copy));
    EXPECT_EQ(Panel(1), copy);
}

TEST_F(RigoraForm, AFailedSaveSaysSoAndKeepsTheFileNameAndFolders)
{
    const std::string list = WritePlayers();
    answers = {list};
    form->ToolButton2->Click();
    const std::vector<std::string> folders = Folders();
    const std::string listText = ReadBytes(list);

    // Where the list or its side file is to be, a folder stands, which no file replaces.
    fs::create_directories(dir.path() / "taken" / "list.txt");
    fs::create_directories(dir.path() / "ids" / "list.NID");
    const std::string nowhere = (dir.path() / "no folder" / "list.txt").string();
    const std::string taken = (dir.path() / "taken" / "list.txt").string();
    const std::string ids = (dir.path() / "ids" / "list.txt").string();
    const struct {
        std::string file, text;
    } cases[] = {
        {nowhere, "The character list \"" + nowhere + "\" was not written."},
        {taken, "The character list \"" + taken + "\" was not written."},
        {ids, "The side file \"" + (dir.path() / "ids" / "list.NID").string() +
                  "\" was not written: the segment ids of \"" + ids + "\" are not saved."},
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
    EXPECT_EQ(FormBoxes()[0].text, "The character list \"" + gone + "\" was not written.");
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
    for (const char* folder : {"no folder/", "taken/", "ids/"})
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

// The list files end every field with a comma and quote nothing: a typed comma is refused.
TEST_F(RigoraForm, ACommaTypedIntoACellIsRefusedAndSaid)
{
    const std::string list = dir.Write("one.txt", "k,Head,head.md3,head.tga,1,0,10,0,0,\r\n");
    answers = {list};
    form->ToolButton2->Click();
    TStringGrid* grid = form->StringGrid2;
    ClickCell(grid, 1, 1);
    MDHead* head = gMD3Mgr.current;
    ASSERT_NE(head, nullptr);
    const std::string refused = "No commas: they end the fields of the list file";

    // Enter and the arrow keys alike: the cell gets its old text back and the cursor stays.
    const struct {
        int col;
        Qt::Key key;
        const char* typed;
    } cases[] = {{1, Qt::Key_Return, "Head, edited"}, {0, Qt::Key_Down, "k,2"}, {3, Qt::Key_Up, "a,b.tga"},
                 {4, Qt::Key_Return, "3,4"}};
    for (const auto& c : cases) {
        form->ShowStatusText("");
        grid->SetCol(c.col);
        Type(grid, c.typed);
        Key(grid, c.key);
        EXPECT_EQ(Panel(2), refused) << c.typed;
        EXPECT_EQ(Row(grid, 1), (std::vector<std::string>{"k", "Head", "head.md3", "head.tga", "1"})) << c.typed;
        EXPECT_EQ(grid->Col(), c.col);
        EXPECT_EQ(grid->Row(), 1);
    }
    // A picked file name with a comma would split the same way.
    fs::create_directory(dir.path() / "models");
    answers = {(dir.path() / "models" / "a,b.md3").string()};
    grid->SetCol(2);
    form->StringGrid2DblClick();
    EXPECT_STREQ(head->modelFile.Safe(), "head.md3");
    EXPECT_EQ(Cell(grid, 2, 1), "head.md3");

    // The segment grid: the refused cell alone keeps its value, the others are taken.
    TStringGrid* segments = form->StringGrid1;
    ClickCell(segments, 2, 1);
    ASSERT_EQ(head->selected, &head->segments[0]);
    Type(segments, "1,5");
    Key(segments, Qt::Key_Return);
    EXPECT_EQ(Panel(2), refused);
    EXPECT_EQ(Cell(segments, 2, 1), "10");
    EXPECT_EQ(segments->Col(), 2);
    EXPECT_EQ(head->segments[0].end, 10);
    segments->Cells[1][1] = "4";
    segments->Cells[5][1] = "9,";
    Key(segments, Qt::Key_Right);
    EXPECT_EQ(head->segments[0].start, 4);
    EXPECT_EQ(head->segments[0].id, 0);
    EXPECT_EQ(Cell(segments, 5, 1), "0");

    // Text without a comma goes in and on as before, and the list reads back whole.
    grid->SetCol(1);
    Type(grid, "Head edited");
    Key(grid, Qt::Key_Return);
    EXPECT_STREQ(head->name.Safe(), "Head edited");
    EXPECT_EQ(grid->Col(), 2);
    form->ToolButton3->Click();
    EXPECT_EQ(ReadBytes(list), "k,Head edited,head.md3,head.tga,1,4,10,0,0,\r\n");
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
    form->ToolButton2->Click();
    ClickCell(form->StringGrid2, 1, 1);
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

TEST_F(RigoraForm, AModelThatDoesNotReadIsSaidSoAndHangsNoWeapon)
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

    TStringGrid* weapon = form->StringGrid4;
    weapon->SetRow(2);
    answers = {(dir.path() / "gun.md3").string()};
    form->StringGrid4DblClick();
    ASSERT_EQ(Cell(weapon, 1, 1), "barrel");
    answers = {(dir.path() / "cut.md3").string()};
    form->StringGrid4DblClick();
    EXPECT_EQ(Panel(2), "Error Loading: cut.md3");
    EXPECT_EQ(Cell(weapon, 1, 2), "gun.md3");
    EXPECT_EQ(Cell(weapon, 1, 1), "");
    EXPECT_EQ(gMD3Mgr.AttachedModel(), nullptr);
    EXPECT_TRUE(FormBoxes().empty());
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
