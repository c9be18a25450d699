// orvelin-cli: the desktop program's link and file code, scriptable.

#include "CliCommand.h"
#include "CliConsole.h"
#include "CliHeap.h"
#include "CliLink.h"
#include "FontFromDesc.h"

#include <QGuiApplication>
#include <cstring>
#include <memory>

namespace {

// Room for a plot's readings, arrays and picture at the usual sizes; larger pictures take
// their memory as usual.
constexpr std::size_t kDrawingHeapBytes = std::size_t(30) << 20;

// One row per command; the usage line is what `orvelin-cli --help` prints.
const CliCommand kCommands[] = {
    {"identify", "identify [--sim[=OPTIONS]] [--trace FILE]", &RunIdentify},
    {"live", "live [--json] [--sim[=OPTIONS]] [--trace FILE]", &RunLive},
    {"params", "params [--recording] [--json] [--sim[=OPTIONS]] [--trace FILE]", &RunParams},
    {"set-params", "set-params KEY=VALUE... [--sim[=OPTIONS]] [--trace FILE]", &RunSetParams},
    {"set-time", "set-time [--sim[=OPTIONS]] [--trace FILE]", &RunSetTime},
    {"stop", "stop [--sim[=OPTIONS]] [--trace FILE]", &RunStop},
    {"download", "download -o FILE.WRec [--sim[=OPTIONS]] [--trace FILE]", &RunDownload},
    {"monitor", "monitor -o FILE.WMon [--seconds N] [--interval S] [--json] [--replace] [--sim[=OPTIONS]] [--trace FILE]", &RunMonitor},
    {"trace-info", "trace-info FILE [--json]", &RunTraceInfo},
    {"dump", "dump FILE [--json] [--between TIME TIME]", &RunDump},
    {"export", "export FILE -o OUT [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N] [--between TIME TIME]", &RunExport},
    {"stats", "stats FILE... [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N] [--periods D,E,N] "
              "[--between TIME TIME] [--limits day=DB,...] [--occupational] [--json]",
     &RunStats},
    {"plot", "plot FILE... -o OUT.png [--size WxH] [--all] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N] "
             "[--between TIME TIME]",
     &RunPlot, true},
    {"report", "report FILE... -o OUT.pdf [--title TEXT] [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N] "
               "[--periods D,E,N] [--paper a4|letter] [--between TIME TIME] [--limits day=DB,...] [--occupational]",
     &RunReport, true},
    {"survey", "survey new|add|extract|mark|unmark|check|conditions|set|remove|show|rating|limits S.WSur ... (survey with no action: its usage)",
     &RunSurvey},
};

int Usage(int status)
{
    QTextStream &s = status == CliStatus::kOk ? Out() : Err();
    s << "usage: orvelin-cli COMMAND [ARGS]\n";
    for (const CliCommand &c : kCommands)
        s << "  orvelin-cli " << c.usage << '\n';
    s << "FILE is a record file (.WRec), a monitoring session (.WMon) or a survey (.WSur), told apart by its contents.\n";
    s << "--demo is --sim: the simulated instrument, as ORVELIN_BRIDGE=sim selects.\n";
    s << "--trace FILE records a cable trace of the command's exchanges (--trace-limit MB, default 64).\n";
    s << "-- ends the options: every argument after it is a file name (or KEY=VALUE).\n";
    s.flush();
    return status;
}

// Arguments arrive as bytes and are read in the local 8-bit encoding; one that does not read back
// to the same bytes (on Linux: not UTF-8) would name another file, or set another text, without
// a word. CliStatus::kOk, or kUsage after one line naming the argument.
int CheckArgumentsReadBack(int argc, char *argv[])
{
#ifdef Q_OS_WIN
    // Qt takes the arguments from the wide command line there, not from argv.
    Q_UNUSED(argc);
    Q_UNUSED(argv);
#else
    for (int i = 1; i < argc; ++i) {
        const QByteArray bytes(argv[i]);
        if (!ArgumentReadsBack(bytes)) {
            Err() << "orvelin-cli: argument " << i << " cannot be read in the local encoding (UTF-8): "
                  << PrintableBytes(bytes) << Qt::endl;
            return CliStatus::kUsage;
        }
    }
#endif
    return CliStatus::kOk;
}

} // namespace

int main(int argc, char *argv[])
{
    CliConsole::Prepare();
    if (const int status = CheckArgumentsReadBack(argc, argv))
        return status;
    const CliCommand *command = nullptr;
    if (argc > 1)
        for (const CliCommand &c : kCommands)
            if (std::strcmp(argv[1], c.name) == 0)
                command = &c;

    std::unique_ptr<QCoreApplication> app;
    if (command && command->needsGui) {
        GrowHeapInHugePages(kDrawingHeapBytes);
        // Drawing needs a GUI application but never a window: it draws off screen, so that a
        // display that cannot be reached (a stale forwarded one, a job run by cron) cannot stop it.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        app = std::make_unique<QGuiApplication>(argc, argv);
        InstallFontStandIns(); // the chart's label face
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("orvelin-cli"));
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (args.isEmpty())
        return Usage(CliStatus::kUsage);
    const QString name = args.takeFirst();
    if (name == QLatin1String("--help") || name == QLatin1String("-h") || name == QLatin1String("help"))
        return Usage(CliStatus::kOk);
    if (command) {
        const int status = command->run(args);
        return status == CliStatus::kOk && CliLink::TraceFailed() ? CliStatus::kFailed : status;
    }
    Err() << "orvelin-cli: unknown command '" << PrintableText(name) << "'\n";
    return Usage(CliStatus::kUsage);
}
