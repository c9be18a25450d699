// orvelin-cli export: the record view's export of a record file from the command line.

#include "CliRunner.h"

#include "CTestCtrl.h"
#include "ExportFile.h"
#include "HostileSessions.h"
#include "LimitChangeSession.h"
#include "RecordsFile.h"
#include "ZipEntries.h"
#include "DeviceTime.h"
#include "RecordExport.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "TextExport.h"

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

class CliExport : public ::testing::Test
{
protected:
    // Eight readings 6 hours apart, the last six and a half hours ago: the last day holds three.
    void SetUp() override
    {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        ParamBlock b = DefaultParamBlock();
        // A name a spreadsheet would take for a formula, with a comma in it.
        const char16_t name[] = u"=O'K, 2";
        std::copy(std::begin(name), std::end(name), b.testName);
        b.startTime = *CountFromTime(QDateTime::currentSecsSinceEpoch() - 48 * 3600 - 1800);
        b.intervalValue = 6;
        b.intervalUnit = 2;
        b.testRecords = 8;
        std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
        for (int i = 0; i < 8; ++i) {
            buffer[RecordLayout::kHeaderSize + 2 * i] = std::uint8_t(500 + i);
            buffer[RecordLayout::kHeaderSize + 2 * i + 1] = std::uint8_t((500 + i) >> 8);
        }
        path = dir.filePath("rec.WRec");
        ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
        ASSERT_NE(ReadRecordFile(buffer, path), 0);
        DecodeRecords(buffer, set, kNoiseLoggerType);
    }

    static QByteArray Bytes(const QString &file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir dir;
    QString path;
    RecordSet set;
};

TEST_F(CliExport, WritesWhatTheRecordViewExportsForEachForm)
{
    const QByteArray all = BuildTextExport(RecordExportTables(set, -1, -1));
    const QString txt = dir.filePath("out.txt");
    CliResult r = RunCli({"export", path, "-o", txt});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(Bytes(txt), all);
    EXPECT_TRUE(r.out.isEmpty());
    // The test name is one field, kept from being run as a formula.
    const QString line = QStringLiteral("\r\nTest Name,\"'=O'K, 2\"\r\n"); // as UTF-16LE below
    EXPECT_TRUE(all.contains(QByteArray(reinterpret_cast<const char *>(line.utf16()), line.size() * 2)));

    r = RunCli({"export", path, "-o", "-"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    EXPECT_EQ(r.rawOut, all);

    struct Case { const char *name; QByteArray start; };
    const Case cases[] = {{"w.xls", QByteArray("\xD0\xCF\x11\xE0", 4)}, {"w.XLS", QByteArray("\xD0\xCF\x11\xE0", 4)},
                          {"w.xlsx", QByteArray("PK")}, {"w.csv", QByteArray("\xFF\xFE")}, {"plain", QByteArray("\xFF\xFE")}};
    for (const Case &c : cases) {
        const QString out = dir.filePath(c.name);
        r = RunCli({"export", path, "-o", out});
        EXPECT_EQ(r.status, 0) << c.name << r.err.toStdString();
        EXPECT_TRUE(Bytes(out).startsWith(c.start)) << c.name;
    }
}

TEST_F(CliExport, DateOptionsKeepWhatBrowseKeeps)
{
    const auto rows = [this](const QStringList &options) {
        CliResult r = RunCli(QStringList{"export", path, "-o", "-"} + options);
        EXPECT_EQ(r.status, 0) << r.err.toStdString();
        // UTF-16 lines: the thirteen parameter lines, the titles, then the readings.
        const QString text = QString::fromUtf16(reinterpret_cast<const char16_t *>(r.rawOut.constData() + 2),
                                                (r.rawOut.size() - 2) / 2);
        return text.split("\r\n", Qt::SkipEmptyParts).mid(14);
    };
    const QStringList lastDay = rows({"--days", "1"});
    ASSERT_EQ(lastDay.size(), 3);
    EXPECT_TRUE(lastDay[0].startsWith("1,"));
    EXPECT_TRUE(lastDay[2].endsWith(",50.7"));
    EXPECT_EQ(rows({"--months", "1"}).size(), 8);
    // The largest counts the option's own message names are taken.
    EXPECT_EQ(rows({"--days", "300"}).size(), 8);
    EXPECT_EQ(rows({"--months", "30"}).size(), 8);

    // Whole local days, either end alone leaving the other open.
    const QDate first = QDateTime::fromSecsSinceEpoch(TimeFromCount(set.Params().startTime)).date();
    const QString day = first.toString("yyyy-MM-dd");
    const int firstDay = int(rows({"--from", day, "--to", day}).size());
    EXPECT_GE(firstDay, 1);
    EXPECT_EQ(int(rows({"--to", day}).size()), firstDay);
    EXPECT_EQ(int(rows({"--from", first.addDays(1).toString("yyyy-MM-dd")}).size()), 8 - firstDay);
    // A first day after the last keeps nothing, as the view's From/To does.
    EXPECT_TRUE(rows({"--from", first.addDays(1).toString("yyyy-MM-dd"), "--to", day}).isEmpty());
}

TEST_F(CliExport, BetweenNarrowsTheTextFormAsTheOtherForms)
{
    // Readings 3 to 5 (of 8, 6 hours apart), from the first one's time up to the sixth's: a
    // recording's times are its wall clock, as --between's local times are.
    const std::int64_t start = TimeFromCount(set.Params().startTime);
    const auto wall = [start](int k) {
        return QDateTime::fromSecsSinceEpoch(start + std::int64_t(k) * 21600, Qt::UTC).toString(
            QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    };
    const QStringList between{QStringLiteral("--between"), wall(2), wall(5)};
    CliResult r = RunCli(QStringList{"export", path, "-o", "-"} + between);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t *>(r.rawOut.constData() + 2), (r.rawOut.size() - 2) / 2);
    const QStringList lines = text.split("\r\n", Qt::SkipEmptyParts).mid(14);
    ASSERT_EQ(lines.size(), 3) << text.toStdString();
    // The readings dump keeps under the same times, numbered among themselves.
    const CliResult dump = RunCli(QStringList{"dump", path} + between);
    ASSERT_EQ(dump.status, 0) << dump.err.toStdString();
    const QStringList dumpLines = dump.out.split('\n', Qt::SkipEmptyParts);
    const QStringList dumped = dumpLines.mid(dumpLines.indexOf(QStringLiteral("No.\tTime\tCount\tLevel(dB)")) + 1);
    ASSERT_EQ(dumped.size(), 3) << dump.out.toStdString();
    for (int k = 0; k < 3; ++k) {
        const QStringList fields = dumped[k].split('\t');
        ASSERT_EQ(fields.size(), 4) << dumped[k].toStdString();
        EXPECT_EQ(lines[k], QStringLiteral("%1,%2,%3").arg(k + 1).arg(fields[1], fields[3]));
    }
    // A text file holds the same bytes.
    const QString txt = dir.filePath("between.txt");
    r = RunCli(QStringList{"export", path, "-o", txt} + between);
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const CliResult out = RunCli(QStringList{"export", path, "-o", "-"} + between);
    EXPECT_EQ(Bytes(txt), out.rawOut);
}

TEST_F(CliExport, BadArgumentsAndFailuresHaveTheirStatus)
{
    struct Case { QStringList args; int status; };
    const QString out = dir.filePath("x.txt");
    const Case cases[] = {
        {{"export", path}, 2},
        {{"export", "-o", out}, 2},
        {{"export", path, "-o", out, "--days", "0"}, 2},
        {{"export", path, "-o", out, "--months", "31"}, 2},
        {{"export", path, "-o", out, "--days", "3", "--months", "2"}, 2},
        {{"export", path, "-o", out, "--days", "3", "--from", "2026-01-01"}, 2},
        {{"export", path, "-o", out, "--to", "2026-01-01", "--days", "3"}, 2},
        {{"export", path, "-o", out, "--months", "2", "--to", "2026-01-01"}, 2},
        {{"export", path, "-o", out, "--days", "301"}, 2},
        {{"export", path, "-o", out, "--from", "01/02/2026"}, 2},
        {{"export", path, "-o", out, "--bogus"}, 2},
        {{"export", path, "-o"}, 2},
    };
    for (const Case &c : cases) {
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, c.status) << c.args.join(' ').toStdString();
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
    }
    EXPECT_FALSE(QFile::exists(out));

    const QString missing = dir.filePath("none.WRec");
    CliResult r = RunCli({"export", missing, "-o", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "File:" + missing + "\nCan not be opened!\n");

    // A failed export names the reason after its message, for every form and for standard
    // output (here a full disk).
    for (const char *name : {"x.xls", "x.xlsx", "x.txt"}) {
        const QString nowhere = dir.filePath(QStringLiteral("no/folder/") + name);
        r = RunCli({"export", path, "-o", nowhere});
        EXPECT_EQ(r.status, 1);
        EXPECT_EQ(r.err, "File:" + nowhere + "\nExport Failed!\n" + qt_error_string(ENOENT) + "\n");
    }
    QProcess full;
    full.setStandardOutputFile(QStringLiteral("/dev/full"));
    full.start(QStringLiteral(ORV_CLI_PATH), {"export", path, "-o", "-"});
    ASSERT_TRUE(full.waitForFinished(120000));
    EXPECT_EQ(full.exitCode(), 1);
    EXPECT_EQ(QString::fromUtf8(full.readAllStandardError()), "File:-\nExport Failed!\n" + qt_error_string(ENOSPC) + "\n");
}

// A session's .xlsx, streamed from the file, is the workbook its readings held whole make, for
// the whole session and under a range: every entry but the time it was made; its text form
// holds the same readings.
TEST_F(CliExport, ASessionsXlsxIsTheWorkbookOfItsReadingsHeldWhole)
{
    const QString session = MakeHostileSession(dir.filePath("s.WMon"), {});
    RecordSet whole;
    QString reason;
    ASSERT_TRUE(LoadRecordsFile(session, whole, &reason)) << reason.toStdString();
    const std::int64_t second = whole.RecordTime(1);
    const QString secondTime = QDateTime::fromSecsSinceEpoch(second).toString("yyyy-MM-dd HH:mm:ss");
    const QString fifthTime = QDateTime::fromSecsSinceEpoch(whole.RecordTime(5)).toString("yyyy-MM-dd HH:mm:ss");
    struct Case { QStringList options; std::int64_t from, to; };
    const Case cases[] = {{{}, -1, -1}, {{"--between", secondTime, fifthTime}, second, whole.RecordTime(5) - 1}};
    for (const Case &c : cases) {
        const QString expected = dir.filePath("expected.xlsx"), out = dir.filePath("out.xlsx");
        ASSERT_TRUE(WriteExport(expected, ExportKind::Xlsx, RecordExportReadings(whole, c.from, c.to), {}, &reason))
            << reason.toStdString();
        const CliResult r = RunCli(QStringList{"export", session, "-o", out} + c.options);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        QMap<QString, QByteArray> written = ZipEntries(out), wanted = ZipEntries(expected);
        EXPECT_GT(written.value("xl/worksheets/sheet1.xml").size(), 500);
        written.remove("docProps/core.xml");
        wanted.remove("docProps/core.xml");
        EXPECT_EQ(written, wanted) << c.options.join(' ').toStdString();
        // The text form keeps the same readings.
        const QString txt = dir.filePath("out.txt");
        ASSERT_EQ(RunCli(QStringList{"export", session, "-o", txt} + c.options).status, 0);
        EXPECT_EQ(Bytes(txt), BuildTextExport(RecordExportTables(whole, c.from, c.to))) << c.options.join(' ').toStdString();
    }

    // A session whose limits changed: its parameter sheet tells both pairs, as the set's does.
    const QString changed = dir.filePath("limits.WMon");
    ASSERT_TRUE(LimitChangeSession::Write(changed, &reason)) << reason.toStdString();
    RecordSet changedSet;
    ASSERT_TRUE(LoadRecordsFile(changed, changedSet, &reason)) << reason.toStdString();
    const QString expected = dir.filePath("expected.xlsx"), out = dir.filePath("out.xlsx");
    ASSERT_TRUE(WriteExport(expected, ExportKind::Xlsx, RecordExportReadings(changedSet, -1, -1), {}, &reason));
    ASSERT_EQ(RunCli({"export", changed, "-o", out}).status, 0);
    const QByteArray parameters = ZipEntries(out).value("xl/worksheets/sheet2.xml");
    EXPECT_TRUE(parameters.contains("40.0")) << parameters.toStdString();
    EXPECT_EQ(parameters, ZipEntries(expected).value("xl/worksheets/sheet2.xml"));
}

// A session of more readings than a .xls holds is refused from its count, before its readings
// are read: a bad row among them, which a reading pass stops at, does not come into it. Under a
// date option the pass counts them, and the bad row is told.
TEST_F(CliExport, AnXlsTooLongIsRefusedBeforeItsReadingsAreRead)
{
    const QString session = MakeHostileSession(
        dir.filePath("long.WMon"),
        QStringLiteral("INSERT INTO readings (id, pc_ms, device_time, level, weighting, speed, low_limit, high_limit) "
                       "WITH RECURSIVE c(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM c WHERE i < 70000) "
                       "SELECT i, %1 + i * 1000, 1797242400 + i, 500, 0, 0, 300, 850 FROM c; "
                       "UPDATE readings SET level = 1e308 WHERE id = 2")
            .arg(kSessionStartMs));
    const QString out = dir.filePath("long.xls");
    CliResult r = RunCli({"export", session, "-o", out});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "File:" + out + "\nExport Failed!\n" + ExportSizeRefusal(ExportKind::Workbook, 70000) + "\n");
    EXPECT_FALSE(QFile::exists(out));
    // The text form reads them, and stops at the bad row.
    r = RunCli({"export", session, "-o", dir.filePath("long.txt")});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("File:" + session + "\nCan not be opened!\n")) << r.err.toStdString();
    r = RunCli({"export", session, "-o", out, "--from", "2000-01-01"});
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(r.err.startsWith("File:" + session + "\nCan not be opened!\n")) << r.err.toStdString();
}

} // namespace
