// orvelin-cli params [--recording] [--json]: the programmed parameter set (or the set of the
// recording the instrument holds), as the meter view's parameter lists show it.

#include "CliCommand.h"
#include "CliLink.h"

#include "CTestCtrl.h"
#include "ParamTexts.h"

namespace {

// Indexed by the block's intervalUnit: 0 is sec, 1 min, 2 hour.
const char *const kUnits[] = {"sec", "min", "hour"};

QString TextOf(const ParamTexts &texts, int row) { return texts[row]; }

// The block's fields under the names set-params takes, with their raw values.
QString FieldsJson(const ParamBlock &b, const ParamTexts &texts)
{
    // A code past the table is written as its digits, so 7 gives "7" and the odd value stays
    // visible.
    const QString unit = b.intervalUnit < 3 ? QLatin1String(kUnits[b.intervalUnit]) : QString::number(b.intervalUnit);
    QString json;
    QTextStream s(&json);
    // Alarm limits are held in tenths: 305 is written as 30.5, and dividing by 10.0 keeps the
    // decimal. For speed, weighting and start mode any nonzero code gives the second word. The
    // serial number and test name come from texts, which must have been built from this same
    // block.
    s << "{\"address\":" << b.address << ",\"serialNumber\":" << JsonString(TextOf(texts, RowSerialNumber))
      << ",\"testName\":" << JsonString(TextOf(texts, RowTestName)) << ",\"totalRecords\":" << b.totalRecords
      << ",\"intervalValue\":" << b.intervalValue << ",\"intervalUnit\":" << JsonString(unit)
      << ",\"alarmLow\":" << QString::number(b.alarmLow / 10.0, 'f', 1)
      << ",\"alarmHigh\":" << QString::number(b.alarmHigh / 10.0, 'f', 1)
      << ",\"sampleSpeed\":" << JsonString(QLatin1String(b.sampleSpeed ? "slow" : "fast"))
      << ",\"weighting\":" << JsonString(QLatin1String(b.weighting ? "C" : "A"))
      << ",\"startMode\":" << JsonString(QLatin1String(b.startMode ? "immediately" : "manual"))
      << ",\"settingTime\":" << b.settingTime << ",\"startTime\":" << b.startTime
      << ",\"testRecords\":" << b.testRecords << ",\"lowAlarmSeen\":" << (b.lowAlarmSeen ? "true" : "false")
      << ",\"highAlarmSeen\":" << (b.highAlarmSeen ? "true" : "false") << '}';
    // The stream is still alive when json is returned, so it is flushed here and not left to its
    // destructor.
    s.flush();
    return json;
}

} // namespace

int RunParams(const QStringList &arguments)
{
    const QString command = QStringLiteral("params");
    QStringList args = arguments;
    // Both flags are taken out before Start sees the list, so they may come in either order.
    const bool json = TakeFlag(args, QStringLiteral("--json"));
    const bool recording = TakeFlag(args, QStringLiteral("--recording"));
    CliLink cli;
    if (const int status = cli.Start(command, args))
        return status;

    // Starts from a zeroed block, so no field is left indeterminate before the read fills it.
    ParamBlock block = ZeroParamBlock();
    const auto mode = recording ? InstrumentLink::ParamMode::Recording : InstrumentLink::ParamMode::Programmed;
    // Nothing has been printed yet, so a failed read leaves standard output empty.
    if (!cli.Link().ReadParamBlock(mode, block))
        return ExchangeFailed(command, QStringLiteral("the parameter block could not be read"));

    ParamTexts texts;
    // The type given here must match the one given to ParamRowsOf below, as the rows listed there
    // are looked up in these texts.
    BuildParamTexts(texts, &block, kNoiseLoggerType);
    QTextStream &out = Out();
    if (json) {
        out << "{\"set\":" << JsonString(QLatin1String(recording ? "recording" : "programmed")) << ",\"params\":[";
        bool first = true;
        for (int row : ParamRowsOf(kNoiseLoggerType)) {
            out << (first ? "" : ",") << "{\"title\":" << JsonString(ParamRowTitle(row))
                << ",\"text\":" << JsonString(texts[row]) << '}';
            first = false;
        }
        // The params array holds titles and texts for display; fields repeats the set under fixed
        // keys, for programs to read.
        out << "],\"fields\":" << FieldsJson(block, texts) << "}\n";
    } else {
        out << (recording ? "Record Parameters\n" : "Setting Parameters\n");
        for (int row : ParamRowsOf(kNoiseLoggerType))
            out << ParamRowTitle(row) << ": " << PrintableText(texts[row]) << '\n';
    }
    out.flush();
    return CliStatus::kOk;
}
