/*
 * Turns the files named on a command line into one merged set of readings, and reads the --periods
 * option. LoadSurvey goes one of two ways: a survey file given alone is opened and its sources
 * read from it, while plain record files are loaded one by one. Both ways end in SurveyRefusal and
 * then MergeSurvey, and both return at the first failure with its line already shown.
 */
#include "CliSurvey.h"

#include "CliCommand.h"
#include "RecordSet.h"
#include "SurveyFile.h"
#include "SurveySources.h"

#include <vector>

namespace {

int LoadSurveyFile(const QString &path, const BrowseRange &range, SurveyReadings &survey,
                   std::optional<SurveyContents> *contents)
{
    SurveyFile file;
    std::vector<RecordSet> sets;
    std::vector<QString> names;
    QString why;
    if (!file.Open(path))
        why = file.ErrorText();
    else
        why = ReadSurveySources(file, sets, names);
    // IsOpen is asked as well as why, so a failed Open counts as a failure even if its error text
    // is empty.
    if (!file.IsOpen() || !why.isEmpty()) {
        QString message = QStringLiteral("File:%1\nCan not be opened!").arg(path);
        if (!why.isEmpty())
            message += QLatin1Char('\n') + why;
        return FailWith(CliStatus::kFailed, message);
    }
    if (sets.empty())
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1: the survey has no sources").arg(path));
    if (const QString refusal = SurveyRefusal(sets); !refusal.isEmpty())
        return FailWith(CliStatus::kUsage, refusal);
    // Marks are times on the PC's clock: every source is set on it.
    survey = MergeSurvey(sets, names, range.from, range.to, true);
    // Filled last, so after a failure the caller's contents are as they were.
    if (contents != nullptr)
        *contents = file.Contents();
    return CliStatus::kOk;
}

} // namespace

int LoadSurvey(const QStringList &paths, const BrowseRange &range, SurveyReadings &survey,
               std::optional<SurveyContents> *contents)
{
    // The names are searched before any record file is loaded: given a.rec and then a survey, the
    // command is refused without loading a.rec.
    for (const QString &path : paths)
        if (IsSurveyFile(path)) {
            if (paths.size() > 1)
                return FailWith(CliStatus::kUsage, QStringLiteral("A survey (%1) is given alone: its sources are in it").arg(path));
            return LoadSurveyFile(path, range, survey, contents);
        }
    std::vector<RecordSet> sets(std::size_t(paths.size()));
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (const int status = LoadRecordSet(paths.at(i), sets[std::size_t(i)]))
            return status;
    if (const QString refusal = SurveyRefusal(sets); !refusal.isEmpty())
        return FailWith(CliStatus::kUsage, refusal);
    const std::vector<QString> names(paths.begin(), paths.end());
    survey = MergeSurvey(sets, names, range.from, range.to);
    return CliStatus::kOk;
}

bool TakePeriodsOption(const QStringList &args, qsizetype &i, AssessmentPeriods &periods, const QString &command,
                       QString &error)
{
    error.clear();
    if (args.at(i) != QLatin1String("--periods"))
        return false;
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1: --periods needs a value").arg(command);
        return true;
    }
    // i moves onto the value whether it is good or bad, so the caller's own step goes past it:
    // with --periods at 2, i becomes 3 and a loop goes on at 4. A bad value leaves periods
    // unchanged.
    const QString &value = args.at(++i);
    if (const std::optional<AssessmentPeriods> p = ParsePeriods(value))
        periods = *p;
    else
        error = QStringLiteral("%1: --periods takes the hours the day, evening and night start as D,E,N "
                               "(0-23, in that order around the clock), not '%2'")
                    .arg(command, value);
    return true;
}
