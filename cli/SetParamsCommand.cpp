// orvelin-cli set-params KEY=VALUE...: edits the programmed parameter set under the rules of the
// Set Parameters dialog and writes it. Keys are the block's fields:
//   address=1..254  serialNumber=TEXT(<=10)  testName=TEXT(<=18)  totalRecords=1..32512
//   intervalValue=1..60 (1..24 with hours)  intervalUnit=sec|min|hour
//   alarmLow=0..150  alarmHigh=0..150 (whole dB)  sampleSpeed=fast|slow  weighting=A|C
//   startMode=manual|immediately
// One bad setting refuses the whole command before anything is written.

#include "CliCommand.h"
#include "CliLink.h"
#include "DeviceTime.h"

#include "SetParamsEdit.h"

namespace {

const QString kCommand = QStringLiteral("set-params");

int Refuse(const QString &why)
{
    const bool ended = why.endsWith(QLatin1Char('.')) || why.endsWith(QLatin1Char('!'));
    return FailWith(CliStatus::kUsage, QStringLiteral("%1: %2%3 Nothing was changed.")
                                           .arg(kCommand, why, ended ? QString() : QStringLiteral(".")));
}

} // namespace

int RunSetParams(const QStringList &arguments)
{
    QStringList args = arguments;
    CliLink cli;
    cli.TakeOptions(args);
    args.removeOne(QStringLiteral("--")); // the options end; KEY=VALUE never starts with '-' anyway
    if (args.isEmpty())
        return FailWith(CliStatus::kUsage, QStringLiteral("usage: orvelin-cli set-params KEY=VALUE..."));

    // The command line is checked whole on a default block first, so a mistake is caught before
    // the instrument is touched.
    ParamBlock block;
    if (const auto error = EditParamBlock(ZeroParamBlock(), args, block))
        return Refuse(*error);

    if (const int status = cli.Connect())
        return status;
    if (!cli.ReadLive(kCommand))
        return CliStatus::kExchange;
    // Like the dialog: it opens on the programmed set, or on the defaults when the instrument
    // holds none (or it was never written by this program).
    ParamBlock current = ZeroParamBlock();
    if ((cli.Live().statusBits & LiveValues::kHasSettings)
        && !cli.Link().ReadParamBlock(InstrumentLink::ParamMode::Programmed, current))
        return ExchangeFailed(kCommand, QStringLiteral("the programmed parameters could not be read"));
    if (const auto error = EditParamBlock(current, args, block))
        return Refuse(*error);

    if (!cli.Link().NowCount())
        return FailWith(CliStatus::kRefused,
                        PcClockBeyondCountText(cli.Link().Now()) + QStringLiteral(": the parameters were not written"));
    if (!cli.Link().WriteParamBlock(block))
        return ExchangeFailed(kCommand, QStringLiteral("the parameters could not be written"));
    Out() << (block.startMode != 0 ? "The meter is recording data...\n"
                                   : "To recording data,you must press the button on the meter.\n");
    Out().flush();
    return CliStatus::kOk;
}
