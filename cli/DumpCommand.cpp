// orvelin-cli dump FILE.WRec [--json]: the recording's parameters and every reading of a
// record file, as a recording list and the record list show them.

#include "CliCommand.h"

#include "CTestCtrl.h"
#include "DeviceTime.h"
#include "ParamTexts.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"

#include <vector>

namespace {

struct Reading {
    int number;
    std::uint32_t count;
    QString time;
    float level;
};

std::vector<Reading> ReadingsOf(const RecordSet &set)
{
    const ParamBlock params = set.Params();
    const std::vector<std::int64_t> times = ReadingTimes(params, set.Count()); // a day at a time
    std::vector<Reading> out;
    out.reserve(set.readings.size());
    for (int i = 0; i < set.Count(); ++i) {
        const std::uint32_t count = ReadingTime(params, static_cast<std::uint32_t>(i));
        out.push_back({i + 1, count, RecordTimeText(times[static_cast<std::size_t>(i)]),
                       set.readings[static_cast<std::size_t>(i)].Level()});
    }
    return out;
}

QString Level(float level) { return QString::number(static_cast<double>(level), 'f', 1); }

void PrintText(const RecordSet &set, const ParamTexts &texts)
{
    QTextStream &out = Out();
    out << "Download Time: " << FormatLocalTime(set.DownloadTime(), "%d/%m/%Y %H:%M:%S") << '\n';
    for (int row : ParamRowsOf(set.deviceType))
        out << ParamRowTitle(row) << ": " << PrintableText(texts[row]) << '\n';
    out << "Readings: " << set.Count() << '\n';
    out << "No.\tTime\tCount\tLevel(dB)\n";
    for (const Reading &r : ReadingsOf(set))
        out << r.number << '\t' << r.time << '\t' << r.count << '\t' << Level(r.level) << '\n';
}

void PrintJson(const RecordSet &set, const ParamTexts &texts)
{
    QTextStream &out = Out();
    out << "{\"deviceType\":" << set.deviceType << ",\"downloadTime\":" << set.DownloadTime() << ",\"params\":[";
    bool first = true;
    for (int row : ParamRowsOf(set.deviceType)) {
        out << (first ? "" : ",") << "{\"title\":" << JsonString(ParamRowTitle(row))
            << ",\"text\":" << JsonString(texts[row]) << '}';
        first = false;
    }
    out << "],\"count\":" << set.Count() << ",\"readings\":[";
    first = true;
    for (const Reading &r : ReadingsOf(set)) {
        out << (first ? "" : ",") << "{\"n\":" << r.number << ",\"count\":" << r.count
            << ",\"time\":" << JsonString(r.time) << ",\"level\":" << Level(r.level) << '}';
        first = false;
    }
    out << "]}\n";
}

} // namespace

int RunDump(const QStringList &args)
{
    QString path;
    bool json = false;
    bool operands = false; // after "--"
    for (const QString &a : args) {
        if (!operands && IsOptionsEnd(a))
            operands = true;
        else if (!operands && a == QLatin1String("--json"))
            json = true;
        else if (path.isEmpty() && (operands || !a.startsWith(QLatin1String("--"))))
            path = a;
        else
            return FailWith(CliStatus::kUsage, QStringLiteral("dump: unexpected argument '%1'").arg(a));
    }
    if (path.isEmpty())
        return FailWith(CliStatus::kUsage, QStringLiteral("usage: orvelin-cli dump FILE.WRec [--json]"));

    RecordSet set;
    if (const int status = LoadRecordSet(path, set))
        return status;
    ParamTexts texts;
    const ParamBlock params = set.Params();
    BuildParamTexts(texts, &params, set.deviceType);
    if (json)
        PrintJson(set, texts);
    else
        PrintText(set, texts);
    Out().flush();
    return CliStatus::kOk;
}
