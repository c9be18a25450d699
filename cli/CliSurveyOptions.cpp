/*
 * Reads a survey command's arguments in one pass, trying each as a path, the end of options, the
 * output, the command's own option and then the shared ones, and stops at the first bad one.
 */
#include "CliSurveyOptions.h"

#include "CliCommand.h"
#include "CliSurvey.h"

QString ParseSurveyOptions(const QStringList &args, const CliSurveyOptionRules &rules, CliSurveyOptions &o,
                           const CliOwnOption &own)
{
    const QString &command = rules.command;
    bool operands = false; // after "--"
    // With -o a.png -- -b.rec, the first round takes a.png and leaves i on it, "--" sets operands,
    // and -b.rec is then a path in spite of its dash.
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString error;
        if (operands || !arg.startsWith(QLatin1Char('-'))) {
            o.paths << arg;
        } else if (IsOptionsEnd(arg)) {
            operands = true;
        } else if (rules.output && (arg == QLatin1String("-o") || arg == QLatin1String("--output"))
                   && i + 1 < args.size()) {
            o.out = args.at(++i);
        } else if ((own && own(args, i, error)) || TakeDateOption(args, i, o.dates, command, error)
                   || (rules.periods && TakePeriodsOption(args, i, o.periods, command, error))
                   || (rules.assess ? TakeAssessOption(args, i, o.assess, command, error)
                                    : TakeBetweenOption(args, i, o.assess, command, error))) {
            // A taker returns true for its option even if the value is bad, so error tells the two
            // apart.
            if (!error.isEmpty())
                return error;
        } else if (rules.namesUnexpected) {
            return QStringLiteral("%1: unexpected argument '%2'").arg(command, arg);
        } else {
            return rules.usage;
        }
    }
    if (o.paths.isEmpty() || (rules.output && o.out.isEmpty()))
        return rules.usage;
    return DateOptionsConflict(o.dates, command);
}
