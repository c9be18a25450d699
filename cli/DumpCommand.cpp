// orvelin-cli dump FILE [--json] [--between TIME TIME]: the parameters and every reading (or those
// of a span, numbered by their place in the file) of a record file or a
// monitoring session, as a recording list and the record list show them. A session's lines
// tell the session (its start, polling interval, limits, readings and gaps) instead of a
// download time and the programmed recording, have no time count column (its readings carry
// the PC's time), and show each gap as a line of its own.

#include "CliAssessOptions.h"
#include "CliCommand.h"

#include "CTestCtrl.h"
#include "DeviceTime.h"
#include "RecordParamRows.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"

#include <vector>

namespace {

constexpr const char *kDateTimeFormat = "%d/%m/%Y %H:%M:%S";

struct Reading {
    int number; // place among the readings; 0 for a gap
    std::uint32_t count;
    QString time;
    float level;
};

std::vector<Reading> ReadingsOf(const RecordSet &set, const BrowseRange &range)
{
    const std::int64_t from = BoundOnClock(range.from, set.Base()), to = BoundOnClock(range.to, set.Base());
    const auto kept = [&](std::int64_t t) { return (range.from < 0 || t >= from) && (range.to < 0 || t <= to); };
    const ParamBlock params = set.Params();
    const std::vector<std::int64_t> times = set.RecordTimes();
    std::vector<Reading> out;
    out.reserve(times.size());
    int number = 0;
    for (std::size_t i = 0; i < times.size(); ++i) {
        const bool gap = set.IsGap(int(i));
        const std::uint32_t count = set.IsSession() ? 0 : ReadingTime(params, static_cast<std::uint32_t>(i));
        if (!gap)
            ++number;
        if (kept(times[i]))
            out.push_back({gap ? 0 : number, count, RecordTimeText(times[i], set.Base()), set.readings[i].Level()});
    }
    return out;
}

QString Level(float level) { return QString::number(static_cast<double>(level), 'f', 1); }

void PrintText(const RecordSet &set, const BrowseRange &range)
{
    QTextStream &out = Out();
    // A session's rows tell it whole (its start, interval, limits, readings and gaps).
    if (!set.IsSession())
        out << "Download Time: " << FormatLocalTime(set.DownloadTime(), kDateTimeFormat) << '\n';
    for (const ParamListRow &row : RecordParamRows(set))
        out << row.title << ": " << PrintableText(row.text) << '\n';
    const std::vector<Reading> readings = ReadingsOf(set, range);
    if (set.IsSession()) {
        out << "No.\tTime\tLevel(dB)\n";
        for (const Reading &r : readings) {
            if (r.number == 0)
                out << "-\t" << r.time << "\tno reading\n";
            else
                out << r.number << '\t' << r.time << '\t' << Level(r.level) << '\n';
        }
        return;
    }
    out << "Readings: " << readings.size() << '\n';
    out << "No.\tTime\tCount\tLevel(dB)\n";
    for (const Reading &r : readings)
        out << r.number << '\t' << r.time << '\t' << r.count << '\t' << Level(r.level) << '\n';
}

void PrintJson(const RecordSet &set, const BrowseRange &range)
{
    QTextStream &out = Out();
    out << "{\"deviceType\":" << set.deviceType;
    if (set.IsSession())
        out << ",\"session\":true,\"startTime\":" << set.DownloadTime() << ",\"pollInterval\":" << set.pollInterval;
    else
        out << ",\"downloadTime\":" << set.DownloadTime();
    out << ",\"params\":[";
    bool first = true;
    for (const ParamListRow &row : RecordParamRows(set)) {
        out << (first ? "" : ",") << "{\"title\":" << JsonString(row.title) << ",\"text\":" << JsonString(row.text)
            << '}';
        first = false;
    }
    const std::vector<Reading> readings = ReadingsOf(set, range);
    out << "],\"count\":" << readings.size() - set.gaps.size();
    if (set.IsSession())
        out << ",\"gaps\":" << set.gaps.size();
    out << ",\"readings\":[";
    first = true;
    for (const Reading &r : readings) {
        out << (first ? "" : ",");
        if (r.number == 0)
            out << "{\"gap\":true,\"time\":" << JsonString(r.time) << '}';
        else if (set.IsSession())
            out << "{\"n\":" << r.number << ",\"time\":" << JsonString(r.time) << ",\"level\":" << Level(r.level) << '}';
        else
            out << "{\"n\":" << r.number << ",\"count\":" << r.count << ",\"time\":" << JsonString(r.time)
                << ",\"level\":" << Level(r.level) << '}';
        first = false;
    }
    out << "]}\n";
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

    RecordSet set;
    if (const int status = LoadRecordSet(path, set))
        return status;
    const BrowseRange range = NarrowedRange(BrowseRange{}, between);
    if (json)
        PrintJson(set, range);
    else
        PrintText(set, range);
    Out().flush();
    return CliStatus::kOk;
}
