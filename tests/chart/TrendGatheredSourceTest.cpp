// The record trend drawn from a gathered source (what a frame reads, taken from records that
// stream past) against the same trend drawn from whole arrays: the pictures are the same pixel for
// pixel, and one pass over the records gathers all a frame reads.

#include "ChartTestApp.h"
#include "RecordTrend.h"
#include "TrendGatheredSource.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

struct Case {
    const char *name;
    int count;
    QSize size;
    RecordTrendSpan span;
    std::vector<int> gaps;
    bool nan = false;      // a reading that is not a number
    bool stepping = false; // limits that change halfway
};

struct Readings {
    std::vector<float> levels;
    std::vector<std::int64_t> stamps;
    std::vector<RecordTrendLimits> limits;
};

Readings ReadingsOf(const Case &c)
{
    Readings r;
    std::uint32_t seed = 777;
    for (int i = 0; i < c.count; ++i) {
        seed = seed * 1664525u + 1013904223u;
        r.levels.push_back(float(40 + int(seed >> 8) % 500 / 10.0));
        r.stamps.push_back(1'700'000'000 + i);
    }
    // A gap's level is its neighbour's copy, as a session's reader gives it.
    for (const int g : c.gaps)
        if (g > 0)
            r.levels[std::size_t(g)] = r.levels[std::size_t(g - 1)];
    if (c.nan)
        r.levels[std::size_t(c.count / 3)] = std::numeric_limits<float>::quiet_NaN();
    r.limits.push_back({0, 500, 850});
    if (c.stepping)
        r.limits.push_back({c.count / 2, 450, 900});
    return r;
}

// Every record once, in order, as a stream gives them.
void GatherAll(TrendGatheredSource &source, const Readings &r)
{
    source.BeginGather();
    for (std::size_t i = 0; i < r.levels.size(); ++i)
        source.Gather(int(i), r.levels[i], r.stamps[i]);
    source.EndGather();
}

class TrendGatheredSourceTest : public ::testing::TestWithParam<Case> {};

TEST_P(TrendGatheredSourceTest, TheImageAndThePaperTrendAreThoseOfTheWholeArrays)
{
    EnsureChartTestApp();
    const Case &c = GetParam();
    const Readings r = ReadingsOf(c);
    float smallest = r.levels.front(), largest = r.levels.front();
    for (const float level : r.levels) {
        smallest = std::min(smallest, level);
        largest = std::max(largest, level);
    }
    const QImage whole = RenderRecordTrend(r.levels, r.stamps, r.limits, c.size, c.span, c.gaps, TrendStampClock::Wall);

    TrendGatheredSource source;
    const auto render = [&] {
        return RenderRecordTrend(source, c.count, smallest, largest, r.limits, c.size, c.span, c.gaps,
                                 TrendStampClock::Wall);
    };
    const QImage blind = render();
    EXPECT_TRUE(source.Missed());
    GatherAll(source, r);
    EXPECT_FALSE(source.Missed());
    const QImage gathered = render();
    EXPECT_FALSE(source.Missed()) << "a second frame of the same size asks for nothing new";
    EXPECT_EQ(gathered, whole);

    // On paper, as the report draws it.
    const auto paint = [&](auto &&draw) {
        QImage image(c.size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        draw(painter);
        return image;
    };
    const TrendColor back = TrendRgb(255, 255, 255);
    const QImage paperWhole = paint([&](QPainter &p) {
        PaintRecordTrend(p, r.levels, r.stamps, r.limits, c.size, back, c.gaps, TrendStampClock::Wall);
    });
    TrendGatheredSource paper;
    const auto paintGathered = [&] {
        return paint([&](QPainter &p) {
            PaintRecordTrend(p, paper, c.count, smallest, largest, r.limits, c.size, back, c.gaps, TrendStampClock::Wall);
        });
    };
    paintGathered();
    GatherAll(paper, r);
    EXPECT_EQ(paintGathered(), paperWhole);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TrendGatheredSourceTest,
    ::testing::Values(Case{"FewerThanAColumnHolds", 5, {400, 200}, RecordTrendSpan::All, {}},
                      Case{"ManyAColumnAll", 200'000, {1200, 600}, RecordTrendSpan::All, {}},
                      Case{"ManyAColumnFirstScreen", 200'000, {1200, 600}, RecordTrendSpan::FirstScreen, {}},
                      Case{"GapsAtTheEndsAndBetween", 50'000, {800, 300}, RecordTrendSpan::All, {0, 1, 9'999, 10'000, 49'999}},
                      Case{"NotANumberAndSteppingLimits", 30'000, {640, 480}, RecordTrendSpan::All, {}, true, true},
                      Case{"AboutOneAColumn", 1'100, {1200, 600}, RecordTrendSpan::All, {500}}),
    [](const ::testing::TestParamInfo<Case> &param) { return std::string(param.param.name); });

TEST(TrendGatheredSourceRules, RunsGatheredAgainTakeTheirRecordsOnce)
{
    // A run held from a first pass and one missed since, nested in it: each sees its own records.
    TrendGatheredSource source;
    (void)source.Extent(0, 2, 6);
    const std::vector<float> values = {9, 1, 5, 7, 3, 8, 2, 0};
    const auto gather = [&] {
        source.BeginGather();
        for (std::size_t i = 0; i < values.size(); ++i)
            source.Gather(int(i), values[i], 0);
        source.EndGather();
    };
    gather();
    (void)source.Extent(0, 3, 4);
    EXPECT_TRUE(source.Missed());
    gather();
    const TrendExtent outer = source.Extent(0, 2, 6);
    const TrendExtent inner = source.Extent(0, 3, 4);
    EXPECT_FALSE(source.Missed());
    EXPECT_EQ(outer.low, 2.0f);
    EXPECT_EQ(outer.high, 8.0f);
    EXPECT_EQ(inner.low, 3.0f);
    EXPECT_EQ(inner.high, 7.0f);
}

} // namespace
