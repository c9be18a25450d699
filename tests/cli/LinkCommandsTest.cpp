// The instrument commands of orvelin-cli, run as a program against the simulated instrument,
// reached without a chip (--sim) and through the CH9326 backend over the simulated chip (the same
// options in ORVELIN_BRIDGE=sim-chip:...). The simulator's state file carries one instrument from
// call to call, and is read back here to see what the instrument recorded.
#include "CliRunner.h"
#include "SimKinds.h"

#include "SimInstrument.h"
#include "SimStateFile.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <csignal>

namespace {

// Runs the command-line program as a separate process for each step and checks its exit status,
// its output and what the simulated instrument stored. A test builds its arguments with Sim(), and
// Run() passes them on as they are or moves the simulator choice into the environment, depending
// on the test's parameter. The processes share nothing but the state file in the test's own
// directory, so a later command sees what an earlier one programmed, and the order of calls within
// a test matters. Checks then read the text output, the JSON output, or the state file itself
// through Instrument().
class LinkCommandsTest : public ::testing::TestWithParam<SimKind>
{
protected:
    // A value inherited from the shell would choose a bridge for every command. Without it, a
    // command that names no simulator looks for the real cable, which the status 3 check relies
    // on.
    LinkCommandsTest() { env.remove(QStringLiteral("ORVELIN_BRIDGE")); }

    // --sim with the instrument kept in this test's state file.
    QString Sim(const QString &more = QString(), const QString &accel = QStringLiteral("1000")) const
    {
        // Both values are filled in by one arg() call, so a "%1" inside the directory name is not
        // replaced in turn. Sim("clean=6,drop=0.9") ends in
        // ",state=<dir>/meter.sim,clean=6,drop=0.9".
        QString sim = QStringLiteral("--sim=latency=off,records=0,accel=%1,state=%2").arg(accel, StatePath());
        if (!more.isEmpty())
            sim += QLatin1Char(',') + more;
        return sim;
    }
    // GoogleTest builds a new fixture for each test, so the path is fresh for each one and no
    // instrument carries over from another test.
    QString StatePath() const { return dir.filePath(QStringLiteral("meter.sim")); }
    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Takes its own copy of the arguments because ChooseSimulator may remove some of them.
    CliResult Run(QStringList args) const
    {
        // A copy, so that a simulator chosen for this call does not stay in env for the next one.
        QProcessEnvironment runEnv = env;
        ChooseSimulator(args, runEnv);
        return RunCli(args, runEnv);
    }

    // Over the simulated chip, --sim[=OPTIONS] becomes ORVELIN_BRIDGE=sim-chip[:OPTIONS].
    void ChooseSimulator(QStringList &args, QProcessEnvironment &runEnv) const
    {
        // Without the chip the program takes --sim itself, so arguments and environment stay as
        // they are.
        if (GetParam() != SimKind::Chip)
            return;
        // The loop header has no increment because erase() already returns the element after the
        // removed one. The scan does not stop at "--", so a --sim placed after it is taken out as
        // well.
        for (auto it = args.begin(); it != args.end();) {
            if (*it == QLatin1String("--sim") || it->startsWith(QLatin1String("--sim="))) {
                // mid(5) drops "--sim" and leaves "=OPTIONS", whose first character then becomes a
                // colon: "--sim=latency=off,ident=1" turns into "sim-chip:latency=off,ident=1".
                runEnv.insert(QStringLiteral("ORVELIN_BRIDGE"), QStringLiteral("sim-chip") + it->mid(5).replace(0, 1, QLatin1Char(':')));
                it = args.erase(it);
            } else {
                ++it;
            }
        }
    }

    // Output that is not a JSON object gives an empty one, in which a missing number reads as 0
    // and a missing flag as false. The status is checked with EXPECT because ASSERT cannot be used
    // in a function that returns a value.
    QJsonObject Json(const QStringList &args) const
    {
        const CliResult r = Run(args);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        return QJsonDocument::fromJson(r.out.toUtf8()).object();
    }

    // Reads the state file directly, without going through the program, so a test can compare the
    // program's answers with an independent source. Call it after a command that used Sim(), since
    // a file that does not load fails the check.
    SimMemory Instrument() const
    {
        SimMemory memory;
        EXPECT_EQ(LoadSimState(StatePath(), memory, nullptr), SimStateLoad::Loaded);
        return memory;
    }

    // Programs a recording that starts at once and waits until the simulated instrument has
    // filled it (its clock runs a thousand times fast).
    void RecordThirty()
    {
        // Thirty readings one second apart last 30 seconds on the instrument's clock, about 30 ms
        // of real time at accel=1000.
        const CliResult set = Run({QStringLiteral("set-params"), Sim(), QStringLiteral("totalRecords=30"),
                                   QStringLiteral("intervalValue=1"), QStringLiteral("intervalUnit=sec"),
                                   QStringLiteral("startMode=immediately"), QStringLiteral("testName=E2E")});
        // A fatal failure here, or at the end of the loop, ends this helper only; the test that
        // called it runs on.
        ASSERT_EQ(set.status, 0) << set.err.toStdString();
        EXPECT_EQ(set.out, QStringLiteral("The meter is recording data...\n"));
        // The sleeps alone allow two seconds, and each poll adds the time of one program run, so
        // the loop is bounded yet far longer than the recording needs.
        for (int i = 0; i < 100; ++i) {
            const QJsonObject live = Json({QStringLiteral("live"), QStringLiteral("--json"), Sim()});
            // A failed live command gives an empty object, which also reads as not recording. The
            // count check then sees 0 in place of 30 and reports it.
            if (!live[QStringLiteral("recording")].toBool()) {
                EXPECT_EQ(live[QStringLiteral("storedCount")].toInt(), 30);
                return;
            }
            QThread::msleep(20);
        }
        FAIL() << "the recording did not finish";
    }

    // Checks a downloaded file, through `dump`, against the simulated instrument's memory.
    void ExpectFileHoldsTheRecording(const QString &file)
    {
        // Valid only after RecordThirty(), whose count, one-second interval and test name are
        // built into the checks below.
        const SimMemory memory = Instrument();
        // The stored block goes through FromInstrumentOrder before its start time is used.
        const ParamBlock rec = SimInstrument::FromInstrumentOrder(memory.recording);
        const QJsonObject dump = Json({QStringLiteral("dump"), file, QStringLiteral("--json")});
        const QJsonArray readings = dump[QStringLiteral("readings")].toArray();
        // Sizes must match before the loop indexes memory.readings by the file's positions.
        ASSERT_EQ(readings.size(), static_cast<qsizetype>(memory.readings.size()));
        // Without the fixed number, an empty file and an empty memory would agree and pass.
        ASSERT_EQ(readings.size(), 30);
        for (qsizetype i = 0; i < readings.size(); ++i) {
            const QJsonObject r = readings[i].toObject();
            // Times count in seconds and the interval is one second, so reading i lies i after the
            // start: with a start of 1000, the last reading is at 1029.
            EXPECT_EQ(r[QStringLiteral("count")].toInteger(), static_cast<qint64>(rec.startTime + i)) << i;
            // The memory holds tenths of a decibel, so 507 must appear as 50.7. The tolerance
            // covers only floating-point rounding.
            EXPECT_NEAR(r[QStringLiteral("level")].toDouble(), memory.readings[static_cast<std::size_t>(i)] / 10.0,
                        1e-9)
                << i;
        }
        EXPECT_EQ(dump[QStringLiteral("params")].toArray()[2].toObject()[QStringLiteral("text")].toString(),
                  QStringLiteral("E2E"));
    }

    // Deleted with the fixture, together with the state file and the downloads in it.
    QTemporaryDir dir;
    // Initialised before the constructor body runs, which then takes the bridge variable out of
    // this copy.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
};

// The whole path over one instrument: each command is a new process, and the recording reaches the
// download only through the state file.
TEST_P(LinkCommandsTest, ProgramRecordDownloadAndDump)
{
    const CliResult id = Run({QStringLiteral("identify"), Sim()});
    ASSERT_EQ(id.status, 0) << id.err.toStdString();
    RecordThirty();

    const QJsonObject params = Json({QStringLiteral("params"), QStringLiteral("--recording"), QStringLiteral("--json"), Sim()});
    const QJsonObject fields = params[QStringLiteral("fields")].toObject();
    // The recording ran to its end, so the number of readings taken equals the number asked for.
    EXPECT_EQ(fields[QStringLiteral("testRecords")].toInt(), 30);
    EXPECT_EQ(fields[QStringLiteral("totalRecords")].toInt(), 30);
    EXPECT_EQ(fields[QStringLiteral("startMode")].toString(), QStringLiteral("immediately"));

    const QString file = Path("first.WRec");
    const CliResult download = Run({QStringLiteral("download"), QStringLiteral("-o"), file, Sim()});
    ASSERT_EQ(download.status, 0) << download.err.toStdString();
    // Only the end is compared, as earlier progress output comes before it.
    EXPECT_TRUE(download.out.endsWith(QStringLiteral("100%(30/30)\nSaved 30 readings to %1\n").arg(file)));
    ExpectFileHoldsTheRecording(file);
}

// One recording serves both downloads, since downloading leaves it in the instrument. The first
// must deliver every reading despite the faults, the second must give up.
TEST_P(LinkCommandsTest, FaultsTheRetryAbsorbsAndFaultsItCannot)
{
    RecordThirty();
    // Identification, live values and the preparation (six exchanges) pass; the record blocks
    // then meet lost, short, long and misnumbered replies.
    const QString absorbed = Path("absorbed.WRec");
    const CliResult good = Run({QStringLiteral("download"), QStringLiteral("-o"), absorbed,
                                Sim(QStringLiteral("clean=6,seed=5,drop=0.1,short=0.05,long=0.05,echo=0.05"))});
    ASSERT_EQ(good.status, 0) << good.err.toStdString();
    ExpectFileHoldsTheRecording(absorbed);

    const QString lost = Path("lost.WRec");
    // With nine replies in ten lost, the retry runs out. The six clean exchanges make sure the
    // failure falls in the record blocks and not in the connection, which has other statuses.
    const CliResult bad =
        Run({QStringLiteral("download"), QStringLiteral("-o"), lost, Sim(QStringLiteral("clean=6,drop=0.9"))});
    EXPECT_EQ(bad.status, 7);
    EXPECT_EQ(bad.err, QStringLiteral("Download Error!\n"));
    // A download that fails must not leave a partial file under the requested name.
    EXPECT_FALSE(QFile::exists(lost));
}

// Stores a full set of valid parameters, tries one bad assignment after another, and then requires
// the stored fields to be exactly as they were.
TEST_P(LinkCommandsTest, SetParamsAppliesTheDialogsRulesAndRefusesWholeCommands)
{
    // Later refusals depend on these values: the limits 35 and 80 make alarmLow=85 and
    // alarmHigh=35 invalid, and the unit hour makes intervalValue=25 too large.
    const CliResult set = Run({QStringLiteral("set-params"), Sim(), QStringLiteral("address=17"),
                               QStringLiteral("serialNumber=SN-0042"), QStringLiteral("testName=Straße 7"),
                               QStringLiteral("totalRecords=500"), QStringLiteral("intervalUnit=hour"),
                               QStringLiteral("intervalValue=2"), QStringLiteral("alarmLow=35"),
                               QStringLiteral("alarmHigh=80"), QStringLiteral("sampleSpeed=slow"),
                               QStringLiteral("weighting=C"), QStringLiteral("startMode=manual")});
    ASSERT_EQ(set.status, 0) << set.err.toStdString();
    EXPECT_EQ(set.out, QStringLiteral("To recording data,you must press the button on the meter.\n"));
    const QJsonObject before = Json({QStringLiteral("params"), QStringLiteral("--json"), Sim()})[QStringLiteral("fields")].toObject();
    EXPECT_EQ(before[QStringLiteral("address")].toInt(), 17);
    EXPECT_EQ(before[QStringLiteral("serialNumber")].toString(), QStringLiteral("SN-0042"));
    EXPECT_EQ(before[QStringLiteral("testName")].toString(), QStringLiteral("Straße 7"));
    EXPECT_EQ(before[QStringLiteral("totalRecords")].toInt(), 500);
    EXPECT_EQ(before[QStringLiteral("intervalUnit")].toString(), QStringLiteral("hour"));
    EXPECT_EQ(before[QStringLiteral("intervalValue")].toInt(), 2);
    EXPECT_DOUBLE_EQ(before[QStringLiteral("alarmLow")].toDouble(), 35.0);
    EXPECT_DOUBLE_EQ(before[QStringLiteral("alarmHigh")].toDouble(), 80.0);
    EXPECT_EQ(before[QStringLiteral("sampleSpeed")].toString(), QStringLiteral("slow"));
    EXPECT_EQ(before[QStringLiteral("weighting")].toString(), QStringLiteral("C"));
    EXPECT_EQ(before[QStringLiteral("startMode")].toString(), QStringLiteral("manual"));

    // Each row pairs an assignment with text its message must contain. Lengths sit one past the
    // limit: 11 characters for the serial number, 19 for the test name. Seventeen letters and an
    // emoji also make 19, because the emoji takes two UTF-16 units.
    const struct {
        const char *assignment;
        const char *says;
    } refused[] = {
        {"address=0", "address=0"},
        {"address=255", "address=255"},
        {"serialNumber=ABCDEFGHIJK", "no more than 10 characters"},
        {"testName=ABCDEFGHIJKLMNOPQRS", "no more than 18 characters"},
        // Never stored changed or cut: a serial character beyond one byte, a name beyond 18 units.
        {"serialNumber=SN\u4E00", "serialNumber=SN\u4E00: Please enter the serial number in characters U+0001 to "
                                  "U+00FF only: character 3, U+4E00, cannot be stored."},
        {"serialNumber=\u0100", "character 1, U+0100"},
        {"testName=ABCDEFGHIJKLMNOPQ\U0001F600", "the test name takes 19 (character 18, U+1F600, takes two)"},
        // The low limit below the high one, against the limits the instrument holds (35, 80).
        {"alarmLow=85", "alarmLow=85: Please enter a low limit below the high limit: 85 dB is not below 80 dB."},
        {"alarmHigh=35", "alarmHigh=35: Please enter a low limit below the high limit: 35 dB is not below 35 dB."},
        {"totalRecords=0", "totalRecords=0"},
        {"totalRecords=32513", "between 1-32512"},
        {"intervalValue=25", "between 1-24"}, // hours are set: valid in seconds, not here
        {"intervalValue=0", "intervalValue=0"},
        {"alarmLow=151", "between 0 and 150"},
        {"alarmHigh=12.5", "alarmHigh=12.5"},
        {"sampleSpeed=medium", "fast or slow"},
        {"weighting=Z", "A or C"},
        {"startMode=later", "manual or immediately"},
        {"intervalUnit=day", "sec, min or hour"},
        {"colour=red", "unknown key 'colour'"},
        {"address", "not KEY=VALUE"},
    };
    for (const auto &r : refused) {
        // The valid address=9 comes first, so a program that applied assignments one by one would
        // store it before meeting the bad one. The comparison after the loop would then find 9 in
        // place of 17.
        const CliResult out = Run({QStringLiteral("set-params"), Sim(), QStringLiteral("address=9"),
                                   QString::fromUtf8(r.assignment)});
        EXPECT_EQ(out.status, 2) << r.assignment;
        EXPECT_TRUE(out.err.contains(QString::fromUtf8(r.says))) << out.err.toStdString();
        EXPECT_TRUE(out.err.endsWith(QStringLiteral("Nothing was changed.\n"))) << out.err.toStdString();
        // Reason and closing sentence share a single line, so exactly one line break is expected.
        EXPECT_EQ(out.err.count(QLatin1Char('\n')), 1) << r.assignment;
    }
    const QJsonObject after = Json({QStringLiteral("params"), QStringLiteral("--json"), Sim()})[QStringLiteral("fields")].toObject();
    // Comparing the whole object also catches a change to a field that no row names.
    EXPECT_EQ(after, before);
}

TEST_P(LinkCommandsTest, SetTimeWaitsForTheRecordingToBeStopped)
{
    // At normal speed 1000 readings take at least 1000 seconds, so the recording is still running
    // when set-time and stop arrive. At accel=1000 it could end within a second.
    const QString realTime = Sim(QString(), QStringLiteral("1"));
    ASSERT_EQ(Run({QStringLiteral("set-params"), realTime, QStringLiteral("startMode=immediately"),
                   QStringLiteral("totalRecords=1000"), QStringLiteral("intervalValue=1")})
                  .status,
              0);
    const CliResult refused = Run({QStringLiteral("set-time"), realTime});
    // The same status as a download with no records: the instrument was reached, but its state
    // does not allow the command.
    EXPECT_EQ(refused.status, 6);
    EXPECT_EQ(refused.err, QStringLiteral("The instrument is doing sampling work, can not set the time!\n"));

    const CliResult stop = Run({QStringLiteral("stop"), realTime});
    ASSERT_EQ(stop.status, 0) << stop.err.toStdString();
    // The number of readings taken by then depends on timing, so only the start of the line is
    // fixed.
    EXPECT_TRUE(stop.out.startsWith(QStringLiteral("Recording stopped after ")));
    EXPECT_FALSE(Json({QStringLiteral("live"), QStringLiteral("--json"), realTime})[QStringLiteral("recording")].toBool());
    const CliResult again = Run({QStringLiteral("stop"), realTime});
    // Stopping an instrument that is not recording counts as success and only prints a notice.
    EXPECT_EQ(again.status, 0);
    EXPECT_EQ(again.out, QStringLiteral("The instrument is not recording, you do not need to stop!\n"));

    const CliResult set = Run({QStringLiteral("set-time"), realTime});
    EXPECT_EQ(set.status, 0);
    EXPECT_EQ(set.out, QStringLiteral("Set the time OK\n"));
}

TEST_P(LinkCommandsTest, FailuresToConnectHaveTheirOwnStatus)
{
    // With no --sim argument and no bridge variable, both parameter values look for real hardware
    // here, so the check holds only on a machine with no such bridge plugged in.
    const CliResult none = Run({QStringLiteral("identify")}); // the real bridge; no instrument here
    EXPECT_EQ(none.status, 3);
    EXPECT_EQ(none.err, QStringLiteral("no device: no CH9326 bridge (USB 1A86:E010) found\n"));

    // No state file is named, so the changed identity does not touch this test's instrument.
    const CliResult stranger = Run({QStringLiteral("identify"), QStringLiteral("--sim=latency=off,ident=1")});
    EXPECT_EQ(stranger.status, 4);
    EXPECT_TRUE(stranger.err.startsWith(QStringLiteral("identification failed")));

    const CliResult badOption = Run({QStringLiteral("live"), QStringLiteral("--sim=colour=red")});
    EXPECT_EQ(badOption.status, 2);
    EXPECT_EQ(badOption.err, QStringLiteral("unknown simulator option 'colour'\n"));

    // Calls RunCli directly, because Run() would use env without this variable. Both parameter
    // values therefore take the simulator without the chip here.
    QProcessEnvironment simEnv = env;
    simEnv.insert(QStringLiteral("ORVELIN_BRIDGE"), QStringLiteral("sim:latency=off,records=0"));
    EXPECT_EQ(RunCli({QStringLiteral("identify")}, simEnv).status, 0);
    const CliResult nothing = RunCli({QStringLiteral("download"), QStringLiteral("-o"), Path("none.WRec")}, simEnv);
    // records=0 leaves nothing to download, which is told apart from a download that breaks off
    // (status 7).
    EXPECT_EQ(nothing.status, 6);
    EXPECT_EQ(nothing.err, QStringLiteral("No data record,you cannot download!\n"));
}

TEST_P(LinkCommandsTest, InstrumentTextsShowControlCharactersAsEscapes)
{
    // A serial number that would retitle the terminal, a test name with DEL and a C1 character.
    const QString serial = QStringLiteral("\x1b]0;pwn\x07");
    // The literal is split because a hex escape takes in every hex digit that follows: "\x9bA"
    // would be one character, not U+009B and the letter A.
    const QString name = QString::fromUtf16(u"<b>\x7f\x9b" u"A");
    // Control characters are accepted and stored. The serial number has 8 characters and the name
    // 6, so neither meets its length limit.
    ASSERT_EQ(Run({QStringLiteral("set-params"), Sim(), QStringLiteral("serialNumber=") + serial,
                   QStringLiteral("testName=") + name})
                  .status,
              0);
    const CliResult text = Run({QStringLiteral("params"), Sim()});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Serial Number: \\x1b]0;pwn\\x07\n"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Test Name: <b>\\x7f\\x9bA\n"))) << text.out.toStdString();
    // Looks at the raw bytes, so that a control character cannot reach the terminal even beside
    // its escaped form.
    EXPECT_FALSE(text.rawOut.contains('\x1b') || text.rawOut.contains('\x07') || text.rawOut.contains('\x7f'));

    const CliResult json = Run({QStringLiteral("params"), QStringLiteral("--json"), Sim()});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"serialNumber\":\"\\u001b]0;pwn\\u0007\"")));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"testName\":\"<b>\\u007f\\u009bA\"")));
    // Parsing the JSON must give back the exact strings, so the escapes lose nothing, unlike a
    // filter that dropped characters.
    const QJsonObject fields = QJsonDocument::fromJson(json.rawOut).object()[QStringLiteral("fields")].toObject();
    EXPECT_EQ(fields[QStringLiteral("serialNumber")].toString(), serial);
    EXPECT_EQ(fields[QStringLiteral("testName")].toString(), name);
}

TEST_P(LinkCommandsTest, DoubleDashEndsTheOptions)
{
    const QString dash = QStringLiteral("--");
    EXPECT_EQ(Run({QStringLiteral("identify"), Sim(), dash}).status, 0);
    // The "recording" key shows that --json placed before the dashes still took effect.
    EXPECT_TRUE(Json({QStringLiteral("live"), QStringLiteral("--json"), Sim(), dash}).contains(QStringLiteral("recording")));
    // After it nothing is an option, and these commands take nothing else.
    const CliResult after = Run({QStringLiteral("live"), Sim(), dash, QStringLiteral("--json")});
    EXPECT_EQ(after.status, 2);
    EXPECT_EQ(after.err, QStringLiteral("live: unexpected argument '--json'\n"));
    // Goes around Run(), which over the chip would remove the --sim argument although it follows
    // the dashes, and the program would never see it.
    const CliResult sim = RunCli({QStringLiteral("identify"), dash, QStringLiteral("--sim=latency=off")}, env);
    EXPECT_EQ(sim.status, 2);
    EXPECT_EQ(sim.err, QStringLiteral("identify: unexpected argument '--sim=latency=off'\n"));
    const CliResult download = Run({QStringLiteral("download"), QStringLiteral("-o"), Path("x.WRec"), Sim(), dash,
                                    QStringLiteral("extra")});
    EXPECT_EQ(download.status, 2);
    EXPECT_EQ(download.err, QStringLiteral("download: unexpected argument 'extra'\n"));
    // set-params takes KEY=VALUE after it.
    ASSERT_EQ(Run({QStringLiteral("set-params"), Sim(), dash, QStringLiteral("serialNumber=-A1")}).status, 0);
    // Read back from the instrument to show that the value was stored with its leading dash.
    EXPECT_EQ(Json({QStringLiteral("params"), QStringLiteral("--json"), Sim()})[QStringLiteral("fields")]
                  .toObject()[QStringLiteral("serialNumber")]
                  .toString(),
              QStringLiteral("-A1"));
}

TEST(LinkCommandsArguments, ADownloadToANameTheLocalEncodingCannotHoldWritesNothing)
{
    // Latin-1 bytes: read as UTF-8 they would save to "caf\uFFFD.WRec".
    QTemporaryDir dir;
    // A plain TEST has no fixture, so it prepares its own directory and environment.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ORVELIN_BRIDGE"));
    // LC_ALL overrides the other locale settings, so the result does not depend on the user's
    // language.
    env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
    // The arguments go as bytes because a QString could not carry a lone 0xE9, which is not valid
    // UTF-8 before a dot. The path is argument 3, after "download" and "-o", as the message says.
    const CliResult r = RunCliBytes({"download", "-o", QFile::encodeName(dir.path()) + "/caf\xe9.WRec",
                                     "--sim=latency=off,records=10"},
                                    env);
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.err, QStringLiteral("orvelin-cli: argument 3 cannot be read in the local encoding (UTF-8): %1/caf\\xe9.WRec\n")
                         .arg(dir.path()));
    // Listing the directory, rather than looking for one name, also finds a file saved under an
    // altered name.
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System).isEmpty());
}

TEST(LinkCommandsDemo, DemoSwitchTalksToTheSimulatorLikeSim)
{
    // Without ORVELIN_BRIDGE the companion looks for the real cable (status 3 here); --demo
    // reaches the simulated instrument exactly as --sim does.
    QProcessEnvironment real = QProcessEnvironment::systemEnvironment();
    real.remove(QStringLiteral("ORVELIN_BRIDGE"));
    const CliResult demo = RunCli({QStringLiteral("identify"), QStringLiteral("--demo")}, real);
    const CliResult sim = RunCli({QStringLiteral("identify"), QStringLiteral("--sim")}, real);
    ASSERT_EQ(demo.status, 0) << demo.err.toStdString();
    EXPECT_EQ(demo.out, sim.out);
    // Two empty outputs would be equal too, so the comparison above needs this check.
    EXPECT_FALSE(demo.out.isEmpty());
    // Shows that the switch made the difference: the same command and environment without it find
    // no device.
    EXPECT_EQ(RunCli({QStringLiteral("identify")}, real).status, 3);
    EXPECT_TRUE(RunCli({QStringLiteral("--help")}, real).out.contains(QStringLiteral("--demo")));
}

// Not on Windows, where Ctrl-C is a console's event for its process group (see the console
// handler's own test).
#ifndef _WIN32
TEST_P(LinkCommandsTest, CtrlCStopsTheDownloadWithoutAFile)
{
    const QString file = Path("interrupted.WRec");
    // The largest recording, with latency=line rather than off, keeps the download going long
    // enough for the signal to arrive in the middle of it.
    QStringList args = {QStringLiteral("download"), QStringLiteral("-o"), file,
                        QStringLiteral("--sim=records=32512,latency=line")};
    QProcessEnvironment runEnv = env;
    // Run() returns only when the program has ended, so this test starts the process itself and
    // has to apply the simulator choice by hand.
    ChooseSimulator(args, runEnv);
    QProcess p;
    p.setProcessEnvironment(runEnv);
    p.start(QStringLiteral(ORV_CLI_PATH), args);
    ASSERT_TRUE(p.waitForStarted());
    QByteArray out;
    const QDeadlineTimer deadline(60'000);
    // Waits for "%(", part of a progress line such as "100%(30/30)", so the signal is sent once
    // the download is under way. The loop also ends if the program exits, stays silent for ten
    // seconds or passes the deadline.
    while (!out.contains("%(") && !deadline.hasExpired() && p.state() == QProcess::Running
           && p.waitForReadyRead(10000))
        out += p.readAllStandardOutput();
    ASSERT_TRUE(out.contains("%(")) << out.toStdString();
    ::kill(static_cast<pid_t>(p.processId()), SIGINT);
    ASSERT_TRUE(p.waitForFinished(20000));
    // The program ends by itself with a status of its own, rather than being killed by the signal,
    // so it can print its message and leave no file.
    EXPECT_EQ(p.exitCode(), 8);
    EXPECT_EQ(p.readAllStandardError(), QByteArray("User Break!\n"));
    EXPECT_FALSE(QFile::exists(file));
}
#endif

// Runs each TEST_P above once for each simulator kind, named through SimKindName; the plain TESTs
// run once.
INSTANTIATE_TEST_SUITE_P(Bridges, LinkCommandsTest, kBothSimKinds, SimKindName);

} // namespace
