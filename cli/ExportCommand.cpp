// orvelin-cli export FILE -o OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N]:
// the record view's export of a record file or a monitoring session under a date option, without the desktop program.
// The output's name chooses the form as the record view's export does (.xls, .xlsx, anything
// else the UTF-16 text file); "-o -" writes the text form to standard output.

#include "CliCommand.h"
#include "CliDateOptions.h"

#include "ExportFile.h"
#include "RecordExport.h"
#include "RecordSet.h"
#include "TextExport.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstdio>

namespace {

const char kUsage[] =
    "usage: orvelin-cli export FILE -o OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N]";

struct ExportArgs {
    QString path;
    QString out;
    CliDateOptions dates;
};

// Reads the arguments; an empty text, or the line to show for a bad command line.
QString ParseArgs(const QStringList &args, ExportArgs &a)
{
    const QString command = QStringLiteral("export");
    bool operands = false; // after "--"
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        QString error;
        if (!operands && IsOptionsEnd(arg)) {
            operands = true;
            continue;
        }
        if (!operands && arg == QLatin1String("-o")) {
            if (i + 1 >= args.size())
                return QStringLiteral("export: %1 needs a value").arg(arg);
            a.out = args.at(++i);
        } else if (!operands && TakeDateOption(args, i, a.dates, command, error)) {
            if (!error.isEmpty())
                return error;
        } else if (a.path.isEmpty() && (operands || !arg.startsWith(QLatin1Char('-')))) {
            a.path = arg;
        } else {
            return QStringLiteral("export: unexpected argument '%1'").arg(arg);
        }
    }
    if (a.path.isEmpty() || a.out.isEmpty())
        return QString::fromLatin1(kUsage);
    return DateOptionsConflict(a.dates, command);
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
    const BrowseRange range = DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch());

    if (a.out == QLatin1String("-")) {
        Out().flush(); // standard output passes bytes as they are (CliConsole::Prepare)
        const QByteArray bytes = BuildTextExport(RecordExportTables(set, range.from, range.to));
        errno = 0;
        const bool written = std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout)
                                 == std::size_t(bytes.size())
                             && std::fflush(stdout) == 0;
        if (written)
            return CliStatus::kOk;
        // A full disk behind the redirection, say: the system says what went wrong.
        const QString why = errno != 0 ? qt_error_string(errno) : QStringLiteral("The output could not be written");
        return FailWith(CliStatus::kFailed, QStringLiteral("File:-\nExport Failed!\n%1").arg(why));
    }
    ExportKind kind = ExportKindOf(a.out);
    if (kind == ExportKind::None)
        kind = ExportKind::Text; // the companion always writes something: a name without an extension gets text
    QString why = ExportSizeRefusal(kind, RecordExportReadingCount(set, range.from, range.to));
    // Sizes the form cannot hold are told before anything is made; the rows go to the writer
    // as values, which the forms of texts turn into the list's texts.
    if (!why.isEmpty() || !WriteExport(a.out, kind, RecordExportReadings(set, range.from, range.to), {a.path}, &why))
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, why));
    return CliStatus::kOk;
}
