// orvelin-cli stop: ends the recording in progress. An instrument that is not recording is
// left as it is (and that is no failure).

#include "CliCommand.h"
#include "CliLink.h"

int RunStop(const QStringList &arguments)
{
    const QString command = QStringLiteral("stop");
    CliLink cli;
    if (const int status = cli.Start(command, arguments))
        return status;
    if (!cli.ReadLive(command))
        return CliStatus::kExchange;
    const LiveValues &live = cli.Live();
    if (!(live.statusBits & LiveValues::kHasRecording) || live.recordingFlag == 0) {
        Out() << OneLine(QStringLiteral("The instrument is not recording,\nyou do not need to stop!")) << '\n';
        Out().flush();
        return CliStatus::kOk;
    }
    ParamBlock stopped = ZeroParamBlock();
    if (!cli.Link().ReadParamBlock(InstrumentLink::ParamMode::Stop, stopped))
        return ExchangeFailed(command, QStringLiteral("the recording's parameters were not read after the stop"));
    Out() << "Recording stopped after " << stopped.testRecords << " readings\n";
    Out().flush();
    return CliStatus::kOk;
}
