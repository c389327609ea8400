#pragma once
// One frame segment of a character: a frame range with an optional loop range inside it.
// loopStart and loopEnd both 0 mean that the segment loops as a whole.
#include <cstdint>

struct MDFrameSeg {
    int32_t id = 0;
    int32_t start = 0;
    int32_t end = 0;
    int32_t loopStart = 0;
    int32_t loopEnd = 0;
};
