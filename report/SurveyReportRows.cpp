#include "SurveyReportRows.h"

#include "CTestCtrl.h"
#include "DeviceTime.h"
#include "ParamTexts.h"
#include "RecordRowTexts.h"

#include <QFileInfo>
#include <algorithm>
#include <map>
#include <optional>

namespace {

constexpr std::int64_t kDay = 86400;
const QString kNone = QStringLiteral("-");

ParamTexts TextsOf(const ParamBlock &params)
{
    ParamTexts texts;
    BuildParamTexts(texts, &params, kNoiseLoggerType);
    return texts;
}

// The texts of one row of every recording's parameter list, each once, in the order met.
QString Distinct(const SurveyReport &report, int row, const QString &separator)
{
    QStringList seen;
    for (const SurveySource &source : report.survey.sources) {
        const QString text = TextsOf(source.params)[row];
        if (!seen.contains(text))
            seen << text;
    }
    return seen.join(separator);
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

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - (a % b < 0 ? 1 : 0); }

// A gap: when it began, and its seconds up to the next reading (none when nothing follows it).
struct GapSpan {
    std::int64_t start = 0;
    std::optional<std::int64_t> seconds;
};

std::vector<GapSpan> GapSpans(const SurveyReadings &s)
{
    std::vector<bool> isGap(s.times.size(), false);
    for (const int g : s.gaps)
        if (g >= 0 && std::size_t(g) < s.times.size())
            isGap[std::size_t(g)] = true;
    std::vector<GapSpan> spans;
    for (const int g : s.gaps) {
        if (g < 0 || std::size_t(g) >= s.times.size())
            continue;
        GapSpan span{s.times[std::size_t(g)], std::nullopt};
        for (std::size_t next = std::size_t(g) + 1; next < s.times.size(); ++next)
            if (!isGap[next]) {
                span.seconds = std::max<std::int64_t>(s.times[next] - span.start, 0);
                break;
            }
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
        readings += QStringLiteral(" (%1 repeated in another recording counted once)").arg(s.repeated);
    QString firstTime = kNone, lastTime = kNone;
    if (!kept.times.empty()) {
        const auto [lo, hi] = std::minmax_element(kept.times.begin(), kept.times.end());
        firstTime = RecordTimeText(*lo);
        lastTime = RecordTimeText(*hi);
    }
    std::vector<StatsRow> rows = {
        {ParamRowTitle(RowSerialNumber), Distinct(report, RowSerialNumber, QStringLiteral(", "))},
        {ParamRowTitle(RowTestName), Distinct(report, RowTestName, QStringLiteral("; "))},
        {QStringLiteral("First Reading"), firstTime},
        {QStringLiteral("Last Reading"), lastTime},
        {QStringLiteral("Readings"), readings},
        {ParamRowTitle(RowRecordInterval), SurveyIntervalText(s.interval)},
        {QStringLiteral("Weighting"), first[RowNoiseLevel]},
        {QStringLiteral("Speed"), Distinct(report, RowNoiseSampleLevel, QStringLiteral(", "))},
        {QStringLiteral("Alarm Limits"), Distinct(report, RowNoiseAlarm, QStringLiteral(", "))},
        {QStringLiteral("Assessment Periods"), PeriodsText(report.periods)},
        {QStringLiteral("Source Files"), QString::number(s.sources.size())},
    };
    const std::vector<GapSpan> gaps = GapSpans(s);
    if (!gaps.empty()) {
        std::int64_t total = 0;
        bool open = false;
        for (const GapSpan &g : gaps) {
            total += g.seconds.value_or(0);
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
        table.rows.push_back({QFileInfo(source.path).fileName(), texts[RowSerialNumber], texts[RowTestName],
                              any ? RecordTimeText(source.firstTime) : kNone,
                              any ? RecordTimeText(source.lastTime) : kNone, QString::number(source.keptCount)});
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
    // The readings of each local day, in the survey's order.
    struct Day {
        std::vector<std::int64_t> times;
        std::vector<float> levels;
    };
    std::map<std::int64_t, Day> days;
    LocalClock clock;
    for (std::size_t i = 0; i < s.times.size(); ++i) {
        Day &day = days[FloorDiv(clock.WallTime(s.times[i]), kDay)];
        day.times.push_back(s.times[i]);
        day.levels.push_back(s.levels[i]);
    }
    const int interval = report.survey.interval;
    for (const auto &[number, day] : days) {
        const std::optional<NoiseStats> d =
            ComputeNoiseStats(day.times, day.levels, interval, report.lowLimit, report.highLimit, report.periods);
        if (!d)
            continue;
        table.rows.push_back({FormatLocalTime(day.times.front(), "%d/%m/%Y"), QString::number(d->count), Level(d->leq),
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
            table.rows.push_back({RecordTimeText(h.start), QString::number(h.count), Level(h.leq)});
    return table;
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
        table.rows.push_back({RecordTimeText(episodes[i].start), StatsDurationText(episodes[i].seconds),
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
            {RecordTimeText(gaps[i].start), gaps[i].seconds ? StatsDurationText(*gaps[i].seconds) : kNone});
    if (gaps.size() > listed)
        table.more = QStringLiteral("and %1 more").arg(gaps.size() - listed);
    return table;
}
