/*
 * Turns a finished SurveyReport into the texts of its fact list and tables; no figure is measured
 * here, only formatted. Each public function reads the report and returns fresh rows, so they
 * share no state and can be called in any order. Recording settings go through TextsOf, while
 * times, days, gaps and limit changes come from the digest, and hours and episodes from the
 * optional statistics. A missing value becomes kNone, and a table without data keeps its titles
 * and has no rows.
 */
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

// Builds the whole parameter list even when one row is wanted; callers index the result with the
// Row constants, so the texts match those of the parameter list.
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
        // Copied out, because the list it is taken from is a temporary that ends with this
        // statement.
        const QString text = TextsOf(source.params)[row];
        if (!seen.contains(text))
            seen << text;
    }
    // Isolating comes after the comparison, so duplicates are found on the plain texts.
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
    // With no source giving an interval above zero, the survey's own interval stands in, so the
    // row is not left blank.
    return seen.isEmpty() ? SurveyIntervalText(survey.interval) : seen.join(QStringLiteral(", "));
}

// One fixed decimal, so 85 reads "85.0" and the levels in a column line up.
QString Level(double level) { return QString::asprintf("%.1f", level); }

QString OptionalLevel(const std::optional<double> &level) { return level ? Level(*level) : kNone; }

// The penalties are filled from the AssessmentPenalty constants, so the sentence follows them if
// they change.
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
    // With one pair in force throughout, the limits are read from the recordings' parameters; the
    // steps are used only once they differ.
    if (!LimitsChange(report.limits))
        return Distinct(report, RowNoiseAlarm, QStringLiteral(", "));
    // Pairs are not made distinct here: limits that go from 80 to 85 and back to 80 give three
    // entries, since the sequence is what is told.
    QStringList pairs;
    for (const AlarmLimitStep &step : report.limits)
        pairs << QStringLiteral("L:%1 H:%2 dB").arg(RoundLimit(step.limits.low)).arg(RoundLimit(step.limits.high));
    // The first pair is where the readings start, not a change: three pairs read "changed 2
    // times".
    const qsizetype changes = pairs.size() - 1;
    return pairs.join(QStringLiteral(", then ")) + QStringLiteral(" (changed %1 %2)")
                                                        .arg(changes)
                                                        .arg(changes == 1 ? QStringLiteral("time") : QStringLiteral("times"));
}

} // namespace

// The order of the initializer is the order on the page. Rows for settings use ParamRowTitle where
// the parameter list's own title fits and a literal elsewhere. The gaps row is added last, and
// only when there are gaps.
std::vector<StatsRow> ReportFactRows(const SurveyReport &report)
{
    const SurveyReadings &s = report.survey;
    const ParamTexts first = TextsOf(s.params);
    const ReportDigest &d = report.digest;
    QString readings = QString::number(d.readings);
    if (s.repeated > 0)
        readings += QStringLiteral(" (%1 left out: an earlier source covers their time)").arg(s.repeated);
    // Without a first or last reading the optional is empty and must not be dereferenced, so the
    // row shows "-".
    const QString firstTime = d.firstTime ? RecordTimeText(*d.firstTime, s.base) : kNone;
    const QString lastTime = d.lastTime ? RecordTimeText(*d.lastTime, s.base) : kNone;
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
    // The digest's count is used rather than the length of its gap list, which can hold fewer gaps
    // than were counted.
    if (d.gapCount > 0) {
        QString text = QStringLiteral("%1, %2 in all").arg(d.gapCount).arg(StatsDurationText(d.gapSeconds));
        if (d.gapOpen)
            text += QStringLiteral(" (the last one without an end)");
        rows.push_back({QStringLiteral("Gaps"), text});
    }
    return rows;
}

// Sources are listed even when none of their readings were kept, so that each file is accounted
// for; such a row shows "-" for both times and a count of 0. The texts from the files are isolated
// here one by one, as Distinct does for the fact list.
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

// Leq and Lmax are plain values on each row, while the period levels and Lden are optional and go
// through OptionalLevel.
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
    // A row a day of the readings' clock (the instrument's own, or the PC's local one), dated by
    // its first reading.
    const TimeBase base = report.survey.base;
    for (const ReportDayRow &d : report.digest.days)
        table.rows.push_back({FormatTime(d.firstTime, base, "%d/%m/%Y"), QString::number(d.count), Level(d.leq),
                              OptionalLevel(d.lday), OptionalLevel(d.levening), OptionalLevel(d.lnight),
                              OptionalLevel(d.lden), Level(d.lmax)});
    return table;
}

// Hour starts are written in the time base of the statistics, not the survey's, because the series
// was computed there. Without statistics only the titles are returned.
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
    // The same test as in AlarmLimitsFact and ReportEpisodeHeading, so the fact, the heading and
    // this table agree on whether the limits changed.
    if (!LimitsChange(report.limits))
        return table;
    for (const AlarmLimitChange &change : report.digest.limitChanges)
        table.rows.push_back({RecordTimeText(change.time, report.survey.base), Level(change.limits.LowDb()), Level(change.limits.HighDb())});
    return table;
}

// A single number in the heading would be wrong for part of the readings once the limits changed,
// so it is then left out.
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
    // The cap holds for a full list as well as for one already cut short.
    const std::size_t listed = std::min(episodes.size(), std::size_t(kReportEpisodeRows));
    for (std::size_t i = 0; i < listed; ++i)
        table.rows.push_back({RecordTimeText(episodes[i].start, report.stats->base), StatsDurationText(episodes[i].seconds),
                              Level(episodes[i].lmax)});
    // A streamed report keeps the listed episodes alone; the count is of all.
    const std::size_t all = std::max(episodes.size(), std::size_t(std::max(report.stats->episodesAboveHigh, 0)));
    if (all > listed)
        table.more = QStringLiteral("and %1 more").arg(all - listed);
    return table;
}

// Every gap the digest holds is listed; kReportGapRows is not applied here, so the list must
// already be cut to length. With 53 counted and 50 held, the line says "and 3 more".
ReportTable ReportGapTable(const SurveyReport &report)
{
    ReportTable table;
    table.titles = {QStringLiteral("Start"), QStringLiteral("Length")};
    const ReportDigest &d = report.digest;
    for (const ReportGap &gap : d.gaps)
        table.rows.push_back({RecordTimeText(gap.start, report.survey.base), gap.seconds ? StatsDurationText(*gap.seconds) : kNone});
    if (d.gapCount > std::int64_t(d.gaps.size()))
        table.more = QStringLiteral("and %1 more").arg(d.gapCount - std::int64_t(d.gaps.size()));
    return table;
}
