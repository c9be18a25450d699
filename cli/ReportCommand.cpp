// orvelin-cli report FILE... -o OUT.pdf [--title TEXT] [date options] [--periods D,E,N]
// [--paper a4|letter]: the survey report of one recording or several taken as one, as a PDF,
// without the desktop program (and without a display).

#include "CliAssessOptions.h"
#include "CliCommand.h"

#include "CliDateOptions.h"
#include "CliStreamedTrend.h"
#include "CliSurvey.h"
#include "CliSurveyOptions.h"
#include "CliSurveyStream.h"
#include "NoiseStatsAccumulator.h"
#include "ReportDigestBuilder.h"
#include "ReportPaper.h"
#include "SafeFileWriter.h"
#include "StatsAssessment.h"
#include "StreamedAssessment.h"
#include "SurveyExclusion.h"
#include "SurveyFile.h"
#include "SurveyReportPdf.h"
#include "SurveyReportRows.h"
#include "TrendDefaults.h"
#include "TimeSpans.h"
#include "SurveyTrendBands.h"
#include "SurveyFigures.h"
#include "CliSurveyTrendRecords.h"
#include "BackgroundRatingAccumulator.h"

#include <QDateTime>
#include <algorithm>
#include <optional>
#include <vector>

namespace {

const char kUsage[] = "usage: orvelin-cli report FILE... -o OUT.pdf [--title TEXT] [--from YYYY-MM-DD] "
                      "[--to YYYY-MM-DD] [--days N | --months N] [--periods D,E,N] [--paper a4|letter] "
                      "[--between TIME TIME] [--limits day=DB,...] [--occupational]";

// The report of recordings, sessions or a survey file taken as they stream, in the memory of what
// it shows: a CliStatus, or kWhole where the survey is to be read whole (files whose times go
// back). The assessments are taken as the readings come.
constexpr int kWhole = -1;

// A survey file's figures beside the report's own as its sources stream: those of all its
// readings, what its exclusions leave out, its residual and specific spans', its rating.
class SurveyFileFigures
{
public:
    SurveyFileFigures(const CliSurveyStream &stream, const AssessmentPeriods &periods, const RatingSpans &rating)
        : m_stream(stream),
          m_all(stream.Interval(), periods, stream.Base(), false),
          m_residualStats(stream.Interval(), periods, stream.Base(), false),
          m_specificStats(stream.Interval(), periods, stream.Base(), false)
    {
        // A reading is in a span where SurveyMarkBitsOf puts it (the spans in whole seconds hold
        // the same readings); an exclusion wins over every other kind.
        const std::vector<SurveySpan> spans = SurveySpansOf(stream.Contents()->marks, stream.Contents()->conditions);
        m_excluded = TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Excluded));
        m_residual = TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Residual));
        m_specific = TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Specific));
        if (rating.Any())
            m_rated.emplace(rating.corrections, periods, stream.Base(),
                            stream.Params().weighting == 0 ? LevelWeighting::A : LevelWeighting::C);
    }
    const TimeSpanSet &Excluded() const { return m_excluded; }

    // A reading of the stream; false where an exclusion leaves it out of the report's figures.
    bool Add(const MonitorRecord &record, int seconds)
    {
        const std::int64_t t = record.time;
        // The limits in force with each of all the readings, by place, for their own table.
        AppendLimits(m_allLimits, int(m_all.Count()), record.limits);
        m_all.Add(t, record.level, record.limits, seconds);
        if (m_excluded.Contains(t)) {
            ++m_figures.excludedCount;
            m_figures.excludedSeconds += std::max(seconds, 0);
            return false;
        }
        const bool isResidual = m_residual.Contains(t), isSpecific = m_specific.Contains(t);
        const auto kind = [&](SurveyKindFigures &k, NoiseStatsAccumulator &stats) {
            ++k.count;
            k.seconds += std::max(seconds, 0);
            stats.Add(t, record.level, record.limits, seconds);
        };
        if (isResidual)
            kind(m_figures.residual, m_residualStats);
        if (isSpecific)
            kind(m_figures.specific, m_specificStats);
        if (m_rated)
            m_rated->Add(t, record.level, seconds, isResidual, isSpecific);
        return true;
    }

    void Fill(SurveyReport &report) const
    {
        SurveyFigures figures = m_figures;
        figures.residual.stats = m_residualStats.Result();
        figures.specific.stats = m_specificStats.Result();
        report.figures = std::move(figures);
        report.allStats = m_all.Result();
        report.allLimits = m_allLimits.empty() ? SteadyLimits({m_stream.Params().alarmLow, m_stream.Params().alarmHigh})
                                               : m_allLimits;
        report.contents = m_stream.Contents();
        if (m_rated)
            report.rating = m_rated->Result();
    }

private:
    const CliSurveyStream &m_stream;
    TimeSpanSet m_excluded, m_residual, m_specific;
    SurveyFigures m_figures;
    NoiseStatsAccumulator m_all, m_residualStats, m_specificStats;
    AlarmLimitSteps m_allLimits;
    std::optional<BackgroundRatingAccumulator> m_rated;
};

int StreamedReport(CliSurveyOptions o, const QString &asked, QPageSize::PageSizeId paper, std::int64_t now,
                   QByteArray &pdf)
{
    CliSurveyStream stream;
    const bool survey = o.paths.size() == 1 && IsSurveyFile(o.paths.front());
    const BrowseRange range = NarrowedRange(DateOptionsRange(o.dates, now), o.assess);
    if (const int status = survey ? stream.OpenSurvey(o.paths.front(), range) : stream.Open(o.paths, range))
        return status;
    // A survey's assessments leave out its exclusions and take its stored settings where the
    // command line gives none; its figures count the readings outside its exclusions, and its
    // trend is cut where they were, its marks behind it.
    std::optional<SurveyFileFigures> surveyFigures;
    std::optional<CliSurveyTrendRecords> shaped;
    CliStreamedTrend trend;
    if (survey) {
        const RatingSpans rating = ApplySurveyAssessment(*stream.Contents(), o.assess, QStringLiteral("report"));
        surveyFigures.emplace(stream, o.periods, rating);
        const std::vector<SurveySpan> spans = SurveySpansOf(stream.Contents()->marks, stream.Contents()->conditions);
        shaped.emplace(stream.Interval(), surveyFigures->Excluded(), false);
        trend.Shape(*shaped, SurveyTrendBandsOf(spans));
    }
    const QString title = survey && asked.isEmpty() ? stream.Contents()->facts.title : asked;
    NoiseStatsAccumulator stats(stream.Interval(), o.periods, stream.Base());
    stats.ListFirstEpisodes(kReportEpisodeRows);
    ReportDigestBuilder digest(o.periods, stream.Base(), kReportGapRows);
    StreamedAssessment assessment(o.assess, o.periods, stream.Params(), stream.Base());
    const auto header = [&stream] {
        SurveyReadings h;
        h.sources = stream.Sources();
        h.repeated = stream.Repeated();
        h.params = stream.Params();
        h.interval = stream.Interval();
        h.base = stream.Base();
        return h;
    };
    const auto lend = [&trend](SurveyReport &report, std::span<const RecordTrendLimits> limits) {
        report.trend = ReportLentTrend{&trend.Source(), trend.Count(), trend.Smallest(), trend.Largest(), limits, trend.Gaps()};
    };
    // The trend's place on the page does not change with the figures: a report without them
    // reads what the whole one will.
    const auto predraw = [&] {
        SurveyReport empty = MakeStreamedSurveyReport(header(), std::nullopt, ReportDigest{}, title, o.periods, now);
        const std::vector<RecordTrendLimits> limits = trend.Limits(stream.Params());
        lend(empty, limits);
        SurveyReportPdf(empty, paper);
    };
    // The digest takes the records as the trend does: a survey's shaped as its figures count them.
    const auto digestOf = [&](const MonitorRecord &record, int seconds) {
        if (record.gap) {
            if (record.intervalBreak)
                digest.AddBreak(record.time);
            else
                digest.AddGap(record.time);
            return;
        }
        digest.AddReading(record.time, record.level, record.limits, seconds);
    };
    if (shaped)
        shaped->Restart();
    CliSurveyStream::Result result = trend.TakeAll(
        stream,
        [&](const MonitorRecord &record, int seconds) {
            if (shaped)
                shaped->Add(record, stream.Giver(), [&](const MonitorRecord &r) { digestOf(r, seconds); });
            else
                digestOf(record, seconds);
            if (record.gap)
                return;
            if (surveyFigures && !surveyFigures->Add(record, seconds))
                return;
            stats.Add(record.time, record.level, record.limits, seconds);
            assessment.Add(record.time, record.level, seconds);
        },
        predraw);
    if (result == CliSurveyStream::Result::Failed)
        return CliStatus::kFailed;
    if (result == CliSurveyStream::Result::Unordered)
        return kWhole;
    if (!trend.Fits())
        return FailWith(CliStatus::kFailed, QStringLiteral("report: more readings than a trend can place (%1 at most)")
                                                .arg(TrendLimits::kMaxLongPoints));
    SurveyReport report = MakeStreamedSurveyReport(header(), stats.Result(), digest.Finish(), title, o.periods, now);
    // As AssessSurveyReport gives them; their sections follow the trend, whose place stays.
    const StatsAssessment assessed = assessment.Result();
    if (o.assess.limits && o.assess.limits->Any())
        report.assessment = assessed.limits;
    report.occupational = assessed.occupational;
    if (surveyFigures) {
        surveyFigures->Fill(report);
        report.bands = trend.Bands();
    }
    const std::vector<RecordTrendLimits> limits = trend.Limits(stream.Params());
    lend(report, limits);
    // The first drawing asks the trend's records it does not hold; a pass over them gathers those
    // and the next drawing is whole.
    if (trend.Count() == 0)
        pdf = SurveyReportPdf(report, paper);
    else
        result = trend.Draw(stream, [&] { pdf = SurveyReportPdf(report, paper); });
    if (result == CliSurveyStream::Result::Failed)
        return CliStatus::kFailed;
    return result == CliSurveyStream::Result::Unordered ? kWhole : CliStatus::kOk;
}

} // namespace

int RunReport(const QStringList &args)
{
    CliSurveyOptions o;
    QString title;
    QPageSize::PageSizeId paper = DefaultReportPaper();
    const CliSurveyOptionRules rules{QStringLiteral("report"), QString::fromLatin1(kUsage), true, true, true, false};
    const QString error = ParseSurveyOptions(args, rules, o, [&](const QStringList &line, qsizetype &i, QString &why) {
        if (i + 1 >= line.size())
            return false;
        if (line.at(i) == QLatin1String("--title")) {
            title = line.at(++i);
        } else if (line.at(i) == QLatin1String("--paper")) {
            const std::optional<QPageSize::PageSizeId> asked = ParsePaper(line.at(++i));
            if (!asked)
                why = QStringLiteral("report: --paper takes a4 or letter, not '%1'").arg(line.at(i));
            else
                paper = *asked;
        } else {
            return false;
        }
        return true;
    });
    if (!error.isEmpty())
        return FailWith(CliStatus::kUsage, error);

    // Every file is read before anything is written: a bad one leaves no report behind.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    QByteArray pdf;
    if (const int streamed = StreamedReport(o, title, paper, now, pdf); streamed != kWhole) {
        if (streamed != CliStatus::kOk)
            return streamed;
    } else {
        SurveyReadings survey;
        std::optional<SurveyContents> contents;
        if (const int status =
                LoadSurvey(o.paths, NarrowedRange(DateOptionsRange(o.dates, now), o.assess), survey, &contents))
            return status;
        // A survey's assessments leave out its exclusions and take its stored settings, where the
        // command line gives none; its figures count the readings outside its exclusions.
        std::vector<TimeSpan> excluded;
        RatingSpans rating;
        if (contents) {
            rating = ApplySurveyAssessment(*contents, o.assess, QStringLiteral("report"));
            excluded = SurveyTimeSpansOf(SurveySpansOf(contents->marks, contents->conditions), SurveyMarkKind::Excluded);
        }
        SurveyReport report = contents ? MakeSurveyFileReport(survey, std::move(*contents), title, o.periods, now)
                                       : MakeSurveyReport(std::move(survey), title, o.periods, now);
        AssessSurveyReport(report, o.assess.limits, o.assess.occupational, excluded, rating);
        pdf = SurveyReportPdf(report, paper);
    }
    if (pdf.isEmpty())
        return FailWith(CliStatus::kFailed, QStringLiteral("report: could not draw %1").arg(o.out));
    QString why;
    if (!WriteFileSafely(o.out, pdf, o.paths, &why))
        return FailWith(CliStatus::kFailed, QStringLiteral("report: could not write %1: %2").arg(o.out, why));
    return CliStatus::kOk;
}
