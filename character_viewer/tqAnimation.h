#pragma once
// tqAnimation: plays frame segments at 30 frames per second. Each record is a frame range
// with a loop range inside it; the current record advances by elapsed time, and a play list
// can run records in turn before the record that was playing comes back.
#include "TQLIB/List"

#include <cstdint>

class tqAnimation {
public:
    struct tqAniRecord {
        int32_t start = 0;
        int32_t end = 0;
        int32_t loopStart = 0;
        int32_t loopEnd = 0;
        int32_t loopLength = 0; // loopEnd - loopStart, kept by the owner
        float frame = 0.0f;
        int32_t looping = 0; // 1 once a looping update found the frame inside the loop range
    };

    struct tqAniPlayList {
        int32_t record = -1; // -1: none
        float time = 0.0f;   // seconds still to play, for a timed entry
        int32_t mode = 0;    // 0: until the record completes once; else for `time` seconds
    };

    int32_t current = 0;
    int32_t count = 0;
    int32_t completions = 0;
    tqAniRecord* records = nullptr;
    tqAniPlayList saved;
    tq::List<tqAniPlayList> playList;

    tqAnimation() = default;
    virtual ~tqAnimation();
    tqAnimation(const tqAnimation&) = delete;
    tqAnimation& operator=(const tqAnimation&) = delete;

    // Replaces the records by n new ones with every field 0; a negative n gives none.
    void SetSegmentCount(int32_t n);
    // Makes record i current and puts its frame at its start; clears completions either way.
    void Select(int32_t i);
    // Advances the current record by dt seconds and returns the frame to show; 0 when there
    // is no current record.
    float Update(float dt, int loop);
    // One step of the play list; returns whether the playing record loops. Entries naming
    // no record of the table are dropped when they come first, as if never added.
    int PlayListStep(float dt);

private:
    bool Valid(int32_t i) const { return i >= 0 && i < count; }
    void DropUnplayable();
};
