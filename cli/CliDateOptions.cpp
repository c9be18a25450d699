/*
 * Turns the date arguments of a command line into one time range. TakeDateOption fills the options
 * one argument at a time and checks each value by itself; DateOptionsConflict then looks at them
 * together, and DateOptionsRange computes the range. The conflict check has to come before the
 * range: the range takes days first, then months, and would silently drop whatever else was given.
 */
#include "CliDateOptions.h"

namespace {

std::optional<QDate> ParseDate(const QString &text)
{
    // A day that is not in the calendar, such as 2023-02-30, gives an invalid QDate and so
    // nullopt, like text of another shape.
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<int> ParseCount(const QString &text, int low, int high)
{
    // toInt returns 0 for text that is no number or overflows int, so ok is what tells that from a
    // typed 0.
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

} // namespace

bool TakeDateOption(const QStringList &args, qsizetype &i, CliDateOptions &options, const QString &command,
                    QString &error)
{
    error.clear();
    const QString &arg = args.at(i);
    const bool isDate = arg == QLatin1String("--from") || arg == QLatin1String("--to");
    // Neither i nor options has changed here, so the caller can try the same argument as something
    // else.
    if (!isDate && arg != QLatin1String("--days") && arg != QLatin1String("--months"))
        return false;
    // Returns true although nothing was read: the argument was recognised, so callers must look at
    // error as well as at the result.
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1: %2 needs a value").arg(command, arg);
        return true;
    }
    // The next argument is taken as the value whatever it looks like: "--from --to" reports '--to'
    // as a bad date.
    const QString &value = args.at(++i);
    if (isDate) {
        const std::optional<QDate> date = ParseDate(value);
        if (!date)
            error = QStringLiteral("%1: %2 takes a date as YYYY-MM-DD, not '%3'").arg(command, arg, value);
        else
            (arg == QLatin1String("--from") ? options.from : options.to) = date;
    } else if (arg == QLatin1String("--days")) {
        options.days = ParseCount(value, kMinBrowseDays, kMaxBrowseDays);
        if (!options.days)
            error = QStringLiteral("%1: --days takes a whole number from %2 to %3")
                        .arg(command)
                        .arg(kMinBrowseDays)
                        .arg(kMaxBrowseDays);
    } else {
        options.months = ParseCount(value, kMinBrowseMonths, kMaxBrowseMonths);
        if (!options.months)
            error = QStringLiteral("%1: --months takes a whole number from %2 to %3")
                        .arg(command)
                        .arg(kMinBrowseMonths)
                        .arg(kMaxBrowseMonths);
    }
    return true;
}

QString DateOptionsConflict(const CliDateOptions &options, const QString &command)
{
    // --from and --to count as one kind, so both together give 1, while --from with --days gives 2
    // and is refused.
    const int kinds = (options.from || options.to ? 1 : 0) + (options.days ? 1 : 0) + (options.months ? 1 : 0);
    return kinds > 1 ? QStringLiteral("%1: choose one of --from/--to, --days and --months").arg(command) : QString();
}

BrowseRange DateOptionsRange(const CliDateOptions &options, std::int64_t now)
{
    if (options.days)
        return BrowseRangeOf(BrowseOption::Days, *options.days, 0, QDate(), QDate(), now);
    if (options.months)
        return BrowseRangeOf(BrowseOption::Months, 0, *options.months, QDate(), QDate(), now);
    if (!options.from && !options.to)
        return BrowseRangeOf(BrowseOption::All, 0, 0, QDate(), QDate(), now);
    // One date alone leaves the other side open.
    BrowseRange range;
    // The one date is passed as both ends so that the call has a complete pair; only the end asked
    // for is kept, and the other keeps BrowseRange's default.
    if (options.from)
        range.from = BrowseRangeOf(BrowseOption::FromTo, 0, 0, *options.from, *options.from, now).from;
    if (options.to)
        range.to = BrowseRangeOf(BrowseOption::FromTo, 0, 0, *options.to, *options.to, now).to;
    return range;
}
