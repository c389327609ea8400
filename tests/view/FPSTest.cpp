// The frame counter on a timer the test moves by hand.
#include "TQLIB/view/tqFPS.h"
#include "platform/Timer.h"

#include <gtest/gtest.h>

namespace {

struct ManualClock {
    uint32_t now = 1000;
    int readings = 0;
    uint32_t step = 0;  // added after every reading, like time passing inside Update
    ManualClock()
    {
        SetTimeSource([this] {
            ++readings;
            const uint32_t t = now;
            now += step;
            return t;
        });
    }
    ~ManualClock() { SetTimeSource({}); }
};

TEST(FPS, TenMillisecondFramesMakeAHundredPerSecond)
{
    ManualClock clock;
    tqFPS fps;
    EXPECT_EQ(fps.lastTime, 1000u);
    for (int call = 1; call <= 100; ++call) {
        clock.now += 10;
        fps.Update();
        EXPECT_FLOAT_EQ(fps.frameTime, 0.01f);
        EXPECT_EQ(fps.fps, call < 100 ? 0 : 100) << call;
    }
    EXPECT_EQ(fps.frames, 0);
    EXPECT_EQ(fps.elapsed, 0);
}

// After a long gap one window closes per call; the rest stays for the next calls.
TEST(FPS, ALongGapClosesOneWindowPerCall)
{
    ManualClock clock;
    tqFPS fps;
    for (int i = 0; i < 3; ++i) {
        clock.now += 10;
        fps.Update();
    }
    clock.now += 5000;
    fps.Update();
    EXPECT_EQ(fps.fps, 4);
    EXPECT_EQ(fps.elapsed, 30 + 4000);
    EXPECT_FLOAT_EQ(fps.frameTime, 5.0f);
    for (int i = 0; i < 4; ++i) {
        fps.Update();
        EXPECT_EQ(fps.fps, 1) << i;
        EXPECT_EQ(fps.elapsed, 30 + 3000 - 1000 * i) << i;
    }
    fps.fps = -1;
    fps.Update();
    EXPECT_EQ(fps.fps, -1);  // 30 ms left: no window closes
}

TEST(FPS, TickCountsAFrameButMeasuresTheNextFromNow)
{
    ManualClock clock;
    tqFPS fps;
    clock.now += 250;
    fps.Tick();
    EXPECT_EQ(fps.frameTime, 0.0f);
    EXPECT_EQ(fps.frames, 1);
    EXPECT_EQ(fps.elapsed, 250);
    EXPECT_EQ(fps.lastTime, 1250u);
    clock.now += 20;
    fps.Update();
    EXPECT_FLOAT_EQ(fps.frameTime, 0.02f);
}

// The end of Update takes a second reading, so its own time is not counted; differences are
// taken in 32 bits, so the timer's wrap-around is harmless.
TEST(FPS, LastTimeIsAFreshReadingAndWrapsSafely)
{
    ManualClock clock;
    clock.now = 0xFFFFFFF0u;
    tqFPS fps;
    clock.now = 0x10;
    clock.step = 3;
    clock.readings = 0;
    fps.Update();
    EXPECT_EQ(clock.readings, 2);
    EXPECT_FLOAT_EQ(fps.frameTime, 0.032f);
    EXPECT_EQ(fps.lastTime, 0x13u);
}

} // namespace
