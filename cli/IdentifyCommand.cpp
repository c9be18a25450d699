// orvelin-cli identify: connects as the desktop program does and names the instrument.

#include "CliCommand.h"
#include "CliLink.h"

int RunIdentify(const QStringList &arguments)
{
    CliLink cli;
    if (const int status = cli.Start(QStringLiteral("identify"), arguments))
        return status;
    Out() << "ZN-504 sound level logger (device type 10)\n";
    Out().flush();
    return CliStatus::kOk;
}
