#pragma once
// The assessment options the commands share: --between TIME TIME (a span within the readings,
// which narrows what the date options keep; stats, plot, report, export, dump), --limits
// day=DB,... and --occupational (stats, report).

#include "PeriodLimits.h"
#include "RecordBrowse.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <optional>

struct CliAssessOptions {
    // --between: seconds since 1970 UTC, from the first time up to (not including) the second.
    std::optional<std::int64_t> betweenFrom, betweenTo;
    std::optional<PeriodLimitSet> limits;
    bool occupational = false;
};

// A TIME as "YYYY-MM-DD HH:MM:SS" on this computer's clock, or ISO 8601 with an offset
// ("2024-10-27T02:30:00+01:00", "...Z"), as seconds since 1970 UTC; error gets why not (a local
// time the clocks skip, or one they repeat, which an offset must tell apart).
std::optional<std::int64_t> ParseCliTime(const QString &text, QString &error);

// Whether args[i] is --between. If so its two values are read into options and i moves onto the
// second; error gets the line to show ("<command>: ...") when a value is missing or bad.
bool TakeBetweenOption(const QStringList &args, qsizetype &i, CliAssessOptions &options, const QString &command,
                       QString &error);

// --between, --limits or --occupational, the same way.
bool TakeAssessOption(const QStringList &args, qsizetype &i, CliAssessOptions &options, const QString &command,
                      QString &error);

// The range the date options keep, narrowed to --between (both ends kept, as in a BrowseRange).
BrowseRange NarrowedRange(BrowseRange range, const CliAssessOptions &options);
