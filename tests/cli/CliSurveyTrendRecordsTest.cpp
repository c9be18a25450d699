// A survey file's trend records shaped as its sources stream give what the survey read whole
// gives: the breaks between sources, one break for each run of excluded readings, the limits of
// each place and the bands' places.

#include "CliSurveyTrendRecords.h"

#include "SurveyExclusion.h"
#include "SurveyFigures.h"
#include "SurveyTrendBands.h"
#include "TrendBandTracker.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

struct Row {
    std::int64_t time;
    float level;
    bool gap;
    std::size_t source;
    std::uint16_t high; // the alarm limit in force
};

// The records as MergeSurvey holds them: a source start where a reading's source is not the
// last reading's.
SurveyReadings WholeOf(const std::vector<Row> &rows, int interval)
{
    SurveyReadings s;
    s.interval = interval;
    // Empty until the first reading, so that the first source gets no entry in sourceStarts.
    std::optional<std::size_t> last;
    for (const Row &r : rows) {
        // Both lists hold the index the record is about to get, so they are filled before times
        // grows. Rows of source 0, 0, 1, 1 give sourceStarts {2}.
        if (r.gap)
            s.gaps.push_back(int(s.times.size()));
        else if (last && *last != r.source)
            s.sourceStarts.push_back(int(s.times.size()));
        // A gap leaves last alone: the reading after it is still compared with the reading before
        // it.
        if (!r.gap)
            last = r.source;
        AppendLimits(s.limits, int(s.times.size()), {100, r.high});
        s.times.push_back(r.time);
        s.levels.push_back(r.level);
    }
    return s;
}

constexpr std::int64_t T = 1'772'000'000;
// Rows are in seconds and spans in milliseconds, which lets a case start an exclusion within a
// second.
constexpr std::int64_t Ms(std::int64_t s) { return s * 1000; }

} // namespace

// Each case goes two ways: the survey held whole gets its breaks and loses its excluded readings,
// and the same rows pass one by one through CliSurveyTrendRecords. Both must end in the same
// records.
TEST(CliSurveyTrendRecords, ShapesAsTheWholeSurveyIsShaped)
{
    struct Case {
        const char *name;
        std::vector<Row> rows;
        std::vector<SurveySpan> spans;
    };
    // In the case from within a second, the span runs from T + 0.001 s to T + 2.001 s: the
    // readings at T + 1 and T + 2 lie in it, those at T and T + 3 outside.
    const Case cases[] = {
        {"two sources, a break between",
         {{T, 40, false, 0, 800}, {T + 1, 41, false, 0, 800}, {T + 10, 50, false, 1, 900}, {T + 11, 51, false, 1, 900}},
         {}},
        {"a source's gap before the next source is the break",
         {{T, 40, false, 0, 800}, {T + 1, 40, true, 0, 800}, {T + 10, 50, false, 1, 800}},
         {}},
        {"an excluded run up to the next source",
         {{T, 40, false, 0, 800}, {T + 1, 41, false, 0, 800}, {T + 2, 42, false, 0, 800}, {T + 10, 50, false, 1, 800},
          {T + 11, 51, false, 1, 800}},
         {{Ms(T + 1), Ms(T + 11), SurveyMarkKind::Excluded}}},
        {"an exclusion from within a second holds the readings after it",
         {{T, 40, false, 0, 800}, {T + 1, 41, false, 0, 800}, {T + 2, 42, false, 0, 800}, {T + 3, 43, false, 0, 800}},
         {{Ms(T) + 1, Ms(T + 2) + 1, SurveyMarkKind::Excluded}}},
        {"a source's gap within an exclusion starts a run anew",
         {{T, 40, false, 0, 800}, {T + 1, 41, false, 0, 800}, {T + 2, 41, true, 0, 800}, {T + 5, 45, false, 0, 850},
          {T + 6, 46, false, 0, 850}, {T + 7, 47, false, 0, 850}},
         {{Ms(T + 1), Ms(T + 7), SurveyMarkKind::Excluded}}},
        {"marks of every kind over two sources",
         {{T, 40, false, 0, 800}, {T + 1, 41, false, 0, 800}, {T + 2, 42, false, 0, 800}, {T + 3, 43, false, 0, 800},
          {T + 20, 50, false, 1, 900}, {T + 21, 51, false, 1, 900}, {T + 22, 52, false, 1, 900}, {T + 23, 53, false, 1, 900}},
         {{Ms(T), Ms(T + 2), SurveyMarkKind::Residual},
          {Ms(T + 3), Ms(T + 21), SurveyMarkKind::Specific},
          {Ms(T + 1), Ms(T + 22), SurveyMarkKind::Note},
          {Ms(T + 2), Ms(T + 3), SurveyMarkKind::Excluded},
          {Ms(T + 22), Ms(T + 30), SurveyMarkKind::Excluded}}},
        {"everything excluded", {{T, 40, false, 0, 800}, {T + 1, 41, false, 1, 800}}, {{Ms(T), Ms(T + 5), SurveyMarkKind::Excluded}}},
    };
    constexpr int kInterval = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const SurveyReadings broken = SurveyWithSourceBreaks(WholeOf(c.rows, kInterval));
        // The breaks between sources go in first, and the mark bits are worked out from that
        // broken survey, not from the bare rows.
        const SurveyReadings whole =
            SurveyWithoutExcluded(broken, SurveyMarkBitsOf(SurveyReadingsOnly(broken).times, c.spans));

        CliSurveyTrendRecords shape(kInterval, TimeSpanSet(SurveyTimeSpansOf(c.spans, SurveyMarkKind::Excluded)));
        const std::vector<TrendTimeBand> bands = SurveyTrendBandsOf(c.spans);
        TrendBandTracker tracker(bands);
        SurveyReadings streamed;
        // Takes each record the shaper lets out. It captures by reference, so it writes to the
        // fresh streamed and tracker of each pass.
        const auto put = [&](const MonitorRecord &r) {
            if (r.gap)
                streamed.gaps.push_back(int(streamed.times.size()));
            AppendLimits(streamed.limits, int(streamed.times.size()), r.limits);
            streamed.times.push_back(r.time);
            streamed.levels.push_back(r.level);
            tracker.Add(r.time);
        };
        // Twice: a second pass over the stream starts anew.
        for (int pass = 0; pass < 2; ++pass) {
            streamed = SurveyReadings{};
            tracker = TrendBandTracker(bands);
            // The shaper lives through both passes; without a restart the second would begin with
            // the state the first one left.
            shape.Restart();
            for (const Row &row : c.rows) {
                MonitorRecord r;
                r.time = row.time;
                r.level = row.level;
                r.gap = row.gap;
                r.limits = {100, row.high};
                // One row need not give one record: an excluded reading is held back, and a break
                // may come ahead of a new source's first reading.
                shape.Add(r, row.source, put);
            }
            EXPECT_EQ(streamed.times, whole.times);
            EXPECT_EQ(streamed.levels, whole.levels);
            EXPECT_EQ(streamed.gaps, whole.gaps);
            EXPECT_EQ(streamed.limits, whole.limits);
            // The places are worked out on the shaped times, so the tracker must have been given
            // just the records that were put out.
            EXPECT_EQ(tracker.Places(), SurveyTrendPlacesOf(whole.times, c.spans));
        }
    }
}
