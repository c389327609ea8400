#pragma once
// MDHead: one character of Rigora's list: id, display name, model and skin file names, its
// frame segments, and the animation player whose record 0 holds the selected segment.
#include "TQLIB/foundation/TQSTR.h"
#include "character_viewer/MDFrameSeg.h"
#include "character_viewer/tqAnimation.h"

#include <cstdint>

class MDHead {
public:
    // The most segments a count typed in the character grid gives; a count read from a list
    // file is bounded by the fields its line holds instead.
    static constexpr int32_t kMaxTypedSegments = 10000;

    TQSTR id;
    TQSTR name;
    TQSTR modelFile;
    TQSTR skinFile;
    int32_t segmentCount = 0;
    tq::List<MDFrameSeg> segments;
    MDFrameSeg* selected = nullptr; // an element of segments, or null
    tqAnimation animation;

    MDHead();
    MDHead(const MDHead&) = delete;
    MDHead& operator=(const MDHead&) = delete;

    // Resizes the segments to n, keeping the first min(old, n); a negative n gives none.
    // The caller clears `selected` first: resizing moves the segments.
    void SetSegmentCount(int32_t n);
    // Selects segment i and loads its frame range into record 0 of the animation; an index
    // out of range does nothing.
    void SelectSegment(int32_t i);
    // Reads start, end, loop start and loop end of every segment from the fields of a list
    // line; missing fields read as 0.
    void ReadSegments(char* position);
};

// A segment count typed in the character grid: decimal, 0 for a text that is no number,
// clamped to 0 .. MDHead::kMaxTypedSegments.
int32_t TypedSegmentCount(const char* text);
