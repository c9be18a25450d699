// Bands behind the trend: spans of time to runs of records (a record belongs to a span from its
// start, not at its end), runs of records to pixel columns clipped to the plot, and the painting
// of each kind where its columns are.

#include "TrendBandPainter.h"
#include "TrendBandTracker.h"
#include "TrendBands.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

constexpr std::int64_t kT = 1'797'213'600; // seconds since 1970 UTC

// Records every 5 s from kT, a pause of a minute after the fourth: kT .. kT+15, kT+75 .. kT+90.
const std::vector<std::int64_t> kTimes{kT, kT + 5, kT + 10, kT + 15, kT + 75, kT + 80, kT + 85, kT + 90};

struct PlaceCase {
    const char *name;
    std::int64_t fromMs;
    std::int64_t toMs;
    int first; // -1: the band holds no record
    int end;
};

class TrendPlaceBandsTest : public ::testing::TestWithParam<PlaceCase> {};

TEST_P(TrendPlaceBandsTest, HoldsTheRecordsFromItsStartToBeforeItsEnd)
{
    const PlaceCase &c = GetParam();
    const TrendTimeBand band{c.fromMs, c.toMs, TrendBandKind::Residual};
    const std::vector<TrendPlaceBand> places = TrendPlaceBandsOf(kTimes, {&band, 1});
    // Found as the records stream by, the same.
    TrendBandTracker tracker({&band, 1});
    for (const std::int64_t t : kTimes)
        tracker.Add(t);
    EXPECT_EQ(tracker.Places(), places);
    if (c.first < 0) {
        EXPECT_TRUE(places.empty());
        return;
    }
    ASSERT_EQ(places.size(), 1u);
    EXPECT_EQ(places[0], (TrendPlaceBand{c.first, c.end, TrendBandKind::Residual}));
}

constexpr std::int64_t kMs = kT * 1000;
const PlaceCase kPlaceCases[] = {PlaceCase{"AtARecordToTheNext", kMs + 5000, kMs + 10000, 1, 2},
                                 PlaceCase{"AMillisecondPastAStartLeavesItOut", kMs + 5001, kMs + 15000, 2, 3},
                                 PlaceCase{"EndingAMillisecondAfterARecordHoldsIt", kMs + 5000, kMs + 10001, 1, 3},
                                 PlaceCase{"BeforeEverything", kMs - 60000, kMs, -1, -1},
                                 PlaceCase{"AfterEverything", kMs + 91000, kMs + 200000, -1, -1},
                                 PlaceCase{"WithinThePauseHoldsNone", kMs + 20000, kMs + 70000, -1, -1},
                                 PlaceCase{"AcrossThePause", kMs + 15000, kMs + 76000, 3, 5},
                                 PlaceCase{"Everything", kMs - 1, kMs + 90001, 0, 8}};

INSTANTIATE_TEST_SUITE_P(
    Spans, TrendPlaceBandsTest, ::testing::ValuesIn(kPlaceCases),
    [](const auto &p) { return std::string(p.param.name); });

TEST(TrendBandTracker, ManyBandsInAnyOrderAsTheWholeTimesGiveThem)
{
    // Every span of the table at once, overlapping, starts and ends out of order, and an empty one.
    std::vector<TrendTimeBand> bands;
    const TrendBandKind kinds[] = {TrendBandKind::Excluded, TrendBandKind::Residual, TrendBandKind::Specific,
                                   TrendBandKind::Note};
    for (const PlaceCase &c : kPlaceCases)
        bands.push_back({c.fromMs, c.toMs, kinds[bands.size() % 4]});
    bands.push_back({kMs + 10000, kMs + 10000, TrendBandKind::Note});
    std::reverse(bands.begin(), bands.end());
    TrendBandTracker tracker(bands);
    for (const std::int64_t t : kTimes)
        tracker.Add(t);
    EXPECT_EQ(tracker.Places(), TrendPlaceBandsOf(kTimes, bands));
    EXPECT_EQ(tracker.Places().size(), 5u);
    // No record yet: no band.
    EXPECT_TRUE(TrendBandTracker(bands).Places().empty());
}

struct PixelCase {
    const char *name;
    int first, end;        // records
    int scrollPos, width;  // the window: X values scrollPos .. scrollPos + width
    int left, right;       // -1: outside
};

class TrendPixelBandsTest : public ::testing::TestWithParam<PixelCase> {};

// A plot 101 columns wide from column 10: record x lands on 10 + (x - pos) * 100 / width.
TEST_P(TrendPixelBandsTest, TakeTheColumnsOfTheirRecordsWithinThePlot)
{
    const PixelCase &c = GetParam();
    const TrendPlaceBand band{c.first, c.end, TrendBandKind::Excluded};
    const std::vector<TrendPixelBand> pixels = TrendPixelBandsOf({&band, 1}, 10, 101, c.scrollPos, c.width);
    if (c.left < 0) {
        EXPECT_TRUE(pixels.empty());
        return;
    }
    ASSERT_EQ(pixels.size(), 1u);
    EXPECT_EQ(pixels[0], (TrendPixelBand{c.left, c.right, TrendBandKind::Excluded}));
}

INSTANTIATE_TEST_SUITE_P(
    Windows, TrendPixelBandsTest,
    ::testing::Values(PixelCase{"InsideFromItsColumnToTheNextOnes", 10, 20, 0, 100, 20, 30},
                      PixelCase{"ScrolledBy", 10, 20, 5, 100, 15, 25},
                      PixelCase{"ClippedAtTheLeft", 0, 20, 10, 100, 10, 20},
                      PixelCase{"ClippedAtTheRight", 90, 200, 0, 100, 100, 111},
                      PixelCase{"LeftOfTheWindow", 0, 5, 10, 100, -1, -1},
                      PixelCase{"RightOfTheWindow", 120, 130, 0, 100, -1, -1},
                      PixelCase{"ZoomedOutStillOneColumnWide", 400, 401, 0, 1000, 50, 51}),
    [](const auto &p) { return std::string(p.param.name); });

TEST(TrendPixelBands, NoPlotNoBands)
{
    const TrendPlaceBand band{0, 5, TrendBandKind::Note};
    EXPECT_TRUE(TrendPixelBandsOf({&band, 1}, 10, 0, 0, 100).empty());
}

TEST(TrendBandPainter, EachKindWhereItsColumnsAre)
{
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    const std::vector<TrendPixelBand> bands{{10, 40, TrendBandKind::Excluded},
                                            {50, 80, TrendBandKind::Residual},
                                            {90, 120, TrendBandKind::Specific},
                                            {130, 160, TrendBandKind::Note}};
    {
        QPainter painter(&image);
        PaintTrendBands(painter, QRect(0, 0, 200, 100), bands);
    }
    const auto at = [&image](int x, int y) { return QColor(image.pixel(x, y)); };
    EXPECT_EQ(at(5, 50), QColor(Qt::white)); // outside every band
    EXPECT_EQ(at(45, 50), QColor(Qt::white));
    // Excluded: grey, hatched (two greys within it).
    bool darker = false, lighter = false;
    for (int x = 10; x < 40; ++x) {
        const QColor c = at(x, 50);
        EXPECT_EQ(c.red(), c.blue()) << x;
        darker = darker || c.red() < 160;
        lighter = lighter || c.red() > 160;
    }
    EXPECT_TRUE(darker && lighter);
    EXPECT_GT(at(60, 50).blue(), at(60, 50).red()); // residual blue
    EXPECT_GT(at(100, 50).red(), at(100, 50).blue()); // specific orange
    // A note: a bar at the top, nothing below it.
    EXPECT_NE(at(140, 1), QColor(Qt::white));
    EXPECT_EQ(at(140, 50), QColor(Qt::white));
    EXPECT_EQ(at(165, 1), QColor(Qt::white));
}

} // namespace
