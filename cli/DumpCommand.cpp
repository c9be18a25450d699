// orvelin-cli dump FILE [--json] [--between TIME TIME]: the parameters and every reading (or those
// of a span, numbered by their place in the file) of a record file or a
// monitoring session, as a recording list and the record list show them. A session's lines
// tell the session (its start, polling interval, limits, readings and gaps) instead of a
// download time and the programmed recording, have no time count column (its readings carry
// the PC's time), and show each gap as a line of its own. The readings are printed as they are
// read: a session of a year takes no more memory than one of an hour.

#include "CliAssessOptions.h"
#include "CliCommand.h"
#include "CliSurvey.h"
#include "CliSurveyStream.h"
#include "DumpLines.h"

#include "DeviceTime.h"
#include "RecordRowTexts.h"
#include "RecordsStream.h"
#include "SurveyExclusion.h"
#include "SurveyFile.h"

#include <algorithm>
#include <iterator>
#include <vector>

namespace {

constexpr const char *kDateTimeFormat = "%d/%m/%Y %H:%M:%S";

// Fixed notation with one decimal, so 45 becomes "45.0". The JSON form writes it unquoted, as a
// number.
QString Level(float level) { return QString::number(static_cast<double>(level), 'f', 1); }

int FailFile(const QString &path, const RecordsStream &file)
{
    QString message = QStringLiteral("File:%1\nCan not be opened!").arg(path);
    if (!file.Reason().isEmpty())
        message += QLatin1Char('\n') + file.Reason();
    return FailWith(CliStatus::kFailed, message);
}

// Each record the range keeps, in turn: its place among all the readings (0 for a gap), its time
// count (a recording's), its time on the file's clock and its level. False at a session's bad
// row.
template <typename Print>
bool ForEachReading(RecordsStream &file, const BrowseRange &range, Print print)
{
    if (!file.Start())
        return false;
    const std::int64_t from = BoundOnClock(range.from, file.Base()), to = BoundOnClock(range.to, file.Base());
    const ParamBlock params = file.Params();
    MonitorRecord record;
    MonitorRecordStep step;
    std::int64_t number = 0;
    std::uint32_t index = 0;
    while ((step = file.Next(record)) == MonitorRecordStep::Record) {
        const std::uint32_t count = file.IsSession() ? 0 : ReadingTime(params, index++);
        const std::int64_t place = record.gap ? 0 : ++number;
        if (InBrowseRange(record.time, from, to))
            print(place, count, record.time, record.level);
    }
    return step == MonitorRecordStep::End;
}

// The readings and gaps the range keeps: the file's own counts for the whole file, else a pass
// that counts them (a reading at a time, as the listing goes).
bool CountKept(RecordsStream &file, const BrowseRange &range, std::int64_t &readings, std::int64_t &gaps)
{
    if (range.from < 0 && range.to < 0)
        return file.Counts(readings, gaps);
    readings = gaps = 0;
    return ForEachReading(file, range, [&](std::int64_t number, std::uint32_t, std::int64_t, float) {
        ++(number == 0 ? gaps : readings);
    });
}

bool PrintText(RecordsStream &file, const BrowseRange &range)
{
    QTextStream &out = Out();
    std::vector<ParamListRow> rows;
    std::int64_t readings = 0, gaps = 0;
    if (!file.ParamRows(rows) || !CountKept(file, range, readings, gaps))
        return false;
    // A session's rows tell it whole (its start, interval, limits, readings and gaps).
    if (!file.IsSession())
        out << "Download Time: " << FormatLocalTime(file.DownloadTime(), kDateTimeFormat) << '\n';
    for (const ParamListRow &row : rows)
        out << row.title << ": " << PrintableText(row.text) << '\n';
    if (file.IsSession()) {
        out << "No.\tTime\tLevel(dB)\n";
        DumpLines lines(out, file.Base());
        return ForEachReading(file, range, [&lines](std::int64_t number, std::uint32_t, std::int64_t time, float level) {
            if (number == 0)
                lines.Gap(time);
            else
                lines.Reading(number, time, level);
        });
    }
    out << "Readings: " << readings << '\n';
    out << "No.\tTime\tCount\tLevel(dB)\n";
    DumpLines lines(out, file.Base());
    return ForEachReading(file, range, [&lines](std::int64_t number, std::uint32_t count, std::int64_t time, float level) {
        lines.Recording(number, time, count, level);
    });
}

bool PrintJson(RecordsStream &file, const BrowseRange &range)
{
    QTextStream &out = Out();
    std::vector<ParamListRow> rows;
    std::int64_t readings = 0, gaps = 0;
    if (!file.ParamRows(rows) || !CountKept(file, range, readings, gaps))
        return false;
    out << "{\"deviceType\":" << file.DeviceType();
    if (file.IsSession())
        out << ",\"session\":true,\"startTime\":" << file.DownloadTime() << ",\"pollInterval\":" << file.Interval();
    else
        out << ",\"downloadTime\":" << file.DownloadTime();
    out << ",\"params\":[";
    bool first = true;
    for (const ParamListRow &row : rows) {
        out << (first ? "" : ",") << "{\"title\":" << JsonString(row.title) << ",\"text\":" << JsonString(row.text)
            << '}';
        first = false;
    }
    out << "],\"count\":" << readings;
    if (file.IsSession())
        out << ",\"gaps\":" << gaps;
    out << ",\"readings\":[";
    first = true;
    const bool session = file.IsSession();
    const bool whole =
        ForEachReading(file, range, [&](std::int64_t number, std::uint32_t count, std::int64_t at, float level) {
            const QString time = RecordTimeText(at, file.Base());
            out << (first ? "" : ",");
            if (number == 0)
                out << "{\"gap\":true,\"time\":" << JsonString(time) << '}';
            else if (session)
                out << "{\"n\":" << number << ",\"time\":" << JsonString(time) << ",\"level\":" << Level(level) << '}';
            else
                out << "{\"n\":" << number << ",\"count\":" << count << ",\"time\":" << JsonString(time)
                    << ",\"level\":" << Level(level) << '}';
            first = false;
        });
    if (whole)
        out << "]}\n";
    return whole;
}

// The head of a survey's listing: its title, its sources and the records the range keeps.
void PrintSurveyHead(QTextStream &out, bool json, const QString &title, std::size_t sources, std::size_t keptReadings,
                     std::size_t keptGaps)
{
    if (json)
        out << "{\"survey\":true,\"title\":" << JsonString(title) << ",\"sources\":" << sources
            << ",\"count\":" << keptReadings << ",\"gaps\":" << keptGaps << ",\"readings\":[";
    else
        out << "Survey: " << PrintableText(title) << "\nSources: " << sources << "\nReadings: " << keptReadings
            << "\nNo.\tTime\tLevel(dB)\tMarks\n";
}

// One record of a survey's listing: a reading by its place among all (number), or a gap (0).
void PrintSurveyRecord(QTextStream &out, bool json, bool &first, std::size_t number, const QString &time, float level,
                       std::uint8_t bits)
{
    if (json)
        out << (first ? "" : ",");
    first = false;
    if (!number) {
        if (json)
            out << "{\"gap\":true,\"time\":" << JsonString(time) << '}';
        else
            out << "-\t" << time << "\tno reading\t\n";
        return;
    }
    const QString kinds = SurveyMarkBitsText(bits);
    if (json) {
        out << "{\"n\":" << number << ",\"time\":" << JsonString(time) << ",\"level\":" << Level(level) << ",\"marks\":[";
        const QStringList names = kinds.isEmpty() ? QStringList() : kinds.split(QLatin1Char(','));
        for (qsizetype k = 0; k < names.size(); ++k)
            out << (k ? "," : "") << JsonString(names.at(k));
        out << "]}";
    } else {
        out << number << '\t' << time << '\t' << Level(level) << '\t' << kinds << '\n';
    }
}

// Returned where a survey's sources go back in time: it is read whole.
constexpr int kWhole = -1;

// A survey's readings merged from its sources as they stream, each with the kinds of the marks
// it is in ("excluded,residual"; invalid conditions count as excluded), gaps as lines of their
// own. Every record is passed over, so that a reading keeps its place among all of them as a
// file's does under --between; the range chooses what is printed. Two passes: the head's
// counts, then the lines. CliStatus, or kWhole.
int DumpSurveyStreamed(const QString &path, const BrowseRange &range, bool json)
{
    CliSurveyStream stream;
    if (const int status = stream.OpenSurvey(path, BrowseRange{}))
        return status;
    const SurveyContents &contents = *stream.Contents();
    const std::vector<SurveySpan> spans = SurveySpansOf(contents.marks, contents.conditions);
    // A reading is in a kind's spans where SurveyMarkBitsOf puts it.
    struct Kind {
        TimeSpanSet spans;
        std::uint8_t bit;
    };
    std::vector<SurveySpan> invalid; // the conditions' own, so a reading there says why it is out
    std::copy_if(spans.begin(), spans.end(), std::back_inserter(invalid), [](const SurveySpan &s) { return s.conditions; });
    const Kind kinds[] = {{TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Excluded)), SurveyMarkBit::kExcluded},
                          {TimeSpanSet(SurveyTimeSpansOf(invalid, SurveyMarkKind::Excluded)), SurveyMarkBit::kConditions},
                          {TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Residual)), SurveyMarkBit::kResidual},
                          {TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Specific)), SurveyMarkBit::kSpecific},
                          {TimeSpanSet(SurveyTimeSpansOf(spans, SurveyMarkKind::Note)), SurveyMarkBit::kNote}};
    const std::int64_t from = BoundOnClock(range.from, stream.Base()), to = BoundOnClock(range.to, stream.Base());
    std::size_t keptReadings = 0, keptGaps = 0;
    CliSurveyStream::Result result = stream.Run([&](const MonitorRecord &record) {
        if (InBrowseRange(record.time, from, to))
            ++(record.gap ? keptGaps : keptReadings);
    });
    if (result == CliSurveyStream::Result::Failed)
        return CliStatus::kFailed;
    if (result == CliSurveyStream::Result::Unordered)
        return kWhole;
    QTextStream &out = Out();
    PrintSurveyHead(out, json, contents.facts.title, stream.Sources().size(), keptReadings, keptGaps);
    bool first = true;
    std::size_t number = 0;
    result = stream.Run([&](const MonitorRecord &record) {
        number += record.gap ? 0 : 1;
        if (!InBrowseRange(record.time, from, to))
            return;
        std::uint8_t bits = 0;
        if (!record.gap)
            for (const Kind &kind : kinds)
                bits |= kind.spans.Contains(record.time) ? kind.bit : 0;
        PrintSurveyRecord(out, json, first, record.gap ? 0 : number, RecordTimeText(record.time, stream.Base()),
                          record.level, bits);
    });
    if (result != CliSurveyStream::Result::Done)
        return CliStatus::kFailed;
    if (json)
        out << "]}\n";
    out.flush();
    return CliStatus::kOk;
}

// The same read whole, for sources whose times go back.
int DumpSurveyWhole(const QString &path, const BrowseRange &range, bool json)
{
    SurveyReadings survey;
    std::optional<SurveyContents> contents;
    if (const int status = LoadSurvey({path}, BrowseRange{}, survey, &contents))
        return status;
    const KeptReadings readings = SurveyReadingsOnly(survey);
    const std::vector<SurveySpan> spans =
        contents ? SurveySpansOf(contents->marks, contents->conditions) : std::vector<SurveySpan>{};
    const std::vector<std::uint8_t> bits = SurveyMarkBitsOf(readings.times, spans);
    const std::int64_t from = BoundOnClock(range.from, survey.base), to = BoundOnClock(range.to, survey.base);
    // Each record the range keeps, in turn: its place among all the readings (0 for a gap).
    const auto forEachKept = [&](const auto &visit) {
        std::size_t gap = 0, number = 0;
        for (std::size_t i = 0; i < survey.times.size(); ++i) {
            const bool isGap = gap < survey.gaps.size() && std::size_t(survey.gaps[gap]) == i;
            gap += isGap ? 1 : 0;
            number += isGap ? 0 : 1;
            if (InBrowseRange(survey.times[i], from, to))
                visit(i, isGap ? 0 : number);
        }
    };
    std::size_t keptReadings = 0, keptGaps = 0;
    forEachKept([&](std::size_t, std::size_t number) { ++(number ? keptReadings : keptGaps); });

    QTextStream &out = Out();
    PrintSurveyHead(out, json, contents ? contents->facts.title : QString(), survey.sources.size(), keptReadings, keptGaps);
    bool first = true;
    forEachKept([&](std::size_t i, std::size_t number) {
        PrintSurveyRecord(out, json, first, number, RecordTimeText(survey.times[i], survey.base), survey.levels[i],
                          number ? bits[number - 1] : 0);
    });
    if (json)
        out << "]}\n";
    out.flush();
    return CliStatus::kOk;
}

int DumpSurvey(const QString &path, const BrowseRange &range, bool json)
{
    const int status = DumpSurveyStreamed(path, range, json);
    return status == kWhole ? DumpSurveyWhole(path, range, json) : status;
}

} // namespace

int RunDump(const QStringList &args)
{
    QString path;
    bool json = false;
    CliAssessOptions between;
    bool operands = false; // after "--"
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &a = args.at(i);
        QString error;
        if (!operands && TakeBetweenOption(args, i, between, QStringLiteral("dump"), error)) {
            if (!error.isEmpty())
                return FailWith(CliStatus::kUsage, error);
        } else if (!operands && IsOptionsEnd(a))
            operands = true;
        else if (!operands && a == QLatin1String("--json"))
            json = true;
        else if (path.isEmpty() && (operands || !a.startsWith(QLatin1String("--"))))
            path = a;
        else
            return FailWith(CliStatus::kUsage, QStringLiteral("dump: unexpected argument '%1'").arg(a));
    }
    if (path.isEmpty())
        return FailWith(CliStatus::kUsage, QStringLiteral("usage: orvelin-cli dump FILE [--json] [--between TIME TIME]"));

    const BrowseRange range = NarrowedRange(BrowseRange{}, between);
    if (IsSurveyFile(path))
        return DumpSurvey(path, range, json);
    RecordsStream file;
    if (!file.Open(path))
        return FailFile(path, file);
    if (!file.Warning().isEmpty()) {
        Out().flush();
        Err() << PrintableText(QStringLiteral("File:%1: %2").arg(path, file.Warning())) << Qt::endl;
    }
    // Every row is checked before the first line (ParamRows): a bad one leaves nothing printed.
    if (!(json ? PrintJson(file, range) : PrintText(file, range)))
        return FailFile(path, file);
    Out().flush();
    return CliStatus::kOk;
}
