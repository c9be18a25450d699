// orvelin-cli identify: connects as the desktop program does and names the instrument.

#include "CliCommand.h"
#include "CliLink.h"

int RunIdentify(const QStringList &arguments)
{
    QStringList args = arguments;
    CliLink cli;
    cli.TakeOptions(args);
    if (!args.isEmpty())
        return UnexpectedArgument(QStringLiteral("identify"), args.first());
    if (const int status = cli.Connect())
        return status;
    Out() << "ZN-504 sound level logger (device type 10)\n";
    Out().flush();
    return CliStatus::kOk;
}
