#include "character_viewer/MDHead.h"

#include "character_viewer/ListFields.h"

#include <algorithm>

MDHead::MDHead() { animation.SetSegmentCount(1); }

void MDHead::SetSegmentCount(int32_t n)
{
    // A negative count would fail the list's size check; it means no segments.
    n = std::max<int32_t>(n, 0);
    segmentCount = n;
    segments.SetNum(n); // the segments past the kept ones are built zeroed
}

void MDHead::SelectSegment(int32_t i)
{
    if (i < 0 || i >= segments.num)
        return;
    selected = &segments[i];
    const MDFrameSeg& s = *selected;
    tqAnimation::tqAniRecord& r = animation.records[0];
    r.start = s.start;
    r.end = s.end;
    if (s.loopStart != 0 || s.loopEnd != 0) {
        r.loopStart = s.loopStart;
        r.loopEnd = s.loopEnd;
    } else {
        r.loopStart = s.start;
        r.loopEnd = s.end;
    }
    // In 64 bits: a range read from a file may span more than the int range.
    r.loopLength = static_cast<int32_t>(static_cast<int64_t>(r.loopEnd) - r.loopStart);
    animation.Select(0);
}

void MDHead::ReadSegments(char* position)
{
    for (int32_t i = 0; i < segments.num; ++i) {
        MDFrameSeg& s = segments.element[i];
        s.start = ReadDecimal(NextField(&position));
        s.end = ReadDecimal(NextField(&position));
        s.loopStart = ReadDecimal(NextField(&position));
        s.loopEnd = ReadDecimal(NextField(&position));
    }
}

int32_t TypedSegmentCount(const char* text)
{
    return std::clamp<int32_t>(ReadDecimal(text), 0, MDHead::kMaxTypedSegments);
}
