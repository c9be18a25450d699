/*
 * Turns the assessment arguments of a command line into options and applies the time span among
 * them to a range of readings. A command offers each argument in turn; the --between handling is
 * tried first and reads both its times through the one time parser. A true result means only that
 * the argument was recognised, so a bad value also returns true and shows in error alone. Nothing
 * here clears error, so it must be empty beforehand. Once the options are read, the span cuts down
 * the range that the date options gave.
 */
#include "CliAssessOptions.h"

#include "DeviceTime.h"
#include "LocalTime.h"

#include <QRegularExpression>
#include <algorithm>

std::optional<std::int64_t> ParseCliTime(const QString &text, QString &error)
{
    // Group 7 is the whole offset, 8 its sign, 9 and 10 its hours and minutes. After a plain Z the
    // last three are empty and read as 0.
    static const QRegularExpression pattern(QStringLiteral(
        "^(\\d{4})-(\\d{2})-(\\d{2})[T ](\\d{2}):(\\d{2}):(\\d{2})(Z|([+-])(\\d{2}):?(\\d{2}))?$"));
    const QRegularExpressionMatch m = pattern.match(text);
    const auto field = [&m](int n) { return m.captured(n).toInt(); };
    // The order matters: the month is known to be 1 to 12 before DaysInMonth is asked about it.
    if (!m.hasMatch() || field(2) < 1 || field(2) > 12 || field(3) < 1 || field(3) > DaysInMonth(field(1), field(2))
        || field(4) > 23 || field(5) > 59 || field(6) > 59) {
        error = QStringLiteral("'%1' is not a time as YYYY-MM-DD HH:MM:SS or ISO 8601 with an offset").arg(text);
        return std::nullopt;
    }
    const std::int64_t civil = (DaysFromCivil(field(1), field(2), field(3)) * 24 + field(4)) * 3600 + field(5) * 60 + field(6);
    if (!m.captured(7).isEmpty()) {
        const std::int64_t offset = m.captured(7) == QLatin1String("Z") ? 0 : (field(9) * 60 + field(10)) * 60;
        if (field(9) > 23 || field(10) > 59) {
            error = QStringLiteral("'%1' has no valid offset").arg(text);
            return std::nullopt;
        }
        // An offset tells how far the reading is ahead of UTC, so it is taken off: 02:30:00+01:00
        // gives 01:30:00 UTC, 02:30:00-01:00 gives 03:30:00.
        return civil - (m.captured(8) == QLatin1String("-") ? -offset : offset);
    }
    // A local time: the zone picks its offset, which must give back the same reading, once.
    std::tm fields{};
    fields.tm_year = field(1) - 1900;
    fields.tm_mon = field(2) - 1;
    fields.tm_mday = field(3);
    fields.tm_hour = field(4);
    fields.tm_min = field(5);
    fields.tm_sec = field(6);
    fields.tm_isdst = -1;
    const std::int64_t t = LocalTimeFromFields(fields);
    std::tm back{};
    if (t == -1 || !LocalFields(t, back) || back.tm_hour != field(4) || back.tm_min != field(5) || back.tm_mday != field(3)) {
        error = QStringLiteral("'%1' is a local time the clocks skip").arg(text);
        return std::nullopt;
    }
    if (LocalReadingRepeats(t)) {
        error = QStringLiteral("'%1' is a local time the clocks repeat: give it with its offset, as ISO 8601").arg(text);
        return std::nullopt;
    }
    return t;
}

bool TakeBetweenOption(const QStringList &args, qsizetype &i, CliAssessOptions &options, const QString &command,
                       QString &error)
{
    if (args.at(i) != QLatin1String("--between"))
        return false;
    if (i + 2 >= args.size()) {
        error = QStringLiteral("%1: --between needs two times").arg(command);
        return true;
    }
    QString why;
    const std::optional<std::int64_t> from = ParseCliTime(args.at(i + 1), why);
    // The second time is not parsed when the first failed, so why still holds the first one's
    // reason.
    const std::optional<std::int64_t> to = from ? ParseCliTime(args.at(i + 2), why) : std::nullopt;
    i += 2;
    if (!from || !to) {
        error = QStringLiteral("%1: --between: %2").arg(command, why);
        return true;
    }
    // Equal times are refused too, since the span excludes its second time and would be empty.
    if (*to <= *from) {
        error = QStringLiteral("%1: --between takes the earlier time first").arg(command);
        return true;
    }
    options.betweenFrom = from;
    options.betweenTo = to;
    return true;
}

bool TakeAssessOption(const QStringList &args, qsizetype &i, CliAssessOptions &options, const QString &command,
                      QString &error)
{
    if (TakeBetweenOption(args, i, options, command, error))
        return true;
    const QString &arg = args.at(i);
    if (arg == QLatin1String("--occupational")) {
        options.occupational = true;
        return true;
    }
    if (arg != QLatin1String("--limits"))
        return false;
    if (++i >= args.size()) {
        error = QStringLiteral("%1: --limits needs a value").arg(command);
        return true;
    }
    // Assigned before the check, so a bad value also drops the limits of an earlier --limits.
    options.limits = ParsePeriodLimits(args.at(i));
    if (!options.limits)
        error = QStringLiteral("%1: --limits takes day=DB,evening=DB,night=DB,lden=DB,lnight=DB,nightmax=DB (any of "
                               "them, each once, 0 to 200 dB to 0.1), not '%2'")
                    .arg(command, args.at(i));
    return true;
}

BrowseRange NarrowedRange(BrowseRange range, const CliAssessOptions &options)
{
    // A negative end is open and takes the span's end as it is; otherwise the tighter one wins. A
    // range of 100 to 500 with a span from 200 to 400 becomes 200 to 399.
    if (options.betweenFrom)
        range.from = range.from < 0 ? *options.betweenFrom : std::max(range.from, *options.betweenFrom);
    if (options.betweenTo) {
        // The span ends before its second time; a range keeps both its ends.
        const std::int64_t last = *options.betweenTo - 1;
        range.to = range.to < 0 ? last : std::min(range.to, last);
    }
    return range;
}
