/*
 * Holds what commands share for output and arguments: two streams made on first use, the failure
 * report, flag removal and the loading of a record file. LoadRecordSet reports its failures
 * through FailWith, so a caller can just pass the status on.
 */
#include "CliCommand.h"

#include "RecordsFile.h"

#include <cstdio>

QTextStream &Out()
{
    static QTextStream stream(stdout);
    return stream;
}

QTextStream &Err()
{
    static QTextStream stream(stderr);
    return stream;
}

int FailWith(int status, const QString &line)
{
    // Results still buffered go out first, so that they stand before the error where both streams
    // reach the same terminal.
    Out().flush();
    Err() << PrintableText(line) << Qt::endl;
    return status;
}

bool IsOptionsEnd(const QString &arg) { return arg == QLatin1String("--"); }

bool TakeFlag(QStringList &args, const QString &flag)
{
    bool taken = false;
    for (qsizetype i = 0; i < args.size() && !IsOptionsEnd(args.at(i));) {
        if (args.at(i) == flag) {
            // The next argument moves into place i, so i stays and a repeated flag is removed too.
            args.removeAt(i);
            taken = true;
        } else {
            ++i;
        }
    }
    return taken;
}

int LoadRecordSet(const QString &path, RecordSet &set)
{
    QString reason;
    QString warning;
    if (!LoadRecordsFile(path, set, &reason, &warning)) {
        QString message = QStringLiteral("File:%1\nCan not be opened!").arg(path);
        if (!reason.isEmpty())
            message += QLatin1Char('\n') + reason;
        return FailWith(CliStatus::kFailed, message);
    }
    // A record file cut short is used for what it holds: one line says so, and the command goes on.
    if (!warning.isEmpty()) {
        Out().flush();
        Err() << PrintableText(QStringLiteral("File:%1: %2").arg(path, warning)) << Qt::endl;
    }
    return CliStatus::kOk;
}
