#pragma once
// The instrument as the companion's commands reach it: picks the bridge (--sim[=OPTIONS] or
// --demo on the command line, else ORVELIN_BRIDGE, else the real CH9326), connects the way the
// desktop program does and hands out the link. Every failure is reported as one line on
// standard error and turned into an exit status.

#include "InstrumentLink.h"
#include "LiveValues.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <utility>
#include <vector>

class Bridge;
class TracingBridge;

class CliLink
{
public:
    CliLink();
    ~CliLink();

    // Takes --sim, --sim=OPTIONS and --demo (the same as --sim) out of args, up to the first "--"
    // (the last one counts), and --trace FILE (a cable trace of the command's exchanges) with
    // --trace-limit MB.
    void TakeOptions(QStringList &args);

    // The start of a command that takes no arguments beyond its own flags (already removed
    // from args): takes the bridge options, refuses anything left (a "--" alone is fine), then
    // connects.
    // CliStatus::kOk or the status of the failure, already reported.
    int Start(const QString &command, QStringList args);

    // A file the command writes or reads (option: how its user named it, "-o"): a trace may
    // not be one of them, nor a file of the bridge's selection (its replay trace, its state).
    void AddCommandFile(const QString &option, const QString &path);

    // Creates the bridge and connects: up to six attempts while the bridge opens but the
    // instrument does not identify itself, half a second apart. CliStatus::kOk or the status of
    // the failure, already reported.
    int Connect();

    // Reads the live values; false (reported as an exchange failure) when they could not be.
    bool ReadLive(const QString &command);

    InstrumentLink &Link() { return *m_link; }
    const LiveValues &Live() const { return m_live; }

    static constexpr int kConnectAttempts = 6;
    static constexpr int kAttemptPauseMs = 500;

    // True once a cable trace of this process could not be written (reported on standard
    // error when its link ended): the command then fails even where its own job succeeded.
    static bool TraceFailed();

private:
    // What picks the bridge: --sim's selection, else the environment's.
    QString Selection() const;
    bool StartTrace();
    // The reason the trace may not be written where --trace says; empty when it may.
    QString TraceClash() const;
    void StopTrace();

    QString m_selection;
    QString m_tracePath;
    std::int64_t m_traceLimit;
    QString m_optionError;
    std::vector<std::pair<QString, QString>> m_commandFiles; // option, path
    TracingBridge *m_tracing = nullptr; // the bridge, when a trace is recorded
    bool m_selectionGiven = false;
    std::unique_ptr<Bridge> m_bridge;
    LiveValues m_live;
    std::unique_ptr<InstrumentLink> m_link;
};

// "<command>: exchange failed: <what>" on standard error; returns CliStatus::kExchange.
int ExchangeFailed(const QString &command, const QString &what);
// "<command>: unexpected argument '<arg>'"; returns CliStatus::kUsage.
int UnexpectedArgument(const QString &command, const QString &arg);
// A desktop message as one line: its line breaks become blanks.
QString OneLine(const QString &text);
