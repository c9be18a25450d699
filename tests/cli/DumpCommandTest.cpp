#include "CliRunner.h"

#include "CTestCtrl.h"
#include "RecordFile.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cstring>
#include <sys/stat.h>
#include <vector>

namespace {

// A recording of four readings every 5 minutes from 14/12/2026 08:00:00, one over-range.
QString WriteFixture(const QTemporaryDir &dir)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.testName[0] = u'"'; // must be escaped in JSON
    b.testName[1] = u'Ä';
    b.startTime = 1797235200u;
    b.intervalValue = 5;
    b.intervalUnit = 1;
    b.testRecords = 4;
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    SetBufferDownloadTime(buffer, 1797240000u);
    const std::uint16_t raw[] = {500, 0xFFFF, 612, 1234};
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw, sizeof raw);
    const QString path = dir.filePath(QStringLiteral("fixture.WRec"));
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
    ASSERT_EQ(params.size(), 13);
    EXPECT_EQ(params[2].toObject()[QStringLiteral("title")].toString(), QStringLiteral("Test Name"));
    EXPECT_EQ(params[2].toObject()[QStringLiteral("text")].toString(), QStringLiteral("\"Ä"));
    EXPECT_EQ(params[5].toObject()[QStringLiteral("text")].toString(), QStringLiteral("5 Min"));
    EXPECT_EQ(o[QStringLiteral("count")].toInt(), 4);
    const QJsonArray readings = o[QStringLiteral("readings")].toArray();
    ASSERT_EQ(readings.size(), 4);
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
        EXPECT_EQ(reading[QStringLiteral("n")].toInt(), i + 1);
        EXPECT_EQ(reading[QStringLiteral("count")].toInteger(), expected[i].count);
        EXPECT_EQ(reading[QStringLiteral("time")].toString(), QString::fromLatin1(expected[i].time));
        EXPECT_DOUBLE_EQ(reading[QStringLiteral("level")].toDouble(), expected[i].level);
    }
    EXPECT_TRUE(r.out.startsWith(QStringLiteral("{\"deviceType\":10,\"downloadTime\":")));
}

TEST(CliDump, TextListsTheSameReadings)
{
    QTemporaryDir dir;
    const CliResult r = RunCli({QStringLiteral("dump"), WriteFixture(dir)});
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(r.out.contains(QStringLiteral("Record Interval: 5 Min\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("2\t14/12/26 08:05:00\t1797235500\t50.0\n")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("4\t14/12/26 08:15:00\t1797236100\t123.4\n")));
}

TEST(CliDump, SampleFileDumps)
{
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
    f.close();
    // A FIFO nobody writes to must not hold the command; nor does a folder hold anything.
    const QString fifo = dir.filePath(QStringLiteral("fifo.WRec"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0644), 0);
    for (const QString &path : {bad, dir.filePath(QStringLiteral("missing.WRec")), fifo, dir.path()}) {
        const CliResult r = RunCli({QStringLiteral("dump"), path}, QProcessEnvironment::systemEnvironment(), 20000);
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, QStringLiteral("File:%1\nCan not be opened!\n").arg(path));
        EXPECT_TRUE(r.out.isEmpty());
    }
    EXPECT_EQ(RunCli({QStringLiteral("dump")}).status, 2);
    EXPECT_EQ(RunCli({QStringLiteral("frobnicate")}).status, 2);
}

} // namespace
