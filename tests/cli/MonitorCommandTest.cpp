// orvelin-cli monitor run as a program against the simulated instrument, reached without a chip
// (--sim) and through the CH9326 backend over the simulated chip (ORVELIN_BRIDGE=sim-chip:...):
// its lines, its ends (the seconds, Ctrl-C, SIGTERM, kill -9), other programs reading the
// session while it grows, and the session opened by dump, stats, export and plot.
#include "CliRunner.h"
#include "SimKinds.h"

#include "MonitorFile.h"
#include "RecordSet.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <csignal>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

// Drives the monitor command as a separate process and judges it by its exit status, its output
// and the session file it leaves. A run that ends by itself goes through Run; one the test must
// stop goes through Start and WaitForLines, which gather standard output until enough readings are
// printed. After the end the rest of the output is collected, and the file is opened again with
// MonitorFile to compare stored readings with printed ones. The fixture's tests run once for each
// kind of simulator, while the plain tests at the end build their own directory and environment
// and use Python to alter finished sessions.
class MonitorCommandTest : public ::testing::TestWithParam<SimKind>
{
protected:
    // A bridge set in the environment of whoever runs the tests would reach the program too, so it
    // is dropped here; WithSim puts one back for the chip kind alone.
    MonitorCommandTest() { env.remove(QStringLiteral("ORVELIN_BRIDGE")); }

    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // The arguments and environment that reach the simulator of this test's kind.
    QStringList WithSim(QStringList args, QProcessEnvironment &runEnv) const
    {
        // Both kinds get the same options. The chip kind receives them in the ORVELIN_BRIDGE
        // variable and leaves args as they came; the other gets one more argument and leaves
        // runEnv alone.
        const QString options = QStringLiteral("latency=off");
        if (GetParam() == SimKind::Chip)
            runEnv.insert(QStringLiteral("ORVELIN_BRIDGE"), QStringLiteral("sim-chip:") + options);
        else
            args << QStringLiteral("--sim=") + options;
        return args;
    }

    // For commands that end by themselves. It works on a copy of env because WithSim may add a
    // variable, and this method is const.
    CliResult Run(const QStringList &args) const
    {
        QProcessEnvironment runEnv = env;
        return RunCli(WithSim(args, runEnv), runEnv);
    }

    // Starts the command and waits for lines of standard output.
    void Start(QProcess &p, const QStringList &args) const
    {
        // For commands the test itself will stop. ASSERT_TRUE leaves this method and not the
        // calling test, so after a failed start the caller goes on with a process that is not
        // running, and WaitForLines then returns at once.
        QProcessEnvironment runEnv = env;
        p.setProcessEnvironment(runEnv);
        const QStringList all = WithSim(args, runEnv);
        // QProcess keeps its own copy of the environment, so it has to be set after WithSim has
        // had its chance to insert ORVELIN_BRIDGE.
        p.setProcessEnvironment(runEnv);
        p.start(QStringLiteral(ORV_CLI_PATH), all);
        ASSERT_TRUE(p.waitForStarted());
    }
    // Appends to out until it holds the given number of line ends, counted from the start of out
    // and not from this call. It also stops after a minute or when the process ends, so the caller
    // has to check what it got. The split gives one part more than there are line ends: two
    // finished lines make three parts, the last one empty or a line still being written.
    static QList<QByteArray> WaitForLines(QProcess &p, QByteArray &out, int lines)
    {
        const QDeadlineTimer deadline(60'000);
        // Each wait is at most a second, so the deadline and the state of the process are looked
        // at again even when nothing is printed.
        while (out.count('\n') < lines && !deadline.hasExpired() && p.state() == QProcess::Running)
            if (p.waitForReadyRead(1000))
                out += p.readAllStandardOutput();
        return out.split('\n');
    }

    // Removed with its contents when the fixture is destroyed. Each test, for each kind, has a
    // fixture of its own, so file names may repeat between tests.
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

// A line that is no JSON object gives an empty object, whose fields read as 0 or an empty string,
// so a bad line shows up as failed expectations on its fields.
QJsonObject JsonLine(const QByteArray &line) { return QJsonDocument::fromJson(line).object(); }

// Monitor, then open the session with everything that reads recordings.
TEST_P(MonitorCommandTest, ASessionRecordedThenDumpedCountedExportedAndPlotted)
{
    const QString file = Path("site.WMon");
    // No interval is given, so the command polls at its default of one second, which the session's
    // pollInterval confirms below: three seconds make three readings.
    const CliResult monitor =
        Run({QStringLiteral("monitor"), QStringLiteral("-o"), file, QStringLiteral("--seconds"), QStringLiteral("3"),
             QStringLiteral("--json")});
    ASSERT_EQ(monitor.status, 0) << monitor.err.toStdString();
    // The summary goes to standard error, which keeps standard output pure JSON lines.
    EXPECT_EQ(monitor.err, QStringLiteral("Saved 3 readings to %1\n").arg(file));
    // Trimmed first, as the line end after the third reading would otherwise give a fourth, empty
    // part.
    const QList<QByteArray> lines = monitor.rawOut.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 3);
    // The printed levels are the reference against which the dump and the export are compared
    // further down.
    std::vector<double> levels;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QJsonObject r = JsonLine(lines[i]);
        // The readings are numbered from 1, the list from 0.
        EXPECT_EQ(r[QStringLiteral("n")].toInt(), i + 1);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d$"))
                        .match(r[QStringLiteral("time")].toString())
                        .hasMatch());
        EXPECT_EQ(r[QStringLiteral("weighting")].toString(), QStringLiteral("A"));
        EXPECT_EQ(r[QStringLiteral("speed")].toString(), QStringLiteral("Fast"));
        EXPECT_GT(r[QStringLiteral("level")].toDouble(), 20.0);
        levels.push_back(r[QStringLiteral("level")].toDouble());
    }
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal"))); // closed: the log folded back

    // This handle stays open to the end of the test, so the commands below read the session while
    // another process has it open too.
    MonitorFile session;
    ASSERT_TRUE(session.Open(file)) << session.ErrorText().toStdString();
    // The end time is present because the session was closed in order; the kill test below expects
    // it absent.
    EXPECT_TRUE(session.Info().endMs);
    EXPECT_EQ(session.Info().pollInterval, 1);

    const CliResult dump = RunCli({QStringLiteral("dump"), file, QStringLiteral("--json")});
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QJsonObject d = QJsonDocument::fromJson(dump.rawOut).object();
    EXPECT_TRUE(d[QStringLiteral("session")].toBool());
    EXPECT_EQ(d[QStringLiteral("count")].toInt(), 3);
    EXPECT_EQ(d[QStringLiteral("gaps")].toInt(), 0);
    const QJsonArray readings = d[QStringLiteral("readings")].toArray();
    ASSERT_EQ(readings.size(), 3);
    // The same level takes two ways here, straight from the monitor's line and back out of the
    // file, and has to come out equal.
    for (qsizetype i = 0; i < 3; ++i)
        EXPECT_DOUBLE_EQ(readings[i].toObject()[QStringLiteral("level")].toDouble(), levels[std::size_t(i)]);

    const CliResult stats = RunCli({QStringLiteral("stats"), file, QStringLiteral("--json")});
    ASSERT_EQ(stats.status, 0) << stats.err.toStdString();
    EXPECT_EQ(QJsonDocument::fromJson(stats.rawOut).object()[QStringLiteral("count")].toInt(), 3);

    // An output name of "-" sends the export to standard output.
    const CliResult exported = RunCli({QStringLiteral("export"), file, QStringLiteral("-o"), QStringLiteral("-")});
    ASSERT_EQ(exported.status, 0) << exported.err.toStdString();
    // The exported text is UTF-16, so the raw bytes are used and the length is halved: 200 bytes
    // are 100 code units.
    const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(exported.rawOut.constData()),
                                            exported.rawOut.size() / 2);
    // The export shows levels with one decimal, so 52.3 is looked for as "52.3" anywhere in the
    // text.
    for (double level : levels)
        EXPECT_TRUE(text.contains(QString::number(level, 'f', 1))) << level;
    const CliResult xlsx = RunCli({QStringLiteral("export"), file, QStringLiteral("-o"), Path("site.xlsx")});
    EXPECT_EQ(xlsx.status, 0) << xlsx.err.toStdString();

    const CliResult plot = RunCli({QStringLiteral("plot"), file, QStringLiteral("-o"), Path("site.png")});
    ASSERT_EQ(plot.status, 0) << plot.err.toStdString();
    // The size of a file that does not exist is 0, so this covers a missing picture as well as an
    // empty one.
    EXPECT_TRUE(QFile(Path("site.png")).size() > 0);
}

TEST_P(MonitorCommandTest, ALineAReading)
{
    const CliResult monitor = Run({QStringLiteral("monitor"), QStringLiteral("-o"), Path("plain.WMon"),
                                   QStringLiteral("--seconds"), QStringLiteral("2")});
    ASSERT_EQ(monitor.status, 0) << monitor.err.toStdString();
    // Trimming takes off the last line end, so that two readings split into exactly two lines.
    const QStringList lines = monitor.out.trimmed().split('\n');
    ASSERT_EQ(lines.size(), 2);
    // Four fields parted by tabs: date and time, the level with one decimal and its unit, the
    // weighting, and the speed, for example "05/03/24 10:20:30", "52.3 dB", "A", "Fast". The
    // anchors refuse anything before or after them.
    const QRegularExpression line(
        QStringLiteral("^\\d\\d/\\d\\d/\\d\\d \\d\\d:\\d\\d:\\d\\d\\t\\d+\\.\\d dB\\t[AC]\\t(Fast|Slow)$"));
    for (const QString &l : lines)
        EXPECT_TRUE(line.match(l).hasMatch()) << l.toStdString();
}

#ifdef _WIN32
// The console's Ctrl-C ends the session cleanly, as on Linux: exit 0, the session closed and
// whole. It reaches every program of the console, this one too, which ignores it meanwhile. A
// program has a console under Wine when Wine was started on a terminal: tests/windows runs this
// test on one (ORV_CONSOLE_GIVEN), and without one it skips. Ctrl-Break takes the same way
// through the handler, but Wine's GenerateConsoleCtrlEvent sends Ctrl-C alone (Ctrl-Break fails
// with ERROR_INVALID_HANDLE), and the console's close no program can send.
BOOL WINAPI IgnoreStops(DWORD type) { return type == CTRL_C_EVENT; }

// Starts a session without a time limit, waits until it has printed two readings, sends Ctrl-C to
// the console and then compares the closed file with the printed lines.
TEST_P(MonitorCommandTest, CtrlCOfTheConsoleClosesTheSession)
{
    // CONOUT$ names the console of this process even when its standard output is redirected, so
    // opening it tells whether there is a console at all. The handle serves only this question and
    // is closed again.
    const HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        // Where the runner promised a console, its absence is a failure; a skip there would hide
        // that the test no longer runs.
        ASSERT_FALSE(qEnvironmentVariableIsSet("ORV_CONSOLE_GIVEN")) << "no console, where the runner gave one";
        GTEST_SKIP() << "this process has no console";
    }
    CloseHandle(console);
    {
        const QString file = Path("c.WMon");
        QProcess p;
        // On this console, not a hidden one of its own (QProcess's choice for a program
        // started from a process without a console window).
        p.setCreateProcessArgumentsModifier(
            [](QProcess::CreateProcessArguments *args) { args->flags &= ~DWORD(CREATE_NO_WINDOW); });
        Start(p, {QStringLiteral("monitor"), QStringLiteral("-o"), file});
        QByteArray out;
        // Two line ends split into three parts, so this says that two whole readings were printed
        // and the session is under way before it is stopped.
        ASSERT_GE(WaitForLines(p, out, 2).size(), 3);
        // Has to be in place before the event is sent, or the Ctrl-C would end the test program as
        // well.
        ASSERT_TRUE(SetConsoleCtrlHandler(&IgnoreStops, TRUE));
        // Process group 0 means every process that shares this console, the started command among
        // them.
        const bool sent = GenerateConsoleCtrlEvent(CTRL_C_EVENT, 0) != 0;
        // Read at once, as a later system call may overwrite the error code.
        const DWORD sendError = sent ? 0 : GetLastError();
        const bool finished = sent && p.waitForFinished(20000);
        // The handler is taken out before the assertions, since a failing ASSERT returns from the
        // test and would leave Ctrl-C ignored for the tests that follow. For the same reason the
        // results are only stored in sent and finished until here.
        SetConsoleCtrlHandler(&IgnoreStops, FALSE);
        ASSERT_TRUE(sent) << "error " << sendError;
        ASSERT_TRUE(finished);
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        // Readings printed between the last wait and the end are still in the pipe; without them
        // the count of lines would fall short of the readings stored.
        out += p.readAllStandardOutput();
        EXPECT_TRUE(p.readAllStandardError().startsWith("Saved "));

        MonitorFile session;
        ASSERT_TRUE(session.Open(file));
        EXPECT_TRUE(session.Info().endMs);
        // One printed line stands for one stored reading, so the two counts have to be equal, not
        // merely close.
        EXPECT_EQ(session.CountReadings(), out.count('\n'));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")));
    }
}
#endif

// Ctrl-C, SIGTERM and SIGHUP (a closed terminal) end the session cleanly: exit 0, the session
// closed and whole. On Windows these are the console's Ctrl-C (the test above), Ctrl-Break and
// close.
#ifndef _WIN32
TEST_P(MonitorCommandTest, CtrlCSigtermAndSighupCloseTheSession)
{
    // Each signal gets a process and a session file of its own, so no round meets the file of the
    // one before.
    for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
        SCOPED_TRACE(signal);
        const QString file = Path(signal == SIGINT ? "int.WMon" : signal == SIGTERM ? "term.WMon" : "hup.WMon");
        QProcess p;
        Start(p, {QStringLiteral("monitor"), QStringLiteral("-o"), file});
        QByteArray out;
        // The signal is sent only after two whole lines (three parts after the split), when the
        // command is surely recording.
        ASSERT_GE(WaitForLines(p, out, 2).size(), 3);
        ::kill(static_cast<pid_t>(p.processId()), signal);
        ASSERT_TRUE(p.waitForFinished(20000));
        // QProcess reports CrashExit for a program that a signal killed, so NormalExit shows that
        // the command caught the signal and returned by itself.
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0);
        // Takes in what was printed after the last wait, so that the lines can be counted against
        // the stored readings below.
        out += p.readAllStandardOutput();
        EXPECT_TRUE(p.readAllStandardError().startsWith("Saved "));

        MonitorFile session;
        ASSERT_TRUE(session.Open(file));
        EXPECT_TRUE(session.Info().endMs);
        EXPECT_EQ(session.CountReadings(), out.count('\n'));
        // Closed, and read without leaving a log or its index beside it.
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
        EXPECT_FALSE(QFile::exists(file + QStringLiteral("-shm")));
    }
}

// A reader of its lines that goes away (`monitor ... | head -2`) ends the session as Ctrl-C
// does, rather than killing the program with the session left open.
TEST_P(MonitorCommandTest, AReaderThatGoesAwayClosesTheSession)
{
    // No time limit is given, so it is the closed pipe that has to end this session.
    const QString file = Path("piped.WMon");
    const QString status = Path("status");
    QProcessEnvironment runEnv = env;
    const QStringList args = WithSim({QStringLiteral("monitor"), QStringLiteral("-o"), file}, runEnv);
    // The script finds the path of its status file in the environment, which spares quoting the
    // path inside the shell text.
    runEnv.insert(QStringLiteral("STATUS"), status);
    // After -c and the script, sh takes the next argument as $0, here the program, and the rest as
    // "$@", its arguments. A pipeline returns the status of its last command, head, so the group
    // in braces writes the program's own status to the file.
    const CliResult r = RunProgram(QStringLiteral("/bin/sh"),
                                   QStringList{QStringLiteral("-c"),
                                               QStringLiteral("{ \"$0\" \"$@\"; echo $? > \"$STATUS\"; } | head -2"),
                                               QStringLiteral(ORV_CLI_PATH)}
                                       + args,
                                   runEnv, 60000);
    EXPECT_EQ(r.out.count('\n'), 2);
    QFile code(status);
    ASSERT_TRUE(code.open(QIODevice::ReadOnly));
    EXPECT_EQ(code.readAll().trimmed(), "0"); // not 141, killed by SIGPIPE
    MonitorFile session;
    ASSERT_TRUE(session.Open(file));
    EXPECT_TRUE(session.Info().endMs);
    // Two is a lower bound: more readings may have been stored before a write to the closed pipe
    // failed. A count that can not be had becomes 0 and fails.
    EXPECT_GE(session.CountReadings().value_or(0), 2);
    EXPECT_FALSE(QFile::exists(file + QStringLiteral("-wal")));
}
#endif

// While the session grows, our reader and Python's sqlite3 see more each time; killed with
// kill -9, the session keeps every reading it printed (each is printed once committed).
TEST_P(MonitorCommandTest, ReadersSeeItGrowAndKillNineLosesNothingPrinted)
{
    const QString file = Path("killed.WMon");
    QProcess p;
    Start(p, {QStringLiteral("monitor"), QStringLiteral("-o"), file, QStringLiteral("--json")});
    QByteArray out;
    WaitForLines(p, out, 2);
    MonitorFile reader;
    // Opened while the command is still writing; this one handle is kept to see the session grow.
    ASSERT_TRUE(reader.Open(file)) << reader.ErrorText().toStdString();
    // A failed count becomes -1 and fails the comparison. Two lines were waited for and a reading
    // is printed after its commit, so at least two must be visible.
    const std::int64_t first = reader.CountReadings().value_or(-1);
    EXPECT_GE(first, 2);

    // A second opinion from a reader that shares no code with the program: it opens the file
    // read-only with a new connection for each count.
    const auto pythonCount = [&] {
        const CliResult r = RunProgram(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sqlite3, sys\n"
                            "c = sqlite3.connect('file:' + sys.argv[1] + '?mode=ro', uri=True)\n"
                            "print(c.execute('SELECT count(*) FROM readings').fetchone()[0])\n"),
             file},
            env, 30000);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return r.out.trimmed().toLongLong();
    };
    const std::int64_t pythonFirst = pythonCount();
    // Python counts later than our reader did, and readings are only added, so its count may be
    // higher but not lower.
    EXPECT_GE(pythonFirst, first);

    // The number waited for is the total since the start, as out keeps the earlier lines. With
    // pythonFirst at 3 it waits for 5 lines, and since each was committed before it was printed,
    // both readers must then count 5 or more.
    WaitForLines(p, out, int(pythonFirst) + 2);
    EXPECT_GE(reader.CountReadings().value_or(-1), pythonFirst + 2);
    EXPECT_GE(pythonCount(), pythonFirst + 2);

#ifdef _WIN32
    p.kill(); // TerminateProcess: nothing of the program runs on
#else
    ::kill(static_cast<pid_t>(p.processId()), SIGKILL);
#endif
    ASSERT_TRUE(p.waitForFinished(20000));
    // Shows that the process was really cut off and did not end in its ordinary way just before.
    EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    // Lines the command had already handed to the pipe outlive it, and they count as printed too.
    out += p.readAllStandardOutput();
    // Closed first, so that the session is opened afresh below, as after a crash, with no earlier
    // handle of this test on it.
    reader.Close();

    MonitorFile session;
    ASSERT_TRUE(session.Open(file)) << session.ErrorText().toStdString();
    EXPECT_FALSE(session.Info().endMs); // never closed
    RecordSet set;
    ASSERT_TRUE(session.ReadRecords(set));
    const QList<QByteArray> printed = out.trimmed().split('\n');
    // The kill may fall between the commit of a reading and its printing, so one stored but not
    // printed is allowed: 6 stored for 5 printed passes, 5 stored for 6 printed does not.
    ASSERT_GE(set.RecordCount(), printed.size());
    for (qsizetype i = 0; i < printed.size(); ++i) {
        const QJsonObject r = JsonLine(printed[i]);
        // The printed time is in milliseconds and the record set's in whole seconds, so the
        // division drops the rest: 1700000000123 becomes 1700000000.
        EXPECT_EQ(set.times.At(int(i)), r[QStringLiteral("pcMs")].toInteger() / 1000) << i;
        // Compared as floats, since the printed double and the stored level need not agree in the
        // last bits.
        EXPECT_FLOAT_EQ(set.readings[std::size_t(i)].Level(), float(r[QStringLiteral("level")].toDouble())) << i;
    }
}

// Runs each TEST_P above once for every entry of kBothSimKinds, with SimKindName giving the ending
// of the test's name.
INSTANTIATE_TEST_SUITE_P(Bridges, MonitorCommandTest, kBothSimKinds, SimKindName);

// Each row is a set of arguments with the exact text expected on standard error, so a change to a
// message or to the usage line has to be made here too.
TEST(MonitorCommandArguments, WrongArgumentsAreRefusedBeforeAnything)
{
    QTemporaryDir dir;
    // Only a name: no row may create it, which is checked after the loop.
    const QString file = dir.filePath(QStringLiteral("s.WMon"));
    const QString usage = QStringLiteral(
        "usage: orvelin-cli monitor -o FILE.WMon [--seconds N] [--interval S] [--json] [--replace]\n");
    const struct {
        QStringList args;
        QString err;
    } rows[] = {
        {{}, usage},
        {{"--seconds", "2"}, usage},
        {{"-o"}, "monitor: -o needs a value\n"},
        {{"-o", file, "--interval", "0"}, "monitor: --interval takes a whole number of seconds from 1 to 10\n"},
        {{"-o", file, "--interval", "11"}, "monitor: --interval takes a whole number of seconds from 1 to 10\n"},
        {{"-o", file, "--interval", "1.5"}, "monitor: --interval takes a whole number of seconds from 1 to 10\n"},
        {{"-o", file, "--seconds", "0"}, "monitor: --seconds takes a whole number from 1 to 2000000000\n"},
        {{"-o", file, "--seconds"}, "monitor: --seconds needs a value\n"},
        {{"-o", file, "extra"}, "monitor: unexpected argument 'extra'\n"},
        {{"-o", file, "--", "extra"}, "monitor: unexpected argument 'extra'\n"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.args.join(' ').toStdString());
        // The simulator is asked for in front of every row, so a refusal can not come from a
        // missing instrument.
        const CliResult r = RunCli(QStringList{QStringLiteral("monitor"), QStringLiteral("--sim")} + row.args);
        // Status 2 stands for wrong arguments; the next test meets 3 for no device and 1 for a
        // file that can not be saved.
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err, row.err);
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_FALSE(QFile::exists(file));
}

// First without any simulator, then on one with a file already in the way, first kept and then
// replaced.
TEST(MonitorCommandArguments, NoDeviceAndAnExistingFile)
{
    QTemporaryDir dir;
    QProcessEnvironment real = QProcessEnvironment::systemEnvironment();
    // Without the variable and without --sim the command looks for a real bridge, so this part
    // needs a machine with none plugged in.
    real.remove(QStringLiteral("ORVELIN_BRIDGE"));
    const QString file = dir.filePath(QStringLiteral("s.WMon"));
    const CliResult none = RunCli({QStringLiteral("monitor"), QStringLiteral("-o"), file}, real);
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(none.err, QStringLiteral("no device: no CH9326 bridge (USB 1A86:E010) found\n"));
    // The device is looked for before the file is made, so a failed start leaves no empty session
    // behind.
    EXPECT_FALSE(QFile::exists(file));

    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("an earlier week of readings");
    }
    const QStringList args = {QStringLiteral("monitor"), QStringLiteral("-o"), file, QStringLiteral("--seconds"),
                              QStringLiteral("1"), QStringLiteral("--sim=latency=off")};
    const CliResult kept = RunCli(args, real);
    EXPECT_EQ(kept.status, 1);
    EXPECT_EQ(kept.err,
              QStringLiteral("File:%1 Can not be saved! The file exists (--replace replaces it)\n").arg(file));
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The refusal must come before the file is opened for writing, so its old content has to be
    // there to the last byte.
    EXPECT_EQ(f.readAll(), "an earlier week of readings");
    // Closed before the next run, as Windows does not let a file be replaced while it is held open
    // here.
    f.close();

    const CliResult replaced = RunCli(args + QStringList{QStringLiteral("--replace")}, real);
    EXPECT_EQ(replaced.status, 0) << replaced.err.toStdString();
    MonitorFile session;
    EXPECT_TRUE(session.Open(file));
    // One reading from one second: the new session holds nothing of the old file.
    EXPECT_EQ(session.CountReadings(), 1);
}

// Any name up to 251 bytes makes a session; longer ones leave no room for its log's name and are
// refused with that reason, and nothing is made.
TEST(MonitorCommandArguments, NamesUpTo251BytesAndTheReasonBeyond)
{
    // The log's name adds the 4 of "-wal": 251 + 4 = 255 just fits, 252 + 4 = 256 does not. At 255
    // the name itself would still fit, and only the log's is too long.
    for (const int length : {233, 234, 251, 252, 255}) {
        SCOPED_TRACE(length);
        QTemporaryDir dir;
        // The ending .WMon takes 5, so a length of 251 is made of 246 letters and the ending.
        const QString file = dir.filePath(QString(length - 5, QLatin1Char('n')) + QStringLiteral(".WMon"));
        const CliResult r = RunCli({QStringLiteral("monitor"), QStringLiteral("--sim=latency=off"), QStringLiteral("-o"),
                                    file, QStringLiteral("--seconds"), QStringLiteral("1")});
        if (length <= 251) {
            ASSERT_EQ(r.status, 0) << r.err.toStdString();
            MonitorFile session;
            ASSERT_TRUE(session.Open(file)) << session.ErrorText().toStdString();
            EXPECT_EQ(session.CountReadings(), 1);
            // Hidden files are listed too, so a log, an index or a temporary file left beside the
            // session would show. The directory is new for each length.
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
            continue;
        }
        EXPECT_EQ(r.status, 1);
#ifdef _WIN32
        const QString unit = QStringLiteral("characters"); // NTFS's measure, UTF-16 units
#else
        const QString unit = QStringLiteral("bytes");
#endif
        // Only the end is compared, as the message begins with the long path.
        EXPECT_TRUE(r.err.endsWith("Can not be saved! The name is too long for a session: it may have at most 251 " + unit
                                   + ", so that the name of its log (4 " + unit + " more) fits in the 255 a name may have\n"))
            << r.err.toStdString();
        // Without NoDotAndDotDot the entries "." and ".." would count, and no directory would ever
        // be empty.
        EXPECT_TRUE(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    }
}

// Files that are neither a recording nor a session this program reads, for every command that
// reads one: the desktop program's two lines, a third with the reason when there is one.
TEST(MonitorCommandArguments, ReadersRefuseWhatIsNeither)
{
    QTemporaryDir dir;
    const QString garbage = dir.filePath(QStringLiteral("garbage.WMon"));
    {
        QFile f(garbage);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'x'));
    }
    const QString newer = dir.filePath(QStringLiteral("newer.WMon"));
    {
        QProcessEnvironment sim = QProcessEnvironment::systemEnvironment();
        sim.insert(QStringLiteral("ORVELIN_BRIDGE"), QStringLiteral("sim:latency=off"));
        // A genuine session is recorded first and only its version number is changed afterwards,
        // so the version alone can be the cause of the refusal.
        ASSERT_EQ(RunCli({QStringLiteral("monitor"), QStringLiteral("-o"), newer, QStringLiteral("--seconds"),
                          QStringLiteral("1")},
                         sim)
                      .status,
                  0);
        const CliResult altered = RunProgram(
            QStringLiteral("python3"),
            {QStringLiteral("-c"),
             QStringLiteral("import sqlite3, sys\n"
                            "c = sqlite3.connect(sys.argv[1])\n"
                            "c.execute(\"UPDATE meta SET value = 7 WHERE key = 'schema_version'\")\n"
                            "c.commit()\n"),
             newer},
            QProcessEnvironment::systemEnvironment(), 30000);
        ASSERT_EQ(altered.status, 0) << altered.err.toStdString();
    }
    const QString reason =
        QStringLiteral("The session was written by a newer version of the program (session format 7; this version "
                       "reads up to 1).");
    const QString out = dir.filePath(QStringLiteral("out"));
    // The file to read is appended to each command in the loop, after the options.
    const QStringList commands[] = {{QStringLiteral("dump")},
                                    {QStringLiteral("stats")},
                                    {QStringLiteral("export"), QStringLiteral("-o"), out + QStringLiteral(".txt")},
                                    {QStringLiteral("plot"), QStringLiteral("-o"), out + QStringLiteral(".png")}};
    // plot's Qt wants a runtime folder of the user's own, or says so on standard error.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path());
    for (const QStringList &command : commands) {
        SCOPED_TRACE(command.first().toStdString());
        const CliResult bad = RunCli(command + QStringList{garbage}, env);
        EXPECT_EQ(bad.status, 1);
        // For plain garbage there are two lines and no reason, while the newer session below adds
        // its reason as a third.
        EXPECT_EQ(bad.err, QStringLiteral("File:%1\nCan not be opened!\n").arg(garbage));
        const CliResult tooNew = RunCli(command + QStringList{newer}, env);
        EXPECT_EQ(tooNew.status, 1);
        EXPECT_EQ(tooNew.err, QStringLiteral("File:%1\nCan not be opened!\n%2\n").arg(newer, reason));
    }
    // The input is refused before the output is created, so neither target may exist.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".txt")));
    EXPECT_FALSE(QFile::exists(out + QStringLiteral(".png")));
}

// Sessions made to hurt their reader, for every command that reads one: refused at once with
// the reason (the row named), nothing on standard output (no "inf"), and no file of theirs
// made or replaced.
TEST(MonitorCommandArguments, ReadersRefuseAHostileSessionAndWriteNothing)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), dir.path()); // for plot's Qt
    // Records a session of three readings, changes it with the given SQL and returns its path. It
    // uses EXPECT because ASSERT can not stand in a function that returns a value.
    const auto hostile = [&](const char *name, const char *sql) {
        const QString path = dir.filePath(QLatin1String(name));
        QProcessEnvironment sim = env;
        sim.insert(QStringLiteral("ORVELIN_BRIDGE"), QStringLiteral("sim:latency=off"));
        // Three seconds, so that there is a reading 2 for the first change to hit.
        EXPECT_EQ(RunCli({QStringLiteral("monitor"), QStringLiteral("-o"), path, QStringLiteral("--seconds"),
                          QStringLiteral("3")},
                         sim)
                      .status,
                  0);
        // executescript takes several statements in one text, which the second change needs: it
        // renames the table and then creates a view in its place.
        const CliResult altered = RunProgram(QStringLiteral("python3"),
                                             {QStringLiteral("-c"),
                                              QStringLiteral("import sqlite3, sys\n"
                                                             "c = sqlite3.connect(sys.argv[1])\n"
                                                             "c.executescript(sys.argv[2])\n"
                                                             "c.commit()\n"),
                                              path, QString::fromLatin1(sql)},
                                             env, 30000);
        EXPECT_EQ(altered.status, 0) << altered.err.toStdString();
        return path;
    };
    // Filling the array records and alters both sessions. The first holds a level far outside 0 to
    // 65535, which could turn sums into "inf". The second replaces the readings with a view that
    // counts up without end, so a reader that started on its rows would never finish; the expected
    // reason names the renamed table, not a row.
    const struct {
        QString path;
        QString reason;
    } files[] = {
        {hostile("loud.WMon", "UPDATE readings SET level = 1e308 WHERE id = 2"),
         QStringLiteral("The session file is damaged: reading 2: its level is not a whole number from 0 to 65535")},
        {hostile("endless.WMon",
                 "ALTER TABLE readings RENAME TO kept; CREATE VIEW readings AS WITH RECURSIVE c(i) AS (SELECT 1 "
                 "UNION ALL SELECT i + 1 FROM c) SELECT i AS id, 0 AS pc_ms, 0 AS device_time, 500 AS level, 0 AS "
                 "weighting, 0 AS speed, 0 AS low_limit, 0 AS high_limit FROM c"),
         QStringLiteral("The session file is damaged: it holds the table kept, which a session does not")},
    };
    const QString txt = dir.filePath(QStringLiteral("out.txt"));
    const QString png = dir.filePath(QStringLiteral("out.png"));
    const QString pdf = dir.filePath(QStringLiteral("out.pdf"));
    {
        // An output that already exists must survive a refused export, while the picture and the
        // report must not appear at all.
        QFile earlier(txt);
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("an earlier export");
    }
    const QStringList commands[] = {{QStringLiteral("dump")},
                                    {QStringLiteral("dump"), QStringLiteral("--json")},
                                    {QStringLiteral("stats"), QStringLiteral("--json")},
                                    {QStringLiteral("stats")},
                                    {QStringLiteral("export"), QStringLiteral("-o"), txt},
                                    {QStringLiteral("plot"), QStringLiteral("-o"), png},
                                    {QStringLiteral("report"), QStringLiteral("-o"), pdf}};
    // Taken after the sessions and the earlier export were made, so any file added or removed by a
    // command makes the later list differ.
    const QStringList before = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden);
    for (const auto &file : files) {
        for (const QStringList &command : commands) {
            SCOPED_TRACE((command.join(' ') + ' ' + file.path).toStdString());
            const CliResult r = RunCli(command + QStringList{file.path}, env);
            EXPECT_EQ(r.status, 1);
            EXPECT_EQ(r.err, QStringLiteral("File:%1\nCan not be opened!\n%2\n").arg(file.path, file.reason));
            // The raw bytes are looked at, so not even the beginning of a dump or of a JSON object
            // may have gone out before the refusal.
            EXPECT_TRUE(r.rawOut.isEmpty());
        }
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), before);
    // The list above compares names only, so the content of the earlier export is checked on its
    // own.
    QFile earlier(txt);
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "an earlier export");
}

} // namespace
