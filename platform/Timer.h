#pragma once
// The millisecond timer of the frame counter, wrapping like the 32-bit Windows one.
#include <cstdint>
#include <functional>

uint32_t TimeGetTime();

// Tests drive time by hand; an empty function restores the steady clock.
void SetTimeSource(std::function<uint32_t()> source);
