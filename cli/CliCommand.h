#pragma once
// The companion's commands: each takes its own arguments (after the command name) and returns
// the exit status. Errors go to standard error as one clear line.

#include "CliText.h"

#include <QStringList>
#include <QTextStream>

struct RecordSet;

struct CliCommand {
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
    bool needsGui = false; // draws: runs under a QGuiApplication (always off screen)
};

// Exit statuses shared by the commands.
namespace CliStatus {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1; // the job could not be done (file, device, exchange)
inline constexpr int kUsage = 2;  // the command line was wrong
// The instrument commands' own failures.
inline constexpr int kNoDevice = 3;      // no bridge found
inline constexpr int kNotIdentified = 4; // the bridge opened, the instrument did not identify
inline constexpr int kExchange = 5;      // an exchange was not answered or was refused
inline constexpr int kRefused = 6;       // the instrument's state does not allow the command
inline constexpr int kDownloadError = 7; // "Download Error!"
inline constexpr int kUserBreak = 8;     // "User Break!" (Ctrl-C)
} // namespace CliStatus

QTextStream &Out();
QTextStream &Err();

// Writes one line to standard error and returns status. The line passes through PrintableText,
// so the paths and arguments it names cannot act on the terminal.
int FailWith(int status, const QString &line);

// "--" ends the options: every argument after it is an operand (a file name, KEY=VALUE), even one
// that starts with '-'.
bool IsOptionsEnd(const QString &arg);
// Removes flag from args wherever it comes before the first "--"; true when it was there.
bool TakeFlag(QStringList &args, const QString &flag);

// Reads a record file or a monitoring session (told apart by content) as the desktop program
// opens one. CliStatus::kOk, or kFailed after "File:<path>" / "Can not be opened!" on standard
// error, with a third line for a session of a newer program or a damaged one. A record file cut
// short is read for what it holds, with one line on standard error saying how many readings it
// holds and names ("File:<path>: It holds 456 of the 1000 readings it names; ...").
int LoadRecordSet(const QString &path, RecordSet &set);

int RunDump(const QStringList &args);
int RunExport(const QStringList &args);
int RunStats(const QStringList &args);
int RunPlot(const QStringList &args);
int RunReport(const QStringList &args);
int RunIdentify(const QStringList &args);
int RunLive(const QStringList &args);
int RunParams(const QStringList &args);
int RunSetParams(const QStringList &args);
int RunSetTime(const QStringList &args);
int RunStop(const QStringList &args);
int RunDownload(const QStringList &args);
int RunMonitor(const QStringList &args);
int RunTraceInfo(const QStringList &args);
int RunSurvey(const QStringList &args);
