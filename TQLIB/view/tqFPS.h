#pragma once
// tqFPS: time between frames and frames per second on the millisecond timer.
#include <cstdint>

class tqFPS {
public:
    int fps = 0;            // frames of the last completed 1000 ms window
    float frameTime = 0;    // seconds between the last two readings of Update
    uint32_t lastTime;      // timer at the end of the last Update
    int elapsed = 0;        // milliseconds of the current window
    int frames = 0;         // Update calls of the current window

    tqFPS();
    virtual ~tqFPS() {}

    void Update();
    // Update, then frameTime = 0: counts a frame but measures the next one from now.
    void Tick();
};
