// orvelin-cli report FILE... -o OUT.pdf [--title TEXT] [date options] [--periods D,E,N]
// [--paper a4|letter]: the survey report of one recording or several taken as one, as a PDF,
// without the desktop program (and without a display).

#include "CliAssessOptions.h"
#include "CliCommand.h"

#include "CliDateOptions.h"
#include "CliSurvey.h"
#include "ReportPaper.h"
#include "SafeFileWriter.h"
#include "StatsAssessment.h"
#include "SurveyExclusion.h"
#include "SurveyFile.h"
#include "SurveyReportPdf.h"

#include <QDateTime>
#include <vector>

namespace {

const char kUsage[] = "usage: orvelin-cli report FILE... -o OUT.pdf [--title TEXT] [--from YYYY-MM-DD] "
                      "[--to YYYY-MM-DD] [--days N | --months N] [--periods D,E,N] [--paper a4|letter] "
                      "[--between TIME TIME] [--limits day=DB,...] [--occupational]";

struct ReportArgs {
    QStringList paths;
    QString out;
    QString title;
    CliDateOptions dates;
    AssessmentPeriods periods;
    CliAssessOptions assess;
    QPageSize::PageSizeId paper = DefaultReportPaper();
};

// Reads the arguments; an empty text, or the line to show for a bad command line.
QString ParseArgs(const QStringList &args, ReportArgs &a)
{
    const QString command = QStringLiteral("report");
    bool operands = false; // after "--"
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString error;
        const bool valued = i + 1 < args.size();
        if (operands || (!arg.startsWith(QLatin1Char('-')))) {
            a.paths << arg;
        } else if (IsOptionsEnd(arg)) {
            operands = true;
        } else if ((arg == QLatin1String("-o") || arg == QLatin1String("--output")) && valued) {
            a.out = args.at(++i);
        } else if (arg == QLatin1String("--title") && valued) {
            a.title = args.at(++i);
        } else if (arg == QLatin1String("--paper") && valued) {
            const std::optional<QPageSize::PageSizeId> paper = ParsePaper(args.at(++i));
            if (!paper)
                return QStringLiteral("report: --paper takes a4 or letter, not '%1'").arg(args.at(i));
            a.paper = *paper;
        } else if (TakeDateOption(args, i, a.dates, command, error)
                   || TakePeriodsOption(args, i, a.periods, command, error)
                   || TakeAssessOption(args, i, a.assess, command, error)) {
            if (!error.isEmpty())
                return error;
        } else {
            return QString::fromLatin1(kUsage);
        }
    }
    if (a.paths.isEmpty() || a.out.isEmpty())
        return QString::fromLatin1(kUsage);
    return DateOptionsConflict(a.dates, command);
}

} // namespace

int RunReport(const QStringList &args)
{
    ReportArgs a;
    if (const QString error = ParseArgs(args, a); !error.isEmpty())
        return FailWith(CliStatus::kUsage, error);

    // Every file is read before anything is written: a bad one leaves no report behind.
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    SurveyReadings survey;
    std::optional<SurveyContents> contents;
    if (const int status =
            LoadSurvey(a.paths, NarrowedRange(DateOptionsRange(a.dates, now), a.assess), survey, &contents))
        return status;
    // A survey's assessments leave out its exclusions and take its stored settings, where the
    // command line gives none; its figures count the readings outside its exclusions.
    std::vector<TimeSpan> excluded;
    RatingSpans rating;
    if (contents) {
        rating = ApplySurveyAssessment(*contents, a.assess, QStringLiteral("report"));
        excluded = SurveyTimeSpansOf(SurveySpansOf(contents->marks, contents->conditions), SurveyMarkKind::Excluded);
    }
    SurveyReport report = contents ? MakeSurveyFileReport(survey, std::move(*contents), a.title, a.periods, now)
                                   : MakeSurveyReport(std::move(survey), a.title, a.periods, now);
    AssessSurveyReport(report, a.assess.limits, a.assess.occupational, excluded, rating);
    const QByteArray pdf = SurveyReportPdf(report, a.paper);
    if (pdf.isEmpty())
        return FailWith(CliStatus::kFailed, QStringLiteral("report: could not draw %1").arg(a.out));
    QString why;
    if (!WriteFileSafely(a.out, pdf, a.paths, &why))
        return FailWith(CliStatus::kFailed, QStringLiteral("report: could not write %1: %2").arg(a.out, why));
    return CliStatus::kOk;
}
