/*
 * Checks the open and save dialogs along two roads: an answer hook that stands in for the user,
 * and the real Qt window, answered by a timer that fires inside the dialog's own modal loop. Both
 * roads meet in `Execute`, which afterwards adds a default extension, asks before a save replaces
 * a file, and either hands over name and filter or leaves them as they were. The hook is shared by
 * all dialogs, so the fixture puts the earlier one back. The window tests have to arm their answer
 * before calling `Execute`, as that call blocks until the window closes.
 */
#include "platform/FileSystem.h"
#include "platform/qt/TOpenDialog.h"
#include "platform/qt/TSaveDialog.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/inotify.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
// One filter string is checked in two forms: the parsed entries, which keep the patterns as
// written, and the lines handed to Qt. "*.*" stays as it is in the entries but becomes "*" for Qt,
// because as a wildcard "*.*" would demand a dot in the name. An empty description is replaced by
// its patterns in Qt's line, blank patterns are dropped, and a last description without patterns
// gives no entry: "Broken|*.a; ;*.b|Dangling" yields one entry with two patterns.
TEST(FileDialogTest, FiltersAreParsedFromPairsOfDescriptionAndPatterns)
{
    struct Case {
        const char* filter;
        std::vector<TFilterEntry> entries;
        QStringList qt;
    };
    const std::vector<Case> cases = {
        {"Model|*.3ds;*.mdq", {{"Model", {"*.3ds", "*.mdq"}}}, {"Model (*.3ds *.mdq)"}},
        {"*.txt|*.txt|*.*|*.*", {{"*.txt", {"*.txt"}}, {"*.*", {"*.*"}}}, {"*.txt (*.txt)", "*.* (*)"}},
        {"Image|*.JPG;*.BMP;*.TGA", {{"Image", {"*.JPG", "*.BMP", "*.TGA"}}}, {"Image (*.JPG *.BMP *.TGA)"}},
        {"|*.md3", {{"", {"*.md3"}}}, {"*.md3 (*.md3)"}},
        {"Broken|*.a; ;*.b|Dangling", {{"Broken", {"*.a", "*.b"}}}, {"Broken (*.a *.b)"}},
        {"", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.filter);
        EXPECT_EQ(TFileDialog::ParseFilter(c.filter), c.entries);
        EXPECT_EQ(TFileDialog::NameFilters(c.filter), c.qt);
    }
}

// Replaces the window by a hook that answers from `answer` and `chosenFilter`, and records what
// each dialog asked for. A test sets these fields before `Execute` and may change them between
// calls.
class AnsweredDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The lambda holds `this`, so it must not stay installed once the fixture is gone;
        // TearDown puts back whatever hook was there before.
        previous = TFileDialog::SetAnswerHook([this](TFileDialog& dialog) {
            asked.push_back(dialog.Filter);
            kinds.push_back(dialog.DialogKind());
            // A null answer is a Cancel. The filter and kind are recorded before this check, so
            // cancelled dialogs are counted too.
            if (!answer)
                return false;
            dialog.FileName = answer;
            // Filter indexes count from 1, which leaves 0 free to mean that the hook does not
            // touch the dialog's own index.
            if (chosenFilter)
                dialog.FilterIndex = chosenFilter;
            return true;
        });
    }
    void TearDown() override { TFileDialog::SetAnswerHook(previous); }

    // Only the pointer is kept, so the text it points to must live until `Execute` has returned.
    const char* answer = nullptr;
    int chosenFilter = 0;
    std::vector<std::string> asked;
    std::vector<TFileDialog::Kind> kinds;
    TFileDialog::AnswerHook previous;
};

TEST_F(AnsweredDialogTest, TheHookChoosesOrCancels)
{
    TOpenDialog open;
    open.Filter = "Model|*.3ds;*.mdq";
    open.FileName = "before";
    answer = "/data/Car.3ds";
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/data/Car.3ds");

    answer = nullptr;
    // A name different from the earlier result shows that a Cancel keeps the current value, not
    // the last chosen one.
    open.FileName = "kept";
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "kept");

    TSaveDialog save;
    save.Filter = "*.MDQ|*.MDQ";
    // "/out/scene" has no extension and comes back as "/out/scene.MDQ". "/out.d/scene.mdq" already
    // has one, so nothing is appended and its lower case stays.
    save.DefaultExt = "MDQ";
    answer = "/out/scene";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/out/scene.MDQ");
    answer = "/out.d/scene.mdq";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/out.d/scene.mdq");

    // Two runs of each dialog give four entries, the cancelled one among them.
    EXPECT_EQ(asked, (std::vector<std::string>{"Model|*.3ds;*.mdq", "Model|*.3ds;*.mdq", "*.MDQ|*.MDQ", "*.MDQ|*.MDQ"}));
    EXPECT_EQ(kinds.back(), TFileDialog::Kind::Save);
    EXPECT_EQ(kinds.front(), TFileDialog::Kind::Open);
}
// Builds the expected question for the file on disk, which may be spelt differently from the name
// chosen: choosing "list.txt" asks about "LIST.TXT".
std::string ReplaceQuestion(const fs::path& file)
{
    return "\"" + file.string() + "\" already exists.\nDo you want to replace it?";
}

// A save dialog asks before a chosen name replaces a file, the one the write would replace
// (matched without regard to case); a no leaves everything as a Cancel does.
TEST_F(AnsweredDialogTest, SavingOverAFileAsksFirstAndANoIsACancel)
{
    TempFolder folder;
    folder.Write("LIST.TXT", "x");
    fs::create_directory(folder.path() / "shelf.txt");
    const fs::path list = folder.path() / "LIST.TXT";
    // One choice made in a dialog and what must follow. `answer` is the button the recorder
    // reports for the question, and `taken` is the result expected from `Execute`.
    struct Case {
        const char* chosen;
        TFileDialog::Kind kind;
        bool prompt;
        int answer;
        const char* asksAbout; // the existing file named in the question, or none
        bool taken;
    };
    using K = TFileDialog::Kind;
    const std::vector<Case> cases = {
        {"LIST.TXT", K::Save, true, IDNO, "LIST.TXT", false},
        {"LIST.TXT", K::Save, true, IDYES, "LIST.TXT", true},
        {"list.txt", K::Save, true, IDNO, "LIST.TXT", false},
        {"list", K::Save, true, IDNO, "LIST.TXT", false}, // with its default extension
        {"list.txt", K::Save, true, IDOK, "LIST.TXT", false}, // no one answered: no yes
        {"new.txt", K::Save, true, IDNO, nullptr, true},
        {"shelf.txt", K::Save, true, IDNO, nullptr, true}, // a folder is no file to replace
        {"list.txt", K::Save, false, IDNO, nullptr, true},
        {"list.txt", K::Open, true, IDNO, nullptr, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chosen + std::string(c.prompt ? "" : ", not asking"));
        TFileDialog dialog(c.kind);
        dialog.Filter = "Text|*.txt|All|*.*";
        dialog.DefaultExt = "txt";
        // With the prompt off, or for an open dialog, an existing name is taken at once, even
        // though the recorder would answer no.
        dialog.OverwritePrompt = c.prompt;
        // The starting name and index differ from what the hook puts in, "proposed" and 2 against
        // the chosen path and 1, so a refusal that failed to restore either of them shows up.
        dialog.FileName = "proposed";
        dialog.FilterIndex = 2;
        // Held in a named local because the fixture's `answer` keeps just the pointer while
        // `Execute` runs.
        const std::string chosen = (folder.path() / c.chosen).string();
        answer = chosen.c_str();
        chosenFilter = 1;
        MessageBoxRecorder boxes(c.answer);
        EXPECT_EQ(dialog.Execute(), c.taken);
        // The cases that are taken name their extension themselves, so the path must come back
        // exactly as chosen.
        if (c.taken) {
            EXPECT_EQ(dialog.FileName, chosen);
            EXPECT_EQ(dialog.FilterIndex, 1);
        } else {
            EXPECT_EQ(dialog.FileName, "proposed");
            EXPECT_EQ(dialog.FilterIndex, 2);
        }
        // No question expected means no box at all, and there is then no first box to look at
        // below.
        if (!c.asksAbout) {
            EXPECT_TRUE(boxes.boxes.empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, ReplaceQuestion(folder.path() / c.asksAbout));
        EXPECT_EQ(boxes.boxes[0].caption, ProgramFileName());
        EXPECT_EQ(boxes.boxes[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
    }
    // The dialog only settles a name. Even after a yes the old contents are still there, since
    // replacing them is left to whoever writes the file.
    EXPECT_EQ(ReadBytes(list), "x");
}
} // namespace

// Without a hook the dialog is a window with the translated filters, answered here the
// way a user does, from inside its own loop.
namespace {
// The names the window lists once it has read its folder.
QStringList ShownFiles(QFileDialog& window)
{
    // The view is found by the object name Qt gives it. If it is missing, a telling text is
    // returned, so the comparison in the test fails readably and no null pointer is used.
    auto* view = window.findChild<QListView*>("listView");
    if (!view)
        return {"no list view"};
    // Qt's file model reads a folder in the background, so the rows may come after the window is
    // up. The wait ends at the first row or after two seconds; an empty folder costs the full wait
    // and gives an empty list.
    QStringList names;
    (void)QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 2000);
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    // Rows are read through the view's own model and root, so names hidden by the selected filter
    // are not among them.
    return names;
}

// Sets the name box in one go without key events. A failed assertion returns from this helper
// only, and the caller goes on to its next line.
void TypeName(QFileDialog& window, const QString& name)
{
    auto* edit = window.findChild<QLineEdit*>("fileNameEdit");
    ASSERT_NE(edit, nullptr);
    edit->setText(name);
}

// Runs `answer` on the next modal file dialog; one still open a while after the answer is
// closed as cancelled, so that a wrong answer fails the test instead of hanging it.
template <class Answer>
void AnswerWindow(Answer answer)
{
    // A zero timer fires on the next turn of an event loop, which here is the one `Execute`
    // starts; that is why this is called first. `answer` is copied into the timer, but what it
    // captures by reference must outlive `Execute`.
    QTimer::singleShot(0, [answer] {
        // The guarded pointer turns null when the dialog is destroyed, which has usually happened
        // by the time the second timer fires. A plain pointer would dangle there.
        QPointer<QFileDialog> window = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_FALSE(window.isNull());
        answer(*window);
        QTimer::singleShot(3000, [window] {
            if (window && window->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                window->reject();
            }
        });
    });
}

TEST(FileDialogWindowTest, TheWindowGetsTheFiltersAndGivesTheChosenPath)
{
    TempFolder folder;
    // `Write` gives back the full path, which is compared with the dialog's result further down.
    // The upper-case extension is set against the lower-case pattern on purpose.
    const std::string car = folder.Write("car.3DS", "x");
    folder.Write("notes.txt", "x");
    const QString dir = QString::fromStdString(folder.path().string());

    TOpenDialog open;
    open.Filter = "Model|*.3ds;*.mdq|All|*.*";
    // The second filter, "All", is the one the window must open with; the answer then switches to
    // the first, so the index has to come back as 1.
    open.FilterIndex = 2;
    open.InitialDir = folder.path().string();
    QStringList filters, shown;
    QString shownFilter, shownDir;
    // Runs within `Execute` and fills the locals by reference. The expectations stand after the
    // call, where a failed assertion can end the test itself.
    AnswerWindow([&](QFileDialog& window) {
        filters = window.nameFilters();
        shownFilter = window.selectedNameFilter();
        shownDir = window.directory().absolutePath();
        // Under "Model" the file "notes.txt" drops out of the list, which leaves "car.3DS" as the
        // only name shown.
        window.selectNameFilter(filters[0]);
        shown = ShownFiles(window);
        TypeName(window, "car.3DS");
        // `accept` is protected in QFileDialog but public in QDialog. The cast makes the call
        // possible, and being virtual it still runs the file dialog's own version.
        static_cast<QDialog&>(window).accept(); // as the OK button does
    });
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(filters, (QStringList{"Model (*.3ds *.mdq)", "All (*)"}));
    EXPECT_EQ(shownFilter, "All (*)");
    EXPECT_EQ(shownDir, dir);
    EXPECT_EQ(shown, QStringList{"car.3DS"}) << "patterns match without regard to case";
    EXPECT_EQ(open.FileName, car);
    EXPECT_EQ(open.FilterIndex, 1);

    TSaveDialog save;
    save.Filter = "*.MDQ|*.MDQ";
    save.DefaultExt = "MDQ";
    save.InitialDir = folder.path().string();
    AnswerWindow([](QFileDialog& window) {
        TypeName(window, "scene");
        static_cast<QDialog&>(window).accept();
    });
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, (folder.path() / "scene.MDQ").string());

    // A rejected window must keep the name from the run before, just as a Cancel from the hook
    // does.
    AnswerWindow([](QFileDialog& window) { window.reject(); });
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, (folder.path() / "scene.MDQ").string());
}

// The window's choice meets the same question as the hook's, and Qt asks nothing itself.
TEST(FileDialogWindowTest, TheWindowsChoiceIsAskedAboutToo)
{
    TempFolder folder;
    const std::string scene = folder.Write("scene.MDQ", "old");
    TSaveDialog save;
    save.Filter = "*.MDQ|*.MDQ";
    save.DefaultExt = "MDQ";
    save.InitialDir = folder.path().string();
    // The no has to come first: the name is still empty then, and the refusal must leave it empty.
    // After a yes it would already hold the chosen path.
    for (const int answer : {IDNO, IDYES}) {
        MessageBoxRecorder boxes(answer);
        AnswerWindow([](QFileDialog& window) {
            // "SCENE" becomes "SCENE.MDQ", which differs from the file on disk in case only; the
            // question must still name "scene.MDQ".
            TypeName(window, "SCENE");
            static_cast<QDialog&>(window).accept();
        });
        EXPECT_EQ(save.Execute(), answer == IDYES);
        EXPECT_EQ(save.FileName, answer == IDYES ? (folder.path() / "SCENE.MDQ").string() : "");
        ASSERT_EQ(boxes.boxes.size(), 1u);
        EXPECT_EQ(boxes.boxes[0].text, ReplaceQuestion(scene));
    }
    EXPECT_EQ(ReadBytes(scene), "old");
}

// The window names the types of the files it lists and draws their icons from the names:
// it opens none of them, so none can keep it waiting.
TEST(FileDialogWindowTest, TheWindowOpensNoListedFile)
{
    TempFolder folder;
    for (const char* name : {"notes", "README", "upper.md3", "skin.tga", "list.txt"})
        folder.Write(name, "bytes of some kind\n");
    // Non-blocking, so that the read loop at the end stops once the queue is drained and does not
    // wait for further events.
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch starts after the files are written, so the test's own opens are not counted.
    ASSERT_GE(inotify_add_watch(watch, folder.path().c_str(), IN_OPEN | IN_ACCESS), 0);

    TOpenDialog open;
    open.InitialDir = folder.path().string();
    QStringList shown, types;
    AnswerWindow([&](QFileDialog& window) {
        auto* model = window.findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        // The wait is for all five files, since the types are read row by row below and a
        // half-filled model would give too few.
        const QModelIndex root = model->index(QString::fromStdString(folder.path().string()));
        (void)QTest::qWaitFor([&] { return model->rowCount(root) == 5; }, 2000);
        shown = ShownFiles(window);
        // Column 2 of Qt's file model is the type. Asking for it in each row makes the model work
        // the types out while the watch is on.
        for (int row = 0; row < model->rowCount(root); ++row)
            types << model->index(row, 2, root).data().toString();
        window.reject();
    });
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(shown.size(), 5) << shown.join(", ").toStdString();
    EXPECT_EQ(types.size(), 5);
    EXPECT_FALSE(types.contains(QString())) << types.join(", ").toStdString();

    std::vector<std::string> opened;
    // The buffer is read in place as event records, so it needs their alignment.
    alignas(inotify_event) char events[4096];
    // One read may return several records of different lengths. Each is a fixed header followed by
    // `len` bytes of name, so with a 16-byte header and a `len` of 16 the next record starts 32
    // bytes on.
    for (ssize_t n; (n = read(watch, events, sizeof events)) > 0;)
        for (char* at = events; at < events + n;) {
            const auto* event = reinterpret_cast<const inotify_event*>(at);
            if (event->len > 0) // the folder itself is opened to be listed
                opened.push_back(event->name);
            at += sizeof(inotify_event) + event->len;
        }
    close(watch);
    EXPECT_EQ(opened, std::vector<std::string>{});
}

// /proc/kmsg, readable by root, gives nothing until the kernel writes: a window that read
// files to tell their types hung for good once "/proc/" was typed into its name box. The
// alarm ends such a hang as a failure.
TEST(FileDialogWindowDeathTest, TypingProcIntoTheNameBoxListsItAndTheWindowCloses)
{
    if (access("/proc/kmsg", R_OK) != 0)
        GTEST_SKIP() << "/proc/kmsg is not readable here";
    // In this style the child process starts the test program afresh and runs this test from its
    // beginning, instead of forking a process in which Qt already has threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child passes only by exiting with 0, which needs at least one listed entry; an alarm
    // kills it by signal, which does not count as an exit code. The inner braces destroy the
    // dialog before the exit, so a hang while closing is caught as well.
    EXPECT_EXIT(
        {
            alarm(20);
            int listed = 0;
            {
                TSaveDialog save;
                AnswerWindow([&](QFileDialog& window) {
                    // Real key presses are sent here, not a text set from outside, so the name box
                    // reacts as it does to a user typing.
                    QTest::keyClicks(window.findChild<QLineEdit*>("fileNameEdit"), "/proc/");
                    auto* model = window.findChild<QFileSystemModel*>();
                    const QModelIndex proc = model->index("/proc");
                    (void)QTest::qWaitFor([&] { return model->rowCount(proc) > 0; }, 5000);
                    // Read before the window is closed; if the wait ran out, this is 0 and the
                    // child exits with 1.
                    listed = model->rowCount(proc);
                    window.reject();
                });
                save.Execute();
            }
            std::_Exit(listed > 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

// Qt's dialog would write its history and layout to "QtProject.conf" among the user's
// settings; the programs keep only their search folders.
TEST(FileDialogWindowTest, TheWindowLeavesNoSettingsBehind)
{
    TempFolder folder;
    folder.Write("car.3ds", "x");
    TOpenDialog open;
    open.Filter = "Model|*.3ds";
    open.InitialDir = folder.path().string();
    // The window is closed once by accepting and once by rejecting, so both ways out are covered.
    AnswerWindow([](QFileDialog& window) {
        TypeName(window, "car.3ds");
        static_cast<QDialog&>(window).accept();
    });
    ASSERT_TRUE(open.Execute());
    AnswerWindow([](QFileDialog& window) { window.reject(); });
    EXPECT_FALSE(open.Execute());

    // The whole settings folder must be empty, hidden entries included, so the test needs a
    // configuration location that starts out empty.
    const QDir settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QStringList written = settings.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(written.join(", ").toStdString(), "") << "in " << settings.path().toStdString();
}
} // namespace
