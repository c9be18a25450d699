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
#include "RecordBrowse.h"
#include "RecordRowTexts.h"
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
#include <algorithm>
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
// The export's titles, its rows still to come.
void ExportTitles(ExportTables &tables)
{
    for (const char *title : RecordListTexts::kColumnTitles)
        tables.records.titles << QString::fromLatin1(title);
    for (const char *title : RecordListTexts::kParamColumnTitles)
        tables.parameters.titles << QString::fromLatin1(title);
}

// The file's parameter rows; false (Reason() set) when a session's cannot be read.
bool ExportParameters(RecordsStream &file, ExportTables &tables)
{
    std::vector<ParamListRow> rows;
    if (!file.ParamRows(rows))
        return false;
    for (const ParamListRow &row : rows)
        tables.parameters.rows.push_back({row.title, row.text});
    return true;
}

bool ExportHead(RecordsStream &file, ExportTables &tables)
{
    ExportTitles(tables);
    return ExportParameters(file, tables);
}

// The range of the date options on the file's clock: from and to, -1 for no bound.
struct ClockRange {
    std::int64_t from = -1, to = -1;
    bool Bounded() const { return from >= 0 || to >= 0; }
};
ClockRange RangeOnClock(const ExportArgs &a, TimeBase base)
{
    const BrowseRange range = NarrowedRange(DateOptionsRange(a.dates, QDateTime::currentSecsSinceEpoch()), a.assess);
    return {BoundOnClock(range.from, base), BoundOnClock(range.to, base)};
}

// The readings of the file in range, a record at a time, as a workbook takes them (gaps have
// no row); failed tells that the pass stopped at a session's bad row.
ExportReadingFeed ReadingFeed(RecordsStream &file, ClockRange range, bool &failed)
{
    return [&file, range, &failed](ExportReading &reading) {
        MonitorRecord record;
        MonitorRecordStep step;
        while ((step = file.Next(record)) == MonitorRecordStep::Record) {
            if (record.gap || !InBrowseRange(record.time, range.from, range.to))
                continue;
            reading = {record.time, record.level};
            return ExportFeedStep::Reading;
        }
        failed = step == MonitorRecordStep::Failed;
        return failed ? ExportFeedStep::Failed : ExportFeedStep::End;
    };
}

int StreamTextExport(RecordsStream &file, const ExportArgs &a, const std::function<bool(const QByteArray &)> &write,
                     const std::function<int()> &writeFailed)
{
    ExportTables tables;
    if (!ExportHead(file, tables) || !file.Start())
        return FailFile(a.path, file);
    QByteArray bytes = TextExportHead(tables);
    const qsizetype columns = tables.records.titles.size();
    const ClockRange range = RangeOnClock(a, file.Base()); // --between as well, as every form keeps it
    MonitorRecord record;
    MonitorRecordStep step;
    int place = 0;
    while ((step = file.Next(record)) == MonitorRecordStep::Record) {
        if (record.gap || !InBrowseRange(record.time, range.from, range.to))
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

int ExportFailed(const ExportArgs &a, const QString &why)
{
    return FailWith(CliStatus::kFailed, QStringLiteral("File:%1\nExport Failed!\n%2").arg(a.out, why));
}

// A record file or a session as a .xlsx, its readings written to the workbook as they are read:
// a year takes the memory of a few rows.
int StreamXlsxExport(RecordsStream &file, const ExportArgs &a)
{
    ExportTables tables;
    ExportTitles(tables);
    if (!file.Start())
        return FailFile(a.path, file);
    bool readFailed = false;
    const ExportReadingFeed readings = ReadingFeed(file, RangeOnClock(a, file.Base()), readFailed);
    // The parameters come last in the workbook: taken once the pass has ended, they need no
    // second read of a session's rows (RecordsStream keeps what the pass saw).
    const ExportReadingFeed feed = [&](ExportReading &reading) {
        const ExportFeedStep step = readings(reading);
        if (step != ExportFeedStep::End || ExportParameters(file, tables))
            return step;
        readFailed = true;
        return ExportFeedStep::Failed;
    };
    QString why;
    if (!WriteXlsxExport(a.out, tables, feed, file.Base(), {a.path}, &why))
        return readFailed ? FailFile(a.path, file) : ExportFailed(a, why);
    return CliStatus::kOk;
}

// A record file or a session as a .xls, which holds kXlsReadings: more are refused before the
// readings are read where the file's count tells (no date option), else once the pass has
// counted them, having kept no more than the sheet takes.
int ExportXls(RecordsStream &file, const ExportArgs &a)
{
    const ClockRange range = RangeOnClock(a, file.Base());
    if (!range.Bounded()) {
        if (const std::optional<RecordsStream::Plan> plan = file.PlanHint()) {
            const QString why =
                ExportSizeRefusal(ExportKind::Workbook, std::size_t(std::max<std::int64_t>(plan->readings, 0)));
            if (!why.isEmpty())
                return ExportFailed(a, why);
        }
    }
    ExportTables tables;
    if (!ExportHead(file, tables) || !file.Start())
        return FailFile(a.path, file);
    ExportReadings kept{file.Base(), {}, {}};
    bool readFailed = false;
    const ExportReadingFeed feed = ReadingFeed(file, range, readFailed);
    ExportReading reading;
    std::size_t count = 0;
    ExportFeedStep step;
    while ((step = feed(reading)) == ExportFeedStep::Reading) {
        if (++count > kXlsReadings)
            continue; // refused below: only counted
        kept.times.push_back(reading.time);
        kept.levels.push_back(reading.level);
    }
    if (step == ExportFeedStep::Failed)
        return FailFile(a.path, file);
    if (const QString why = ExportSizeRefusal(ExportKind::Workbook, count); !why.isEmpty())
        return ExportFailed(a, why);
    tables.readings = std::move(kept);
    QString why;
    if (!WriteExport(a.out, ExportKind::Workbook, tables, {a.path}, &why))
        return ExportFailed(a, why);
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

    RecordsStream file;
    if (!file.Open(a.path))
        return FailFile(a.path, file);
    if (!file.Warning().isEmpty()) {
        Out().flush();
        Err() << PrintableText(QStringLiteral("File:%1: %2").arg(a.path, file.Warning())) << Qt::endl;
    }
    return kind == ExportKind::Xlsx ? StreamXlsxExport(file, a) : ExportXls(file, a);
}
