// orvelin-cli stats FILE... [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N]
// [--periods D,E,N] [--between TIME TIME] [--limits day=DB,...] [--occupational] [--json]: noise statistics of the readings the record view shows under a
// date option, of a record file or a monitoring session, or of several taken as one survey:
// Leq, the extremes, the percentile levels, time beyond the alarm limits (those in force with each
// reading of a session; of several recordings, the first file's), the episodes above the high
// limit, the limits where they changed, the day-evening-night levels and the hourly Leq; with
// --limits the verdicts per period, with --occupational the noise dose and daily exposure.

#include "CliCommand.h"
#include "CliDateOptions.h"
#include "CliSurvey.h"
#include "CliSurveyStream.h"
#include "StatsAssessment.h"

#include "NoiseStats.h"
#include "NoiseStatsAccumulator.h"
#include "RecordRowTexts.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

const char kUsage[] =
    "usage: orvelin-cli stats FILE... [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N] "
    "[--periods D,E,N] [--between TIME TIME] [--limits day=DB,evening=DB,night=DB[,lden=DB][,lnight=DB][,nightmax=DB]] "
    "[--occupational] [--json]";

struct StatsArgs {
    QStringList paths;
    CliDateOptions dates;
    AssessmentPeriods periods;
    CliAssessOptions assess;
    bool json = false;
};

// Reads the arguments; an empty text, or the line to show for a bad command line.
QString ParseArgs(const QStringList &args, StatsArgs &a)
{
    const QString command = QStringLiteral("stats");
    bool operands = false; // after "--"
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString error;
        if (!operands && IsOptionsEnd(arg)) {
            operands = true;
            continue;
        }
        if (!operands && arg == QLatin1String("--json")) {
            a.json = true;
        } else if (!operands && (TakeDateOption(args, i, a.dates, command, error)
                                 || TakePeriodsOption(args, i, a.periods, command, error)
                                 || TakeAssessOption(args, i, a.assess, command, error))) {
            if (!error.isEmpty())
                return error;
        } else if (operands || !arg.startsWith(QLatin1Char('-'))) {
            a.paths << arg;
        } else {
            return QStringLiteral("stats: unexpected argument '%1'").arg(arg);
        }
    }
    if (a.paths.isEmpty())
        return QString::fromLatin1(kUsage);
    return DateOptionsConflict(a.dates, command);
}

// The limits the readings were counted against, each pair from its first reading on.
struct Limits {
    AlarmLimitSteps steps;
    std::vector<AlarmLimitChange> changes;
};

QString Level(double level) { return QString::number(level, 'f', 1); }

QString OptionalLevel(const std::optional<double> &level, const char *none)
{
    return level ? Level(*level) : QString::fromLatin1(none);
}

void PrintText(const NoiseStats &s, const Limits &limits, const StatsAssessment &assessment)
{
    // One pair holds throughout (a recording's always): its levels; else the pairs in turn below.
    const bool changed = LimitsChange(limits.steps);
    const AlarmLimits first = LimitsAt(limits.steps, 0);
    QTextStream &out = Out();
    const auto level = [](double v) { return Level(v) + QStringLiteral(" dB"); };
    const auto optionalLevel = [&](const std::optional<double> &v) { return v ? level(*v) : QStringLiteral("-"); };
    const auto share = [](double v) { return QString::number(100.0 * v, 'f', 1) + QStringLiteral(" %"); };
    out << "Readings: " << s.count << '\n';
    out << "First Time: " << RecordTimeText(s.firstTime, s.base) << '\n';
    out << "Last Time: " << RecordTimeText(s.lastTime, s.base) << '\n';
    out << "Covered: " << s.coveredSeconds << " s\n";
    out << "Leq: " << level(s.leq) << '\n';
    out << "Lmax: " << level(s.lmax) << '\n';
    out << "Lmax Time: " << RecordTimeText(s.lmaxTime, s.base) << '\n';
    out << "Lmin: " << level(s.lmin) << '\n';
    out << "Lmin Time: " << RecordTimeText(s.lminTime, s.base) << '\n';
    out << "L5: " << level(s.l5) << '\n';
    out << "L10: " << level(s.l10) << '\n';
    out << "L50: " << level(s.l50) << '\n';
    out << "L90: " << level(s.l90) << '\n';
    out << "L95: " << level(s.l95) << '\n';
    out << "High Limit: " << (changed ? QStringLiteral("changed") : level(first.HighDb())) << '\n';
    out << "Above High: " << s.aboveHigh.count << '\n';
    out << "Above High Time: " << s.aboveHigh.seconds << " s\n";
    out << "Above High Share: " << share(s.aboveHigh.share) << '\n';
    out << "Episodes Above High: " << s.episodesAboveHigh << '\n';
    out << "Low Limit: " << (changed ? QStringLiteral("changed") : level(first.LowDb())) << '\n';
    out << "Below Low: " << s.belowLow.count << '\n';
    out << "Below Low Time: " << s.belowLow.seconds << " s\n";
    out << "Below Low Share: " << share(s.belowLow.share) << '\n';
    if (changed) {
        out << "Alarm Limit Changes: " << limits.changes.size() - 1 << '\n';
        out << "From\tLow(dB)\tHigh(dB)\n";
        for (const AlarmLimitChange &c : limits.changes)
            out << RecordTimeText(c.time, s.base) << '\t' << Level(c.limits.LowDb()) << '\t' << Level(c.limits.HighDb()) << '\n';
    }
    out << "Lday: " << optionalLevel(s.lday) << '\n';
    out << "Levening: " << optionalLevel(s.levening) << '\n';
    out << "Lnight: " << optionalLevel(s.lnight) << '\n';
    out << "Lden: " << optionalLevel(s.lden) << '\n';
    out << "Hour\tLeq(dB)\tReadings\n";
    for (const HourlyLeq &h : s.hourly)
        out << HourStartText(h.start, s.base) << '\t' << Level(h.leq) << '\t' << h.count << '\n';
    out << AssessmentText(assessment);
}

void PrintJson(const NoiseStats &s, const Limits &limits, const StatsAssessment &assessment)
{
    QTextStream &out = Out();
    const auto time = [&s](std::int64_t t) { return JsonString(RecordTimeText(t, s.base)); };
    const auto exceedance = [](const NoiseExceedance &e) {
        return QStringLiteral("{\"count\":%1,\"seconds\":%2}").arg(e.count).arg(e.seconds);
    };
    out << "{\"count\":" << s.count << ",\"leq\":" << Level(s.leq) << ",\"lmax\":" << Level(s.lmax)
        << ",\"lmaxTime\":" << time(s.lmaxTime) << ",\"lmin\":" << Level(s.lmin) << ",\"lminTime\":" << time(s.lminTime)
        << ",\"l5\":" << Level(s.l5) << ",\"l10\":" << Level(s.l10) << ",\"l50\":" << Level(s.l50)
        << ",\"l90\":" << Level(s.l90) << ",\"l95\":" << Level(s.l95) << ",\"aboveHigh\":" << exceedance(s.aboveHigh)
        << ",\"belowLow\":" << exceedance(s.belowLow);
    // Only where they changed: one pair (a recording's always) leaves the object as it was.
    if (LimitsChange(limits.steps)) {
        out << ",\"limits\":[";
        for (std::size_t c = 0; c < limits.changes.size(); ++c)
            out << (c ? "," : "") << "{\"from\":" << time(limits.changes[c].time)
                << ",\"low\":" << Level(limits.changes[c].limits.LowDb())
                << ",\"high\":" << Level(limits.changes[c].limits.HighDb()) << '}';
        out << ']';
    }
    out << ",\"episodesAboveHigh\":" << s.episodesAboveHigh
        << ",\"episodes\":[";
    for (std::size_t e = 0; e < s.episodes.size(); ++e)
        out << (e ? "," : "") << "{\"start\":" << s.episodes[e].start << ",\"seconds\":" << s.episodes[e].seconds
            << ",\"lmax\":" << Level(s.episodes[e].lmax) << '}';
    out << ']'
        << ",\"lday\":" << OptionalLevel(s.lday, "null") << ",\"levening\":" << OptionalLevel(s.levening, "null")
        << ",\"lnight\":" << OptionalLevel(s.lnight, "null") << ",\"lden\":" << OptionalLevel(s.lden, "null")
        << ",\"hourly\":[";
    bool first = true;
    for (const HourlyLeq &h : s.hourly) {
        out << (first ? "" : ",") << "{\"start\":" << h.start << ",\"leq\":" << Level(h.leq) << ",\"count\":" << h.count
            << '}';
        first = false;
    }
    out << ']' << AssessmentJsonMembers(assessment) << "}\n";
}

} // namespace

int RunStats(const QStringList &args)
{
    StatsArgs a;
    if (const QString error = ParseArgs(args, a); !error.isEmpty())
        return FailWith(CliStatus::kUsage, error);

    // The readings the record view keeps under the same option, of every file named, a reading
    // at a time. The figures count readings: a session's gaps hold none. Each reading is counted
    // against the limits in force with it.
    const BrowseRange range = NarrowedRange(DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch()), a.assess);
    CliSurveyStream survey;
    if (const int status = survey.Open(a.paths, range))
        return status;
    // The episodes are listed in JSON alone; the text counts them.
    NoiseStatsAccumulator figures(survey.Interval(), a.periods, survey.Base(), a.json);
    Limits limits;
    const CliSurveyStream::Result result = survey.Run([&](const MonitorRecord &record) {
        if (record.gap)
            return;
        if (limits.changes.empty() || !(limits.changes.back().limits == record.limits)) {
            AppendLimits(limits.steps, int(figures.Count()), record.limits);
            limits.changes.push_back({record.time, record.limits});
        }
        figures.Add(record.time, record.level, record.limits);
    });
    if (result == CliSurveyStream::Result::Failed)
        return CliStatus::kFailed;
    std::optional<NoiseStats> stats = figures.Result();
    if (result == CliSurveyStream::Result::Unordered) {
        // Files whose times go back merge only whole.
        SurveyReadings whole;
        if (const int status = LoadSurvey(a.paths, range, whole))
            return status;
        const KeptReadings kept = SurveyReadingsOnly(whole);
        limits.steps = kept.limits;
        limits.changes = LimitChanges(limits.steps, kept.times);
        stats = ComputeNoiseStats(kept.times, kept.levels, whole.interval, limits.steps, a.periods, whole.base);
    }
    if (!stats)
        Out() << (a.json ? "{\"count\":0}\n" : "No readings in this range.\n");
    else {
        // An assessment reads the survey whole: its rules look at each period and span at once.
        // Plain figures stream, in the memory of what they show.
        StatsAssessment assessment;
        if (a.assess.limits || a.assess.occupational) {
            SurveyReadings whole;
            if (const int status = LoadSurvey(a.paths, range, whole))
                return status;
            assessment = AssessForStats(AssessmentReadingsOfSurvey(SurveyReadingsOnly(whole), whole), a.assess, a.periods);
        }
        if (a.json)
            PrintJson(*stats, limits, assessment);
        else
            PrintText(*stats, limits, assessment);
    }
    Out().flush();
    return CliStatus::kOk;
}
