#pragma once
// Runs the built orvelin-cli and collects what it printed.

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>

struct CliResult {
    int status = -1;
    QString out;
    QString err;
    QByteArray rawOut; // standard output as it came
};

inline CliResult RunProgram(const QString &program, const QStringList &args, const QProcessEnvironment &env,
                            int timeoutMs, const QString &workingDir = QString())
{
    QProcess p;
    p.setProcessEnvironment(env);
    if (!workingDir.isEmpty())
        p.setWorkingDirectory(workingDir);
    p.start(program, args);
    CliResult r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished();
        r.err = QStringLiteral("timed out");
        return r;
    }
    r.status = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.rawOut = p.readAllStandardOutput();
    r.out = QString::fromUtf8(r.rawOut);
    r.err = QString::fromUtf8(p.readAllStandardError());
    return r;
}

inline CliResult RunCli(const QStringList &args, const QProcessEnvironment &env = QProcessEnvironment::systemEnvironment(),
                        int timeoutMs = 120000)
{
    return RunProgram(QStringLiteral(ORV_CLI_PATH), args, env, timeoutMs);
}

// The same in a working folder of the test's choice (for relative file names).
inline CliResult RunCliIn(const QString &workingDir, const QStringList &args)
{
    return RunProgram(QStringLiteral(ORV_CLI_PATH), args, QProcessEnvironment::systemEnvironment(), 120000, workingDir);
}

// The same with arguments that may be any bytes, not only text: a shell makes each one with
// printf, so they reach the program as they are.
inline CliResult RunCliBytes(const QList<QByteArray> &args, const QProcessEnvironment &env)
{
    QString script = QStringLiteral("exec \"$0\"");
    for (const QByteArray &arg : args) {
        script += QStringLiteral(" \"$(printf '");
        for (char c : arg)
            script += QStringLiteral("\\%1").arg(static_cast<unsigned char>(c), 3, 8, QLatin1Char('0'));
        script += QStringLiteral("')\"");
    }
    return RunProgram(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), script, QStringLiteral(ORV_CLI_PATH)}, env,
                      120000);
}

// The JSON object a command printed; a failure of the test where it is not one.
inline QJsonObject ParseJson(const CliResult &r)
{
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.rawOut, &error).object();
    EXPECT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    return o;
}
