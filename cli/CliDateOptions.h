#pragma once
// The record view's date options on the command line, shared by the commands that read a record
// file: --from YYYY-MM-DD, --to YYYY-MM-DD, --days N, --months N, and the range they keep.

#include "RecordBrowse.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct CliDateOptions {
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<int> days;   // kMinBrowseDays .. kMaxBrowseDays
    std::optional<int> months; // kMinBrowseMonths .. kMaxBrowseMonths
};

// Whether args[i] is one of the date options. If so, its value args[i + 1] is read into options
// and i moves onto it; error gets the line to show ("<command>: ...") when the value is missing
// or bad, and is left empty otherwise. Commands call this for each argument in turn, so that
// the first bad argument of the line is the one reported.
bool TakeDateOption(const QStringList &args, qsizetype &i, CliDateOptions &options, const QString &command,
                    QString &error);

// The line to show when more than one of --from/--to, --days and --months was given; empty
// when the options can go together.
QString DateOptionsConflict(const CliDateOptions &options, const QString &command);

// The range the options keep at time now (seconds since 1970 UTC), as the record view's Browse
// computes it; a date alone leaves the other side open, no option keeps everything.
BrowseRange DateOptionsRange(const CliDateOptions &options, std::int64_t now);
