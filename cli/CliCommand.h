#pragma once
// The companion's commands: each takes its own arguments (after the command name) and returns
// the exit status. Errors go to standard error as one clear line.

#include <QStringList>
#include <QTextStream>

struct CliCommand {
    const char *name;
    const char *usage;
    int (*run)(const QStringList &args);
};

// Exit statuses shared by the commands.
namespace CliStatus {
inline constexpr int kOk = 0;
inline constexpr int kFailed = 1; // the job could not be done (file, device, exchange)
inline constexpr int kUsage = 2;  // the command line was wrong
} // namespace CliStatus

QTextStream &Out();
QTextStream &Err();

// Writes one line to standard error and returns status.
int FailWith(int status, const QString &line);

// A JSON string literal of text, quotes included.
QString JsonString(const QString &text);

int RunDump(const QStringList &args);
