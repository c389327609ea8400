#include "TQLIB/view/tqFPS.h"

#include "platform/Timer.h"

tqFPS::tqFPS() : lastTime(TimeGetTime()) {}

void tqFPS::Update()
{
    const uint32_t now = TimeGetTime();
    const uint32_t delta = now - lastTime;  // 32-bit, so the timer's wrap-around is harmless
    frameTime = static_cast<float>(delta) * 0.001f;
    elapsed += static_cast<int>(delta);
    frames += 1;
    if (elapsed >= 1000) {
        fps = frames;
        frames = 0;
        elapsed -= 1000;
    }
    // A fresh reading, so the time spent in here is not counted.
    lastTime = TimeGetTime();
}

void tqFPS::Tick()
{
    Update();
    frameTime = 0;
}
