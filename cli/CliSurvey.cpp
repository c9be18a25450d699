/*
 * Loads several record files into one survey and reads the periods option. Loading goes in three
 * steps: read every file, check that the sets fit together, merge the range. A failure in either
 * of the first two returns before survey is assigned.
 */
#include "CliSurvey.h"

#include "CliCommand.h"
#include "RecordSet.h"

#include <vector>

int LoadSurvey(const QStringList &paths, const BrowseRange &range, SurveyReadings &survey)
{
    // Sized up front so that sets[i], paths[i] and names[i] stay the same file.
    std::vector<RecordSet> sets(std::size_t(paths.size()));
    // kOk is 0, so any other status ends the loop at the first unreadable file, which
    // LoadRecordSet has already reported.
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
    const QString &value = args.at(++i);
    // A bad value leaves periods as the caller set it; only error tells the difference, since the
    // result is true both ways.
    if (const std::optional<AssessmentPeriods> p = ParsePeriods(value))
        periods = *p;
    else
        error = QStringLiteral("%1: --periods takes the hours the day, evening and night start as D,E,N "
                               "(0-23, in that order around the clock), not '%2'")
                    .arg(command, value);
    return true;
}
