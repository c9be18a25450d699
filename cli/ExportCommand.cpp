// orvelin-cli export FILE.WRec -o OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N]:
// the record view's export of a record file under a date option, without the desktop program.
// The output's name chooses the form as the record view's export does (.xls, .xlsx, anything
// else the UTF-16 text file); "-o -" writes the text form to standard output.

#include "CliCommand.h"

#include "ExportFile.h"
#include "RecordBrowse.h"
#include "RecordExport.h"
#include "RecordSet.h"
#include "TextExport.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <cstdio>
#include <optional>
#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

const char kUsage[] =
    "usage: orvelin-cli export FILE.WRec -o OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N]";

struct ExportArgs {
    QString path;
    QString out;
    std::optional<QDate> from;
    std::optional<QDate> to;
    std::optional<int> days;
    std::optional<int> months;
};

std::optional<QDate> ParseDate(const QString &text)
{
    const QDate date = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    return date.isValid() ? std::optional<QDate>(date) : std::nullopt;
}

std::optional<int> ParseCount(const QString &text, int low, int high)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok && value >= low && value <= high ? std::optional<int>(value) : std::nullopt;
}

// Reads the arguments; an empty text, or the line to show for a bad command line.
QString ParseArgs(const QStringList &args, ExportArgs &a)
{
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        const bool hasValue = i + 1 < args.size();
        if (arg == QLatin1String("-o") || arg == QLatin1String("--from") || arg == QLatin1String("--to")
            || arg == QLatin1String("--days") || arg == QLatin1String("--months")) {
            if (!hasValue)
                return QStringLiteral("export: %1 needs a value").arg(arg);
            const QString value = args.at(++i);
            if (arg == QLatin1String("-o")) {
                a.out = value;
            } else if (arg == QLatin1String("--from") || arg == QLatin1String("--to")) {
                const std::optional<QDate> date = ParseDate(value);
                if (!date)
                    return QStringLiteral("export: %1 takes a date as YYYY-MM-DD, not '%2'").arg(arg, value);
                (arg == QLatin1String("--from") ? a.from : a.to) = date;
            } else if (arg == QLatin1String("--days")) {
                a.days = ParseCount(value, kMinBrowseDays, kMaxBrowseDays);
                if (!a.days)
                    return QStringLiteral("export: --days takes a whole number from %1 to %2")
                        .arg(kMinBrowseDays)
                        .arg(kMaxBrowseDays);
            } else {
                a.months = ParseCount(value, kMinBrowseMonths, kMaxBrowseMonths);
                if (!a.months)
                    return QStringLiteral("export: --months takes a whole number from %1 to %2")
                        .arg(kMinBrowseMonths)
                        .arg(kMaxBrowseMonths);
            }
        } else if (a.path.isEmpty() && !arg.startsWith(QLatin1Char('-'))) {
            a.path = arg;
        } else {
            return QStringLiteral("export: unexpected argument '%1'").arg(arg);
        }
    }
    if (a.path.isEmpty() || a.out.isEmpty())
        return QString::fromLatin1(kUsage);
    const int options = (a.from || a.to ? 1 : 0) + (a.days ? 1 : 0) + (a.months ? 1 : 0);
    if (options > 1)
        return QStringLiteral("export: choose one of --from/--to, --days and --months");
    return QString();
}

// The range a date option keeps, as the record view's Browse computes it.
BrowseRange RangeOf(const ExportArgs &a)
{
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    if (a.days)
        return BrowseRangeOf(BrowseOption::Days, *a.days, 0, QDate(), QDate(), now);
    if (a.months)
        return BrowseRangeOf(BrowseOption::Months, 0, *a.months, QDate(), QDate(), now);
    if (!a.from && !a.to)
        return BrowseRangeOf(BrowseOption::All, 0, 0, QDate(), QDate(), now);
    // One date alone leaves the other side open.
    BrowseRange range;
    if (a.from)
        range.from = BrowseRangeOf(BrowseOption::FromTo, 0, 0, *a.from, *a.from, now).from;
    if (a.to)
        range.to = BrowseRangeOf(BrowseOption::FromTo, 0, 0, *a.to, *a.to, now).to;
    return range;
}

} // namespace

int RunExport(const QStringList &args)
{
    ExportArgs a;
    if (const QString error = ParseArgs(args, a); !error.isEmpty())
        return FailWith(CliStatus::kUsage, error);

    RecordSet set;
    if (const int status = LoadRecordSet(a.path, set))
        return status;
    const BrowseRange range = RangeOf(a);
    const ExportTables tables = RecordExportTables(set, range.from, range.to);

    if (a.out == QLatin1String("-")) {
        Out().flush();
#ifdef _WIN32
        _setmode(_fileno(stdout), _O_BINARY); // UTF-16 bytes as they are, no CR added
#endif
        const QByteArray bytes = BuildTextExport(tables);
        const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout)
                                 == std::size_t(bytes.size())
                             && std::fflush(stdout) == 0;
        return written ? CliStatus::kOk : FailWith(CliStatus::kFailed, QStringLiteral("File:-\nExport Failed!"));
    }
    ExportKind kind = ExportKindOf(a.out);
    if (kind == ExportKind::None)
        kind = ExportKind::Text; // the companion always writes something: a name without an extension gets text
    if (!WriteExport(a.out, kind, tables))
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!").arg(a.out));
    return CliStatus::kOk;
}
