// orvelin-cli: the desktop program's link and file code, scriptable.

#include "CliCommand.h"

#include <QCoreApplication>
#include <cstring>

namespace {

// One row per command; the usage line is what `orvelin-cli --help` prints.
const CliCommand kCommands[] = {
    {"identify", "identify [--sim[=OPTIONS]]", &RunIdentify},
    {"live", "live [--json] [--sim[=OPTIONS]]", &RunLive},
    {"params", "params [--recording] [--json] [--sim[=OPTIONS]]", &RunParams},
    {"set-params", "set-params KEY=VALUE... [--sim[=OPTIONS]]", &RunSetParams},
    {"set-time", "set-time [--sim[=OPTIONS]]", &RunSetTime},
    {"stop", "stop [--sim[=OPTIONS]]", &RunStop},
    {"download", "download -o FILE.WRec [--sim[=OPTIONS]]", &RunDownload},
    {"dump", "dump FILE.WRec [--json]", &RunDump},
};

int Usage(int status)
{
    QTextStream &s = status == CliStatus::kOk ? Out() : Err();
    s << "usage: orvelin-cli COMMAND [ARGS]\n";
    for (const CliCommand &c : kCommands)
        s << "  orvelin-cli " << c.usage << '\n';
    s.flush();
    return status;
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("orvelin-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return Usage(CliStatus::kUsage);
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help"))
        return Usage(CliStatus::kOk);
    for (const CliCommand &c : kCommands)
        if (name == QLatin1String(c.name))
            return c.run(args);
    Err() << "orvelin-cli: unknown command '" << name << "'\n";
    return Usage(CliStatus::kUsage);
}
