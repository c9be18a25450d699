// How the record view shares its client area between the two lists and the trend chart, and the
// pitch of its legend rows.

#include "RecordPanes.h"

#include <gtest/gtest.h>

namespace {

struct PaneCase {
    const char *name;
    PaneEdges K, S;
    bool listOn, trendOn;
    PaneOrientation orientation;
    QRect recordList, paramList, chart;
    QSize chartMin = QSize(0, 0);
};

// A client of 1200 × 800 with the reference frame of the form.
constexpr PaneEdges kClient{0, 0, 1200, 800};
constexpr PaneEdges kFrame{168, 14, 516, 350};

TEST(RecordPanes, EachCombinationPlacesEveryPane)
{
    using O = PaneOrientation;
    const PaneCase cases[] = {
        // 800 high: the lists meet at 800 - 1600 / 5 = 480.
        {"list and trend, horizontal", kClient, kFrame, true, true, O::Horizontal, QRect(168, 0, 348, 480),
         QRect(168, 481, 348, 319), QRect(516, 0, 684, 800)},
        // 1032 from the frame's left: the lists meet at 1200 - 2064 / 5 = 788.
        {"list and trend, vertical", kClient, kFrame, true, true, O::Vertical, QRect(168, 0, 620, 350),
         QRect(789, 0, 411, 350), QRect(168, 350, 1032, 450)},
        {"trend only", kClient, kFrame, false, true, O::Horizontal, QRect(), QRect(), QRect(168, 0, 1032, 800)},
        {"trend only, vertical", kClient, kFrame, false, true, O::Vertical, QRect(), QRect(),
         QRect(168, 0, 1032, 800)},
        {"list only", kClient, kFrame, true, false, O::Horizontal, QRect(168, 0, 620, 800), QRect(789, 0, 411, 800),
         QRect()},
        {"list only, vertical", kClient, kFrame, true, false, O::Vertical, QRect(168, 0, 620, 800),
         QRect(789, 0, 411, 800), QRect()},
        // Under 120 high the split is taken over 120: 10 + 120 - 240 / 5 = 82.
        {"low client, horizontal", {0, 10, 1200, 100}, kFrame, true, true, O::Horizontal, QRect(168, 10, 348, 72),
         QRect(168, 83, 348, 47), QRect(516, 10, 684, 120)},
        // Under 120 right of the frame: the split over 168..288 is at 288 - 240 / 5 = 240.
        {"narrow client, vertical", {0, 0, 250, 800}, kFrame, true, true, O::Vertical, QRect(168, 0, 72, 350),
         QRect(241, 0, 47, 350), QRect(168, 350, 120, 450)},
        {"narrow client, list only", {0, 0, 250, 800}, kFrame, true, false, O::Horizontal, QRect(168, 0, 72, 800),
         QRect(241, 0, 47, 800), QRect()},
        // A client narrower or lower than the frame: the lists end at the client's edge, no
        // negative sizes.
        {"chart left of the frame's right", {0, 0, 400, 800}, kFrame, true, true, O::Horizontal,
         QRect(168, 0, 232, 480), QRect(168, 481, 232, 319), QRect(400, 0, 0, 800)},
        {"chart above the frame's bottom", {0, 0, 1200, 300}, kFrame, true, true, O::Vertical,
         QRect(168, 0, 620, 300), QRect(789, 0, 411, 300), QRect(168, 300, 1032, 0)},
        // The chart's least size: the lists give way beside it or above it, down to nothing.
        {"room for the chart, horizontal", kClient, kFrame, true, true, O::Horizontal, QRect(168, 0, 348, 480),
         QRect(168, 481, 348, 319), QRect(516, 0, 684, 800), QSize(300, 200)},
        {"lists narrower, horizontal", {0, 0, 700, 800}, kFrame, true, true, O::Horizontal, QRect(168, 0, 232, 480),
         QRect(168, 481, 232, 319), QRect(400, 0, 300, 800), QSize(300, 200)},
        {"just the chart's width, horizontal", {0, 0, 816, 800}, kFrame, true, true, O::Horizontal,
         QRect(168, 0, 348, 480), QRect(168, 481, 348, 319), QRect(516, 0, 300, 800), QSize(300, 200)},
        {"no room for the lists, horizontal", {0, 0, 400, 800}, kFrame, true, true, O::Horizontal,
         QRect(168, 0, 0, 480), QRect(168, 481, 0, 319), QRect(168, 0, 232, 800), QSize(300, 200)},
        {"room for the chart, vertical", kClient, kFrame, true, true, O::Vertical, QRect(168, 0, 620, 350),
         QRect(789, 0, 411, 350), QRect(168, 350, 1032, 450), QSize(300, 200)},
        {"lists lower, vertical", {0, 0, 1200, 450}, kFrame, true, true, O::Vertical, QRect(168, 0, 620, 250),
         QRect(789, 0, 411, 250), QRect(168, 250, 1032, 200), QSize(300, 200)},
        {"no room for the lists, vertical", {0, 0, 1200, 150}, kFrame, true, true, O::Vertical,
         QRect(168, 0, 620, 0), QRect(789, 0, 411, 0), QRect(168, 0, 1032, 150), QSize(300, 200)},
        {"trend only keeps its place", {0, 0, 400, 150}, kFrame, false, true, O::Vertical, QRect(), QRect(),
         QRect(168, 0, 232, 150), QSize(300, 200)},
    };
    for (const PaneCase &c : cases) {
        SCOPED_TRACE(c.name);
        const auto layout = LayOutRecordPanes(c.K, c.S, c.listOn, c.trendOn, c.orientation, c.chartMin);
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->recordList, c.recordList);
        EXPECT_EQ(layout->paramList, c.paramList);
        EXPECT_EQ(layout->chart, c.chart);
        EXPECT_EQ(layout->listsShown, c.listOn);
        EXPECT_EQ(layout->chartShown, c.trendOn);
    }
}

TEST(RecordPanes, NothingMovesWhenBothAreOff)
{
    EXPECT_FALSE(LayOutRecordPanes(kClient, kFrame, false, false, PaneOrientation::Horizontal).has_value());
    EXPECT_FALSE(LayOutRecordPanes(kClient, kFrame, false, false, PaneOrientation::Vertical).has_value());
}

TEST(RecordPanes, LegendPitchIsHalfTheDistanceBetweenTheBoxes)
{
    const struct {
        PaneEdges box1071, box1073;
        int pitch;
    } cases[] = {
        {{20, 209, 60, 220}, {20, 231, 60, 242}, 11},
        {{20, 100, 60, 113}, {20, 130, 60, 143}, 15},
        // 21 apart: (-5) / 2 truncates to -2, so 11 rather than 10.
        {{20, 100, 60, 113}, {20, 121, 60, 134}, 11},
    };
    for (const auto &c : cases)
        EXPECT_EQ(LegendPitch(c.box1071, c.box1073), c.pitch) << c.box1071.top << ", " << c.box1073.top;
    EXPECT_EQ(LegendFrameHeight(11), 37);
}

} // namespace
