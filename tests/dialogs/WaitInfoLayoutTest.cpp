// The progress dialog's geometry and colours as pure functions.
#include "WaitInfoLayout.h"

#include <gtest/gtest.h>

using namespace WaitInfoLayout;

namespace {

struct ColourCase {
    int c;
    QRgb colour;
};

class BandColourTest : public ::testing::TestWithParam<ColourCase> {};

TEST_P(BandColourTest, HalfTheCounterIsAddedAndEachChannelCapped)
{
    EXPECT_EQ(BandColour(GetParam().c), GetParam().colour);
}

INSTANTIATE_TEST_SUITE_P(Counters, BandColourTest,
                         ::testing::Values(ColourCase{0, qRgb(180, 210, 230)}, ColourCase{1, qRgb(180, 210, 230)},
                                           ColourCase{2, qRgb(181, 211, 231)}, ColourCase{19, qRgb(189, 219, 239)},
                                           ColourCase{21, qRgb(190, 220, 240)}, ColourCase{40, qRgb(200, 220, 240)},
                                           ColourCase{99, qRgb(200, 220, 240)}));

TEST(GradientBands, RiseToTheMiddleThenFallWithTheLastBandCut)
{
    // 112 rows, middle 56: band k starts at 3k; the counter grows after the bands starting
    // above 56 (k = 0..18) and shrinks after the others.
    const std::vector<Band> bands = GradientBands(0, 112);
    ASSERT_EQ(bands.size(), 38u);
    EXPECT_EQ(bands[0].top, 0);
    EXPECT_EQ(bands[0].colour, BandColour(0));
    EXPECT_EQ(bands[18].colour, BandColour(18));
    EXPECT_EQ(bands[19].top, 57);
    EXPECT_EQ(bands[19].colour, BandColour(19));
    EXPECT_EQ(bands[20].colour, BandColour(18));
    EXPECT_EQ(bands[37].top, 111);
    EXPECT_EQ(bands[37].height, 1);
    EXPECT_EQ(bands[37].colour, BandColour(1));
    int rows = 0;
    for (const Band &band : bands)
        rows += band.height;
    EXPECT_EQ(rows, 112);
}

TEST(GradientBands, TheCounterNeverGoesBelowZero)
{
    // A tall area whose lower part outlasts the rise: the bottom bands keep the base colour.
    const std::vector<Band> bands = GradientBands(10, 400);
    EXPECT_EQ(bands.front().top, 10);
    EXPECT_EQ(bands.back().colour, BandColour(0));
    EXPECT_EQ(bands.back().top + bands.back().height, 400);
}

TEST(GradientBands, AShortAreaAroundItsMiddle)
{
    // Middle 5: bands at 0 and 3 lie above it, the one at 6 below.
    const std::vector<Band> bands = GradientBands(0, 10);
    ASSERT_EQ(bands.size(), 4u);
    EXPECT_EQ(bands[2].colour, BandColour(2));
    EXPECT_EQ(bands[3].colour, BandColour(1));
    EXPECT_EQ(bands[3].height, 1);
    EXPECT_TRUE(GradientBands(5, 5).empty());
}

TEST(TextAreas, SplitTheSpaceAboveTheCancelButton)
{
    const QRect client(0, 0, 288, 125);
    const QRect cancel(99, 68, 90, 34);
    const TextAreas areas = TextAreasOf(client, &cancel, 104);
    EXPECT_EQ(areas.prompt, QRect(0, 0, 288, 32));
    EXPECT_EQ(areas.progress, QRect(0, 32, 288, 32));
}

TEST(TextAreas, WithoutTheButtonTheyReachTheProgressBar)
{
    const TextAreas areas = TextAreasOf(QRect(0, 0, 288, 125), nullptr, 105);
    EXPECT_EQ(areas.prompt, QRect(0, 0, 288, 52));
    EXPECT_EQ(areas.progress, QRect(0, 52, 288, 53));
}

TEST(CentredTopLeft, MidpointsOfTheFrameMinusHalfTheDialog)
{
    EXPECT_EQ(CentredTopLeft(QRect(100, 50, 800, 600), QSize(288, 125)), QPoint(356, 288));
    // Halves are cut toward zero, also left of and above the screen's origin:
    // (-301 + -200) / 2 = -250, (-101 + -50) / 2 = -75.
    EXPECT_EQ(CentredTopLeft(QRect(-301, -101, 101, 51), QSize(145, 125)), QPoint(-250 - 72, -75 - 62));
}

TEST(WaitInfoTemplate, DialogFontOfNinePointsIsTwelvePixels) { EXPECT_EQ(DialogFontPixels(), 12); }

} // namespace
