#include "platform/qt/TOpenDialog.h"
#include "platform/qt/TSaveDialog.h"

#include "tests/support/TestSupport.h"

#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QListView>
#include <QPointer>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {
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

class AnsweredDialogTest : public testing::Test {
protected:
    void SetUp() override
    {
        previous = TFileDialog::SetAnswerHook([this](TFileDialog& dialog) {
            asked.push_back(dialog.Filter);
            kinds.push_back(dialog.DialogKind());
            if (!answer)
                return false;
            dialog.FileName = answer;
            return true;
        });
    }
    void TearDown() override { TFileDialog::SetAnswerHook(previous); }

    const char* answer = nullptr;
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
    open.FileName = "kept";
    EXPECT_FALSE(open.Execute());
    EXPECT_EQ(open.FileName, "kept");

    TSaveDialog save;
    save.Filter = "*.MDQ|*.MDQ";
    save.DefaultExt = "MDQ";
    answer = "/out/scene";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/out/scene.MDQ");
    answer = "/out.d/scene.mdq";
    ASSERT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, "/out.d/scene.mdq");

    EXPECT_EQ(asked, (std::vector<std::string>{"Model|*.3ds;*.mdq", "Model|*.3ds;*.mdq", "*.MDQ|*.MDQ", "*.MDQ|*.MDQ"}));
    EXPECT_EQ(kinds.back(), TFileDialog::Kind::Save);
    EXPECT_EQ(kinds.front(), TFileDialog::Kind::Open);
}
} // namespace

// Without a hook the dialog is a window with the translated filters, answered here the
// way a user does, from inside its own loop.
namespace {
// The names the window lists once it has read its folder.
QStringList ShownFiles(QFileDialog& window)
{
    auto* view = window.findChild<QListView*>("listView");
    if (!view)
        return {"no list view"};
    QStringList names;
    (void)QTest::qWaitFor([&] { return view->model()->rowCount(view->rootIndex()) > 0; }, 2000);
    for (int row = 0; row < view->model()->rowCount(view->rootIndex()); ++row)
        names << view->model()->index(row, 0, view->rootIndex()).data().toString();
    return names;
}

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
    QTimer::singleShot(0, [answer] {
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
    const std::string car = folder.Write("car.3DS", "x");
    folder.Write("notes.txt", "x");
    const QString dir = QString::fromStdString(folder.path().string());

    TOpenDialog open;
    open.Filter = "Model|*.3ds;*.mdq|All|*.*";
    open.FilterIndex = 2;
    open.InitialDir = folder.path().string();
    QStringList filters, shown;
    QString shownFilter, shownDir;
    AnswerWindow([&](QFileDialog& window) {
        filters = window.nameFilters();
        shownFilter = window.selectedNameFilter();
        shownDir = window.directory().absolutePath();
        window.selectNameFilter(filters[0]);
        shown = ShownFiles(window);
        TypeName(window, "car.3DS");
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

    AnswerWindow([](QFileDialog& window) { window.reject(); });
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, (folder.path() / "scene.MDQ").string());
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
    AnswerWindow([](QFileDialog& window) {
        TypeName(window, "car.3ds");
        static_cast<QDialog&>(window).accept();
    });
    ASSERT_TRUE(open.Execute());
    AnswerWindow([](QFileDialog& window) { window.reject(); });
    EXPECT_FALSE(open.Execute());

    const QDir settings(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation));
    const QStringList written = settings.entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    EXPECT_EQ(written.join(", ").toStdString(), "") << "in " << settings.path().toStdString();
}
} // namespace
