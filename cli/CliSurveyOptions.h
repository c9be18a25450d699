#pragma once
// The command line of the companion's commands that read a survey (stats, plot, report): the
// files, -o/--output, the date options, --periods and the assessment options, read in one loop,
// the command's own options handed back to it. The first bad argument is the one reported.

#include "AssessmentPeriods.h"
#include "CliAssessOptions.h"
#include "CliDateOptions.h"

#include <QString>
#include <QStringList>
#include <functional>

struct CliSurveyOptions {
    QStringList paths;
    QString out; // -o/--output, where the command takes one
    CliDateOptions dates;
    AssessmentPeriods periods;
    CliAssessOptions assess;
};

// What a command takes besides the files and the date options.
struct CliSurveyOptionRules {
    QString command; // "stats": the first word of its error lines
    QString usage;   // the line shown for a bad command line
    bool output = false;  // -o/--output FILE, which must be given
    bool periods = false; // --periods D,E,N
    bool assess = false;  // --between, --limits and --occupational; else --between alone
    // An unknown option: "<command>: unexpected argument '<arg>'" rather than the usage.
    bool namesUnexpected = false;
};

// A command's own option at args[i]: true when it was one (i moved onto its last value), error
// set to the line to show when it was bad.
using CliOwnOption = std::function<bool(const QStringList &args, qsizetype &i, QString &error)>;

// Reads args into options; an empty text, or the line to show for a bad command line (the
// command then exits with CliStatus::kUsage). Arguments after "--" are files.
QString ParseSurveyOptions(const QStringList &args, const CliSurveyOptionRules &rules, CliSurveyOptions &options,
                           const CliOwnOption &own = {});
