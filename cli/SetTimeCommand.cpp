// orvelin-cli set-time: sets the instrument's clock to this computer's local time, unless it is
// recording.

#include "CliCommand.h"
#include "CliLink.h"
#include "DeviceTime.h"

int RunSetTime(const QStringList &arguments)
{
    const QString command = QStringLiteral("set-time");
    CliLink cli;
    if (const int status = cli.Start(command, arguments))
        return status;
    // The recording flag tested next comes from this reading, so it has to succeed first.
    if (!cli.ReadLive(command))
        return CliStatus::kExchange;
    if (cli.Live().recordingFlag != 0)
        return FailWith(CliStatus::kRefused,
                        OneLine(QStringLiteral("The instrument is doing sampling work,\ncan not set the time!")));
    // Asked before anything is sent, so a computer time with no count is refused with its own text
    // and kRefused, apart from the kExchange that a failed SetDeviceClock returns.
    if (!cli.Link().NowCount())
        return FailWith(CliStatus::kRefused,
                        PcClockBeyondCountText(cli.Link().Now()) + QStringLiteral(": the time was not set"));
    if (!cli.Link().SetDeviceClock())
        return FailWith(CliStatus::kExchange, QStringLiteral("Communication failure,can not set the time!"));
    Out() << "Set the time OK\n";
    Out().flush();
    return CliStatus::kOk;
}
