// The animation player's frame sequences, its records and its play list.
#include "character_viewer/tqAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using Record = tqAnimation::tqAniRecord;

Record Range(int start, int end, int loopStart, int loopEnd)
{
    Record r;
    r.start = start;
    r.end = end;
    r.loopStart = loopStart;
    r.loopEnd = loopEnd;
    r.loopLength = loopEnd - loopStart;
    return r;
}

std::vector<float> Count(float from, float to)
{
    std::vector<float> v;
    for (float f = from; f <= to; f += 1.0f)
        v.push_back(f);
    return v;
}

std::vector<float> Join(std::initializer_list<std::vector<float>> parts)
{
    std::vector<float> v;
    for (const auto& p : parts)
        v.insert(v.end(), p.begin(), p.end());
    return v;
}

struct Sequence {
    const char* what;
    Record record;
    float frame; // the record's frame before the first update; NaN: as Select leaves it
    int loop;
    float frames; // frames per update: dt = frames / 30
    std::vector<float> results;
    int completions;
};

} // namespace

TEST(tqAnimation, SequencesOfOneRecord)
{
    const float asSelected = NAN;
    const std::vector<Sequence> rows = {
        {"whole range as loop: 30 is never shown", Range(0, 30, 0, 30), asSelected, 1, 1,
         Join({Count(1, 29), Count(0, 29), {0, 1}}), 2},
        {"loop range inside: plays up to it, then cycles in it", Range(0, 30, 10, 20), asSelected, 1, 1,
         Join({Count(1, 19), Count(10, 19), {10, 11}}), 2},
        {"a frame below the start is moved to the start first", Range(5, 30, 10, 20), 0, 1, 1,
         {6, 7, 8}, 0},
        {"a step past the end before the loop range restarts the record", Range(0, 30, 10, 20), 9, 1,
         25, {30, 25, 30}, 2},
        {"without looping: jumps the loop range and stops at the end", Range(0, 30, 10, 20), 5, 0, 1,
         {16, 27, 28, 29, 30, 30, 30}, 0},
        {"without looping: passing the end counts once", Range(0, 30, 10, 20), 29.5f, 0, 1,
         {30, 30, 30}, 1},
        {"an empty loop range at the start holds the frame", Range(0, 30, 0, 0), asSelected, 1, 1,
         {1, 2, 3}, 0},
    };
    for (const Sequence& row : rows) {
        SCOPED_TRACE(row.what);
        tqAnimation a;
        a.SetSegmentCount(1);
        a.records[0] = row.record;
        a.Select(0);
        if (!std::isnan(row.frame))
            a.records[0].frame = row.frame;
        std::vector<float> got;
        for (size_t k = 0; k < row.results.size(); ++k)
            got.push_back(a.Update(row.frames / 30.0f, row.loop));
        EXPECT_EQ(got, row.results);
        EXPECT_EQ(a.completions, row.completions);
    }
}

// A record keeps its looping flag across a new selection, so the frames before the loop
// range then go by at two steps per update.
TEST(tqAnimation, LoopingFlagOutlivesSelection)
{
    tqAnimation a;
    a.SetSegmentCount(1);
    a.records[0] = Range(0, 30, 2, 4);
    a.Select(0);
    for (int k = 0; k < 3; ++k)
        a.Update(1 / 30.0f, 1);
    ASSERT_EQ(a.records[0].looping, 1);
    // The owner writes the range fields only, as for a new segment.
    a.records[0].loopStart = 20;
    a.records[0].loopEnd = 25;
    a.records[0].loopLength = 5;
    a.Select(0);
    EXPECT_EQ(a.Update(1 / 30.0f, 1), 2.0f);
    EXPECT_EQ(a.Update(1 / 30.0f, 1), 4.0f);
    EXPECT_EQ(a.Update(1 / 30.0f, 0), 10.0f); // without looping: flag cleared, loop length added
    EXPECT_EQ(a.records[0].looping, 0);
}

TEST(tqAnimation, TableAndSelection)
{
    tqAnimation a;
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.records, nullptr);
    EXPECT_EQ(a.saved.record, -1);
    // No record to play: frame 0, nothing touched.
    EXPECT_EQ(a.Update(0.5f, 1), 0.0f);

    a.current = 2;
    a.SetSegmentCount(4);
    EXPECT_EQ(a.count, 4);
    EXPECT_EQ(a.current, 2);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(a.records[i].start, 0);
        EXPECT_EQ(a.records[i].frame, 0.0f);
        EXPECT_EQ(a.records[i].looping, 0);
    }
    a.records[1] = Range(7, 9, 7, 9);
    a.completions = 5;
    a.Select(1);
    EXPECT_EQ(a.current, 1);
    EXPECT_EQ(a.records[1].frame, 7.0f);
    EXPECT_EQ(a.completions, 0);

    a.completions = 5;
    for (int bad : {4, -1, 1000}) {
        a.Select(bad);
        EXPECT_EQ(a.completions, 0);
        EXPECT_EQ(a.current, 1);
    }

    // A current index outside the table, as after shrinking it, plays nothing.
    a.current = 3;
    a.SetSegmentCount(2);
    EXPECT_EQ(a.Update(1.0f, 1), 0.0f);
    a.current = -1;
    EXPECT_EQ(a.Update(1.0f, 0), 0.0f);

    a.SetSegmentCount(-3);
    EXPECT_EQ(a.count, 0);
    EXPECT_EQ(a.records, nullptr);
}

TEST(tqAnimation, PlayListPlaysEntriesThenRestores)
{
    tqAnimation a;
    a.SetSegmentCount(3);
    a.records[0] = Range(0, 30, 20, 25);
    a.records[1] = Range(100, 103, 100, 103);
    a.records[2] = Range(200, 260, 200, 260);
    a.Select(0);
    a.records[0].frame = 5;

    tqAnimation::tqAniPlayList once; // until record 1 completes
    once.record = 1;
    tqAnimation::tqAniPlayList timed; // record 2 for 0.05 s
    timed.record = 2;
    timed.mode = 1;
    timed.time = 0.05f;
    a.playList.Add(once);
    a.playList.Add(timed);

    std::vector<float> got;
    for (int k = 0; k < 7; ++k)
        got.push_back(a.Update(1 / 30.0f, 1));
    // Record 1 plays 101, 102 and wraps (a completion); at the next step its entry ends and
    // record 2 starts; after two more steps its time is up and record 0 comes back at frame 5
    // to take that step without looping (the loop length added), then plays on looped.
    const std::vector<float> expected = {101, 102, 100, 201, 202, 11, 12};
    EXPECT_EQ(got, expected);
    EXPECT_EQ(a.current, 0);
    EXPECT_EQ(a.saved.record, -1);
    EXPECT_EQ(a.playList.num, 0);
}

// Entries that name no record are dropped when they come first, and never touch a record.
TEST(tqAnimation, PlayListEntryOutsideTheTableIsDropped)
{
    tqAnimation a;
    a.SetSegmentCount(2);
    a.records[0] = Range(0, 30, 0, 30);
    a.records[1] = Range(50, 52, 50, 52);
    a.Select(0);
    tqAnimation::tqAniPlayList entry;
    for (int record : {7, -2})
        entry.record = record, a.playList.Add(entry);
    EXPECT_EQ(a.Update(1 / 30.0f, 1), 1.0f);
    EXPECT_EQ(a.playList.num, 0);
    EXPECT_EQ(a.saved.record, -1);

    // A bad entry behind a good one: when the good one ends, record 0 comes back at once.
    for (int record : {1, 9})
        entry.record = record, a.playList.Add(entry);
    EXPECT_EQ(a.Update(1 / 30.0f, 1), 51.0f);
    EXPECT_EQ(a.Update(1 / 30.0f, 1), 50.0f); // wraps: one completion
    EXPECT_EQ(a.Update(1 / 30.0f, 1), 30.0f); // restored at 1, unlooped: 1 + 30 + 1 passes 30
    EXPECT_EQ(a.current, 0);
    EXPECT_EQ(a.playList.num, 0);
    EXPECT_EQ(a.saved.record, -1);
}
