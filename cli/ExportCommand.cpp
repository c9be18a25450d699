// orvelin-cli export FILE -o OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N]:
// the record view's export of a record file or a monitoring session under a date option, without the desktop program.
// The output's name chooses the form as the record view's export does (.xls, .xlsx, anything
// else the UTF-16 text file); "-o -" writes the text form to standard output.

#include "CliCommand.h"
#include "CliAssessOptions.h"
#include "CliDateOptions.h"
#include "CliSurvey.h"
#include "CliSurveyStream.h"

#include "ExportFile.h"
#include "RecordExport.h"
#include "RecordBrowse.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"
#include "RecordsStream.h"
#include "SafeFileWriter.h"
#include "StatsRows.h"
#include "SurveyFigures.h"
#include "SurveyFile.h"
#include "SurveyExportTables.h"
#include "SurveyExclusion.h"
#include "SurveyMarkRows.h"
#include "TextExport.h"

#include <QDateTime>
#include <QFile>
#include <cerrno>
#include <cstdio>
#include <functional>

namespace {

const char kUsage[] =
    "usage: orvelin-cli export FILE -o OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N] [--between TIME TIME]";

struct ExportArgs {
    QString path;
    QString out;
    CliDateOptions dates;
    CliAssessOptions assess;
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
        } else if (!operands && (TakeDateOption(args, i, a.dates, command, error)
                                 || TakeBetweenOption(args, i, a.assess, command, error))) {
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

int FailFile(const QString &path, const RecordsStream &file)
{
    QString message = QStringLiteral("File:%1\nCan not be opened!").arg(path);
    if (!file.Reason().isEmpty())
        message += QLatin1Char('\n') + file.Reason();
    return FailWith(CliStatus::kFailed, message);
}

// Bytes of the text form gathered before each write.
constexpr qsizetype kTextChunk = 1 << 20;

// The text form of a session, a row at a time, handed to write in chunks of about kTextChunk:
// the readings of RecordExportTables (gaps have no row), numbered among themselves. kOk, or
// kFailed after the lines that say why (a bad row of the session: nothing is put in place).
int StreamTextExport(RecordsStream &file, const ExportArgs &a, const std::function<bool(const QByteArray &)> &write,
                     const std::function<int()> &writeFailed)
{
    ExportTables tables;
    for (const char *title : RecordListTexts::kColumnTitles)
        tables.records.titles << QString::fromLatin1(title);
    for (const char *title : RecordListTexts::kParamColumnTitles)
        tables.parameters.titles << QString::fromLatin1(title);
    std::vector<ParamListRow> rows;
    if (!file.ParamRows(rows) || !file.Start())
        return FailFile(a.path, file);
    for (const ParamListRow &row : rows)
        tables.parameters.rows.push_back({row.title, row.text});
    QByteArray bytes = TextExportHead(tables);
    const qsizetype columns = tables.records.titles.size();
    // --between narrows the date options, as in every other form.
    const BrowseRange range = NarrowedRange(DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch()), a.assess);
    const std::int64_t from = BoundOnClock(range.from, file.Base()), to = BoundOnClock(range.to, file.Base());
    MonitorRecord record;
    MonitorRecordStep step;
    int place = 0;
    while ((step = file.Next(record)) == MonitorRecordStep::Record) {
        if (record.gap || !InBrowseRange(record.time, from, to))
            continue;
        AppendTextExportRow(bytes,
                            {RecordPlaceText(++place), RecordTimeText(record.time, file.Base()),
                             RecordLevelText(record.level)},
                            columns);
        if (bytes.size() >= kTextChunk) {
            if (!write(bytes))
                return writeFailed();
            bytes.clear();
        }
    }
    if (step == MonitorRecordStep::Failed)
        return FailFile(a.path, file);
    if (!write(bytes))
        return writeFailed();
    return CliStatus::kOk;
}

bool WriteStdout(const QByteArray &bytes)
{
    return std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stdout) == std::size_t(bytes.size());
}

// The system's reason for a failed write to standard output (a full disk behind it, say).
int StdoutFailed()
{
    const QString why = errno != 0 ? qt_error_string(errno) : QStringLiteral("The output could not be written");
    return FailWith(CliStatus::kFailed, QStringLiteral("File:-\nExport Failed!\n%1").arg(why));
}

// Returned where a survey's sources go back in time: it is read whole.
constexpr int kWhole = -1;

// A survey's text form as its sources stream, handed to write in chunks of about kTextChunk:
// the readings outside its exclusions, numbered among themselves, after the facts (which count
// them: a first pass), then its marks, the bytes ExportSurvey writes. CliStatus, or kWhole.
int StreamSurveyTextExport(const ExportArgs &a, const std::function<bool(const QByteArray &)> &write,
                           const std::function<int()> &writeFailed)
{
    const BrowseRange range = NarrowedRange(DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch()), a.assess);
    CliSurveyStream stream;
    if (const int status = stream.OpenSurvey(a.path, range))
        return status;
    const SurveyContents &c = *stream.Contents();
    const TimeSpanSet excluded(SurveyTimeSpansOf(SurveySpansOf(c.marks, c.conditions), SurveyMarkKind::Excluded));
    std::size_t readings = 0;
    int excludedCount = 0;
    std::int64_t excludedSeconds = 0;
    CliSurveyStream::Result result = stream.Run([&](const MonitorRecord &record, int seconds) {
        if (record.gap)
            return;
        if (!excluded.Contains(record.time)) {
            ++readings;
            return;
        }
        ++excludedCount;
        excludedSeconds += std::max(seconds, 0);
    });
    if (result == CliSurveyStream::Result::Failed)
        return CliStatus::kFailed;
    if (result == CliSurveyStream::Result::Unordered)
        return kWhole;
    const ExportTables tables = SurveyExportHeadTables(c, readings, excludedCount, excludedSeconds, stream.Sources().size());
    QByteArray bytes = TextExportHead(tables);
    const qsizetype columns = tables.records.titles.size();
    int place = 0;
    bool writeFault = false;
    result = stream.Run([&](const MonitorRecord &record) {
        if (record.gap || writeFault || excluded.Contains(record.time))
            return;
        AppendTextExportRow(bytes,
                            {RecordPlaceText(++place), RecordTimeText(record.time, stream.Base()),
                             RecordLevelText(record.level)},
                            columns);
        if (bytes.size() >= kTextChunk) {
            writeFault = !write(bytes);
            bytes.clear();
        }
    });
    if (writeFault)
        return writeFailed();
    if (result != CliSurveyStream::Result::Done)
        return CliStatus::kFailed;
    bytes += TextExportMarks(tables);
    if (!write(bytes))
        return writeFailed();
    return CliStatus::kOk;
}

// A survey's export: the readings outside its exclusions, numbered among themselves; the survey's
// facts and what was left out as the parameter list; its marks as their own table.
int ExportSurvey(const ExportArgs &a, ExportKind kind, bool toStdout)
{
    // The text form goes out as the survey streams.
    if (toStdout) {
        Out().flush(); // standard output passes bytes as they are (CliConsole::Prepare)
        errno = 0;
        const int status = StreamSurveyTextExport(a, WriteStdout, StdoutFailed);
        if (status == CliStatus::kOk && std::fflush(stdout) != 0)
            return StdoutFailed();
        if (status != kWhole)
            return status;
    } else if (kind == ExportKind::Text) {
        SafeFileWriter writer(a.out, {a.path});
        if (!writer.Open())
            return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, writer.ErrorText()));
        const auto failed = [&] {
            return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, writer.ErrorText()));
        };
        const auto write = [&writer](const QByteArray &bytes) { return writer.Write(bytes); };
        const int status = StreamSurveyTextExport(a, write, failed);
        if (status == CliStatus::kOk && !writer.Commit())
            return failed();
        if (status != kWhole)
            return status; // on a failure the writer's temporary goes; an earlier file stays as it was
    }
    const BrowseRange range = NarrowedRange(DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch()), a.assess);
    SurveyReadings survey;
    std::optional<SurveyContents> contents;
    if (const int status = LoadSurvey({a.path}, range, survey, &contents))
        return status;
    const SurveyContents none;
    const SurveyContents &c = contents ? *contents : none;
    const std::vector<SurveySpan> spans = SurveySpansOf(c.marks, c.conditions);
    const SurveyFigures figures = ComputeSurveyFigures(SurveyReadingsOnly(survey), survey.interval, spans, {});

    const ExportTables tables = SurveyExportTables(c, figures, survey.sources.size());

    if (toStdout) {
        Out().flush(); // standard output passes bytes as they are (CliConsole::Prepare)
        errno = 0;
        if (!WriteStdout(BuildTextExport(ExportWithRecordTexts(tables))) || std::fflush(stdout) != 0)
            return StdoutFailed();
        return CliStatus::kOk;
    }
    QString why;
    if (!WriteExport(a.out, kind, tables, {a.path}, &why))
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, why));
    return CliStatus::kOk;
}

} // namespace

int RunExport(const QStringList &args)
{
    ExportArgs a;
    if (const QString error = ParseArgs(args, a); !error.isEmpty())
        return FailWith(CliStatus::kUsage, error);

    ExportKind kind = ExportKindOf(a.out);
    if (kind == ExportKind::None)
        kind = ExportKind::Text; // the companion always writes something: a name without an extension gets text
    const bool toStdout = a.out == QLatin1String("-");
    if (IsSurveyFile(a.path))
        return ExportSurvey(a, kind, toStdout);
    if (toStdout || kind == ExportKind::Text) {
        // The text form goes out as the session is read: a year takes no more memory than an hour.
        RecordsStream file;
        if (!file.Open(a.path))
            return FailFile(a.path, file);
        if (!file.Warning().isEmpty()) {
            Out().flush();
            Err() << PrintableText(QStringLiteral("File:%1: %2").arg(a.path, file.Warning())) << Qt::endl;
        }
        if (toStdout) {
            Out().flush(); // standard output passes bytes as they are (CliConsole::Prepare)
            errno = 0;
            const int status = StreamTextExport(file, a, WriteStdout, StdoutFailed);
            if (status == CliStatus::kOk && std::fflush(stdout) != 0)
                return StdoutFailed();
            return status;
        }
        SafeFileWriter writer(a.out, {a.path});
        if (!writer.Open())
            return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, writer.ErrorText()));
        const auto failed = [&] {
            return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, writer.ErrorText()));
        };
        const auto write = [&writer](const QByteArray &bytes) { return writer.Write(bytes); };
        if (const int status = StreamTextExport(file, a, write, failed))
            return status; // the writer's temporary goes; an earlier file stays as it was
        if (!writer.Commit())
            return failed();
        return CliStatus::kOk;
    }

    RecordSet set;
    if (const int status = LoadRecordSet(a.path, set))
        return status;
    const BrowseRange range = NarrowedRange(DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch()), a.assess);
    QString why = ExportSizeRefusal(kind, RecordExportReadingCount(set, range.from, range.to));
    // Sizes the form cannot hold are told before anything is made; the rows go to the writer
    // as values, which the forms of texts turn into the list's texts.
    if (!why.isEmpty() || !WriteExport(a.out, kind, RecordExportReadings(set, range.from, range.to), {a.path}, &why))
        return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, why));
    return CliStatus::kOk;
}
