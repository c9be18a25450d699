/*
 * Lays a survey report out on pages and draws it. LayOutSurveyReport walks the sections in a fixed
 * order, and a ReportPage carries the position down the page, from which headings, tables and
 * charts take their space. RenderSurveyReport runs that walk twice, first without a painter to
 * learn the page count and then with one to draw. Both walks must take the same space in the same
 * order, so anything that moves the position may depend on the report and the device but not on
 * whether a painter is there. The places of the two charts are handed back in points.
 */
#include "SurveyReportLayout.h"

#include "SurveyTrendBands.h"

#include "AssessmentReportRows.h"

#include "DeviceTime.h"
#include "HourlyLeqScale.h"
#include "IsolatedText.h"
#include "RecordRowTexts.h"
#include "RecordTrend.h"
#include "TrendLimits.h"
#include "ReportPage.h"
#include "StampClock.h"
#include "SurveyFileReportRows.h"
#include "SurveyReportRows.h"

#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

namespace {

// Heights and gaps in points.
constexpr double kSectionGapPt = 10.0;
// Both heights are also passed to Heading as the room to keep, so that a chart stays whole on the
// page of its heading.
constexpr double kTrendHeightPt = 180.0;
constexpr double kBarsHeightPt = 100.0;
constexpr int kBarsAcross = 24; // bars are at most as wide as a day's hours would make them
constexpr double kColumnGapPt = 14.0; // between side-by-side groups of a table
// The trend is laid out in the chart's own pixels at this width, then scaled onto the page: its
// 14-pixel labels come out near 7 points on A4 or Letter.
constexpr int kTrendChartWidth = 1000;
const QColor kPlotBack(255, 255, 255); // paper, not the screen's black
const QColor kRuleColor(128, 128, 128);

// The shares of one table's columns add up to 1. Cells are matched to columns by place, so a new
// column in a row builder needs an entry here and new shares for the others.
struct Column {
    double share; // of the group's width
    Qt::Alignment align;
};

QString TimeText(std::int64_t t) { return FormatLocalTime(t, "%d/%m/%Y %H:%M:%S"); }

void Heading(ReportPage &page, const QString &text, double keepBelow)
{
    // The heading's band is 1.4 lines high, with the text centred in it.
    const double height = page.Metrics(ReportFont::Heading).height() * 1.4;
    // The gap separates a heading from what stands above it, so it is left out at the top of a
    // page.
    if (!page.AtTop())
        page.Skip(page.Pt(kSectionGapPt));
    // Asks for the heading and the start of its content together; otherwise a heading could be
    // left alone at the foot of a page. Tables pass two rows, for titles and a first row, and
    // charts their full height.
    page.Keep(height + keepBelow);
    const QRectF rect = page.Take(height);
    page.Text(rect, ReportFont::Heading, Qt::AlignLeft | Qt::AlignVCenter, text);
}

// Rows in groups side by side, each group as wide as the body allows; a group's rows run down
// the page before the next group starts, and the title row (when there are titles) repeats on
// every page.
// The most groups, up to `groups`, whose columns hold every cell and title of the table whole:
// a long cell (an hour whose local reading repeats carries its offset) takes fewer, wider groups
// rather than being cut to a text that no longer tells the two hours apart.
int GroupsThatFit(const ReportPage &page, const ReportTable &table, std::span<const Column> columns, int groups,
                  ReportFont cellFont)
{
    const double gap = page.Pt(kColumnGapPt);
    const double pad = page.Pt(2.0);
    std::vector<double> widest(columns.size(), 0.0);
    // Measures each cell in the font it will be drawn in; bold titles can be wider than the cells
    // under them. Short rows and surplus cells are tolerated.
    const auto measure = [&](const QStringList &cells, ReportFont font) {
        for (std::size_t c = 0; c < columns.size() && c < std::size_t(cells.size()); ++c)
            widest[c] = std::max(widest[c], page.Metrics(font).horizontalAdvance(cells[qsizetype(c)]));
    };
    measure(table.titles, ReportFont::Bold);
    for (const QStringList &cells : table.rows)
        measure(cells, cellFont);
    // With a body 500 points wide, three groups are (500 - 28) / 3 = 157.3 each, and a column with
    // half the share has 74.7 left after padding. A cell 80 wide fails there, but two groups of
    // 243 leave it 117.5. One group is the floor and is taken without a check, so a very long cell
    // may still not fit.
    for (; groups > 1; --groups) {
        const double groupWidth = (page.Width() - gap * (groups - 1)) / groups;
        bool fits = true;
        // The padding is taken off on both sides, just as drawRow does; the two must agree or a
        // cell judged to fit would be cut.
        for (std::size_t c = 0; c < columns.size() && fits; ++c)
            fits = widest[c] <= groupWidth * columns[c].share - 2 * pad;
        if (fits)
            break;
    }
    return groups;
}

void Table(ReportPage &page, const ReportTable &table, std::span<const Column> columns, int groups,
           ReportFont cellFont = ReportFont::Body)
{
    // Rows have the same height whatever the cell font, so tables in the small font take as much
    // room a row as the others.
    const double row = page.RowHeight();
    const bool titled = !table.titles.isEmpty();
    // From here on groups is the number that fits, which can be smaller than the one asked for.
    groups = GroupsThatFit(page, table, columns, groups, cellFont);
    const double gap = page.Pt(kColumnGapPt);
    const double groupWidth = (page.Width() - gap * (groups - 1)) / groups;
    const double pad = page.Pt(2.0);
    // Draws one row of one group from its left edge. A row with fewer cells than columns leaves
    // the rest blank.
    const auto drawRow = [&](double x, double y, const QStringList &cells, ReportFont font) {
        double left = x;
        for (std::size_t c = 0; c < columns.size(); ++c) {
            const double width = groupWidth * columns[c].share;
            if (c < std::size_t(cells.size()))
                page.Text(QRectF(left + pad, y, width - 2 * pad, row), font, int(columns[c].align | Qt::AlignVCenter),
                          cells[qsizetype(c)]);
            left += width;
        }
    };
    std::size_t next = 0;
    const std::size_t count = table.rows.size();
    // An empty table still shows its titles with "None" under them, so the reader can tell that
    // nothing was found from a section left out.
    if (count == 0) {
        page.Keep(row * (titled ? 2 : 1));
        if (titled) {
            const QRectF titles = page.Take(row);
            drawRow(page.Left(), titles.top(), table.titles, ReportFont::Bold);
            page.Rule(titles.bottom(), 0.5, kRuleColor);
        }
        page.Text(page.Take(row), ReportFont::Body, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("None"));
    }
    while (next < count) {
        page.Keep(row * (titled ? 2 : 1));
        // Rows that fit below the titles in what is left of the page. At least 1, because with 0
        // the loop would never move on.
        const int fit = std::max(int(page.Room() / row) - (titled ? 1 : 0), 1);
        // Rounded up so that no row is left over: 30 rows in three groups on a page with room for
        // 40 make 10 each. With 100 rows in two groups the page's 40 is the limit, so 80 are drawn
        // here and the other 20 follow as 10 and 10.
        const std::size_t left = count - next;
        // The last page's rows share the groups evenly.
        const std::size_t perGroup = std::min<std::size_t>(std::size_t(fit), (left + std::size_t(groups) - 1) / std::size_t(groups));
        // The groups share this top edge and place their rows by their own x and y; the page's
        // position stands still until they are done.
        const double top = page.Y();
        // Stops early when the rows run out: 5 rows in four groups are 2, 2 and 1, and the fourth
        // group gets no titles either.
        for (int g = 0; g < groups && next < count; ++g) {
            const double x = page.Left() + g * (groupWidth + gap);
            double y = top;
            if (titled) {
                drawRow(x, y, table.titles, ReportFont::Bold);
                y += row;
            }
            for (std::size_t r = 0; r < perGroup && next < count; ++r, ++next, y += row)
                drawRow(x, y, table.rows[next], cellFont);
        }
        // One rule for the titles of all groups, drawn once a page.
        if (titled && page.Painter()) {
            page.Rule(top + row, 0.5, kRuleColor);
        }
        // Moves past the tallest group, which is the first since it is filled first. This happens
        // without a painter as well, so both passes break pages alike.
        page.Take(row * double(perGroup + (titled ? 1 : 0)));
        // Only when rows remain; a table that ends exactly at the foot of a page must not leave an
        // empty page behind.
        if (next < count)
            page.NewPage();
    }
    if (!table.more.isEmpty()) {
        page.Keep(row);
        page.Text(page.Take(row), ReportFont::Body, Qt::AlignLeft | Qt::AlignVCenter, table.more);
    }
}

// Title/text pairs as a table without titles.
ReportTable Pairs(const std::vector<StatsRow> &rows)
{
    // Without titles the table draws no title row and no rule, and Table reckons with one row less
    // a page.
    ReportTable table;
    for (const StatsRow &r : rows)
        table.rows.push_back({r.title, r.text});
    return table;
}

void Trend(ReportPage &page, const SurveyReport &report, const QRectF &rect)
{
    QPainter *painter = page.Painter();
    // Nothing to do while pages are counted; the caller has already taken the space.
    if (!painter)
        return;
    const SurveyReadings &s = report.survey;
    // The chart's height follows the shape of the space, so both directions scale alike. A space
    // of 500 by 180 gives a chart of 1000 by 360 drawn at half size.
    const QSize size(kTrendChartWidth, int(std::lround(kTrendChartWidth * rect.height() / rect.width())));
    painter->save();
    painter->translate(rect.topLeft());
    painter->scale(rect.width() / size.width(), rect.height() / size.height());
    // Set after the scaling, so the clip is in the chart's pixels. The save and restore around it
    // keep the clip and the scale from reaching the sections that follow.
    painter->setClipRect(QRect(QPoint(0, 0), size));
    const TrendColor back = TrendRgb(kPlotBack.red(), kPlotBack.green(), kPlotBack.blue());
    // Lent records come first when there are any; a report that streamed has no readings of its
    // own to draw. Otherwise the survey's readings are used.
    if (const std::optional<ReportLentTrend> &lent = report.trend; lent && lent->source && lent->count > 0) {
        PaintRecordTrend(*painter, *lent->source, lent->count, lent->smallest, lent->largest, lent->limits, size, back,
                         lent->gaps, StampClockOf(s.base), report.bands);
    } else {
        // The survey's own limits, not the report's: these go by place among all records, gaps
        // included, as the levels drawn here do, while the report's skip the gaps and would shift
        // after the first one.
        const AlarmLimitSteps limits = s.limits.empty() ? SteadyLimits({s.params.alarmLow, s.params.alarmHigh}) : s.limits;
        PaintRecordTrend(*painter, s.levels, s.times, TrendLimitsOf(limits), size, back, s.gaps, StampClockOf(s.base),
                         report.bands);
    }
    painter->restore();
}

void HourlyBars(ReportPage &page, const SurveyReport &report, const QRectF &rect)
{
    QPainter *painter = page.Painter();
    if (!painter)
        return;
    const std::vector<HourlyLeq> none;
    // Hours are only found where there are statistics, so past the empty check below report.stats
    // can be read without another test.
    const std::vector<HourlyLeq> &hours = report.stats ? report.stats->hourly : none;
    const double line = page.Metrics(ReportFont::Small).height();
    const double scaleWidth = page.Pt(24.0);
    // Leaves 24 points at the left for the scale's numbers, half a line above so that the top
    // number can be centred on the plot's edge, and a line and 2 points below for the hours. With
    // lines of 8 points in a space of 100, the plot is 86 high and the hour labels end exactly at
    // the bottom.
    const QRectF plot(rect.left() + scaleWidth, rect.top() + line / 2, rect.width() - scaleWidth,
                      rect.height() - line * 1.5 - page.Pt(2.0));
    if (hours.empty()) {
        page.Text(rect, ReportFont::Body, Qt::AlignCenter, QStringLiteral("No readings"));
        return;
    }
    const HourlyLeqScale scale = HourlyLeqScaleOf(hours);
    // Centred on the plot's top edge; moved down by the plot's height, the same rectangle serves
    // the bottom number.
    const QRectF topLabel(rect.left(), plot.top() - line / 2, scaleWidth - page.Pt(4.0), line);
    page.Text(topLabel, ReportFont::Small, Qt::AlignRight | Qt::AlignVCenter, QString::number(scale.top, 'f', 0));
    page.Text(topLabel.translated(0, plot.height()), ReportFont::Small, Qt::AlignRight | Qt::AlignVCenter,
              QString::number(scale.bottom, 'f', 0));
    const QColor bar = ToQColor(RecordTrendLook::kCurve);
    // Fewer than 24 hours fill only part of the width, so 6 hours take a quarter of it; beyond 24
    // the bars get narrower so that all fit.
    const double pitch = plot.width() / double(std::max(hours.size(), std::size_t(kBarsAcross)));
    // Bars of 2 points or less touch, since a gap would eat up too much of so thin a bar.
    const double gap = pitch > page.Pt(2.0) ? pitch * 0.15 : 0.0;
    for (std::size_t i = 0; i < hours.size(); ++i) {
        // Share gives the part of the scale that a level fills, and the bar stands on the plot's
        // bottom edge.
        const double height = scale.Share(hours[i].leq) * plot.height();
        painter->fillRect(QRectF(plot.left() + pitch * double(i) + gap / 2, plot.bottom() - height, pitch - gap, height), bar);
    }
    painter->setPen(Qt::black);
    painter->drawLine(QPointF(plot.left(), plot.bottom()), QPointF(plot.right(), plot.bottom()));
    // Hour labels where they fit: every k-th bar. A repeated autumn hour carries its offset and
    // is wider.
    const TimeBase base = report.stats->base;
    // Ordinary labels are taken to be as wide as "00h"; only the hours that repeat are measured,
    // and those only on the PC's clock.
    double widest = page.Metrics(ReportFont::Small).horizontalAdvance(QStringLiteral("00h"));
    for (const HourlyLeq &h : hours)
        if (LocalReadingRepeats(h.start) && base == TimeBase::Pc)
            widest = std::max(widest, page.Metrics(ReportFont::Small).horizontalAdvance(HourBarText(h.start, base)));
    const double labelWidth = widest * 1.6;
    // A label 12 wide gets 19.2 with its margin; at a pitch of 9.4 that needs three bars, so every
    // third one is labelled. Never below 1, or the loop below would not advance.
    const std::size_t every = std::max<std::size_t>(1, std::size_t(std::ceil(labelWidth / pitch)));
    for (std::size_t i = 0; i < hours.size(); i += every) {
        // The middle of the bar's pitch, so a label wider than its bar sticks out equally on both
        // sides.
        const double centre = plot.left() + pitch * (double(i) + 0.5);
        page.Text(QRectF(centre - labelWidth / 2, plot.bottom() + page.Pt(2.0), labelWidth, line), ReportFont::Small,
                  Qt::AlignHCenter | Qt::AlignVCenter, HourBarText(hours[i].start, base));
    }
}

// A rectangle of the page's body in points from the top left of the paper.
QRectF OnPaper(const ReportPage &page, const QPagedPaintDevice &device, const QRectF &rect)
{
    // Device units in one point. Dividing by it gives points within the body, and the margins are
    // then added: with 10 units a point and a left margin of 40 points, a left edge at 200 lands
    // at 60.
    const double dot = page.Pt(1.0);
    const QPointF origin = device.pageLayout().paintRectPoints().topLeft();
    return QRectF(origin.x() + rect.left() / dot, origin.y() + rect.top() / dot, rect.width() / dot,
                  rect.height() / dot);
}

// What a survey file adds: its facts, sources, field checks, conditions, marks and the residual
// and specific figures.
void SurveySections(ReportPage &page, const SurveyReport &report)
{
    // Only called for a report with contents. Two rows are kept with each heading, enough for the
    // titles and one row.
    const double row = page.RowHeight();
    static constexpr Column kPairColumns[] = {{0.30, Qt::AlignLeft}, {0.70, Qt::AlignLeft}};
    Heading(page, QStringLiteral("Survey"), row * 2);
    Table(page, Pairs(SurveyFactRows(report)), kPairColumns, 1);

    // The hash whole on a line of its own: a cut one proves nothing.
    static constexpr Column kSourceColumns[] = {{0.25, Qt::AlignLeft}, {0.14, Qt::AlignLeft}, {0.14, Qt::AlignLeft},
                                                {0.19, Qt::AlignLeft}, {0.19, Qt::AlignLeft}, {0.09, Qt::AlignRight}};
    static constexpr Column kHashColumns[] = {{0.25, Qt::AlignLeft}, {0.75, Qt::AlignLeft}};
    Heading(page, QStringLiteral("Sources"), row * 2);
    // A changeable copy: the hash column is taken out of it for the second table.
    ReportTable sources = SurveySourceRows(report);
    ReportTable hashes;
    // Copied before the last title is removed. Titles and rows have to lose the same column, or
    // the six widths above would no longer match the cells.
    hashes.titles = {sources.titles.first(), sources.titles.last()};
    sources.titles.removeLast();
    // Each hash is paired with its source's name, so the second table can be read without counting
    // rows in the first.
    for (QStringList &r : sources.rows) {
        hashes.rows.push_back({r.first(), r.last()});
        r.removeLast();
    }
    Table(page, sources, kSourceColumns, 1, ReportFont::Small);
    Table(page, hashes, kHashColumns, 1, ReportFont::Small);

    static constexpr Column kCheckColumns[] = {{0.26, Qt::AlignLeft}, {0.30, Qt::AlignLeft}, {0.14, Qt::AlignRight},
                                               {0.14, Qt::AlignRight}, {0.16, Qt::AlignRight}};
    Heading(page, QStringLiteral("Field checks"), row * 2);
    Table(page, SurveyCheckRows(report), kCheckColumns, 1);
    // Each line keeps its own row, so the drift and its warning may fall on different pages; with
    // no drift to tell there are no lines.
    for (const QString &line : SurveyDriftLines(report)) {
        page.Keep(row);
        page.Text(page.Take(row), ReportFont::Body, Qt::AlignLeft | Qt::AlignVCenter, line);
    }

    static constexpr Column kConditionColumns[] = {{0.19, Qt::AlignLeft}, {0.19, Qt::AlignLeft}, {0.11, Qt::AlignRight},
                                                   {0.07, Qt::AlignLeft}, {0.12, Qt::AlignRight}, {0.08, Qt::AlignLeft},
                                                   {0.24, Qt::AlignLeft}};
    Heading(page, QStringLiteral("Conditions"), row * 2);
    Table(page, SurveyConditionRows(report), kConditionColumns, 1, ReportFont::Small);

    // The kind wide enough for "excluded (conditions)", the row an invalid span of conditions gives.
    static constexpr Column kMarkColumns[] = {{0.17, Qt::AlignLeft}, {0.16, Qt::AlignLeft}, {0.16, Qt::AlignLeft},
                                              {0.09, Qt::AlignRight}, {0.24, Qt::AlignLeft}, {0.18, Qt::AlignLeft}};
    Heading(page, QStringLiteral("Marks"), row * 2);
    Table(page, SurveyMarkTable(report), kMarkColumns, 1, ReportFont::Small);
    // The total stands under the marks because the list above is capped and cannot be added up by
    // the reader.
    if (report.figures) {
        page.Keep(row);
        page.Text(page.Take(row), ReportFont::Body, Qt::AlignLeft | Qt::AlignVCenter,
                  QStringLiteral("Time excluded: %1 (%2 readings)")
                      .arg(StatsDurationText(report.figures->excludedSeconds))
                      .arg(report.figures->excludedCount));
    }

    static constexpr Column kKindColumns[] = {{0.20, Qt::AlignLeft},  {0.14, Qt::AlignRight}, {0.18, Qt::AlignRight},
                                              {0.12, Qt::AlignRight}, {0.12, Qt::AlignRight}, {0.12, Qt::AlignRight},
                                              {0.12, Qt::AlignRight}};
    Heading(page, QStringLiteral("Residual and specific (dB)"), row * 2);
    Table(page, SurveyKindTable(report), kKindColumns, 1);
}

} // namespace

ReportLayout LayOutSurveyReport(QPagedPaintDevice &device, QPainter *painter, const SurveyReport &report,
                                int pageCount, ReportPageRange range)
{
    ReportLayout layout;
    // The title is most often a recording's test name: text from a file.
    const QString titleText = IsolatedText(report.title);
    // The running texts and the page count are given up front. In the counting pass the count is
    // still 0, as it is what that pass finds out.
    ReportPage page(device, painter, {titleText, report.program, TimeText(report.madeAt)}, pageCount, range);

    // Title.
    const QRectF title = page.Take(page.Metrics(ReportFont::Title).height() * 1.3);
    page.Text(title, ReportFont::Title, Qt::AlignLeft | Qt::AlignVCenter, titleText);
    page.Text(page.Take(page.Metrics(ReportFont::Small).height() * 1.3), ReportFont::Small,
              Qt::AlignLeft | Qt::AlignVCenter,
              QStringLiteral("Noise survey report made %1 by %2").arg(TimeText(report.madeAt), report.program));

    const double row = page.RowHeight();
    static constexpr Column kPairColumns[] = {{0.30, Qt::AlignLeft}, {0.70, Qt::AlignLeft}};
    Heading(page, QStringLiteral("Recording"), row * 2);
    Table(page, Pairs(ReportFactRows(report)), kPairColumns, 1);

    static constexpr Column kSourceColumns[] = {{0.22, Qt::AlignLeft},  {0.13, Qt::AlignLeft},  {0.19, Qt::AlignLeft},
                                                {0.18, Qt::AlignLeft},  {0.18, Qt::AlignLeft},  {0.10, Qt::AlignRight}};
    page.Skip(row / 2);
    Table(page, ReportSourceTable(report), kSourceColumns, 1);

    if (report.contents)
        SurveySections(page, report);

    static constexpr Column kStatsColumns[] = {{0.44, Qt::AlignLeft}, {0.56, Qt::AlignLeft}};
    // A survey file's figures both ways, the same rows each: a reader sees what the exclusions changed.
    if (report.contents) {
        // Each set of statistics goes with its own limits: steps count by place among the
        // readings, and leaving readings out shifts the places.
        Heading(page, QStringLiteral("Statistics of all readings"), row * 2);
        Table(page, Pairs(NoiseStatsRows(report.allStats, report.allLimits)), kStatsColumns, 2);
    }
    Heading(page, report.contents ? QStringLiteral("Statistics after exclusions") : QStringLiteral("Statistics"), row * 2);
    Table(page, Pairs(NoiseStatsRows(report.stats, report.limits)), kStatsColumns, 2);

    // Where the limits changed, each pair in force and when it came.
    const ReportTable limits = ReportLimitTable(report);
    // No heading either when there are no rows, unlike the sections that print "None".
    if (!limits.rows.empty()) {
        static constexpr Column kLimitColumns[] = {{0.50, Qt::AlignLeft}, {0.25, Qt::AlignRight}, {0.25, Qt::AlignRight}};
        Heading(page, QStringLiteral("Alarm Limits (dB)"), row * 2);
        Table(page, limits, kLimitColumns, 1);
    }

    // The kinds of band drawn are named under the chart, on its page: paper may be printed
    // without colour.
    const QString legend = SurveyTrendLegendOf(report.bands);
    // The legend's row is kept along with the chart; without it the names of the bands could slip
    // to the next page.
    Heading(page, QStringLiteral("Trend"), page.Pt(kTrendHeightPt) + (legend.isEmpty() ? 0.0 : row));
    const QRectF trend = page.Take(page.Pt(kTrendHeightPt));
    Trend(page, report, trend);
    // Noted right after the chart's space is taken, since the legend below or a later section may
    // move on to another page.
    layout.trendPage = page.Page();
    layout.trendRect = OnPaper(page, device, trend);
    if (!legend.isEmpty()) {
        page.Text(page.Take(row), ReportFont::Small, Qt::AlignLeft | Qt::AlignVCenter, legend);
        layout.trendLegend = legend;
    }

    Heading(page, QStringLiteral("Hourly Leq (dB)"), page.Pt(kBarsHeightPt));
    const QRectF bars = page.Take(page.Pt(kBarsHeightPt));
    HourlyBars(page, report, bars);
    layout.barsPage = page.Page();
    layout.barsRect = OnPaper(page, device, bars);

    static constexpr Column kDayColumns[] = {{0.16, Qt::AlignLeft},  {0.12, Qt::AlignRight}, {0.12, Qt::AlignRight},
                                             {0.12, Qt::AlignRight}, {0.12, Qt::AlignRight}, {0.12, Qt::AlignRight},
                                             {0.12, Qt::AlignRight}, {0.12, Qt::AlignRight}};
    Heading(page, QStringLiteral("Days (dB)"), row * 2);
    Table(page, ReportDayTable(report), kDayColumns, 1);

    static constexpr Column kHourColumns[] = {{0.50, Qt::AlignLeft}, {0.28, Qt::AlignRight}, {0.22, Qt::AlignRight}};
    Heading(page, QStringLiteral("Hours (dB)"), row * 2);
    // Up to three groups side by side; Table lowers that when an hour's text needs more width.
    Table(page, ReportHourTable(report), kHourColumns, 3);

    static constexpr Column kEpisodeColumns[] = {{0.5, Qt::AlignLeft}, {0.3, Qt::AlignRight}, {0.2, Qt::AlignRight}};
    Heading(page, ReportEpisodeHeading(report), row * 2);
    Table(page, ReportEpisodeTable(report), kEpisodeColumns, 2);

    // Where a session lost its instrument: the figures above count only the readings there are.
    const ReportTable gaps = ReportGapTable(report);
    // Shown only when there are gaps, so an unbroken recording has no empty section.
    if (!gaps.rows.empty()) {
        static constexpr Column kGapColumns[] = {{0.6, Qt::AlignLeft}, {0.4, Qt::AlignRight}};
        Heading(page, QStringLiteral("Gaps without readings"), row * 2);
        Table(page, gaps, kGapColumns, 2);
    }

    // The verdicts on a page of their own, when any were asked for.
    if (report.assessment || report.occupational || report.rating) {
        // Skipped when nothing was assessed, so an ordinary report gets no extra page. At the top
        // of the new page the heading takes no gap above it.
        page.NewPage();
        Heading(page, QStringLiteral("Assessment"), row * 2);
        static constexpr Column kPeriodColumns[] = {{0.16, Qt::AlignLeft},  {0.22, Qt::AlignLeft},  {0.16, Qt::AlignRight},
                                                    {0.16, Qt::AlignRight}, {0.14, Qt::AlignRight}, {0.16, Qt::AlignLeft}};
        static constexpr Column kSummaryColumns[] = {{0.32, Qt::AlignLeft},  {0.16, Qt::AlignRight}, {0.16, Qt::AlignRight},
                                                     {0.16, Qt::AlignRight}, {0.20, Qt::AlignLeft}};
        static constexpr Column kOccupationalColumns[] = {{0.34, Qt::AlignLeft}, {0.30, Qt::AlignLeft},
                                                          {0.14, Qt::AlignRight}, {0.22, Qt::AlignLeft}};
        if (report.assessment) {
            Heading(page, QStringLiteral("Limits per period"), row * 2);
            Table(page, AssessmentPeriodTable(report), kPeriodColumns, 1);
            Heading(page, QStringLiteral("Limits over the span"), row * 2);
            Table(page, AssessmentSummaryTable(report), kSummaryColumns, 1);
        }
        if (report.rating) {
            static constexpr Column kRatingColumns[] = {{0.24, Qt::AlignLeft}, {0.14, Qt::AlignRight}, {0.62, Qt::AlignLeft}};
            Heading(page, QStringLiteral("Rating against background"), row * 2);
            Table(page, RatingTable(report), kRatingColumns, 1);
        }
        if (report.occupational) {
            Heading(page, QStringLiteral("Occupational noise"), row * 2);
            // The rules shown are chosen in the report and do not affect what was computed.
            Table(page, OccupationalTable(report, report.occupationalRules), kOccupationalColumns, 1);
        }
        // Notes follow whichever tables were printed, each with its own row kept.
        for (const QString &note : AssessmentNotes(report)) {
            page.Keep(row);
            page.Text(page.Take(row), ReportFont::Small, Qt::AlignLeft | Qt::AlignVCenter, note);
        }
    }

    // The position only moves forward, so the page reached last is the number of pages.
    layout.pages = page.Page();
    return layout;
}

bool RenderSurveyReport(QPagedPaintDevice &device, const SurveyReport &report, ReportLayout *layout,
                        ReportPageRange range)
{
    // The counting pass runs before painting begins and is given no range, so the count is that of
    // the whole report even when only some pages are printed.
    const int pages = LayOutSurveyReport(device, nullptr, report, 0).pages;
    QPainter painter;
    // If the device cannot be painted on, the caller's layout is left untouched.
    if (!painter.begin(&device))
        return false;
    // The layout handed back is that of the drawing pass, so its chart places belong to what was
    // painted.
    const ReportLayout drawn = LayOutSurveyReport(device, &painter, report, pages, range);
    if (layout)
        *layout = drawn;
    // Ending the painter can fail too, and its result is the function's; the layout has been
    // filled in by then either way.
    return painter.end();
}
