// orvelin-cli stats FILE... [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N]
// [--periods D,E,N] [--between TIME TIME] [--limits day=DB,...] [--occupational] [--json]: noise statistics of the readings the record view shows under a
// date option, of a record file or a monitoring session, or of several taken as one survey (each
// reading for its own file's interval; those a file named before covers left out and counted):
// Leq, the extremes, the percentile levels, time beyond the alarm limits (those in force with each
// reading of a session; of several recordings, the first file's), the episodes above the high
// limit, the limits where they changed, the day-evening-night levels and the hourly Leq; with
// --limits the verdicts per period, with --occupational the noise dose and daily exposure; of a
// survey with residual and specific spans, the rating against the background, and the limits
// and corrections stored in the survey (limits given here win).

#include "CliCommand.h"
#include "CliDateOptions.h"
#include "CliSurvey.h"
#include "CliSurveyOptions.h"
#include "CliSurveyStream.h"
#include "StatsAssessment.h"
#include "StreamedAssessment.h"
#include "BackgroundRatingAccumulator.h"
#include "SurveyExclusion.h"
#include "StatsEpisodeSpill.h"

#include "NoiseStats.h"
#include "NoiseStatsAccumulator.h"
#include "SurveyFigures.h"
#include "SurveyFile.h"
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

struct StatsArgs : CliSurveyOptions {
    bool json = false;
};

// Reads the arguments; an empty text, or the line to show for a bad command line.
QString ParseArgs(const QStringList &args, StatsArgs &a)
{
    const CliSurveyOptionRules rules{QStringLiteral("stats"), QString::fromLatin1(kUsage), false, true, true, true};
    return ParseSurveyOptions(args, rules, a, [&a](const QStringList &line, qsizetype &i, QString &) {
        if (line.at(i) != QLatin1String("--json"))
            return false;
        a.json = true;
        return true;
    });
}

// The limits the readings were counted against, each pair from its first reading on.
struct Limits {
    AlarmLimitSteps steps;
    std::vector<AlarmLimitChange> changes;
};

// One decimal with a point whatever the locale, so 64.27 becomes 64.3 and the same text serves as
// a JSON number.
QString Level(double level) { return QString::number(level, 'f', 1); }

QString OptionalLevel(const std::optional<double> &level, const char *none)
{
    return level ? Level(*level) : QString::fromLatin1(none);
}

void PrintText(const NoiseStats &s, const Limits &limits, const StatsAssessment &assessment,
               int leftOut)
{
    // One pair holds throughout (a recording's always): its levels; else the pairs in turn below.
    const bool changed = LimitsChange(limits.steps);
    const AlarmLimits first = LimitsAt(limits.steps, 0);
    QTextStream &out = Out();
    const auto level = [](double v) { return Level(v) + QStringLiteral(" dB"); };
    const auto optionalLevel = [&](const std::optional<double> &v) { return v ? level(*v) : QStringLiteral("-"); };
    const auto share = [](double v) { return QString::number(100.0 * v, 'f', 1) + QStringLiteral(" %"); };
    out << "Readings: " << s.count << '\n';
    if (leftOut >= 0)
        out << "Left Out: " << leftOut << " (covered by a file named before)\n";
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

QString KindJson(const SurveyKindFigures &k)
{
    if (!k.stats)
        return QStringLiteral("{\"count\":0,\"seconds\":0,\"leq\":null,\"lmax\":null,\"l10\":null,\"l90\":null}");
    return QStringLiteral("{\"count\":%1,\"seconds\":%2,\"leq\":%3,\"lmax\":%4,\"l10\":%5,\"l90\":%6}")
        .arg(k.count)
        .arg(k.seconds)
        .arg(Level(k.stats->leq), Level(k.stats->lmax), Level(k.stats->l10), Level(k.stats->l90));
}

// A survey's exclusions and its residual and specific figures, as members of the JSON object.
QString SurveyJson(const SurveyFigures &f)
{
    return QStringLiteral(",\"excluded\":{\"count\":%1,\"seconds\":%2},\"residual\":%3,\"specific\":%4")
        .arg(f.excludedCount)
        .arg(f.excludedSeconds)
        .arg(KindJson(f.residual), KindJson(f.specific));
}

void PrintSurveyText(const SurveyFigures &f)
{
    QTextStream &out = Out();
    out << "Excluded: " << f.excludedCount << "\nExcluded Time: " << f.excludedSeconds << " s\n";
    const auto kind = [&out](const char *name, const SurveyKindFigures &k) {
        out << name << ": " << k.count << " readings, " << k.seconds << " s";
        if (k.stats)
            out << ", Leq " << Level(k.stats->leq) << " dB, Lmax " << Level(k.stats->lmax) << " dB, L10 "
                << Level(k.stats->l10) << " dB, L90 " << Level(k.stats->l90) << " dB";
        out << '\n';
    };
    kind("Residual", f.residual);
    kind("Specific", f.specific);
}

// The figures as one JSON object; spilled, when given, holds the episodes listed before those of
// s. False when spilled cannot be read back (the object is then cut short).
bool PrintJson(const NoiseStats &s, const Limits &limits, const StatsAssessment &assessment, const QString &survey,
               int leftOut, StatsEpisodeSpill *spilled)
{
    QTextStream &out = Out();
    const auto time = [&s](std::int64_t t) { return JsonString(RecordTimeText(t, s.base)); };
    const auto exceedance = [](const NoiseExceedance &e) {
        return QStringLiteral("{\"count\":%1,\"seconds\":%2}").arg(e.count).arg(e.seconds);
    };
    out << "{\"count\":" << s.count;
    if (leftOut >= 0)
        out << ",\"leftOut\":" << leftOut;
    out << ",\"seconds\":" << s.coveredSeconds << ",\"leq\":" << Level(s.leq) << ",\"lmax\":" << Level(s.lmax)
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
    bool firstEpisode = true;
    const auto episode = [&](const NoiseEpisode &e) {
        out << (firstEpisode ? "" : ",") << "{\"start\":" << e.start << ",\"seconds\":" << e.seconds
            << ",\"lmax\":" << Level(e.lmax) << '}';
        firstEpisode = false;
    };
    if (spilled != nullptr && !spilled->ForEach(episode))
        return false;
    for (const NoiseEpisode &e : s.episodes)
        episode(e);
    out << ']'
        << ",\"lday\":" << OptionalLevel(s.lday, "null") << ",\"levening\":" << OptionalLevel(s.levening, "null")
        << ",\"lnight\":" << OptionalLevel(s.lnight, "null") << ",\"lden\":" << OptionalLevel(s.lden, "null")
        << ",\"hourly\":[";
    bool first = true;
    for (const HourlyLeq &h : s.hourly) {
        out << (first ? "" : ",") << "{\"start\":" << h.start << ",\"leq\":" << Level(h.leq) << ",\"count\":" << h.count
            << ",\"seconds\":" << h.seconds << '}';
        first = false;
    }
    out << ']' << AssessmentJsonMembers(assessment) << survey << "}\n";
    return true;
}

// A survey's figures taken as its sources stream: those of the readings outside its exclusions,
// what was excluded, the residual and specific spans' own, and the assessments.
struct SurveyStreamFigures {
    Limits limits;
    std::optional<NoiseStats> stats;
    SurveyFigures figures;
    StatsAssessment assessment;
    int leftOut = 0;
    std::size_t sources = 0;
};

// Returned where a survey's sources go back in time: it is read whole.
constexpr int kWhole = -1;

// CliStatus, or kWhole. The survey's stored settings reach a.assess and rating as
// ApplySurveyAssessment gives them, before any reading is taken.
int StreamSurvey(StatsArgs &a, const BrowseRange &range, RatingSpans &rating, SurveyStreamFigures &out)
{
    CliSurveyStream stream;
    if (const int status = stream.OpenSurvey(a.paths.front(), range))
        return status;
    rating = ApplySurveyAssessment(*stream.Contents(), a.assess, QStringLiteral("stats"));
    // A reading is in a span where SurveyMarkBitsOf puts it (the spans in whole seconds hold the
    // same readings); an exclusion wins over every other kind.
    const std::vector<SurveySpan> spans = SurveySpansOf(stream.Contents()->marks, stream.Contents()->conditions);
    const TimeSpanSet excluded(SurveyTimeSpansOf(spans, SurveyMarkKind::Excluded));
    const TimeSpanSet residual(SurveyTimeSpansOf(spans, SurveyMarkKind::Residual));
    const TimeSpanSet specific(SurveyTimeSpansOf(spans, SurveyMarkKind::Specific));
    const int interval = stream.Interval();
    NoiseStatsAccumulator counted(interval, a.periods, stream.Base(), a.json);
    NoiseStatsAccumulator residualStats(interval, a.periods, stream.Base(), false);
    NoiseStatsAccumulator specificStats(interval, a.periods, stream.Base(), false);
    std::optional<StreamedAssessment> assessment;
    if (a.assess.limits || a.assess.occupational)
        assessment.emplace(a.assess, a.periods, stream.Params(), stream.Base());
    std::optional<BackgroundRatingAccumulator> rated;
    if (rating.Any())
        rated.emplace(rating.corrections, a.periods, stream.Base(),
                      stream.Params().weighting == 0 ? LevelWeighting::A : LevelWeighting::C);
    SurveyFigures &f = out.figures;
    Limits &limits = out.limits;
    const CliSurveyStream::Result result = stream.Run([&](const MonitorRecord &record, int seconds) {
        if (record.gap)
            return;
        const std::int64_t t = record.time;
        if (excluded.Contains(t)) {
            ++f.excludedCount;
            f.excludedSeconds += std::max(seconds, 0);
            return;
        }
        if (limits.changes.empty() || !(limits.changes.back().limits == record.limits)) {
            AppendLimits(limits.steps, int(counted.Count()), record.limits);
            limits.changes.push_back({t, record.limits});
        }
        counted.Add(t, record.level, record.limits, seconds);
        const bool isResidual = residual.Contains(t), isSpecific = specific.Contains(t);
        const auto kind = [&](SurveyKindFigures &k, NoiseStatsAccumulator &stats) {
            ++k.count;
            k.seconds += std::max(seconds, 0);
            stats.Add(t, record.level, record.limits, seconds);
        };
        if (isResidual)
            kind(f.residual, residualStats);
        if (isSpecific)
            kind(f.specific, specificStats);
        if (assessment)
            assessment->Add(t, record.level, seconds);
        if (rated)
            rated->Add(t, record.level, seconds, isResidual, isSpecific);
    });
    if (result == CliSurveyStream::Result::Failed)
        return CliStatus::kFailed;
    if (result == CliSurveyStream::Result::Unordered)
        return kWhole;
    out.stats = counted.Result();
    f.residual.stats = residualStats.Result();
    f.specific.stats = specificStats.Result();
    if (assessment)
        out.assessment = assessment->Result();
    out.assessment.base = stream.Base();
    if (rated)
        out.assessment.rating = rated->Result();
    out.leftOut = stream.Repeated();
    out.sources = stream.Sources().size();
    return CliStatus::kOk;
}

} // namespace

int RunStats(const QStringList &args)
{
    StatsArgs a;
    if (const QString error = ParseArgs(args, a); !error.isEmpty())
        return FailWith(CliStatus::kUsage, error);

    // The readings the record view keeps under the same option, of every file named. The figures
    // count readings: a session's gaps hold none. Each reading is counted against the limits in
    // force with it.
    const BrowseRange range = NarrowedRange(DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch()), a.assess);
    Limits limits;
    std::optional<NoiseStats> stats;
    std::optional<SurveyFigures> figures;
    SurveyReadings whole;  // a survey's, read whole
    KeptReadings counted;  // its readings outside the exclusions
    RatingSpans rating;    // its residual and specific spans and stored corrections
    int leftOut = 0;
    std::optional<StreamedAssessment> streamed; // the assessments of files that streamed
    bool unordered = false;                     // files whose times go back, read whole
    StatsEpisodeSpill spill; // the episodes JSON lists, as they close
    bool spilled = false;
    const bool survey = a.paths.size() == 1 && IsSurveyFile(a.paths.front());
    // A survey's figures as it streamed; none taken where it is read whole (a plain value and a
    // flag: GCC's optimiser takes an optional of it for one it may read uninitialised).
    SurveyStreamFigures surveyStreamed;
    bool streamedSurvey = false;
    if (survey) {
        const int status = StreamSurvey(a, range, rating, surveyStreamed);
        if (status != CliStatus::kOk && status != kWhole)
            return status;
        streamedSurvey = status == CliStatus::kOk;
    }
    if (streamedSurvey) {
        limits = std::move(surveyStreamed.limits);
        stats = std::move(surveyStreamed.stats);
        figures = std::move(surveyStreamed.figures);
        leftOut = surveyStreamed.leftOut;
    } else if (survey) {
        // Sources whose times go back merge only whole; the survey's settings were applied as
        // it streamed.
        std::optional<SurveyContents> contents;
        if (const int status = LoadSurvey(a.paths, range, whole, &contents))
            return status;
        KeptReadings &kept = counted;
        kept = SurveyReadingsOnly(whole);
        if (contents) {
            const std::vector<SurveySpan> spans = SurveySpansOf(contents->marks, contents->conditions);
            figures = ComputeSurveyFigures(kept, whole.interval, spans, a.periods);
            kept = figures->counted;
        }
        limits.steps = kept.limits;
        limits.changes = LimitChanges(limits.steps, kept.times);
        stats = ComputeNoiseStats(kept.times, kept.levels, whole.interval, limits.steps, a.periods, whole.base,
                                  kept.intervals);
        leftOut = whole.repeated;
    } else {
        // Recordings and sessions, a reading at a time.
        CliSurveyStream stream;
        if (const int status = stream.Open(a.paths, range))
            return status;
        // The episodes are listed in JSON alone; the text counts them.
        NoiseStatsAccumulator accumulator(stream.Interval(), a.periods, stream.Base(), a.json);
        if (a.assess.limits || a.assess.occupational)
            streamed.emplace(a.assess, a.periods, stream.Params(), stream.Base());
        if (a.json) {
            if (!spill.Open())
                return FailWith(CliStatus::kFailed, QStringLiteral("stats: the episodes could not be kept: %1").arg(spill.ErrorText()));
            accumulator.SendClosedEpisodes([&spill](const NoiseEpisode &e) { spill.Add(e); });
            spilled = true;
        }
        const CliSurveyStream::Result result = stream.Run([&](const MonitorRecord &record, int seconds) {
            if (record.gap)
                return;
            if (limits.changes.empty() || !(limits.changes.back().limits == record.limits)) {
                AppendLimits(limits.steps, int(accumulator.Count()), record.limits);
                limits.changes.push_back({record.time, record.limits});
            }
            accumulator.Add(record.time, record.level, record.limits, seconds);
            if (streamed)
                streamed->Add(record.time, record.level, seconds);
        });
        if (result == CliSurveyStream::Result::Failed)
            return CliStatus::kFailed;
        if (spilled && !spill.Finish())
            return FailWith(CliStatus::kFailed, QStringLiteral("stats: the episodes could not be kept: %1").arg(spill.ErrorText()));
        stats = accumulator.Result();
        leftOut = stream.Repeated();
        if (result == CliSurveyStream::Result::Unordered) {
            // Files whose times go back merge only whole.
            unordered = true;
            if (const int status = LoadSurvey(a.paths, range, whole))
                return status;
            spilled = false; // the whole set's figures list every episode
            counted = SurveyReadingsOnly(whole);
            const KeptReadings &kept = counted;
            limits.steps = kept.limits;
            limits.changes = LimitChanges(limits.steps, kept.times);
            stats = ComputeNoiseStats(kept.times, kept.levels, whole.interval, limits.steps, a.periods, whole.base,
                                      kept.intervals);
            leftOut = whole.repeated;
        }
    }
    // Several files (or a survey of several): the readings left out where a file named before
    // covers their time.
    const std::size_t sources = streamedSurvey ? surveyStreamed.sources : whole.sources.size();
    const int overlap = a.paths.size() > 1 || sources > 1 ? leftOut : -1;
    const QString surveyJson = figures ? SurveyJson(*figures) : QString();
    if (!stats)
        Out() << (a.json ? QStringLiteral("{\"count\":0") + surveyJson + QStringLiteral("}\n")
                         : QStringLiteral("No readings in this range.\n"));
    else {
        // The assessments of files that streamed were taken with the figures; a survey's (over
        // the readings outside its exclusions) and those of files read whole, over the readings.
        StatsAssessment assessment;
        if (streamedSurvey)
            assessment = surveyStreamed.assessment;
        else if (streamed && !unordered)
            assessment = streamed->Result();
        else if (a.assess.limits || a.assess.occupational || rating.Any())
            assessment = AssessForStats(AssessmentReadingsOfSurvey(counted, whole), a.assess, a.periods, rating);
        if (a.json) {
            if (!PrintJson(*stats, limits, assessment, surveyJson, overlap, spilled ? &spill : nullptr)) {
                Out().flush();
                return FailWith(CliStatus::kFailed,
                                QStringLiteral("stats: the episodes could not be read back: %1").arg(spill.ErrorText()));
            }
        } else
            PrintText(*stats, limits, assessment, overlap);
    }
    if (!a.json && figures)
        PrintSurveyText(*figures);
    Out().flush();
    return CliStatus::kOk;
}
