/*
 * Returns milliseconds from an installed source, else from the steady clock.
 */
#include "platform/Timer.h"

#include <chrono>
#include <utility>

namespace {
std::function<uint32_t()>& Source()
{
    static std::function<uint32_t()> source;
    return source;
}
} // namespace

uint32_t TimeGetTime()
{
    if (Source())
        return Source()();
    using namespace std::chrono;
    // The cast keeps the low 32 bits: 4294967295 is followed by 0, after about 49.7 days.
    return static_cast<uint32_t>(
        duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

void SetTimeSource(std::function<uint32_t()> source) { Source() = std::move(source); }
