// Scroll-bar mapping: scale, range, page, line step, thumb and ScrollBy clamps.

#include "TrendScrolling.h"

#include <gtest/gtest.h>

namespace {

// Holds one model and its bar, already brought into agreement, so a test can scroll at once.
// Copying the setup order elsewhere matters: data size, range and width are set before
// UpdateScrollBar derives scale, page and line step from them.
struct Scroller {
    TrendModel model;
    TrendScrollBar bar;

    Scroller(int points, float xMax, int width)
    {
        model.SetDataSize(1, points);
        model.SetXRange(0.0f, xMax);
        model.SetVisibleWidth(width);
        UpdateScrollBar(model, bar);
        model.UpdateVisibleRecords();
    }
    const TrendState& S() const { return model.State(); }
};

} // namespace

TEST(TrendScrollBarMapping, ScaleRangePageAndLineStep)
{
    struct Case { float xMax; int width; float scale; int min; int max; int page; int line; };
    // The bar has at most 32767 positions: 65534 / 2 = 32767, so it runs from 0 to 32766 and the
    // page of 5000 becomes 2500. The line step stays in records, a twentieth of the width: 5000 /
    // 20 = 250 even at scale 2. 10 / 20 would be 0, so it is raised to 1.
    const Case cases[] = {
        {65534.0f, 5000, 2.0f, 0, 32766, 2500, 250},
        {32767.0f, 5000, 1.0f, 0, 32766, 5000, 250},
        {600.0f, 500, 1.0f, 0, 599, 500, 25},
        {600.0f, 10, 1.0f, 0, 599, 10, 1},
    };
    for (const Case& c : cases) {
        Scroller s(int(c.xMax) + 1, c.xMax, c.width);
        EXPECT_TRUE(s.bar.Shown()) << c.xMax;
        EXPECT_FLOAT_EQ(s.S().scrollScale, c.scale) << c.xMax;
        EXPECT_EQ(s.bar.Min(), c.min) << c.xMax;
        EXPECT_EQ(s.bar.Max(), c.max) << c.xMax;
        EXPECT_EQ(s.bar.Page(), c.page) << c.xMax;
        EXPECT_EQ(s.S().scrollLineStep, c.line) << c.xMax;
        EXPECT_EQ(s.S().scrollPos, 0);
    }
}

TEST(TrendScrollBarMapping, ThumbDragIsScaledBackToRecords)
{
    Scroller s(65535, 65534.0f, 5000);
    // The position is in bar units and the scale is 2, so 16000 on the bar is record 32000.
    EXPECT_TRUE(HandleScroll(s.model, s.bar, TrendScrollAction::ThumbTrack, 16000));
    EXPECT_EQ(s.S().scrollPos, 32000);
    EXPECT_EQ(s.bar.Pos(), 16000);
    EXPECT_EQ(s.S().firstVisible, 32000);
    // Positions arrive as 16 unsigned bits.
    EXPECT_TRUE(HandleScroll(s.model, s.bar, TrendScrollAction::ThumbTrack, 0x10000 + 100));
    // 0x10000 + 100 keeps only its low 16 bits, 100, which the scale of 2 turns into 200.
    EXPECT_EQ(s.S().scrollPos, 200);
}

TEST(TrendScrollBarMapping, LineStepsStopAtTheRightEnd)
{
    Scroller s(601, 600.0f, 500);
    ASSERT_TRUE(ScrollBy(s.model, s.bar, 90));
    ASSERT_EQ(s.S().scrollPos, 90);
    EXPECT_TRUE(HandleScroll(s.model, s.bar, TrendScrollAction::LineRight, 0));
    EXPECT_EQ(s.S().scrollPos, 100);   // 115 clamped to 600 - 500
    EXPECT_EQ(s.bar.Pos(), 100);
    EXPECT_EQ(s.S().firstVisible, 100);
    // The result tells whether the position moved; at the right end it cannot.
    EXPECT_FALSE(HandleScroll(s.model, s.bar, TrendScrollAction::LineRight, 0));
    EXPECT_EQ(s.S().scrollPos, 100);
    // A page back from 100 would pass the start, so it stops at 0.
    EXPECT_TRUE(HandleScroll(s.model, s.bar, TrendScrollAction::PageLeft, 0));
    EXPECT_EQ(s.S().scrollPos, 0);
    EXPECT_FALSE(HandleScroll(s.model, s.bar, TrendScrollAction::LineLeft, 0));
    // 50 lies within the reachable 0 to 100, so a ThumbPosition that was acted on would move the
    // view and return true.
    for (TrendScrollAction a : {TrendScrollAction::ThumbPosition, TrendScrollAction::ToLeft,
                                TrendScrollAction::ToRight, TrendScrollAction::EndScroll})
        EXPECT_FALSE(HandleScroll(s.model, s.bar, a, 50));
}

TEST(TrendScrollBarMapping, WiderThanTheRangeHidesTheBarAndReturnsToTheStart)
{
    Scroller s(601, 600.0f, 500);
    ASSERT_TRUE(ScrollBy(s.model, s.bar, 60));
    s.model.SetVisibleWidth(1000);
    UpdateScrollBar(s.model, s.bar);
    EXPECT_FALSE(s.bar.Shown());
    EXPECT_EQ(s.S().scrollPos, 0);
    // A hidden bar resets the step to 1 instead of deriving 1000 / 20 = 50.
    EXPECT_EQ(s.S().scrollLineStep, 1);
}

TEST(TrendScrollBarMapping, NarrowerWidthKeepsTheLeftEdge)
{
    Scroller s(601, 600.0f, 100);
    ASSERT_TRUE(ScrollBy(s.model, s.bar, 300));
    // The furthest start grows from 600 - 100 = 500 to 550, so 300 still fits.
    s.model.SetVisibleWidth(50);
    UpdateScrollBar(s.model, s.bar);
    EXPECT_EQ(s.S().scrollPos, 300);
    // A wider page pulls the thumb back inside the bar.
    s.model.SetVisibleWidth(400);
    UpdateScrollBar(s.model, s.bar);
    // 600 - 400 = 200 is now the furthest start.
    EXPECT_EQ(s.S().scrollPos, 200);
    EXPECT_EQ(s.bar.Pos(), s.bar.MaxPos());
}

TEST(TrendScrollBarMapping, NoRecordsNoBar)
{
    // The range of 600 exceeds the width of 500, so only the lack of records keeps the bar away.
    Scroller s(0, 600.0f, 500);
    EXPECT_FALSE(s.bar.Shown());
}

TEST(TrendScrollBarState, PositionStaysWithinTheLastFullPage)
{
    TrendScrollBar bar;
    bar.SetRangeAndPage(0, 599, 500);
    bar.SetPos(450);
    // The last position is max - page + 1: 599 - 500 + 1 = 100.
    EXPECT_EQ(bar.Pos(), 100);
    bar.SetPos(-3);
    EXPECT_EQ(bar.Pos(), 0);
    bar.SetRangeAndPage(10, 20, 50);   // page larger than the range
    // 10 to 20 holds 11 positions, so the page of 50 is cut to 11. That leaves 10 as the only
    // position, and the old 0 moves up to it without a SetPos.
    EXPECT_EQ(bar.Page(), 11);
    EXPECT_EQ(bar.Pos(), 10);
}
