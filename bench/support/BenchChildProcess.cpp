/*
 * Starts a program with its standard output sent to a file, blocks until it ends, and reports its
 * exit status and peak memory, in one version for Windows and one for POSIX. The result starts as
 * a default BenchChild and is filled in only after the wait succeeds, so a program that could not
 * be started comes back with ended false and status -1.
 */
#include "BenchChildProcess.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <string>
#include <vector>

#ifdef _WIN32
#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#else
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;
#endif

#ifdef _WIN32
BenchChild RunBenchChild(const QString &program, const QStringList &args, const QString &outPath)
{
    // Each argument in quotes: the benchmark's own names and paths, none with a quote in it.
    QString line = QLatin1Char('"') + QDir::toNativeSeparators(program) + QLatin1Char('"');
    for (const QString &a : args) {
        if (a.contains(QLatin1Char('"')))
            return {};
        line += QStringLiteral(" \"") + a + QLatin1Char('"');
    }
    // TRUE makes the file handle inheritable; together with the TRUE passed to CreateProcessW it
    // lets the child write through it.
    SECURITY_ATTRIBUTES inherited = {sizeof inherited, nullptr, TRUE};
    const HANDLE out = CreateFileW(reinterpret_cast<const wchar_t *>(outPath.utf16()), GENERIC_WRITE, 0, &inherited,
                                   CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE)
        return {};
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    // With this flag all three handles are taken from startup, so input and error are passed on
    // from this process too.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = out;
    startup.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    // CreateProcessW may write into its command line, so it gets a modifiable copy.
    std::wstring command = line.toStdWString();
    PROCESS_INFORMATION process = {};
    BenchChild run;
    if (CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &process)) {
        DWORD status = 1;
        PROCESS_MEMORY_COUNTERS counters = {};
        // The open process handle keeps the exit code and memory counters readable after the end,
        // so the peak covers the whole run.
        if (WaitForSingleObject(process.hProcess, INFINITE) == WAIT_OBJECT_0
            && GetExitCodeProcess(process.hProcess, &status)
            && K32GetProcessMemoryInfo(process.hProcess, &counters, sizeof counters)) {
            run.ended = true;
            run.status = int(status);
            run.peakMiB = double(counters.PeakWorkingSetSize) / (1024.0 * 1024.0);
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
    CloseHandle(out);
    return run;
}
#else
BenchChild RunBenchChild(const QString &program, const QStringList &args, const QString &outPath)
{
    // Owns the text argv points into, so it must stay unchanged until the spawn.
    std::vector<QByteArray> bytes{QFile::encodeName(program)};
    for (const QString &a : args)
        bytes.push_back(QFile::encodeName(a));
    std::vector<char *> argv;
    for (QByteArray &b : bytes)
        argv.push_back(b.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Opened in the child as descriptor 1; this process keeps its own output.
    posix_spawn_file_actions_addopen(&actions, 1, QFile::encodeName(outPath).constData(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    pid_t pid = 0;
    BenchChild run;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        struct rusage usage = {};
        if (wait4(pid, &status, 0, &usage) == pid) {
            // A child killed by a signal has no exit status: it gives ended false and -1, yet its
            // peak is still recorded (51200 kB becomes 50.0).
            run.ended = WIFEXITED(status);
            run.status = run.ended ? WEXITSTATUS(status) : -1;
            run.peakMiB = double(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return run;
}
#endif
