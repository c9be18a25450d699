/*
 * Runs the dump command as a program of its own and checks its exit status, standard output and
 * standard error, in text and in JSON. Most input files are made in a temporary folder that has to
 * outlive the commands reading them: a small recording, a session appended reading by reading, or
 * a cut copy of the sample. JSON is mostly parsed and compared by value, while key order and
 * escapes are checked in the printed text, since parsing loses them. Status 0 goes with a dump, 1
 * with a file that cannot be opened and 2 with a wrong command line.
 */
#include "CliRunner.h"
#include "IdlePipe.h"

#include "CTestCtrl.h"
#include "LimitChangeSession.h"
#include "MonitorSession.h"
#include "RecordFile.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstring>
#include <iterator>
#include <sys/stat.h>
#include <vector>

namespace {

// A recording of four readings every 5 minutes from 14/12/2026 08:00:00, one over-range; edit
// may change its parameters.
QString WriteFixture(const QTemporaryDir &dir, void (*edit)(ParamBlock &) = nullptr)
{
    // The buffer has the size of a full download and stays zero beyond what is set here;
    // testRecords tells how many readings count.
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.testName[0] = u'"'; // must be escaped in JSON
    b.testName[1] = u'Ä';
    if (edit)
        edit(b);
    // Set after edit has run, so a test can change names and the like but not the start, interval
    // and count that the expected rows rest on.
    b.startTime = 1797235200u;
    // 5 with unit 1 prints as "5 Min", which puts the readings 300 seconds apart.
    b.intervalValue = 5;
    b.intervalUnit = 1;
    b.testRecords = 4;
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    // 4800 seconds after the start, so later than the last reading at 900 seconds.
    SetBufferDownloadTime(buffer, 1797240000u);
    // Levels are in tenths of a dB: 612 prints as 61.2. 0xFFFF is the over-range mark, and the
    // dump gives 50.0 in its place, the level of the reading before it.
    const std::uint16_t raw[] = {500, 0xFFFF, 612, 1234};
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw, sizeof raw);
    const QString path = dir.filePath(QStringLiteral("fixture.WRec"));
    // EXPECT and not ASSERT, because a gtest ASSERT can only return from a function without a
    // result.
    EXPECT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    return path;
}

TEST(CliDump, JsonHoldsParametersAndEveryReading)
{
    QTemporaryDir dir;
    const CliResult r = RunCli({QStringLiteral("dump"), WriteFixture(dir), QStringLiteral("--json")});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonParseError error;
    const QJsonObject o = QJsonDocument::fromJson(r.out.toUtf8(), &error).object();
    ASSERT_EQ(error.error, QJsonParseError::NoError) << r.out.toStdString();
    EXPECT_EQ(o[QStringLiteral("deviceType")].toInt(), 10);
    EXPECT_EQ(o[QStringLiteral("downloadTime")].toInteger(), 1797240000);
    const QJsonArray params = o[QStringLiteral("params")].toArray();
    // The rows are looked up by position below, so a row added or moved shows here or in the
    // titles first.
    ASSERT_EQ(params.size(), 13);
    EXPECT_EQ(params[2].toObject()[QStringLiteral("title")].toString(), QStringLiteral("Test Name"));
    EXPECT_EQ(params[2].toObject()[QStringLiteral("text")].toString(), QStringLiteral("\"Ä"));
    EXPECT_EQ(params[5].toObject()[QStringLiteral("text")].toString(), QStringLiteral("5 Min"));
    EXPECT_EQ(o[QStringLiteral("count")].toInt(), 4);
    const QJsonArray readings = o[QStringLiteral("readings")].toArray();
    ASSERT_EQ(readings.size(), 4);
    // The times step by 300 seconds. The recording's start is printed as its UTC clock time,
    // 08:00:00, with no shift to a time zone.
    const struct {
        int count;
        const char *time;
        double level;
    } expected[] = {{1797235200, "14/12/26 08:00:00", 50.0},
                    {1797235500, "14/12/26 08:05:00", 50.0}, // over-range repaired
                    {1797235800, "14/12/26 08:10:00", 61.2},
                    {1797236100, "14/12/26 08:15:00", 123.4}};
    for (int i = 0; i < 4; ++i) {
        const QJsonObject reading = readings[i].toObject();
        // Numbering starts at 1, while the array starts at 0.
        EXPECT_EQ(reading[QStringLiteral("n")].toInt(), i + 1);
        // Within a reading, count is the time stamp in seconds; the count of the outer object is
        // the number of readings.
        EXPECT_EQ(reading[QStringLiteral("count")].toInteger(), expected[i].count);
        EXPECT_EQ(reading[QStringLiteral("time")].toString(), QString::fromLatin1(expected[i].time));
        EXPECT_DOUBLE_EQ(reading[QStringLiteral("level")].toDouble(), expected[i].level);
    }
    // QJsonObject sorts its keys, so the order in which they were printed can only be seen in the
    // raw text.
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("{\"deviceType\":10,\"downloadTime\":")));
}

TEST(CliDump, TextListsTheSameReadings)
{
    QTemporaryDir dir;
    const CliResult r = RunCli({QStringLiteral("dump"), WriteFixture(dir)});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Record Interval: 5 Min\n")));
    // The columns are number, time, time stamp and level, parted by tabs. The second reading is
    // the over-range one, so the repair shows in text as well.
    EXPECT_TRUE(r.out.contains(QStringLiteral("2\t14/12/26 08:05:00\t1797235500\t50.0\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("4\t14/12/26 08:15:00\t1797236100\t123.4\n")));
}

// A session: its start and polling interval, its readings at their PC times, a gap as a line of
// its own, in text and in JSON.
TEST(CliDump, ASessionsReadingsAndGaps)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.WMon"));
    constexpr std::int64_t kStart = 1'797'213'600'000; // 14/12/2026 10:00:00 in Shanghai
    MonitorStart start;
    start.params = DefaultParamBlock();
    start.startMs = kStart;
    QString why;
    auto session = MonitorSession::Create(path, start, {}, &why);
    ASSERT_TRUE(session) << why.toStdString();
    // Times are given as milliseconds from the start, levels in tenths of a dB.
    const auto reading = [&](std::int64_t ms, std::uint16_t level) {
        MonitorReading r;
        r.pcMs = kStart + ms;
        r.level = level;
        return r;
    };
    // 1200 ms after the start prints as 10:00:01, the part of a second dropped.
    ASSERT_TRUE(session->Append(reading(1'200, 523)));
    ASSERT_TRUE(session->MarkGap(kStart + 2'000));
    ASSERT_TRUE(session->Append(reading(5'000, 610)));
    // Closing at 6 seconds adds no line: the listing has to end with the reading at 5 seconds.
    ASSERT_TRUE(session->Close(kStart + 6'000));

    const CliResult text = RunCli({QStringLiteral("dump"), path});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    // 1797213600 is 02:00 UTC and prints as 10:00, eight hours ahead, unlike a recording's start,
    // which is printed unshifted.
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("Monitoring Start: 14/12/2026 10:00:00\nPoll Interval: 1 s\n")));
    // The session, not the recording the instrument was programmed for.
    EXPECT_FALSE(text.out.contains(QStringLiteral("Record Interval"))) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(QStringLiteral("Total Records")));
    EXPECT_FALSE(text.out.contains(QStringLiteral("Test Records")));
    // The gap has a dash for its number and does not use one up, so the reading after it is 2. A
    // session's lines also lack the time stamp column that a recording's have.
    EXPECT_TRUE(text.out.endsWith(QStringLiteral("Readings: 2\nGaps: 1\nNo.\tTime\tLevel(dB)\n"
                                                 "1\t14/12/26 10:00:01\t52.3\n"
                                                 "-\t14/12/26 10:00:02\tno reading\n"
                                                 "2\t14/12/26 10:00:05\t61.0\n")))
        << text.out.toStdString();

    const CliResult json = RunCli({QStringLiteral("dump"), path, QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject o = QJsonDocument::fromJson(json.rawOut).object();
    EXPECT_TRUE(o[QStringLiteral("session")].toBool());
    // The session file counts its start in milliseconds, the JSON in seconds.
    EXPECT_EQ(o[QStringLiteral("startTime")].toInteger(), kStart / 1000);
    EXPECT_EQ(o[QStringLiteral("pollInterval")].toInt(), 1);
    EXPECT_EQ(o[QStringLiteral("count")].toInt(), 2);
    EXPECT_EQ(o[QStringLiteral("gaps")].toInt(), 1);
    const QJsonArray readings = o[QStringLiteral("readings")].toArray();
    // Three entries for a count of 2: the gap stands in the array at its place in time, marked
    // with "gap".
    ASSERT_EQ(readings.size(), 3);
    EXPECT_TRUE(readings[1].toObject()[QStringLiteral("gap")].toBool());
    EXPECT_EQ(readings[1].toObject()[QStringLiteral("time")].toString(), QStringLiteral("14/12/26 10:00:02"));
    // At index 2 but numbered 2, since the gap at index 1 took no number.
    EXPECT_EQ(readings[2].toObject()[QStringLiteral("n")].toInt(), 2);
    EXPECT_DOUBLE_EQ(readings[2].toObject()[QStringLiteral("level")].toDouble(), 61.0);
}

// A session whose limits changed: its rows give the limits at its start and at its end, in text
// and in JSON, as the record view's parameter list and the export's sheet do.
TEST(CliDump, ASessionsLimitsAtItsStartAndEnd)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.WMon"));
    QString why;
    // The shared fixture writes the whole session, so its serial number, limits and counts have to
    // match the text expected below.
    ASSERT_TRUE(LimitChangeSession::Write(path, &why)) << why.toStdString();

    const CliResult text = RunCli({QStringLiteral("dump"), path});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    // Everything down to the column heads is compared in one piece, so an extra, missing or moved
    // row fails too.
    EXPECT_TRUE(text.out.startsWith(QStringLiteral("Monitoring Start: 14/12/2026 10:00:00\n"
                                                   "Poll Interval: 1 s\n"
                                                   "Serial Number: SN-0042\n"
                                                   "Test Name: \n"
                                                   "Alarm Limits at Start: 30.0 - 130.0 dB\n"
                                                   "Alarm Limits at End: 40.0 - 50.0 dB\n"
                                                   "Readings: 8\n"
                                                   "Gaps: 1\n"
                                                   "No.\tTime\tLevel(dB)\n")))
        << text.out.toStdString();

    const CliResult json = RunCli({QStringLiteral("dump"), path, QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonArray params = QJsonDocument::fromJson(json.rawOut).object()[QStringLiteral("params")].toArray();
    // The same eight rows as the text prints above its column heads, in the same order: index 5 is
    // the sixth line, the limits at the end.
    ASSERT_EQ(params.size(), 8);
    EXPECT_EQ(params[5].toObject()[QStringLiteral("title")].toString(), QStringLiteral("Alarm Limits at End"));
    EXPECT_EQ(params[5].toObject()[QStringLiteral("text")].toString(), QStringLiteral("40.0 - 50.0 dB"));
}

// Control bytes a terminal would act on: C0 but tab and line ends, DEL, and C1 (in UTF-8).
bool HoldsControlBytes(const QByteArray &out)
{
    // Works on bytes, not decoded text, since bytes are what a terminal is sent.
    for (qsizetype i = 0; i < out.size(); ++i) {
        const auto byte = static_cast<unsigned char>(out[i]);
        if ((byte < 0x20 && byte != '\t' && byte != '\n' && byte != '\r') || byte == 0x7f)
            return true;
        // In UTF-8 the C1 characters U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F. U+00A0 is
        // C2 A0 and passes, as does Ä, whose first byte is C3. The test of i + 1 keeps a 0xC2 at
        // the very end from reading past the data.
        if (byte == 0xc2 && i + 1 < out.size() && static_cast<unsigned char>(out[i + 1]) <= 0x9f)
            return true;
    }
    return false;
}

TEST(CliDump, ControlCharactersOfTheFileShowAsEscapes)
{
    // A serial number that would retitle the terminal, a test name with DEL, C1 characters and a
    // backslash that would pass for an escape.
    QTemporaryDir dir;
    // The lambda must not capture anything, as WriteFixture takes a plain function pointer.
    const QString path = WriteFixture(dir, [](ParamBlock &b) {
        const char serial[] = "\x1b]0;pwn\x07";
        // sizeof counts the closing zero too, so the field ends after the BEL whatever the default
        // block held there.
        std::memcpy(b.serialNumber, serial, sizeof serial);
        // The literal is split because \x takes in as many hex digits as follow: joined, \x85 and
        // A would be read as one number.
        const char16_t name[] = u"\x7f\x85" u"A\x9b\\x1b";
        for (std::size_t i = 0; i < std::size(name); ++i)
            b.testName[i] = name[i];
    });
    const QString serial = QStringLiteral("\x1b]0;pwn\x07");
    const QString name = QString::fromUtf16(u"\x7f\x85" u"A\x9b\\x1b");

    const CliResult text = RunCli({QStringLiteral("dump"), path});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Serial Number: \\x1b]0;pwn\\x07\n"))) << text.out.toStdString();
    // The real control characters turn into \x7f, \x85 and \x9b, while the typed \x1b gets a
    // second backslash. A reader can thus tell an escape from text that only looks like one.
    EXPECT_TRUE(text.out.contains(QStringLiteral("Test Name: \\x7f\\x85A\\x9b\\\\x1b\n"))) << text.out.toStdString();
    // Checked on rawOut, the output as it came, before any decoding.
    EXPECT_FALSE(HoldsControlBytes(text.rawOut));

    const CliResult json = RunCli({QStringLiteral("dump"), path, QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_FALSE(HoldsControlBytes(json.rawOut));
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"text\":\"\\u001b]0;pwn\\u0007\""))) << json.out.toStdString();
    const QJsonArray params = QJsonDocument::fromJson(json.rawOut).object()[QStringLiteral("params")].toArray();
    ASSERT_EQ(params.size(), 13);
    // Escaping must lose nothing: parsed again, the serial number and the name are what the file
    // holds.
    EXPECT_EQ(params[1].toObject()[QStringLiteral("text")].toString(), serial);
    EXPECT_EQ(params[2].toObject()[QStringLiteral("text")].toString(), name);

    // A file name in a message, too.
    const QString missing = dir.filePath(QStringLiteral("\x1b]0;pwn\x07.WRec"));
    const CliResult failed = RunCli({QStringLiteral("dump"), missing});
    EXPECT_EQ(failed.status, 1);
    // The path is escaped like any other text, so the message names the file without sending ESC
    // or BEL to the terminal.
    EXPECT_EQ(failed.err, QStringLiteral("File:%1/\\x1b]0;pwn\\x07.WRec\nCan not be opened!\n").arg(dir.path()));
}

TEST(CliDump, BidirectionalControlsOfTheFileShowAsEscapes)
{
    // An override that would show "fdp.exe" as "exe.pdf", and the rest of the line with it.
    QTemporaryDir dir;
    const QString path = WriteFixture(dir, [](ParamBlock &b) {
        const char16_t name[] = u"\u202efdp.exe\u2066\u200f";
        for (std::size_t i = 0; i < std::size(name); ++i)
            b.testName[i] = name[i];
    });
    const CliResult text = RunCli({QStringLiteral("dump"), path});
    ASSERT_EQ(text.status, 0) << text.err.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Test Name: \\u202Efdp.exe\\u2066\\u200F\n"))) << text.out.toStdString();
    EXPECT_FALSE(text.out.contains(QChar(0x202e)));

    const CliResult json = RunCli({QStringLiteral("dump"), path, QStringLiteral("--json")});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    EXPECT_TRUE(json.out.contains(QStringLiteral("\"text\":\"\\u202efdp.exe\\u2066\\u200f\""))) << json.out.toStdString();
    // The character itself must be gone from the printed JSON; the parsed value below has to bring
    // it back.
    EXPECT_FALSE(json.out.contains(QChar(0x202e)));
    const QJsonArray params = QJsonDocument::fromJson(json.rawOut).object()[QStringLiteral("params")].toArray();
    ASSERT_EQ(params.size(), 13);
    EXPECT_EQ(params[2].toObject()[QStringLiteral("text")].toString(), QString::fromUtf16(u"\u202efdp.exe\u2066\u200f"));
}

TEST(CliDump, AFileCutShortDumpsWhatItHoldsWithOneWarning)
{
    // The sample's first 1000 bytes hold 456 of the readings its header names.
    QFile sample(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    // The header holds the number of readings in bytes 81 and 82, low byte first. The casts keep a
    // byte of 0x80 or more from turning negative.
    const int named = static_cast<unsigned char>(bytes[81]) | static_cast<unsigned char>(bytes[82]) << 8;
    QTemporaryDir dir;
    const QString cut = dir.filePath(QStringLiteral("cut.WRec"));
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 456 readings of two bytes each are 912 bytes, which leaves 88 of the 1000 for what comes
    // before them.
    file.write(bytes.left(1000));
    // Closing writes out what QFile still buffers; the command run next reads the file from disk.
    file.close();
    const QString warning =
        QStringLiteral("File:%1: It holds 456 of the %2 readings it names; only those are shown.\n").arg(cut).arg(named);

    const CliResult json = RunCli({QStringLiteral("dump"), cut, QStringLiteral("--json")});
    // A short file is still dumped and counts as success; only standard error tells of what is
    // lacking.
    EXPECT_EQ(json.status, 0);
    // The whole of standard error is compared, so a second warning would fail the test.
    EXPECT_EQ(json.err, warning);
    EXPECT_EQ(QJsonDocument::fromJson(json.rawOut).object()[QStringLiteral("count")].toInt(), 456);
    // The same for every command that reads recordings.
    for (const char *command : {"dump", "stats"}) {
        const CliResult r = RunCli({QString::fromLatin1(command), cut});
        EXPECT_EQ(r.status, 0) << command;
        EXPECT_EQ(r.err, warning) << command;
    }
    // A whole file says nothing.
    EXPECT_EQ(RunCli({QStringLiteral("dump"), sample.fileName()}).err, QString());
}

TEST(CliDump, SampleFileDumps)
{
    // The untouched sample has to give all its 720 readings, against 456 for the cut copy above.
    const CliResult r = RunCli({QStringLiteral("dump"), QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"), QStringLiteral("--json")});
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(QJsonDocument::fromJson(r.out.toUtf8()).object()[QStringLiteral("count")].toInt(), 720);
}

TEST(CliDump, UnreadableFilesFailWithTheMessage)
{
    QTemporaryDir dir;
    const QString bad = dir.filePath(QStringLiteral("bad.WRec"));
    QFile f(bad);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("4!!0 not a record file at all, but long enough to look like one ........................");
    // Closed before the loop, so that the command finds the text in the file and not an empty one.
    f.close();
    // A FIFO nobody writes to must not hold the command; nor does a folder hold anything.
    const IdlePipe pipe(dir.filePath(QStringLiteral("fifo.WRec")), 0644);
    ASSERT_TRUE(pipe.Made());
    const QString fifo = pipe.Path();
    // Four kinds of failure, wrong content, no file, a FIFO and a folder, must end in the same
    // message and status.
    for (const QString &path : {bad, dir.filePath(QStringLiteral("missing.WRec")), fifo, dir.path()}) {
        // A command stuck on the FIFO is killed after 20 seconds instead of the usual 120; its
        // status is then -1 and its error "timed out", so both checks below fail.
        const CliResult r = RunCli({QStringLiteral("dump"), path}, QProcessEnvironment::systemEnvironment(), 20000);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, QStringLiteral("File:%1\nCan not be opened!\n").arg(path));
        // Nothing may reach standard output on failure, so a program reading it never gets half a
        // dump.
        EXPECT_TRUE(r.out.isEmpty());
    }
    // A missing file name and an unknown command are mistakes in the call and give 2, apart from
    // the 1 for a file that cannot be opened.
    EXPECT_EQ(RunCli({QStringLiteral("dump")}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("frobnicate")}).status, 2);
}

} // namespace
