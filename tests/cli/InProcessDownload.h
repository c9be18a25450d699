#pragma once
// The companion's download command run in this process (DownloadToFile), its pacing waits
// skipped and its progress lines and messages caught in buffers. The bridge is chosen as the
// program chooses it, from a selection such as "sim:records=300,seed=2" (given as --sim=...)
// or "sim-chip:..." (given in ORVELIN_BRIDGE, which has no option; the C library keeps every
// value the environment was given, so long runs use "sim:").
// Set up and torn down around each test (the command's streams point here meanwhile).

#include "BridgeFactory.h"
#include "CliCommand.h"
#include "CliLink.h"
#include "DownloadCommand.h"

#include <QBuffer>
#include <QFile>

class InProcessDownload
{
public:
    struct Outcome {
        int status = -1;
        QString error; // what the command wrote to standard error, trimmed
    };

    InProcessDownload()
    {
        m_out.open(QIODevice::ReadWrite);
        m_err.open(QIODevice::ReadWrite);
        Out().setDevice(&m_out);
        Err().setDevice(&m_err);
    }
    ~InProcessDownload()
    {
        Out().setDevice(nullptr);
        Err().setDevice(nullptr);
    }
    InProcessDownload(const InProcessDownload &) = delete;
    InProcessDownload &operator=(const InProcessDownload &) = delete;

    // One download into file; the simulator (and its state file) is done with on return.
    Outcome Run(const QString &selection, const QString &file)
    {
        Outcome outcome;
        {
            CliLink cli;
            const QLatin1String sim("sim:");
            if (selection.startsWith(sim)) {
                QStringList args = {QStringLiteral("--sim=") + selection.mid(sim.size())};
                cli.TakeOptions(args);
                outcome.status = DownloadToFile(cli, file, [](ManualResetEvent &, int) {});
            } else {
                const bool wasSet = qEnvironmentVariableIsSet(kBridgeVariable);
                const QByteArray before = qgetenv(kBridgeVariable);
                qputenv(kBridgeVariable, selection.toUtf8());
                outcome.status = DownloadToFile(cli, file, [](ManualResetEvent &, int) {});
                if (wasSet)
                    qputenv(kBridgeVariable, before);
                else
                    qunsetenv(kBridgeVariable);
            }
        } // the simulator saves its memory here
        outcome.error = QString::fromUtf8(m_err.data()).trimmed();
        m_out.buffer().clear();
        m_out.seek(0);
        m_err.buffer().clear();
        m_err.seek(0);
        return outcome;
    }

    // A record file's bytes with the time its download began (bytes 4-7) cleared, so that two
    // downloads of one instrument compare equal; empty when the file cannot be read.
    static QByteArray WithoutDownloadTime(const QString &path)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        QByteArray bytes = f.readAll();
        if (bytes.size() >= 8)
            bytes.replace(4, 4, QByteArray(4, '\0'));
        return bytes;
    }

private:
    QBuffer m_out;
    QBuffer m_err;
};
