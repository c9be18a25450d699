// Axis arithmetic: X tick columns, grid and the two label passes; Y ticks and
// their labels; the texts they show.

#include "TrendModel.h"
#include "TrendText.h"
#include "TrendTicks.h"
#include "TzGuard.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <vector>

namespace {

constexpr int kLeft = 43;
constexpr int kStamp0 = 1700000000;

// Records 60 s apart from kStamp0, scrolled to pos with the given width and
// tick step, on a plot kLeft..kLeft + plotWidth.
struct XAxisCase {
    TrendModel model;
    TrendGeometry geometry;

    XAxisCase(int records, int pos, int width, float step, int plotWidth)
    {
        model.SetDataSize(1, records);
        for (int i = 0; i < records; ++i)
            model.SetStamp(i, kStamp0 + 60 * i);
        model.SetTimeFormat(QStringLiteral("%d/%m/%y %H:%M:%S"));
        model.SetXTickStep(step);
        model.SetVisibleWidth(width);
        model.SetScrollPos(pos);
        geometry.client = {0, 0, kLeft + plotWidth + kLeft, 300 + 33};
        geometry.plot = {kLeft, 27, kLeft + plotWidth, 300};
        geometry.plotWidth = plotWidth;
        geometry.plotHeight = geometry.plot.Height();
        geometry.curve = geometry.plot;
    }
    TrendXAxis Axis() const { return ComputeXAxis(model.State(), geometry); }
    QString Time(int record) const { return FormatStamp(kStamp0 + 60 * record, model.State().timeFormat); }
};

std::vector<float> Values(const std::vector<TrendXLabel>& labels, bool drawnOnly)
{
    std::vector<float> v;
    for (const TrendXLabel& l : labels)
        if (!drawnOnly || l.drawn)
            v.push_back(l.value);
    return v;
}

} // namespace

TEST(TrendXAxis, GridAndLabelsForWidth50Step10On491Pixels)
{
    const XAxisCase c(100, 0, 50, 10.0f, 491);
    const TrendXAxis axis = c.Axis();

    ASSERT_EQ(axis.ticks.size(), 6u);
    const int columns[] = {0, 98, 196, 294, 392, 490};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_FLOAT_EQ(axis.ticks[i].value, 10.0f * float(i));
        EXPECT_EQ(axis.ticks[i].column, kLeft + columns[i]);
    }
    // 0 lies on the left edge and 50 is the end: no grid there.
    EXPECT_EQ(axis.gridColumns, (std::vector<int>{kLeft + 98, kLeft + 196, kLeft + 294, kLeft + 392}));
    EXPECT_FALSE(axis.overlap);

    // The second pass goes one step further: tick 60, 98 pixels right of the
    // plot's right column, with record 60's time. Its label would start past the
    // chart's right edge: it is left out, and the label of 50 ends the row.
    ASSERT_EQ(axis.labels.size(), 7u);
    const TrendXLabel& last = axis.labels.back();
    EXPECT_FLOAT_EQ(last.value, 60.0f);
    EXPECT_EQ(last.column - (kLeft + 490), 98);
    EXPECT_EQ(last.text, c.Time(60));
    EXPECT_FALSE(last.drawn);
    EXPECT_EQ(Values(axis.labels, true), (std::vector<float>{0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f}));

    // Time above date, eight characters of 7 pixels centred on the column, in
    // the two label lines under the plot.
    EXPECT_TRUE(last.lines.split);
    EXPECT_EQ(last.lines.top, c.Time(60).section(QLatin1Char(' '), 1));
    EXPECT_EQ(last.lines.bottom, c.Time(60).section(QLatin1Char(' '), 0, 0));
    EXPECT_EQ(last.box, (TrendRect{last.column - 28, 302, last.column + 28, 302 + 30}));
}

TEST(TrendXAxis, LabelsAtAndBeyondTheLastRecord)
{
    // 55 records: tick 60 shows the last record's time (and stays off the chart,
    // beyond its right edge).
    const TrendXAxis some = XAxisCase(55, 0, 50, 10.0f, 491).Axis();
    EXPECT_EQ(some.labels.back().text, XAxisCase(55, 0, 50, 10.0f, 491).Time(54));
    EXPECT_FALSE(some.labels.back().drawn);

    // 51 records: the first pass leaves tick 50 (the last record) empty; in the
    // second pass ticks 50 and 60 both read the last time, so 60 is left out.
    const XAxisCase c(51, 0, 50, 10.0f, 491);
    const TrendXAxis axis = c.Axis();
    EXPECT_EQ(axis.ticks.back().box.Width(), 0);
    EXPECT_EQ(axis.labels[5].text, c.Time(50));
    EXPECT_TRUE(axis.labels[5].drawn);
    EXPECT_EQ(axis.labels[6].text, c.Time(50));
    EXPECT_FALSE(axis.labels[6].drawn);
}

TEST(TrendXAxis, CrowdedLabelsAreThinnedToFirstAndLast)
{
    const TrendXAxis axis = XAxisCase(100, 0, 50, 1.0f, 491).Axis();
    ASSERT_EQ(axis.ticks.size(), 51u);
    EXPECT_TRUE(axis.overlap);
    ASSERT_EQ(axis.labels.size(), 52u);
    EXPECT_EQ(Values(axis.labels, true), (std::vector<float>{0.0f, 50.0f}));
}

TEST(TrendXAxis, LabelsThatWouldCollideOrLeaveTheChartAreLeftOut)
{
    // Labels are 56 pixels wide (eight 7-pixel characters on each line), centred on their tick.
    struct Case {
        const char* name;
        int records, width;
        float step;
        int plotWidth;
        int clientLeft, clientRight;   // 0: the plot's margins (kLeft on either side)
        std::vector<float> drawn;
    };
    const Case cases[] = {
        // Two ticks 56 pixels apart: the second label starts where the first ends. Labels need a
        // character's width (7 pixels) between them, or they read as one run of text.
        {"touching the label before", 100, 10, 10.0f, 57, 0, 0, {0.0f}},
        {"six pixels apart", 100, 10, 10.0f, 63, 0, 0, {0.0f}},
        {"a character apart", 100, 10, 10.0f, 64, 0, 0, {0.0f, 10.0f}},
        // The first pass sees no text at and past the last record (tick 2 on), so nothing looks
        // crowded; in the second those ticks read the last record's time. Tick 2, 39 pixels
        // right of tick 0, would run into its label; 4 is clear of it, and 6 on repeat its text.
        {"past the last record, on a narrow plot", 3, 10, 2.0f, 200, 0, 0, {0.0f, 4.0f}},
        // Crowded labels are thinned to the first and the last, which may still meet.
        {"thinned to the ends, which still meet", 100, 10, 1.0f, 50, 0, 0, {0.0f}},
        {"thinned to the ends, too close", 100, 10, 1.0f, 63, 0, 0, {0.0f}},
        {"thinned to the ends, a character apart", 100, 10, 1.0f, 64, 0, 0, {0.0f, 10.0f}},
        // Tick 60's label spans 603..659.
        {"ending on the right edge", 100, 50, 10.0f, 491, 0, 659, {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f, 60.0f}},
        {"a pixel past the right edge", 100, 50, 10.0f, 491, 0, 658, {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f}},
        // Tick 0's label spans 15..71.
        {"starting on the left edge", 100, 50, 10.0f, 491, 15, 0, {0.0f, 10.0f, 20.0f, 30.0f, 40.0f, 50.0f}},
        {"a pixel left of the left edge", 100, 50, 10.0f, 491, 16, 0, {10.0f, 20.0f, 30.0f, 40.0f, 50.0f}},
    };
    for (const Case& c : cases) {
        XAxisCase axisCase(c.records, 0, c.width, c.step, c.plotWidth);
        if (c.clientLeft != 0)
            axisCase.geometry.client.left = c.clientLeft;
        if (c.clientRight != 0)
            axisCase.geometry.client.right = c.clientRight;
        EXPECT_EQ(Values(axisCase.Axis().labels, true), c.drawn) << c.name;
    }
}

TEST(TrendXAxis, FirstTickIsTheFirstMultipleAtOrRightOfThePosition)
{
    const TrendXAxis axis = XAxisCase(200, 25, 50, 10.0f, 491).Axis();
    ASSERT_FALSE(axis.ticks.empty());
    EXPECT_FLOAT_EQ(axis.ticks.front().value, 30.0f);
    EXPECT_FLOAT_EQ(axis.ticks.back().value, 70.0f);
    EXPECT_EQ(axis.ticks.front().column, kLeft + 49);   // 5 units * 9.8 pixels
}

TEST(TrendXAxis, StepsThatCannotAdvanceGiveNoTicks)
{
    for (float step : {0.0f, -10.0f, 1e-30f}) {
        const TrendXAxis axis = XAxisCase(100, 0, 50, step, 491).Axis();
        EXPECT_LE(axis.ticks.size(), 1u) << step;
    }
}

TEST(TrendYAxis, WholeNumberLabelsWithGridInsideTheRange)
{
    TrendYAxisInput input;
    input.rect = {50, 20, 450, 321};   // 300 usable rows: 2 pixels per unit
    input.min = 0.0f;
    input.max = 150.0f;
    input.step = 15.0f;
    input.charWidth = 7;
    input.charHeight = 14;
    const TrendYAxis axis = ComputeYAxis(input);

    ASSERT_EQ(axis.labels.size(), 11u);
    for (std::size_t i = 0; i < axis.labels.size(); ++i) {
        const TrendYLabel& l = axis.labels[i];
        EXPECT_EQ(l.text, QString::number(15 * int(i)));
        EXPECT_EQ(l.row, 320 - 30 * int(i));
        // Right-aligned, w/2 left of the border, vertically centred on the row.
        EXPECT_EQ(l.box, (TrendRect{46 - 7 * int(l.text.size()), l.row - 7, 46, l.row + 7}));
        EXPECT_EQ(l.align, Qt::AlignRight | Qt::AlignVCenter);
    }
    // No grid at 0 (the bottom row) nor at 150 (the maximum).
    std::vector<int> rows;
    for (int i = 1; i <= 9; ++i)
        rows.push_back(320 - 30 * i);
    EXPECT_EQ(axis.gridRows, rows);
}

TEST(TrendYAxis, DecimalLabelsAreTrimmed)
{
    TrendYAxisInput input;
    input.rect = {50, 20, 450, 321};
    input.min = 0.5f;
    input.max = 2.0f;
    input.step = 0.25f;
    input.decimals = 2;
    input.side = TrendSide::Right;
    input.charWidth = 7;
    input.charHeight = 14;
    const TrendYAxis axis = ComputeYAxis(input);
    QStringList texts;
    for (const TrendYLabel& l : axis.labels)
        texts << l.text;
    EXPECT_EQ(texts, (QStringList{"0.5", "0.75", "1", "1.25", "1.5", "1.75", "2"}));
    EXPECT_TRUE(axis.gridRows.empty());   // the grid belongs to the left axis
    EXPECT_EQ(axis.labels[0].box.left, 450 + 1 + 3);
    EXPECT_EQ(axis.labels[0].align, Qt::AlignLeft | Qt::AlignVCenter);
}

TEST(TrendYAxis, EndLabelsStayOffNeighboursWithSeveralSeries)
{
    TrendYAxisInput input;
    input.rect = {50, 20, 450, 321};
    input.min = 0.0f;
    input.max = 150.0f;
    input.step = 150.0f;
    input.charWidth = 7;
    input.charHeight = 14;
    input.severalSeries = true;
    const TrendYAxis axis = ComputeYAxis(input);
    ASSERT_EQ(axis.labels.size(), 2u);
    EXPECT_EQ(axis.labels[0].box.bottom, 321 + 3);   // the bottom label ends w/2 below
    EXPECT_EQ(axis.labels[0].align, Qt::AlignRight | Qt::AlignBottom);
    EXPECT_EQ(axis.labels[1].box.top, 20 - 3);       // the top label starts w/2 above
    EXPECT_EQ(axis.labels[1].align, Qt::AlignRight | Qt::AlignTop);
}

TEST(TrendYAxis, NonPositiveStepOrReversedRangeDrawsNothing)
{
    TrendYAxisInput input;
    input.rect = {50, 20, 450, 321};
    input.min = 40.0f;
    input.max = 130.0f;
    input.charWidth = 7;
    input.charHeight = 14;
    for (float step : {0.0f, -3.2f}) {
        input.step = step;
        EXPECT_TRUE(ComputeYAxis(input).labels.empty()) << step;
    }
    input.step = 10.0f;
    input.min = 200.0f;
    EXPECT_TRUE(ComputeYAxis(input).labels.empty());
}

TEST(TrendText, FormatNumber)
{
    struct Case { double value; int decimals; bool trim; const char* text; };
    const Case cases[] = {
        {1.5, 2, true, "1.5"},   {2.0, 2, true, "2"},   {150.0, 0, true, "150"},
        {0.75, 2, true, "0.75"}, {65.25, 1, false, "65.2"}, {100.0, 3, false, "100.000"},
        {-2.50, 1, true, "-2.5"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatNumber(c.value, c.decimals, c.trim), QString::fromLatin1(c.text)) << c.value;
    EXPECT_EQ(FormatReadoutValue(65.25, 1, QStringLiteral("dB")), QStringLiteral("65.2 dB"));
    EXPECT_EQ(FormatNumber(1e60, 0, true).size(), 39);
}

TEST(TrendText, StampsAreLocalTimeCutTo39Characters)
{
    // Asia/Shanghai is eight hours ahead of UTC.
    TzGuard zone("Asia/Shanghai");
    EXPECT_EQ(FormatStamp(0, QStringLiteral("%d/%m/%y %H:%M:%S")), QStringLiteral("01/01/70 08:00:00"));
    EXPECT_EQ(FormatStamp(0, QStringLiteral("%Y %Y %Y %Y %Y %Y %Y %Y %Y")).size(), 39);
}

TEST(TrendText, StampsPast2038OnEitherClock)
{
    // 64-bit stamps: 2038-01-20, 2040 and 2105 read right, on the local clock and as a wall
    // clock of their own (an instrument's, which no zone moves); the model keeps them whole.
    TzGuard zone("Asia/Shanghai");
    const QString format = QStringLiteral("%d/%m/%Y %H:%M:%S");
    struct Case {
        std::int64_t stamp;
        const char *local; // Shanghai, eight hours ahead
        const char *wall;
    } cases[] = {
        {2147483647ll, "19/01/2038 11:14:07", "19/01/2038 03:14:07"},
        {2147483648ll, "19/01/2038 11:14:08", "19/01/2038 03:14:08"},
        {2210198400ll, "15/01/2040 08:00:00", "15/01/2040 00:00:00"},
        {4291747199ll, "01/01/2106 07:59:59", "31/12/2105 23:59:59"},
    };
    TrendModel model;
    model.SetDataSize(1, 4);
    for (int i = 0; i < 4; ++i) {
        const Case &c = cases[i];
        EXPECT_EQ(FormatStamp(c.stamp, format), QLatin1String(c.local));
        EXPECT_EQ(FormatStamp(c.stamp, format, TrendStampClock::Wall), QLatin1String(c.wall));
        model.SetStamp(i, c.stamp);
        EXPECT_EQ(model.State().stamps[std::size_t(i)], c.stamp);
    }
}

TEST(TrendText, LabelsSplitAtTheLastBlank)
{
    const TrendLabelLines two = SplitLabel(QStringLiteral("a b 12:00:00"));
    EXPECT_TRUE(two.split);
    EXPECT_EQ(two.top, QStringLiteral("12:00:00"));
    EXPECT_EQ(two.bottom, QStringLiteral("a b"));
    EXPECT_EQ(two.chars, 8);
    const TrendLabelLines one = SplitLabel(QStringLiteral("14/11/23"));
    EXPECT_FALSE(one.split);
    EXPECT_EQ(one.chars, 8);
}
