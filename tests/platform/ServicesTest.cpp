/*
 * Checks the small platform services: message boxes, the fatal assertion, loading of shared
 * libraries and the millisecond timer. Message boxes go to standard error unless a
 * MessageBoxRecorder is alive, in which case it keeps them and supplies the answer. Recorder and
 * time source are replaced for the whole process, so each test puts the usual one back before it
 * ends.
 */
#include "platform/FatalAssert.h"
#include "platform/MessageBox.h"
#include "platform/Module.h"
#include "platform/Timer.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>

TEST(MessageBox, WithoutAGuiWritesToStandardError)
{
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(MessageBox("Can't Create A GL Device Context.", "ERROR", MB_OK | MB_ICONEXCLAMATION),
              IDOK);
    // Null text and caption are printed as empty, which gives the bare "[] " line expected below.
    MessageBox(nullptr, nullptr, MB_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              "[ERROR] Can't Create A GL Device Context.\n[] \n");
}

TEST(MessageBox, RecorderAnswersAndRestores)
{
    {
        // Recorders nest by scope: the inner one takes the boxes while it lives, and its end hands
        // them back to this one.
        MessageBoxRecorder outer;
        {
            MessageBoxRecorder inner(IDNO);
            EXPECT_EQ(MessageBox("Save?", "Facetta", MB_YESNO | MB_ICONQUESTION), IDNO);
            ASSERT_EQ(inner.boxes.size(), 1u);
            EXPECT_EQ(inner.boxes[0].text, "Save?");
            EXPECT_EQ(inner.boxes[0].caption, "Facetta");
            EXPECT_EQ(inner.boxes[0].type, unsigned(MB_YESNO | MB_ICONQUESTION));
        }
        MessageBox("after", "x", MB_OK);
        ASSERT_EQ(outer.boxes.size(), 1u) << "the inner recorder put the outer one back";
        EXPECT_EQ(outer.boxes[0].text, "after");
    }
    ::testing::internal::CaptureStderr();
    MessageBox("plain", "again", MB_OK);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "[again] plain\n");
}

// The two boxes, captioned with the program's file name, then exit code 3 at once: neither
// a local's destructor nor an exit handler runs.
TEST(FatalAssertDeathTest, ShowsBothBoxesAndExitsWith3)
{
    // Its destructor would add a line to standard error. The first pattern is anchored at both
    // ends, so that line, or the one from the exit handler, would make the match fail.
    struct Loud {
        ~Loud() { std::fputs("destructor ran\n", stderr); }
    };
    EXPECT_EXIT(
        {
            std::atexit([] { std::fputs("exit handler ran\n", stderr); });
            Loud loud;
            FatalAssertFailed("element", "TQLIB/List", 127);
        },
        ::testing::ExitedWithCode(3),
        "^\\[platform_tests\\] Assertion failed: element, file TQLIB/List, line 127\n"
        "\\[platform_tests\\] Abnormal program termination\n$");

    // The assertion reports its own line, so the statement using it must stay directly below this
    // one.
    const int line = __LINE__ + 1;
    EXPECT_EXIT(TQ_ASSERT(1 + 1 == 3), ::testing::ExitedWithCode(3),
                "Assertion failed: 1 \\+ 1 == 3, file .*ServicesTest\\.cpp, line " +
                    std::to_string(line) + "\n");
}

TEST(Module, LoadsLibrariesAndEntryPoints)
{
    void* module = LoadModule("libm.so.6");
    ASSERT_NE(module, nullptr);
    auto cosine = reinterpret_cast<double (*)(double)>(ModuleSymbol(module, "cos"));
    ASSERT_NE(cosine, nullptr);
    EXPECT_EQ(cosine(0.0), 1.0);
    // The maths library opens but has no such symbol, so a missing entry point comes back as null.
    EXPECT_EQ(ModuleSymbol(module, "_LoadTGA"), nullptr);
    FreeModule(module);

    EXPECT_EQ(LoadModule("/nonexistent/libPixload.so"), nullptr);
    EXPECT_EQ(LoadModule(nullptr), nullptr);
    EXPECT_EQ(ModuleSymbol(nullptr, "cos"), nullptr);
    FreeModule(nullptr);
}

TEST(Timer, ATestSourceReplacesTheClock)
{
    // This value is 16 below the point where 32 bits wrap, and it must come through unchanged.
    SetTimeSource([] { return 0xFFFFFFF0u; });
    EXPECT_EQ(TimeGetTime(), 0xFFFFFFF0u);
    // An empty source brings the real clock back.
    SetTimeSource({});
    const uint32_t a = TimeGetTime();
    const uint32_t b = TimeGetTime();
    // Unsigned subtraction stays right across a wrap: from 0xFFFFFFF0 to 0x10 it gives 32.
    EXPECT_LE(uint32_t(b - a), 1000u) << "the steady clock, in milliseconds";
}
