// orvelin-cli monitor -o FILE.WMon [--seconds N] [--interval S] [--json] [--replace]: polls the
// instrument's live values every S seconds and keeps every reading in a monitoring session
// file, committed as it comes. A line a reading on standard output (with --json one object a
// line); gaps and the end go to standard error. Ends after N seconds, or on Ctrl-C, SIGTERM or
// SIGHUP (the terminal or the ssh connection closed; on Windows Ctrl-Break or the console
// closed), with the session closed.
//
// A poll that fails opens a gap (nothing is made up for it) and the next polls connect anew,
// as a replugged cable needs (its bridge starts at another line rate); the first reading
// that comes ends the gap.

#include "CliCommand.h"
#include "CliConsole.h"
#include "CliLink.h"
#include "MonitorCommand.h"

#include "MonitorReading.h"
#include "MonitorSchema.h"
#include "MonitorSession.h"
#include "PollGrid.h"
#include "RecordRowTexts.h"

#include <QDateTime>
#include <QFileInfo>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>

namespace {

const QString kCommand = QStringLiteral("monitor");
const char kUsage[] = "usage: orvelin-cli monitor -o FILE.WMon [--seconds N] [--interval S] [--json] [--replace]";
constexpr int kMaxSeconds = 2'000'000'000;
constexpr std::int64_t kStopCheckMs = 100; // how soon a wait notices a stop

// Set from a signal handler or the console's control handler: lock-free, so safe from both.
std::atomic<bool> g_stop{false};
static_assert(std::atomic<bool>::is_always_lock_free);

void OnStopRequest() { g_stop.store(true); }

MonitorClock SystemClock()
{
    MonitorClock clock;
    clock.wallMs = [] { return QDateTime::currentMSecsSinceEpoch(); };
    clock.steadyMs = [] {
        return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
            .count();
    };
    clock.waitUntil = [steady = clock.steadyMs](std::int64_t until) {
        for (std::int64_t now = steady(); now < until && !g_stop.load(); now = steady())
            std::this_thread::sleep_for(std::chrono::milliseconds(std::min(until - now, kStopCheckMs)));
    };
    return clock;
}

bool ParseCount(const QString &text, int low, int high, int &value)
{
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    value = v;
    return true;
}

QString Tenths(int tenths) { return QString::number(tenths / 10.0, 'f', 1); }

void PrintReading(const MonitorReading &r, std::int64_t number, bool json)
{
    const char *weighting = r.weighting == 0 ? "A" : "C";
    const char *speed = r.speed == 0 ? "Fast" : "Slow";
    const QString time = RecordTimeText(r.pcMs / 1000, TimeBase::Pc);
    QTextStream &out = Out();
    if (json)
        out << "{\"n\":" << number << ",\"time\":" << JsonString(time) << ",\"pcMs\":" << r.pcMs
            << ",\"deviceTime\":" << r.deviceTime << ",\"level\":" << Tenths(r.level) << ",\"weighting\":\""
            << weighting << "\",\"speed\":\"" << speed << "\",\"lowLimit\":" << Tenths(r.lowLimit)
            << ",\"highLimit\":" << Tenths(r.highLimit) << '}' << Qt::endl;
    else
        out << time << '\t' << Tenths(r.level) << " dB\t" << weighting << '\t' << speed << Qt::endl;
}

QString ParseArgs(QStringList args, CliLink &cli, MonitorArgs &a)
{
    cli.TakeOptions(args);
    a.json = TakeFlag(args, QStringLiteral("--json"));
    a.replace = TakeFlag(args, QStringLiteral("--replace"));
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString &arg = args.at(i);
        if (IsOptionsEnd(arg)) {
            if (i + 1 < args.size()) // it takes no operands
                return QStringLiteral("monitor: unexpected argument '%1'").arg(args.at(i + 1));
            break;
        }
        const bool valued = arg == QLatin1String("-o") || arg == QLatin1String("--seconds")
                            || arg == QLatin1String("--interval");
        if (!valued)
            return QStringLiteral("monitor: unexpected argument '%1'").arg(arg);
        if (i + 1 >= args.size())
            return QStringLiteral("monitor: %1 needs a value").arg(arg);
        const QString &value = args.at(++i);
        if (arg == QLatin1String("-o")) {
            a.path = value;
        } else if (arg == QLatin1String("--seconds")) {
            if (!ParseCount(value, 1, kMaxSeconds, a.seconds))
                return QStringLiteral("monitor: --seconds takes a whole number from 1 to %1").arg(kMaxSeconds);
        } else if (!ParseCount(value, MonitorSchema::kMinPollInterval, MonitorSchema::kMaxPollInterval, a.interval)) {
            return QStringLiteral("monitor: --interval takes a whole number of seconds from %1 to %2")
                .arg(MonitorSchema::kMinPollInterval)
                .arg(MonitorSchema::kMaxPollInterval);
        }
    }
    if (a.path.isEmpty())
        return QString::fromLatin1(kUsage);
    return {};
}

} // namespace

void RequestMonitorStop() { g_stop.store(true); }

int RunMonitor(const QStringList &args)
{
    CliLink cli;
    MonitorArgs a;
    if (const QString error = ParseArgs(args, cli, a); !error.isEmpty())
        return FailWith(CliStatus::kUsage, error);
    return MonitorToFile(cli, a);
}

int MonitorToFile(CliLink &cli, const MonitorArgs &args, const MonitorClock &given)
{
    const MonitorClock clock = given.wallMs ? given : SystemClock();
    g_stop.store(false);
    cli.AddCommandFile(QStringLiteral("-o"), args.path);
    // A session is not replaced by accident: it cannot be made again.
    if (!args.replace && QFileInfo::exists(args.path))
        return FailWith(CliStatus::kFailed,
                        OneLine(QStringLiteral("File:%1\nCan not be saved! The file exists (--replace replaces it)")
                                    .arg(args.path)));
    if (const int status = cli.Connect())
        return status;
    MonitorStart start;
    if (!cli.Link().ReadParamBlock(InstrumentLink::ParamMode::Programmed, start.params))
        return ExchangeFailed(kCommand, QStringLiteral("the instrument's parameters could not be read"));
    start.startMs = clock.wallMs();
    start.pollInterval = args.interval;

    QString why;
    MonitorCreateOptions options;
    options.replaceExisting = args.replace;
    const std::unique_ptr<MonitorSession> session = MonitorSession::Create(args.path, start, options, &why);
    if (!session)
        return FailWith(CliStatus::kFailed, OneLine(QStringLiteral("File:%1\nCan not be saved! %2").arg(args.path, why)));
    const auto writeFailed = [&] {
        session->Close(clock.wallMs());
        return FailWith(CliStatus::kFailed, OneLine(QStringLiteral("File:%1\nCan not be saved! %2")
                                                        .arg(args.path, session->ErrorText())));
    };

    // Ctrl-C, SIGTERM, SIGHUP (the terminal or the ssh connection closed) or the console closed
    // on Windows: a stop with the session closed, never a session left unclosed.
    const CliConsole::StopRequests stopRequests(CliConsole::StopRequests::Scope::Session, &OnStopRequest);
    const std::int64_t begin = clock.steadyMs();
    const std::int64_t end = args.seconds > 0 ? begin + std::int64_t(args.seconds) * 1000 : -1;
    PollGrid grid(begin, args.interval);
    bool reconnect = false;
    while (!g_stop.load()) {
        if (end >= 0 && grid.Next() >= end) {
            clock.waitUntil(end);
            break;
        }
        clock.waitUntil(grid.Next());
        if (g_stop.load())
            break;
        const std::int64_t now = clock.wallMs();
        // After a failure the bridge may have been pulled and plugged back at another rate.
        const bool answered =
            (!reconnect || cli.Link().ConnectAttempt()) && cli.Link().ReadLiveValues();
        if (answered) {
            const MonitorReading reading = MonitorReadingOf(cli.Live(), now);
            const bool wasGap = session->InGap();
            if (!session->Append(reading))
                return writeFailed();
            if (wasGap)
                Err() << "monitor: the instrument answers again" << Qt::endl;
            PrintReading(reading, session->ReadingCount(), args.json);
            reconnect = false;
        } else if (!g_stop.load()) {
            if (!session->InGap())
                Err() << "monitor: the instrument does not answer; the gap is kept until it does" << Qt::endl;
            if (!session->MarkGap(now))
                return writeFailed();
            reconnect = true;
        }
        // Polls keep to the interval's grid; one that came too late for its moments skips them.
        grid.Passed(clock.steadyMs());
    }
    if (!session->Close(clock.wallMs()))
        return FailWith(CliStatus::kFailed,
                        OneLine(QStringLiteral("File:%1\nCan not be saved! %2").arg(args.path, session->ErrorText())));
    Err() << "Saved " << session->ReadingCount() << " readings to " << PrintableText(args.path) << Qt::endl;
    return CliStatus::kOk;
}
