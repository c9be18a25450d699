// --trace FILE on the companion's instrument commands: a trace that would be the command's own
// output, or a file of the simulator's selection (its replay trace, its state), is refused with
// the reason before anything runs: no exchange, no file, no temporary left.

#include "CliRunner.h"
#include "TraceReader.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <tuple>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

namespace {

class TraceCommandsTest : public ::testing::Test
{
protected:
    TraceCommandsTest() { env.remove(QStringLiteral("ORVELIN_BRIDGE")); }

    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }
    QStringList Files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST_F(TraceCommandsTest, ATraceThatIsAnotherFileOfTheCommandIsRefusedBeforeAnythingRuns)
{
    const QString sim = QStringLiteral("--sim=latency=off,records=30");
    // A trace to replay, so that replay= names a file that exists.
    const QString replay = Path("cable.trace");
    const CliResult made = RunCli({QStringLiteral("identify"), sim, QStringLiteral("--trace"), replay}, env);
    ASSERT_EQ(made.status, 0) << made.err.toStdString();
    const QString state = Path("meter.sim");
    struct Row {
        const char *what;
        QStringList args;
        QString reason;
    };
    const Row rows[] = {
        {"download, the same name",
         {QStringLiteral("download"), QStringLiteral("-o"), Path("a.WRec"), sim, QStringLiteral("--trace"), Path("a.WRec")},
         QStringLiteral("is the file -o names")},
        {"download, another name of the same place",
         {QStringLiteral("download"), QStringLiteral("-o"), Path("a.WRec"), sim, QStringLiteral("--trace"),
          dir.path() + QStringLiteral("/./x/../a.WRec")},
         QStringLiteral("is the file -o names")},
        {"monitor",
         {QStringLiteral("monitor"), QStringLiteral("-o"), Path("s.WMon"), QStringLiteral("--seconds"), QStringLiteral("1"), sim,
          QStringLiteral("--trace"), Path("s.WMon")},
         QStringLiteral("is the file -o names")},
        {"the trace replayed",
         {QStringLiteral("identify"), QStringLiteral("--sim=replay=") + replay, QStringLiteral("--trace"), replay},
         QStringLiteral("is the file replay=") + replay + QStringLiteral(" names")},
        {"the simulator's state",
         {QStringLiteral("identify"), sim + QStringLiteral(",state=") + state, QStringLiteral("--trace"), state},
         QStringLiteral("is the file state=") + state + QStringLiteral(" names")},
    };
    const QByteArray replayBytes = [&] {
        QFile f(replay);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const CliResult r = RunCli(row.args, env);
        EXPECT_EQ(r.status, 2);
        EXPECT_TRUE(r.err.startsWith(QStringLiteral("--trace: '"))) << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(row.reason)) << r.err.toStdString();
        EXPECT_TRUE(r.err.endsWith(QStringLiteral("a trace needs a file of its own\n"))) << r.err.toStdString();
        EXPECT_EQ(Files(), QStringList{QStringLiteral("cable.trace")}); // nothing written, no temporary
        QFile f(replay);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), replayBytes);
    }

#ifdef Q_OS_UNIX
    // The same file under another hard link: the writing rule's input check refuses it.
    const QString output = Path("b.WRec");
    ASSERT_TRUE(QFile::copy(replay, output));
    ASSERT_EQ(::link(QFile::encodeName(output).constData(), QFile::encodeName(Path("b.trace")).constData()), 0);
    const CliResult linked = RunCli(
        {QStringLiteral("download"), QStringLiteral("-o"), output, sim, QStringLiteral("--trace"), Path("b.trace")}, env);
    EXPECT_EQ(linked.status, 1);
    EXPECT_TRUE(linked.err.contains(QLatin1String("It is the file the data come from"))) << linked.err.toStdString();
    QFile kept(output);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), replayBytes);
#endif

    // Files of their own: the command runs and both are written.
    const CliResult apart = RunCli(
        {QStringLiteral("download"), QStringLiteral("-o"), Path("c.WRec"), sim, QStringLiteral("--trace"), Path("c.trace")}, env);
    EXPECT_EQ(apart.status, 0) << apart.err.toStdString();
    EXPECT_TRUE(QFile::exists(Path("c.WRec")));
    EXPECT_TRUE(QFile::exists(Path("c.trace")));
}

namespace {

// The bridge's writes and reads as a trace holds them: kind, result and bytes.
std::vector<std::tuple<TraceKind, bool, std::vector<std::uint8_t>>> ExchangesOf(const QString &trace)
{
    std::vector<std::tuple<TraceKind, bool, std::vector<std::uint8_t>>> seen;
    TraceReader reader;
    QString error;
    EXPECT_TRUE(reader.Read(
        trace,
        [&seen](const TraceEvent &e, int, QString *) {
            if (e.kind == TraceKind::Write || e.kind == TraceKind::Read)
                seen.emplace_back(e.kind, e.ok, e.bytes);
            return true;
        },
        &error))
        << error.toStdString();
    return seen;
}

struct CliLineRow {
    const char *name;
    const char *faults; // the live simulator's options
    int status;         // download's exit status on that line
};

// download traced on a simulator, then again on the replay of its trace (speed 0): the same
// standard error, status, exchanges byte for byte and file but its download time (bytes 4-7). Over the instrument alone
// (--sim) and the CH9326 backend over the chip (ORVELIN_BRIDGE=sim-chip:...).
class DownloadReplayCliTest : public ::testing::TestWithParam<std::tuple<bool, CliLineRow>>
{
protected:
    DownloadReplayCliTest() { env.remove(QStringLiteral("ORVELIN_BRIDGE")); }

    bool Chip() const { return std::get<0>(GetParam()); }
    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // download -o output on the simulator with these options, traced into trace.
    CliResult Download(const QString &options, const QString &output, const QString &trace) const
    {
        QStringList args{QStringLiteral("download"), QStringLiteral("-o"), output, QStringLiteral("--trace"), trace};
        QProcessEnvironment runEnv = env;
        if (Chip())
            runEnv.insert(QStringLiteral("ORVELIN_BRIDGE"), QStringLiteral("sim-chip:") + options);
        else
            args << QStringLiteral("--sim=") + options;
        return RunCli(args, runEnv);
    }
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

} // namespace

TEST_P(DownloadReplayCliTest, TheReplaySaysAndSavesWhatTheLiveDownloadDid)
{
    const CliLineRow row = std::get<1>(GetParam());
    QString options = QStringLiteral("latency=off,records=70,state=%1").arg(Path("meter.sim"));
    if (*row.faults != '\0')
        options += QLatin1Char(',') + QLatin1String(row.faults);
    const CliResult live = Download(options, Path("live.WRec"), Path("live.trace"));
    ASSERT_EQ(live.status, row.status) << live.err.toStdString();
    const CliResult replay =
        Download(QStringLiteral("replay=%1,speed=0").arg(Path("live.trace")), Path("replay.WRec"), Path("replay.trace"));

    EXPECT_EQ(replay.status, live.status);
    EXPECT_EQ(QString(replay.err).replace(QLatin1String("replay.WRec"), QLatin1String("live.WRec")), live.err);
    const QByteArray liveFile = Bytes(Path("live.WRec"));
    const QByteArray replayFile = Bytes(Path("replay.WRec"));
    ASSERT_EQ(replayFile.size(), liveFile.size());
    EXPECT_EQ(replayFile.left(4), liveFile.left(4));
    EXPECT_EQ(replayFile.mid(8), liveFile.mid(8));
    if (row.status == 0)
        EXPECT_EQ(liveFile.size(), 88 + 2 * 70);
    else
        EXPECT_TRUE(liveFile.isEmpty());
    EXPECT_EQ(ExchangesOf(Path("replay.trace")), ExchangesOf(Path("live.trace")));
}

INSTANTIATE_TEST_SUITE_P(Lines, DownloadReplayCliTest,
                         ::testing::Combine(::testing::Bool(),
                                            ::testing::Values(CliLineRow{"clean", "", 0},
                                                              CliLineRow{"drops", "drop=0.15,seed=3", 0},
                                                              CliLineRow{"dead", "drop=1,clean=6", 7})),
                         [](const auto &row) {
                             return std::string(std::get<0>(row.param) ? "Chip_" : "Instrument_") + std::get<1>(row.param).name;
                         });
