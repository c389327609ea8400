/*
 * Moves the current record's frame on by elapsed time, wrapping, looping or holding it at the end.
 * While the play list has a playable entry, Update lets PlayListStep choose the record and
 * overrule the caller's loop argument. Both share `completions`: Update raises it, and
 * PlayListStep reads it to end untimed entries.
 */
#include "character_viewer/tqAnimation.h"

namespace {
constexpr float kFramesPerSecond = 30.0f;
}

tqAnimation::~tqAnimation() { delete[] records; }

void tqAnimation::SetSegmentCount(int32_t n)
{
    if (n < 0)
        n = 0;
    delete[] records;
    records = n ? new tqAniRecord[static_cast<uint32_t>(n)]() : nullptr;
    count = n;
}

void tqAnimation::Select(int32_t i)
{
    completions = 0;
    if (!Valid(i))
        return;
    current = i;
    records[i].frame = static_cast<float>(records[i].start);
}

void tqAnimation::DropUnplayable()
{
    while (playList.num && !Valid(playList.element[0].record))
        playList.RemoveAt(0);
}

float tqAnimation::Update(float dt, int loop)
{
    DropUnplayable();
    if (playList.num)
        loop = PlayListStep(dt);
    // A table without a record at `current` has nothing to play.
    if (!Valid(current))
        return 0.0f;
    tqAniRecord& r = records[current];
    const float step = dt * kFramesPerSecond;

    if (r.frame < static_cast<float>(r.start))
        r.frame = static_cast<float>(r.start);
    if (loop) {
        // Outside the loop range a looping record runs on to its end and wraps to its start.
        if (!(static_cast<float>(r.loopStart) <= r.frame && r.frame < static_cast<float>(r.loopEnd))) {
            r.frame += step;
            // The negated test also catches a NaN frame, which is put back to the start.
            if (!(r.frame <= static_cast<float>(r.end))) {
                r.frame = static_cast<float>(r.start);
                ++completions;
                // The end frame is shown once, though the stored frame is already the start.
                return static_cast<float>(r.end);
            }
        } else {
            r.looping = 1;
        }
    } else {
        r.looping = 0;
        if (!(r.frame >= static_cast<float>(r.end))) {
            // Leaves the loop by skipping one loop length: with loop 10 to 20, frame 12 becomes 22
            // before the step is added.
            if (r.frame < static_cast<float>(r.loopEnd))
                r.frame += static_cast<float>(r.loopLength);
            r.frame += step;
            if (!(r.frame <= static_cast<float>(r.end))) {
                r.frame = static_cast<float>(r.end);
                ++completions;
                return static_cast<float>(r.end);
            }
        }
    }
    if (r.looping == 1) {
        r.frame += step;
        if (r.frame >= static_cast<float>(r.loopEnd)) {
            // The overshoot is dropped: 19 plus a step of 3 gives 10, not 12.
            r.frame = static_cast<float>(r.loopStart);
            ++completions;
        }
    }
    return r.frame;
}

int tqAnimation::PlayListStep(float dt)
{
    DropUnplayable();
    if (!playList.num) {
        saved.record = -1;
        return 0;
    }
    tqAniPlayList& e = playList.element[0];
    // A saved record of -1 means nothing is interrupted yet, so the position is stored only for
    // the first entry.
    if (saved.record == -1) {
        saved.record = current;
        saved.time = Valid(current) ? records[current].frame : 0.0f;
        current = e.record;
        records[current].frame = static_cast<float>(records[current].start);
        completions = 0;
    }
    bool done;
    if (e.mode != 0) {
        e.time -= dt;
        // Exactly zero still plays: 1 second at steps of 0.25 ends on the fifth step.
        done = e.time < 0.0f;
    } else {
        done = completions > 0;
    }
    if (!done)
        return 1;

    // Cleared so that the next untimed entry doesn't end at once on this one's count.
    completions = 0;
    playList.RemoveAt(0);
    DropUnplayable();
    if (playList.num) {
        current = playList.element[0].record;
        records[current].frame = static_cast<float>(records[current].start);
        return 1;
    }
    current = saved.record;
    if (Valid(current))
        records[current].frame = saved.time;
    saved.record = -1;
    return 0;
}
