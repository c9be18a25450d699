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

#include <QDateTime>
#include <vector>

namespace {

const char kUsage[] = "usage: orvelin-cli report FILE... -o OUT.pdf [--title TEXT] [--from YYYY-MM-DD] "
                      "[--to YYYY-MM-DD] [--days N | --months N] [--periods D,E,N] [--paper a4|letter] "
                      "[--between TIME TIME] [--limits day=DB,...] [--occupational]";

// The report of recordings and sessions taken as they stream, in the memory of what it shows: a
// CliStatus, or kWhole where the survey is to be read whole (a survey file, whose marks are read
// with it; files whose times go back). The assessments are taken as the readings come.
constexpr int kWhole = -1;

int StreamedReport(const CliSurveyOptions &o, const QString &title, QPageSize::PageSizeId paper, std::int64_t now,
                   QByteArray &pdf)
{
    if (o.paths.size() == 1 && IsSurveyFile(o.paths.front()))
        return kWhole;
    CliSurveyStream stream;
    if (const int status = stream.Open(o.paths, NarrowedRange(DateOptionsRange(o.dates, now), o.assess)))
        return status;
    NoiseStatsAccumulator stats(stream.Interval(), o.periods, stream.Base());
    stats.ListFirstEpisodes(kReportEpisodeRows);
    ReportDigestBuilder digest(o.periods, stream.Base(), kReportGapRows);
    CliStreamedTrend trend;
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
    CliSurveyStream::Result result = trend.TakeAll(
        stream,
        [&](const MonitorRecord &record, int seconds) {
            if (record.gap) {
                if (record.intervalBreak)
                    digest.AddBreak(record.time);
                else
                    digest.AddGap(record.time);
                return;
            }
            digest.AddReading(record.time, record.level, record.limits, seconds);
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
