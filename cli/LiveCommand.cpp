// orvelin-cli live [--json]: the live values, as the meter view shows them.

#include "CliCommand.h"
#include "CliLink.h"

#include "CTestCtrl.h"
#include "LiveTexts.h"

namespace {

// The order is that of the codes: 0 is Fast and 1 is Slow, and in the next table 0 is A and 1 is
// C.
const char *const kSpeeds[] = {"Fast", "Slow"};
const char *const kWeightings[] = {"A", "C"};

const char *YesNo(bool b) { return b ? "yes" : "no"; }

} // namespace

int RunLive(const QStringList &arguments)
{
    const QString command = QStringLiteral("live");
    // A copy, because TakeFlag takes its flag out of the list; Start then gets only what is left.
    QStringList args = arguments;
    const bool json = TakeFlag(args, QStringLiteral("--json"));
    CliLink cli;
    if (const int status = cli.Start(command, args))
        return status;
    // A failed read returns before anything is put on standard output, so a script never gets half
    // an object.
    if (!cli.ReadLive(command))
        return CliStatus::kExchange;

    const LiveValues &live = cli.Live();
    LiveTexts texts;
    BuildLiveTexts(&live, &texts, kNoiseLoggerType);
    // The remainder keeps the index inside the two-entry tables: a code of 3 reads as Slow instead
    // of running past the end.
    const char *speed = kSpeeds[texts.speedCode % 2];
    const char *weighting = kWeightings[texts.weightingCode % 2];
    const bool holdsSettings = live.statusBits & LiveValues::kHasSettings;
    // Comes from a status bit, while the "recording" output comes from recordingFlag. They are
    // separate fields, so one can be yes while the other is no.
    const bool holdsRecording = live.statusBits & LiveValues::kHasRecording;
    QTextStream &out = Out();
    // The level and limit texts go out unquoted and so must stay plain numbers; the level is
    // trimmed of its padding in both forms. The JSON also gives the raw device time and status
    // bits, which the text form leaves out.
    if (json) {
        out << "{\"deviceTime\":" << live.deviceTime << ",\"time\":" << JsonString(texts.dateTimeText)
            << ",\"level\":" << texts.readingText.trimmed() << ",\"lowLimit\":" << texts.lowLimitText
            << ",\"highLimit\":" << texts.highLimitText << ",\"speed\":" << JsonString(QLatin1String(speed))
            << ",\"weighting\":" << JsonString(QLatin1String(weighting)) << ",\"storedCount\":" << live.storedCount
            << ",\"statusBits\":" << live.statusBits << ",\"holdsSettings\":" << (holdsSettings ? "true" : "false")
            << ",\"holdsRecording\":" << (holdsRecording ? "true" : "false")
            << ",\"recording\":" << (live.recordingFlag != 0 ? "true" : "false") << "}\n";
    } else {
        out << "Time: " << texts.dateTimeText << '\n'
            << "Level: " << texts.readingText.trimmed() << " dB\n"
            << "Alarm limits: " << texts.lowLimitText << " - " << texts.highLimitText << " dB\n"
            << "Sample level: " << speed << '\n'
            << "Weighting: " << weighting << '\n'
            << "Stored readings: " << texts.recordCountText << '\n'
            << "Recording: " << YesNo(live.recordingFlag != 0) << '\n'
            << "Holds settings: " << YesNo(holdsSettings) << '\n'
            << "Holds a recording: " << YesNo(holdsRecording) << '\n';
    }
    out.flush();
    return CliStatus::kOk;
}
