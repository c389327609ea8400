#include "platform/qt/TOpenDialog.h"
#include "platform/qt/TSaveDialog.h"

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
