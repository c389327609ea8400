/*
 * Drives the main form through its widgets and handlers, then checks the form's texts, the files
 * on disk and the globals gMeshMgr, gCamera and gSearchPath. Tests run in a temporary folder that
 * holds copies of two sample models. A dialog's answer must be queued before the click that opens
 * the dialog, because the hook takes it from the queue while the click runs. The settings file is
 * read when the form opens and written when it closes, so the tests about it close and reopen the
 * form.
 */
#include "mesh_viewer/app/Main.h"

#include "TQLIB/foundation/tqSearchPath.h"
#include "TQLIB/model/tqModelFile.h"
#include "mesh_viewer/MeshMgr.h"
#include "mesh_viewer/View.h"
#include "platform/FileSystem.h"
#include "platform/qt/QtGLContext.h"
#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <fstream>
#include <functional>
#include <memory>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The samples are only read here; SetUp copies them, so a test can save, delete and convert in its
// own folder.
const fs::path kModels = TQ_3DS_MODELS;

// The main form as the user meets it: started in a temporary folder, its dialogs answered
// from a queue (an empty answer cancels), its message boxes recorded.
class Form : public testing::Test {
protected:
    // The working folder, the globals and the dialog hook are in place before Open, because the
    // form reads its settings from the current folder as it starts.
    void SetUp() override
    {
        // TearDown runs after a skip too, and then finds a null form and an empty `saved`.
        if (!fs::exists(kModels / "test1.3ds"))
            GTEST_SKIP() << "assimp-testmodels is not installed";
        saved = fs::current_path();
        fs::current_path(dir.path());
        fs::create_directory(dir.path() / "models");
        // Only the scenes are copied, not their textures. The two extensions differ in case, so
        // loading and folder conversion meet both spellings.
        fs::copy_file(kModels / "test1.3ds", dir.path() / "models" / "Car.3ds");
        fs::copy_file(kModels / "RotatingCube.3DS", dir.path() / "models" / "CUBE.3DS");
        // These globals outlive a test; what the previous one left would shift group numbers and
        // folder counts.
        gSearchPath.Clear();
        gMeshMgr.Clear();
        // The filter is recorded before the answer is looked up, so cancelled dialogs count in
        // `asked` too. A dialog nobody planned for finds the queue empty and is cancelled instead
        // of waiting for a user.
        previousHook = TFileDialog::SetAnswerHook([this](TFileDialog& dialog) {
            asked.push_back(dialog.Filter);
            if (answers.empty())
                return false;
            const std::string answer = answers.front();
            answers.pop_front();
            if (answer.empty())
                return false;
            dialog.FileName = answer;
            return true;
        });
        Open();
    }
    void TearDown() override
    {
        // The form closes while the working folder, the hook and the box recorder are still in
        // place, since closing writes the settings and may show a box.
        Close();
        // The hook holds a pointer to this fixture, so it must not stay installed after the test.
        TFileDialog::SetAnswerHook(previousHook);
        if (!saved.empty())
            fs::current_path(saved);
    }
    void Open()
    {
        form = new TForm1(nullptr);
        form->show();
        // Runs the pending show events, so a test starts with the form on screen.
        QApplication::processEvents();
    }
    void Close()
    {
        // Deleting null does nothing, and the pointer is reset, so a test may close the form
        // itself and TearDown can close again.
        delete form;
        form = nullptr;
    }
    std::string Model(const char* name) const { return (dir.path() / "models" / name).string(); }
    std::string Panel(int i) const { return form->StatusBar1->PanelText(i); }
    // Column 1 holds the values; column 0 holds the labels.
    std::string Cell(TStringGrid* grid, int row) const { return grid->Cell(1, row); }

    // Opens a model through the open button and its dialog.
    void OpenModel(const std::string& path)
    {
        // The answer joins the end of the queue: one left over from an earlier step would be used
        // first.
        answers.push_back(path);
        form->ToolButton4->Click();
    }
    void ClickItem(TListBox* list, int index, Qt::KeyboardModifiers modifiers = {})
    {
        QListWidgetItem* item = list->item(index);
        // A failed assertion leaves only this helper; the calling test goes on.
        ASSERT_TRUE(item);
        // The click goes to the viewport, where item views take mouse input and whose coordinates
        // visualItemRect uses. The list's own selection rules, Ctrl included, then decide what is
        // selected.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(item).center());
    }
    // A right click on a list's viewport, sent through the form's window, which turns it
    // into a context-menu request at the pointer.
    void RightClick(TListBox* list, QPoint at)
    {
        QTest::mouseClick(form->windowHandle(), Qt::RightButton, {}, list->viewport()->mapTo(form, at));
        // Lets the request be handled, so the caller can look at the menu at once.
        QApplication::processEvents();
    }
    std::vector<int> SelectedItems(TListBox* list) const
    {
        std::vector<int> rows;
        for (int i = 0; i < list->Items.Count(); ++i)
            if (list->Selected(i))
                rows.push_back(i);
        return rows;
    }
    // The message boxes other than the start-up report that the offscreen platform has no GL.
    std::vector<std::string> BoxesAfterStart() const
    {
        std::vector<std::string> texts;
        for (const RecordedBox& box : boxes.boxes)
            if (box.caption != "ERROR")
                texts.push_back(box.text);
        return texts;
    }
    // Types into the transform grid's current cell and presses a key, as the user does.
    void TypeInGrid(const QString& text, Qt::Key key)
    {
        form->StringGrid1->setFocus();
        // The focus widget is asked for again at each key: the first character can open the cell's
        // editor, and the rest must go there. With an empty text only the final key is sent.
        for (QChar c : text)
            QTest::keyClick(QApplication::focusWidget(), c.toLatin1());
        QTest::keyClick(QApplication::focusWidget(), key);
        QApplication::processEvents();
    }

    // Declared before the other members, so it is destroyed after them.
    TempFolder dir;
    fs::path saved;
    // One recorder serves the whole test, so the boxes of every form it opens add up here.
    MessageBoxRecorder boxes;
    TFileDialog::AnswerHook previousHook;
    std::deque<std::string> answers;
    std::vector<std::string> asked;
    TForm1* form = nullptr;
};

TEST_F(Form, StartsWithItsDesignLabelsAndCameraAndSurvivesWithoutGL)
{
    EXPECT_EQ(form->windowTitle().toStdString(), "Facetta v0.2.2");
    EXPECT_EQ(form->size(), QSize(800, 600));
    EXPECT_EQ(Form1, form);
    // Other tests address these rows by number: 1 is PosX, 5 RotY, 7 ScaleX, 8 ScaleY and 10
    // Vertices.
    const char* transform[] = {"Attrib", "PosX", "PosY", "PosZ", "RotX", "RotY", "RotZ",
                               "ScaleX", "ScaleY", "ScaleZ", "Vertices", "Triangle"};
    ASSERT_EQ(form->StringGrid1->RowCount(), 12);
    for (int r = 0; r < 12; ++r)
        EXPECT_EQ(form->StringGrid1->Cell(0, r), transform[r]);
    const char* mesh[] = {"Attrib", "Name", "Vertices", "Triangles", "ListIndex", "Texture"};
    ASSERT_EQ(form->StringGrid2->RowCount(), 6);
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(form->StringGrid2->Cell(0, r), mesh[r]);
    EXPECT_EQ(form->StringGrid1->Cell(1, 0), "Value");
    // The tooltips are compared as UTF-8 bytes, so this source has to stay UTF-8.
    EXPECT_EQ(form->ToolButton17->toolTip().toStdString(), "全目錄轉換");
    EXPECT_EQ(form->ToolButton2->toolTip().toStdString(), "合併");
    EXPECT_EQ(form->ListBox4->toolTip().toStdString(), "動作");
    EXPECT_FALSE(form->ToolButton8->isEnabled());
    EXPECT_EQ(form->Delete1->Caption(), "DeleteMesh");

    EXPECT_FLOAT_EQ(gCamera.orbit.x, 45);
    EXPECT_FLOAT_EQ(gCamera.orbit.y, 30);
    EXPECT_FLOAT_EQ(gCamera.orbit.z, 10);
    EXPECT_EQ(gCamera.target, TQVEC3(0, 0, 0));
    // The folder is remembered at opening, and the settings go there at exit even if the current
    // folder has changed since.
    EXPECT_EQ(form->startFolder.Safe(), fs::current_path().string());

    // The offscreen platform has no GL: one "ERROR" box, and the form goes on.
    ASSERT_EQ(boxes.boxes.size(), 1u);
    EXPECT_EQ(boxes.boxes[0].caption, "ERROR");
    EXPECT_EQ(form->hrc, nullptr);
    // Painting has to work with a null context: the call returns and still takes the view's width
    // from the scroll box.
    form->FormPaint(form);
    EXPECT_EQ(gViewWidth, form->ScrollBox1->Width());
}

TEST_F(Form, SettingsAreReadAtStartAndWrittenAtTheEnd)
{
    // The first form is closed before the file is made, as its own settings written at exit would
    // replace it.
    Close();
    // The first line is the number of folders, then comes one folder per line, with CRLF ends. The
    // backslash path must come back unchanged.
    dir.Write("Facetta.ini", "2\r\n/kept/\r\nC:\\old\\\r\n");
    Open();
    ASSERT_EQ(gSearchPath.folders.num, 2);
    OpenModel(Model("Car.3ds"));
    Close();
    // Opening the model appended its folder with a closing slash, so the count goes from 2 to 3.
    EXPECT_EQ(ReadBytes(dir.path() / "Facetta.ini"),
              "3\r\n/kept/\r\nC:\\old\\\r\n" + (dir.path() / "models").string() + "/\r\n");
}

TEST_F(Form, SettingsThatDidNotReadAreLeftAsTheyAre)
{
    const fs::path ini = dir.path() / "Facetta.ini";
    const std::string kept = "1\r\n/kept/\r\n";
    // A folder of that name, and a file too large to load: both there, neither readable.
    const std::function<void()> makers[] = {
        [&] {
            fs::create_directory(ini);
            // The file inside would reveal a folder that was emptied or replaced.
            dir.Write("Facetta.ini/inside", kept);
        },
        [&] {
            dir.Write("Facetta.ini", kept);
            // This is 5 GiB, more than 32 bits can count; the wide type keeps the shift from
            // overflowing an int.
            fs::resize_file(ini, std::uintmax_t{5} << 30);  // sparse: no disk is used
        },
    };
    for (const auto& make : makers) {
        Close();
        // The form just closed may have written a file, and the pass before left its folder
        // behind; the next case starts from nothing.
        fs::remove_all(ini);
        make();
        // Taken before the form runs, so that a folder turned into a file, or the reverse, shows
        // afterwards.
        const fs::file_type type = fs::status(ini).type();
        Open();
        EXPECT_EQ(gSearchPath.folders.num, 0);
        OpenModel(Model("Car.3ds"));  // a folder this run would write
        Close();
        EXPECT_EQ(fs::status(ini).type(), type);
        if (type == fs::file_type::directory) {
            EXPECT_EQ(ReadBytes(ini / "inside"), kept);
        } else {
            EXPECT_EQ(fs::file_size(ini), std::uintmax_t{5} << 30);
            // Only the first bytes are read back; loading the whole file would take 5 GiB of
            // memory.
            std::ifstream in(ini, std::ios::binary);
            std::string head(kept.size(), 0);
            in.read(head.data(), static_cast<std::streamsize>(head.size()));
            EXPECT_EQ(head, kept);
        }
        EXPECT_EQ(BoxesAfterStart(), std::vector<std::string>{});
        // The folder added in this pass would otherwise be counted in the next, which expects 0
        // after opening.
        gSearchPath.Clear();
    }

    // An empty file holds nothing to lose: it is written at exit, as a missing one is.
    Close();
    fs::remove_all(ini);
    dir.Write("Facetta.ini", "");
    Open();
    OpenModel(Model("Car.3ds"));
    Close();
    EXPECT_EQ(ReadBytes(ini), "1\r\n" + (dir.path() / "models").string() + "/\r\n");
}

TEST_F(Form, SettingsThatCannotBeWrittenSaySoInABox)
{
    // Started in a folder that is gone by the exit.
    Close();
    const fs::path start = dir.path() / "start";
    fs::create_directory(start);
    fs::current_path(start);
    Open();
    // The process steps out before the folder is removed, so its current folder stays valid and
    // only the remembered one is gone.
    fs::current_path(dir.path());
    fs::remove_all(start);
    Close();
    ASSERT_FALSE(boxes.boxes.empty());
    // The start-up boxes of both forms come earlier in the list; the last one is from the exit.
    const RecordedBox& box = boxes.boxes.back();
    EXPECT_EQ(box.text, "The settings file \"" + (start / "Facetta.ini").string() +
                            "\" was not written: No such file or directory.");
    EXPECT_EQ(box.caption, "Facetta");
    EXPECT_EQ(box.type, MB_OK | MB_ICONEXCLAMATION);
}

TEST_F(Form, OpenSelectAndInspect)
{
    OpenModel(Model("Car.3ds"));
    // Its textures were not copied: each shows as not found, by the name the scene gives.
    EXPECT_EQ(Panel(2).rfind("File: ", 0), 0u);
    // " not found" has 10 characters, so this compares the end of the text, as rfind from 0
    // compares its start.
    EXPECT_EQ(Panel(2).substr(Panel(2).size() - 10), " not found");
    OpenModel(Model("CUBE.3DS"));
    EXPECT_EQ(asked, (std::vector<std::string>{"Model|*.3ds;*.mdq", "Model|*.3ds;*.mdq"}));
    ASSERT_EQ(form->ListBox2->Items.Count(), 2);
    // Groups are listed by their index, so the second one reads "1".
    EXPECT_EQ(form->ListBox2->Items[1], "1");
    EXPECT_EQ(gMeshMgr.currentGroup, -1);  // opening picks nothing

    // Picking group 1 alone hides group 0, looks at group 1 and lists its meshes.
    ClickItem(form->ListBox2, 1);
    EXPECT_EQ(gMeshMgr.currentGroup, 1);
    EXPECT_EQ(gMeshMgr.shown[0], 0);
    EXPECT_EQ(gMeshMgr.shown[1], 1);
    EXPECT_EQ(gMeshMgr.chosen.num, 1);
    const tqGroup* cube = gMeshMgr.groups[1];
    EXPECT_EQ(gCamera.target, (cube->bboxMin + cube->bboxMax) * 0.5f);
    ASSERT_EQ(form->ListBox1->Items.Count(), cube->meshes.num);
    // A group just loaded has a neutral transform: position 0 and scale 1.
    EXPECT_EQ(Cell(form->StringGrid1, 1), "0");
    EXPECT_EQ(Cell(form->StringGrid1, 7), "1");
    // The grid shows totals over all meshes of the group. Three indices make a triangle, so 36
    // indices would show as 12.
    int vertices = 0, indices = 0;
    for (int k = 0; k < cube->meshes.num; ++k) {
        vertices += cube->meshes[k]->vertices.num;
        indices += cube->meshes[k]->indices.num;
    }
    EXPECT_EQ(Cell(form->StringGrid1, 10), std::to_string(vertices));
    EXPECT_EQ(Cell(form->StringGrid1, 11), std::to_string(indices / 3));

    // With Ctrl both are chosen, in increasing order.
    ClickItem(form->ListBox2, 0, Qt::ControlModifier);
    // The group clicked last is the current one, whatever its place in the sorted choice.
    EXPECT_EQ(gMeshMgr.currentGroup, 0);
    ASSERT_EQ(gMeshMgr.chosen.num, 2);
    EXPECT_EQ(gMeshMgr.chosen[0], 0);
    EXPECT_EQ(gMeshMgr.chosen[1], 1);

    ClickItem(form->ListBox1, 0);
    // The Ctrl click made group 0 current, so the mesh list now belongs to it and no longer to
    // group 1.
    const tqMesh* mesh = gMeshMgr.groups[0]->meshes[0];
    EXPECT_EQ(gMeshMgr.currentMesh, 0);
    EXPECT_EQ(Cell(form->StringGrid2, 1), mesh->name.Safe());
    EXPECT_EQ(Cell(form->StringGrid2, 2), std::to_string(mesh->vertices.num));
    EXPECT_EQ(Cell(form->StringGrid2, 3), std::to_string(mesh->indices.num / 3));
    // The ListIndex row shows the number of indices, not a position in a list.
    EXPECT_EQ(Cell(form->StringGrid2, 4), std::to_string(mesh->indices.num));
}

TEST_F(Form, FarCentreSendsTheCameraHomeOnlyOnThePositiveSide)
{
    for (float x : {200000.0f, -200000.0f}) {
        tqGroup* group = new tqGroup;
        // Both corners are the same point, so the centre is x itself: 200000 sends the camera to
        // the origin, while -200000 is kept as the target.
        group->bboxMin = group->bboxMax = TQVEC3(x, 0, 0);
        gMeshMgr.AddGroup(group);
    }
    // The groups were added behind the form's back, so the list has to be filled before an item
    // can be clicked.
    FillGroupList(form);
    ClickItem(form->ListBox2, 0);
    EXPECT_EQ(gCamera.target, TQVEC3(0, 0, 0));
    ClickItem(form->ListBox2, 1);
    EXPECT_EQ(gCamera.target, TQVEC3(-200000, 0, 0));
}

TEST_F(Form, TransformGridEditsWithEnterAndArrowsThenBakes)
{
    OpenModel(Model("CUBE.3DS"));
    ClickItem(form->ListBox2, 0);
    // Checks go through this reference, so they see the stored value and not the text of a cell.
    defTransform& t = gMeshMgr.transforms[0];
    // A copy, because baking rewrites the vertices in place.
    const TQVEC3 first = gMeshMgr.groups[0]->meshes[0]->vertices[0];

    form->StringGrid1->SetCol(1);
    form->StringGrid1->SetRow(1);
    TypeInGrid("2.5", Qt::Key_Return);
    EXPECT_FLOAT_EQ(t.position.x, 2.5f);
    EXPECT_EQ(form->StringGrid1->Row(), 2);  // Enter moves down one row

    // Enter left the cursor on row 2, so no row is set here.
    TypeInGrid("-4", Qt::Key_Down);  // PosY, applied by the arrow
    EXPECT_FLOAT_EQ(t.position.y, -4.0f);

    form->StringGrid1->SetRow(1);
    TypeInGrid("abc", Qt::Key_Return);  // no number reads as 0
    EXPECT_EQ(t.position.x, 0.0f);
    form->StringGrid1->SetRow(1);
    TypeInGrid("inf", Qt::Key_Return);  // refused: the value stays
    EXPECT_EQ(t.position.x, 0.0f);

    form->StringGrid1->SetRow(8);
    TypeInGrid("0.1", Qt::Key_Return);  // ScaleY
    EXPECT_FLOAT_EQ(t.scale.y, 0.1f);
    FillTransformGrid(form);
    // 0.1 has no exact float; the nearest one, written with 15 significant digits, gives this
    // text.
    EXPECT_EQ(Cell(form->StringGrid1, 8), "0.100000001490116");

    // Row 11 is the last of the 12, and row 0 holds the headings, so the cursor wraps to 1.
    form->StringGrid1->SetRow(11);
    TypeInGrid("", Qt::Key_Return);  // from the last row back to row 1
    EXPECT_EQ(form->StringGrid1->Row(), 1);

    form->ToolButton2->Click();  // bake
    // Baking moves the transform into the vertices and resets it: PosY goes from -4 to 0 and
    // ScaleY from 0.1 to 1.
    EXPECT_EQ(Cell(form->StringGrid1, 2), "0");
    EXPECT_EQ(Cell(form->StringGrid1, 8), "1");
    const TQVEC3 baked = gMeshMgr.groups[0]->meshes[0]->vertices[0];
    // The scale comes before the move: a y of 10 becomes 10 * 0.1 - 4 = -3, where the other order
    // would give 0.6.
    EXPECT_FLOAT_EQ(baked.y, first.y * 0.1f - 4.0f);
}

// A value typed and left without Enter is applied as Enter applies it: the bake button
// clicked right after typing bakes the typed value.
TEST_F(Form, TransformCellLeftWithoutEnterIsApplied)
{
    OpenModel(Model("CUBE.3DS"));
    ClickItem(form->ListBox2, 0);
    const TQVEC3 first = gMeshMgr.groups[0]->meshes[0]->vertices[0];
    form->StringGrid1->SetCol(1);
    form->StringGrid1->SetRow(1);
    form->StringGrid1->setFocus();
    // TypeInGrid is not used, since it ends with a key that would apply the value.
    for (char c : std::string("2.5"))
        QTest::keyClick(QApplication::focusWidget(), c);
    // The text is still pending in the editor; without this check the click might have nothing
    // left to apply.
    ASSERT_TRUE(form->StringGrid1->EditorMode());
    // The press gives the button the focus, which ends the editor and applies 2.5 before the click
    // handler bakes.
    QTest::mouseClick(form->ToolButton2, Qt::LeftButton);
    EXPECT_FLOAT_EQ(gMeshMgr.groups[0]->meshes[0]->vertices[0].x, first.x + 2.5f);
    EXPECT_EQ(Cell(form->StringGrid1, 1), "0"); // baked into the vertices
}

TEST_F(Form, SaveShowsTheBakedTransformSoTheNextEditKeepsIt)
{
    OpenModel(Model("CUBE.3DS"));
    ClickItem(form->ListBox2, 0);
    const TQVEC3 first = gMeshMgr.groups[0]->meshes[0]->vertices[0];
    const std::string out = (dir.path() / "cube.MDQ").string();

    form->StringGrid1->SetCol(1);
    form->StringGrid1->SetRow(1);
    TypeInGrid("20", Qt::Key_Return);  // PosX
    answers.push_back(out);
    form->ToolButton5->Click();
    // Saving bakes first, so the cell must drop from 20 to 0 along with the stored position.
    EXPECT_EQ(Cell(form->StringGrid1, 1), "0");

    form->StringGrid1->SetRow(7);
    TypeInGrid("1", Qt::Key_Return);  // ScaleX, as it already is
    // An edit in another row must not bring the baked 20 back as a position.
    EXPECT_EQ(gMeshMgr.transforms[0].position, TQVEC3(0, 0, 0));
    answers.push_back(out);
    form->ToolButton5->Click();
    EXPECT_EQ(Panel(2), " " + out + " Saved");
    std::unique_ptr<tqGroup> back(LoadModel(out.c_str()));
    ASSERT_TRUE(back);
    const TQVEC3 moved = back->meshes[0]->vertices[0];
    // The move is in the file once; baked a second time it would be first.x + 40.
    EXPECT_FLOAT_EQ(moved.x, first.x + 20);
    EXPECT_FLOAT_EQ(moved.y, first.y);
    EXPECT_FLOAT_EQ(moved.z, first.z);
}

TEST_F(Form, GroupListShowsTheChosenGroupsThatSaveWrites)
{
    OpenModel(Model("Car.3ds"));
    ClickItem(form->ListBox2, 0);
    // The number of meshes tells later which groups a saved file holds.
    const int carMeshes = gMeshMgr.groups[0]->meshes.num;
    OpenModel(Model("CUBE.3DS"));
    // Refilled: the chosen group is still shown selected, and it is the focused one.
    EXPECT_EQ(SelectedItems(form->ListBox2), std::vector<int>{0});
    EXPECT_EQ(form->ListBox2->ItemIndex(), 0);
    const std::string out = (dir.path() / "chosen.MDQ").string();
    answers.push_back(out);
    form->ToolButton5->Click();
    std::unique_ptr<tqGroup> back(LoadModel(out.c_str()));
    ASSERT_TRUE(back);
    // Two groups are loaded, but only the chosen one is written.
    EXPECT_EQ(back->meshes.num, carMeshes);

    // Ctrl adds to what the list shows, and save writes both.
    ClickItem(form->ListBox2, 1, Qt::ControlModifier);
    EXPECT_EQ(SelectedItems(form->ListBox2), (std::vector<int>{0, 1}));
    const std::string both = (dir.path() / "both.MDQ").string();
    answers.push_back(both);
    form->ToolButton5->Click();
    back.reset(LoadModel(both.c_str()));
    ASSERT_TRUE(back);
    // Both groups end up in one file, so their mesh counts add up.
    EXPECT_EQ(back->meshes.num, carMeshes + gMeshMgr.groups[1]->meshes.num);

    form->ToolButton6->Click();  // cleared: nothing chosen, nothing selected
    // The new group takes index 0 again, and an old choice of 0 must not select it.
    OpenModel(Model("CUBE.3DS"));
    EXPECT_EQ(SelectedItems(form->ListBox2), std::vector<int>{});
}

TEST_F(Form, GridDragAddsATenthPerPixelToTheSelectedRow)
{
    OpenModel(Model("CUBE.3DS"));
    ClickItem(form->ListBox2, 0);
    form->StringGrid1->SetRow(5);  // RotY
    TShiftState left;
    left.bits = ssLeft;
    // With no button held this call only sets the starting point, y = 50.
    form->StringGrid1MouseMove(form, {}, 10, 50);
    // From 50 to 60 is 10 pixels; at a tenth each, RotY grows by 1.
    form->StringGrid1MouseMove(form, left, 10, 60);
    EXPECT_NEAR(gMeshMgr.transforms[0].rotation.y, 1.0f, 1e-5f);
    EXPECT_EQ(Cell(form->StringGrid1, 5), "1");
    // Row 10 is the Vertices count, not a part of the transform, so another 10 pixels of drag
    // change nothing.
    form->StringGrid1->SetRow(10);
    form->StringGrid1MouseMove(form, left, 10, 70);
    EXPECT_NEAR(gMeshMgr.transforms[0].rotation.y, 1.0f, 1e-5f);
}

TEST_F(Form, DeleteAndFlipThroughThePopupMenu)
{
    OpenModel(Model("Car.3ds"));
    ClickItem(form->ListBox2, 0);
    tqGroup* group = gMeshMgr.groups[0];
    const int meshes = group->meshes.num;
    // With more than one mesh the group still has bounds to look at after the deletion.
    ASSERT_GT(meshes, 1);
    ClickItem(form->ListBox1, 0);
    tqMesh* mesh = gMeshMgr.CurrentMesh();
    ASSERT_TRUE(mesh);
    ASSERT_GT(mesh->texcoords.num, 0);
    const TQVEC2 uv = mesh->texcoords[0];
    form->TexCoordFlipU1->Click();
    // Flipping negates the coordinate instead of mirroring it within 0 to 1: 0.25 becomes -0.25,
    // not 0.75.
    EXPECT_EQ(mesh->texcoords[0].u, -uv.u);
    form->TexCoordFlipV1->Click();
    EXPECT_EQ(mesh->texcoords[0].v, -uv.v);

    const TQMATRIX view = gCamera.view;
    form->Delete1->Click();
    EXPECT_EQ(group->meshes.num, meshes - 1);
    EXPECT_EQ(gMeshMgr.currentMesh, -1);
    EXPECT_EQ(form->ListBox1->Items.Count(), meshes - 1);
    // The target moves to the smaller group's centre; the view follows at the next drag.
    EXPECT_EQ(gCamera.target, (group->bboxMin + group->bboxMax) * 0.5f);
    // A comparison byte by byte: the view matrix must not have been recomputed at all.
    EXPECT_EQ(std::memcmp(view.m, gCamera.view.m, sizeof view.m), 0);
    form->Delete1->Click();  // nothing current: nothing goes
    EXPECT_EQ(group->meshes.num, meshes - 1);
}

TEST_F(Form, RightClickPicksTheMeshUnderThePointer)
{
    OpenModel(Model("Car.3ds"));
    ClickItem(form->ListBox2, 0);
    tqGroup* group = gMeshMgr.groups[0];
    TListBox* list = form->ListBox1;
    ASSERT_GT(group->meshes.num, 1);
    ClickItem(list, 0);
    // Pointers are kept because deleting a mesh shifts the indices of those behind it.
    tqMesh* clicked = group->meshes[1];
    tqMesh* highlighted = group->meshes[0];

    RightClick(list, list->visualItemRect(list->item(1)).center());
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    // An open popup takes mouse input, so it is closed before the test goes on.
    form->PopupMenu1->close();
    EXPECT_EQ(gMeshMgr.currentMesh, 1);
    EXPECT_EQ(list->ItemIndex(), 1);
    EXPECT_EQ(Cell(form->StringGrid2, 1), clicked->name.Safe());
    form->Delete1->Click();
    EXPECT_EQ(group->meshes[0], highlighted);  // the clicked mesh went, not the highlighted one
    // Only the addresses are compared; the deleted mesh must not be read any more.
    for (int k = 0; k < group->meshes.num; ++k)
        EXPECT_NE(group->meshes[k], clicked);

    // Beside the rows: the menu opens on no mesh, and its commands change nothing.
    ClickItem(list, 0);
    const QRect last = list->visualItemRect(list->item(list->count() - 1));
    // Four pixels under the last row; the check that follows makes sure this is still inside the
    // list, as the click would otherwise miss it.
    const QPoint below(last.center().x(), last.bottom() + 4);
    ASSERT_LT(below.y(), list->viewport()->height());
    RightClick(list, below);
    EXPECT_TRUE(form->PopupMenu1->isVisible());
    form->PopupMenu1->close();
    EXPECT_EQ(gMeshMgr.currentMesh, -1);
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(Cell(form->StringGrid2, 1), "");
    const int meshes = group->meshes.num;
    // Mesh 0 was current before the right click, so it is the one a command would change if that
    // choice had survived.
    const TQVEC2 uv = group->meshes[0]->texcoords[0];
    form->TexCoordFlipU1->Click();
    form->Delete1->Click();
    EXPECT_EQ(group->meshes.num, meshes);
    EXPECT_EQ(group->meshes[0]->texcoords[0].u, uv.u);
}

TEST_F(Form, SaveWritesTheChosenGroupsOrSaysWhyNot)
{
    // Nothing is chosen yet, so the save stops before it gets to a dialog.
    form->ToolButton5->Click();
    EXPECT_EQ(Panel(2), "Error:Must Select Group");
    EXPECT_TRUE(asked.empty());  // no dialog shown

    OpenModel(Model("CUBE.3DS"));
    ClickItem(form->ListBox2, 0);
    // Set in the data, not through the grid, so the bake is seen to work from the stored
    // transform.
    gMeshMgr.transforms[0].position = TQVEC3(5, 0, 0);
    const std::string out = (dir.path() / "saved.MDQ").string();
    answers.push_back(out);
    form->ToolButton5->Click();
    EXPECT_EQ(asked.back(), "*.MDQ|*.MDQ");
    EXPECT_EQ(Panel(2), " " + out + " Saved");
    EXPECT_EQ(gMeshMgr.transforms[0].position, TQVEC3(0, 0, 0));  // baked first
    std::unique_ptr<tqGroup> back(LoadModel(out.c_str()));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->meshes.num, gMeshMgr.groups[0]->meshes.num);

    answers.push_back("");  // cancelled: nothing changes
    form->ToolButton5->Click();
    EXPECT_EQ(Panel(2), " " + out + " Saved");

    // The parent folder does not exist, so the file cannot be created.
    const std::string nowhere = (dir.path() / "missing" / "x.MDQ").string();
    answers.push_back(nowhere);
    form->ToolButton5->Click();
    EXPECT_EQ(Panel(2), "Error:Saving " + nowhere + " Failed");
}

// Save replaces a model file only after a yes; the conversion's target dialog, which picks
// a folder by a name in it, asks nothing.
TEST_F(Form, SaveAsksBeforeReplacingAFileAndTheConversionTargetDoesNot)
{
    fs::create_directory(dir.path() / "out");
    // The conversion shows two dialogs: the first answer names a file in the source folder, the
    // second one in the target folder.
    answers.push_back(Model("Car.3ds"));
    // This target really exists, so a question about replacing would show up here if the dialog
    // asked one.
    answers.push_back(dir.Write("out/old.MDQ", "old"));
    // The start-up box is already recorded, so the count is compared with this value and not with
    // 0.
    const size_t shown = boxes.boxes.size();
    form->ToolButton17->Click();
    EXPECT_EQ(boxes.boxes.size(), shown);
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "Car.MDQ"));

    OpenModel(Model("CUBE.3DS"));
    ClickItem(form->ListBox2, 0);
    gMeshMgr.transforms[0].position = TQVEC3(5, 0, 0);
    // File, panel, folder list and transform are noted before the save, since a refusal must leave
    // all four alone.
    const std::string kept = dir.Write("saves/kept.MDQ", "kept");
    const std::string panel = Panel(2);
    const int folders = gSearchPath.folders.num;
    {
        // While it lives, this recorder answers No and collects the boxes in place of the
        // fixture's.
        MessageBoxRecorder no(IDNO);
        answers.push_back((dir.path() / "saves" / "kept").string()); // the extension is added
        form->ToolButton5->Click();
        ASSERT_EQ(no.boxes.size(), 1u);
        // The question names the file with its extension: checking the bare name "kept" would have
        // found nothing to replace.
        EXPECT_EQ(no.boxes[0].text, "\"" + kept + "\" already exists.\nDo you want to replace it?");
        EXPECT_EQ(no.boxes[0].caption, ProgramFileName());
        EXPECT_EQ(no.boxes[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    }
    EXPECT_EQ(ReadBytes(kept), "kept");
    EXPECT_EQ(Panel(2), panel);
    EXPECT_EQ(gSearchPath.folders.num, folders);
    EXPECT_EQ(gMeshMgr.transforms[0].position, TQVEC3(5, 0, 0)); // not baked either

    {
        MessageBoxRecorder yes(IDYES);
        answers.push_back(kept);
        form->ToolButton5->Click();
        EXPECT_EQ(yes.boxes.size(), 1u);
    }
    EXPECT_EQ(Panel(2), " " + kept + " Saved");
    std::unique_ptr<tqGroup> back(LoadModel(kept.c_str()));
    // The old content "kept" is no model, so a successful load shows the file was replaced.
    EXPECT_TRUE(back);
}

TEST_F(Form, OpenReportsWhatGivesNoGroup)
{
    // Three ways to get no group, all with the same message: another kind of file, a .3ds without
    // a scene in it, and a missing file.
    const std::string text = dir.Write("models/notes.txt", "hello");
    OpenModel(text);
    EXPECT_EQ(Panel(2), "Error Loading: " + text);
    const std::string notScene = dir.Write("models/notes.3ds", "hello");
    OpenModel(notScene);
    EXPECT_EQ(Panel(2), "Error Loading: " + notScene);
    const std::string missing = Model("gone.3ds");
    OpenModel(missing);
    EXPECT_EQ(Panel(2), "Error Loading: " + missing);
    EXPECT_EQ(form->ListBox2->Items.Count(), 0);
    // A cancelled dialog is no error, so the panel keeps the previous message.
    answers.push_back("");
    form->ToolButton4->Click();
    EXPECT_EQ(Panel(2), "Error Loading: " + missing);
}

TEST_F(Form, ClearEmptiesTheLists)
{
    OpenModel(Model("CUBE.3DS"));
    ClickItem(form->ListBox2, 0);
    form->ToolButton6->Click();
    EXPECT_EQ(gMeshMgr.groups.num, 0);
    EXPECT_EQ(form->ListBox2->Items.Count(), 0);
    EXPECT_EQ(form->ListBox1->Items.Count(), 0);
    EXPECT_EQ(Cell(form->StringGrid1, 7), "1");  // the grids keep their texts
}

TEST_F(Form, ConvertAFolderThroughTwoDialogs)
{
    fs::create_directory(dir.path() / "out");
    // The files go in byte order, where capitals come first: CUBE.3DS, Car.3ds, broken.3ds.
    dir.Write("models/broken.3ds", "");
    answers.push_back(Model("Car.3ds"));
    // Only the folder of this answer counts; no any.MDQ has to exist.
    answers.push_back((dir.path() / "out" / "any.MDQ").string());
    form->ToolButton17->Click();
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "Car.MDQ"));
    EXPECT_TRUE(fs::exists(dir.path() / "out" / "CUBE.MDQ"));
    EXPECT_FALSE(fs::exists(dir.path() / "out" / "broken.MDQ"));
    // The last file in name order is the empty one; its report is the last message.
    EXPECT_EQ(Panel(2), "File: " + Model("broken.3ds") + " not found");
    // The converted groups are not left in the manager.
    EXPECT_EQ(gMeshMgr.groups.num, 0);
    // One folder is the source, the other the target.
    EXPECT_EQ(gSearchPath.folders.num, 2);

    answers.push_back(Model("Car.3ds"));
    answers.push_back("");  // the target dialog cancelled: nothing converted
    // The results of the first run are removed, so anything found later would come from the
    // cancelled one.
    fs::remove_all(dir.path() / "out");
    fs::create_directory(dir.path() / "out");
    form->ToolButton17->Click();
    EXPECT_TRUE(fs::is_empty(dir.path() / "out"));
}

TEST_F(Form, MouseOverTheViewMovesTheCameraByItsButtons)
{
    // Sends one mouse event straight to the view. The changed button and the held ones are
    // separate: a press lists its button among the held, a release no longer does, and a move has
    // no changed button.
    auto send = [&](QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, QPointF at) {
        QMouseEvent event(type, at, form->ScrollBox1->mapToGlobal(at), button, held, Qt::NoModifier);
        QCoreApplication::sendEvent(form->ScrollBox1, &event);
    };
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {50, 50});
    EXPECT_EQ(Panel(0), "Pos:  0.0, 0.0, 0.0");
    send(QEvent::MouseButtonPress, Qt::MiddleButton, Qt::MiddleButton, {50, 50});
    send(QEvent::MouseMove, Qt::NoButton, Qt::MiddleButton, {50, 53});
    // The step per pixel is the square root of the distance: 3 pixels at distance 10 add 3 *
    // 3.162, about 9.49.
    EXPECT_FLOAT_EQ(gCamera.orbit.z, 10 + 3 * std::sqrt(10.0f));
    send(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, {50, 53});
    const float distance = gCamera.orbit.z;
    // A button without a camera motion of its own: 7 pixels of drag leave the distance as it was.
    send(QEvent::MouseButtonPress, Qt::BackButton, Qt::BackButton, {50, 53});
    send(QEvent::MouseMove, Qt::NoButton, Qt::BackButton, {50, 60});
    EXPECT_EQ(gCamera.orbit.z, distance);
    send(QEvent::MouseButtonRelease, Qt::BackButton, Qt::NoButton, {50, 60});

    // Pressed over the view, released over the group list: the drag ends there.
    send(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, {50, 60});
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(5, 5), form->ListBox2->mapToGlobal(QPointF(5, 5)),
                        Qt::RightButton, Qt::NoButton, Qt::NoModifier);
    // The view itself never gets this release, so the form has to learn of it another way.
    QCoreApplication::sendEvent(form->ListBox2->viewport(), &release);
    const float yaw = gCamera.orbit.y;
    // No button is held, so these 30 pixels to the side would turn the camera only if the drag
    // were still on.
    send(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, {80, 60});
    EXPECT_EQ(gCamera.orbit.y, yaw);
}

} // namespace
