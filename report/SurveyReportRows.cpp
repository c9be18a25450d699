#include "SurveyReportRows.h"

#include "CTestCtrl.h"
#include "DeviceTime.h"
#include "IsolatedText.h"
#include "ParamTexts.h"
#include "RecordRowTexts.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr std::int64_t kDay = kDaySeconds;
const QString kNone = QStringLiteral("-");

ParamTexts TextsOf(const ParamBlock &params)
{
    ParamTexts texts;
    BuildParamTexts(texts, &params, kNoiseLoggerType);
    return texts;
}

// The texts of one row of every recording's parameter list, each once, in the order met. They
// come from the files: each is isolated, so that one cannot reorder the separators or the next.
QString Distinct(const SurveyReport &report, int row, const QString &separator)
{
    QStringList seen;
    for (const SurveySource &source : report.survey.sources) {
        const QString text = TextsOf(source.params)[row];
        if (!seen.contains(text))
            seen << text;
    }
    for (QString &text : seen)
        text = IsolatedText(text);
    return seen.join(separator);
}

// The sources' intervals, each once in their order: each reading counts for its own.
QString IntervalsText(const SurveyReadings &survey)
{
    QStringList seen;
    for (const SurveySource &source : survey.sources)
        if (source.interval > 0 && !seen.contains(SurveyIntervalText(source.interval)))
            seen << SurveyIntervalText(source.interval);
    return seen.isEmpty() ? SurveyIntervalText(survey.interval) : seen.join(QStringLiteral(", "));
}

QString Level(double level) { return QString::asprintf("%.1f", level); }

QString OptionalLevel(const std::optional<double> &level) { return level ? Level(*level) : kNone; }

QString PeriodsText(const AssessmentPeriods &p)
{
    return QStringLiteral("Day %1, evening %2, night %3 (Lden adds %4 dB in the evening, %5 dB at night)")
        .arg(PeriodSpanText(p, AssessmentPeriod::Day), PeriodSpanText(p, AssessmentPeriod::Evening),
             PeriodSpanText(p, AssessmentPeriod::Night))
        .arg(AssessmentPenalty::kEvening)
        .arg(AssessmentPenalty::kNight);
}

// The recordings' limits, each once; where they changed among the readings, each pair in turn.
QString AlarmLimitsFact(const SurveyReport &report)
{
    if (!LimitsChange(report.limits))
        return Distinct(report, RowNoiseAlarm, QStringLiteral(", "));
    QStringList pairs;
    for (const AlarmLimitStep &step : report.limits)
        pairs << QStringLiteral("L:%1 H:%2 dB").arg(RoundLimit(step.limits.low)).arg(RoundLimit(step.limits.high));
    const qsizetype changes = pairs.size() - 1;
    return pairs.join(QStringLiteral(", then ")) + QStringLiteral(" (changed %1 %2)")
                                                        .arg(changes)
                                                        .arg(changes == 1 ? QStringLiteral("time") : QStringLiteral("times"));
}

// A gap: when it began, and its seconds up to the next reading (none when nothing follows it).
struct GapSpan {
    std::int64_t start = 0;
    std::optional<std::int64_t> seconds;
    std::size_t until = 0; // the place of that next reading (the records' count: none)
};

// The sources' own gaps: the breaks a survey's exclusions made are readings left out, and end a
// gap as a reading does.
std::vector<GapSpan> GapSpans(const SurveyReadings &s)
{
    const std::size_t n = s.times.size();
    std::vector<bool> isGap(n, false);
    for (const int g : s.gaps)
        if (g >= 0 && std::size_t(g) < n)
            isGap[std::size_t(g)] = true;
    for (const int b : s.breaks)
        if (b >= 0 && std::size_t(b) < n)
            isGap[std::size_t(b)] = false;
    // The first record from each place on that is no gap, found in one pass from the end: a file
    // may hold any number of gaps in a row.
    std::vector<std::size_t> nextReading(n + 1, n);
    for (std::size_t i = n; i-- > 0;)
        nextReading[i] = isGap[i] ? nextReading[i + 1] : i;
    std::vector<GapSpan> spans;
    for (const int g : s.gaps) {
        if (g < 0 || std::size_t(g) >= n || !isGap[std::size_t(g)])
            continue;
        GapSpan span{s.times[std::size_t(g)], std::nullopt, nextReading[std::size_t(g) + 1]};
        if (span.until < n)
            span.seconds = std::max<std::int64_t>(s.times[span.until] - span.start, 0);
        spans.push_back(span);
    }
    return spans;
}

} // namespace

std::vector<StatsRow> ReportFactRows(const SurveyReport &report)
{
    const SurveyReadings &s = report.survey;
    const ParamTexts first = TextsOf(s.params);
    const KeptReadings kept = SurveyReadingsOnly(s);
    QString readings = QString::number(kept.times.size());
    if (s.repeated > 0)
        readings += QStringLiteral(" (%1 left out: an earlier source covers their time)").arg(s.repeated);
    QString firstTime = kNone, lastTime = kNone;
    if (!kept.times.empty()) {
        const auto [lo, hi] = std::minmax_element(kept.times.begin(), kept.times.end());
        firstTime = RecordTimeText(*lo, s.base);
        lastTime = RecordTimeText(*hi, s.base);
    }
    std::vector<StatsRow> rows = {
        {ParamRowTitle(RowSerialNumber), Distinct(report, RowSerialNumber, QStringLiteral(", "))},
        {ParamRowTitle(RowTestName), Distinct(report, RowTestName, QStringLiteral("; "))},
        {QStringLiteral("First Reading"), firstTime},
        {QStringLiteral("Last Reading"), lastTime},
        {QStringLiteral("Readings"), readings},
        {ParamRowTitle(RowRecordInterval), IntervalsText(s)},
        {QStringLiteral("Weighting"), first[RowNoiseLevel]},
        {QStringLiteral("Speed"), Distinct(report, RowNoiseSampleLevel, QStringLiteral(", "))},
        {QStringLiteral("Alarm Limits"), AlarmLimitsFact(report)},
        {QStringLiteral("Assessment Periods"), PeriodsText(report.periods)},
        {QStringLiteral("Source Files"), QString::number(s.sources.size())},
    };
    const std::vector<GapSpan> gaps = GapSpans(s);
    if (!gaps.empty()) {
        // Gaps in a row (a file may hold them) end at the same reading: their time counts once,
        // from the first of them.
        std::int64_t total = 0;
        bool open = false;
        std::optional<std::size_t> counted;
        for (const GapSpan &g : gaps) {
            if (counted != g.until)
                total += g.seconds.value_or(0);
            counted = g.until;
            open = open || !g.seconds;
        }
        QString text = QStringLiteral("%1, %2 in all").arg(gaps.size()).arg(StatsDurationText(total));
        if (open)
            text += QStringLiteral(" (the last one without an end)");
        rows.push_back({QStringLiteral("Gaps"), text});
    }
    return rows;
}

ReportTable ReportSourceTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("File"), ParamRowTitle(RowSerialNumber), ParamRowTitle(RowTestName),
                    QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("Readings")};
    for (const SurveySource &source : report.survey.sources) {
        const ParamTexts texts = TextsOf(source.params);
        const bool any = source.keptCount > 0;
        table.rows.push_back({IsolatedText(QFileInfo(source.path).fileName()), IsolatedText(texts[RowSerialNumber]),
                              IsolatedText(texts[RowTestName]),
                              any ? RecordTimeText(source.firstTime, report.survey.base) : kNone,
                              any ? RecordTimeText(source.lastTime, report.survey.base) : kNone,
                              QString::number(source.keptCount)});
    }
    return table;
}

ReportTable ReportDayTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Day"),
                    QStringLiteral("Readings"),
                    QStringLiteral("Leq"),
                    QStringLiteral("Lday"),
                    QStringLiteral("Levening"),
                    QStringLiteral("Lnight"),
                    QStringLiteral("Lden"),
                    QStringLiteral("Lmax")};
    const KeptReadings s = SurveyReadingsOnly(report.survey);
    // The readings of each day of their clock (the instrument's own, or the PC's local one), in
    // the survey's order.
    struct Day {
        std::vector<std::int64_t> times;
        std::vector<float> levels;
        AlarmLimitSteps limits;
        std::vector<int> intervals; // each reading's own, where the sources' differ
    };
    std::map<std::int64_t, Day> days;
    LocalClock clock;
    AlarmLimitCursor limit(report.limits);
    const TimeBase base = report.survey.base;
    for (std::size_t i = 0; i < s.times.size(); ++i) {
        const std::int64_t wall = base == TimeBase::Instrument ? s.times[i] : clock.WallTime(s.times[i]);
        Day &day = days[FloorDiv(wall, kDay)];
        AppendLimits(day.limits, int(day.times.size()), limit.At(int(i)));
        day.times.push_back(s.times[i]);
        day.levels.push_back(s.levels[i]);
        if (i < s.intervals.size())
            day.intervals.push_back(s.intervals[i]);
    }
    const int interval = report.survey.interval;
    for (const auto &[number, day] : days) {
        const std::optional<NoiseStats> d =
            ComputeNoiseStats(day.times, day.levels, interval, day.limits, report.periods, base, day.intervals);
        if (!d)
            continue;
        table.rows.push_back({FormatTime(day.times.front(), base, "%d/%m/%Y"), QString::number(d->count), Level(d->leq),
                              OptionalLevel(d->lday), OptionalLevel(d->levening), OptionalLevel(d->lnight),
                              OptionalLevel(d->lden), Level(d->lmax)});
    }
    return table;
}

ReportTable ReportHourTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Hour"), QStringLiteral("Readings"), QStringLiteral("Leq")};
    if (report.stats)
        for (const HourlyLeq &h : report.stats->hourly)
            table.rows.push_back({HourStartText(h.start, report.stats->base), QString::number(h.count), Level(h.leq)});
    return table;
}

ReportTable ReportLimitTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("From"), QStringLiteral("Low Limit"), QStringLiteral("High Limit")};
    if (!LimitsChange(report.limits))
        return table;
    const KeptReadings s = SurveyReadingsOnly(report.survey);
    for (const AlarmLimitChange &change : LimitChanges(report.limits, s.times))
        table.rows.push_back({RecordTimeText(change.time, report.survey.base), Level(change.limits.LowDb()), Level(change.limits.HighDb())});
    return table;
}

QString ReportEpisodeHeading(const SurveyReport &report)
{
    if (LimitsChange(report.limits))
        return QStringLiteral("Episodes above the high limit");
    return QStringLiteral("Episodes above %1 dB").arg(Level(report.highLimit));
}

ReportTable ReportEpisodeTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Start"), QStringLiteral("Duration"), QStringLiteral("Lmax")};
    if (!report.stats)
        return table;
    const std::vector<NoiseEpisode> &episodes = report.stats->episodes;
    const std::size_t listed = std::min(episodes.size(), std::size_t(kReportEpisodeRows));
    for (std::size_t i = 0; i < listed; ++i)
        table.rows.push_back({RecordTimeText(episodes[i].start, report.stats->base), StatsDurationText(episodes[i].seconds),
                              Level(episodes[i].lmax)});
    if (episodes.size() > listed)
        table.more = QStringLiteral("and %1 more").arg(episodes.size() - listed);
    return table;
}

ReportTable ReportGapTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Start"), QStringLiteral("Length")};
    const std::vector<GapSpan> gaps = GapSpans(report.survey);
    const std::size_t listed = std::min(gaps.size(), std::size_t(kReportGapRows));
    for (std::size_t i = 0; i < listed; ++i)
        table.rows.push_back(
            {RecordTimeText(gaps[i].start, report.survey.base), gaps[i].seconds ? StatsDurationText(*gaps[i].seconds) : kNone});
    if (gaps.size() > listed)
        table.more = QStringLiteral("and %1 more").arg(gaps.size() - listed);
    return table;
}
