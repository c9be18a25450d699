// orvelin-cli stats with the assessments: --limits, --occupational and --between, their JSON
// members and their refusals.

#include "CliRunner.h"
#include "PdfReadBack.h"

#include "CivilTime.h"
#include "CTestCtrl.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "TzGuard.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// A day at 1 min from 1 March 2026 07:00 on the instrument's clock: the day period (720 readings)
// at 56 dB, the evening (240) at 50, the night (480) at 44.
class CliAssess : public ::testing::Test
{
protected:
    // Builds a whole download buffer in memory, zero except for the parameter block and the
    // readings, saves it as a recording and leaves its name in path. The tests call it before they
    // use path. Weighting 0 goes to a.WRec and any other value to c.WRec, so a second call with
    // the other weighting does not overwrite the first file.
    void Write(int weighting)
    {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        ParamBlock b = DefaultParamBlock();
        b.startTime = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 7, 0, 0));
        b.intervalValue = 1;
        b.intervalUnit = 1;
        b.testRecords = 1440;
        b.weighting = std::uint8_t(weighting);
        b.sampleSpeed = 1;
        std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
        std::vector<std::uint16_t> raw(1440);
        // Raw readings are tenths of a decibel: 560 is 56.0 dB. At one a minute from 07:00, index
        // 720 falls at 19:00 and index 960 at 23:00, and the last reading is at 06:59 the next
        // day.
        for (std::size_t i = 0; i < raw.size(); ++i)
            raw[i] = i < 720 ? 560 : i < 960 ? 500 : 440;
        std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw.data(), raw.size() * 2);
        path = dir.filePath(weighting ? "c.WRec" : "a.WRec");
        ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    }

    // Each test gets a fixture of its own, so the folder and the files in it are not shared
    // between tests.
    QTemporaryDir dir;
    // The recording written last; empty until Write has run.
    QString path;
};

TEST_F(CliAssess, LimitsPerPeriodInJson)
{
    // Day 56 - 55 = 1.0 Exceeds, evening 50 - 50 = 0.0 Within, night 44 - 45 = -1.0 Within;
    // Lden = 10 lg((12·10^5.6 + 4·10^5.5 + 8·10^5.4) / 24).
    Write(0);
    // The limits are chosen to give one period above, one exactly at and one below its limit. A
    // level equal to its limit is Within.
    const CliResult r = RunCli({"stats", path, "--json", "--limits", "day=55,evening=50,night=45,lden=55,nightmax=44"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject a = ParseJson(r)["assessment"].toObject();
    EXPECT_EQ(a["weighting"].toString(), "LAeq");
    const QJsonArray periods = a["periods"].toArray();
    ASSERT_EQ(periods.size(), 3);
    const struct {
        const char *period;
        double level, limit, margin;
        const char *verdict;
    } want[] = {{"day", 56.0, 55.0, 1.0, "Exceeds"}, {"evening", 50.0, 50.0, 0.0, "Within"}, {"night", 44.0, 45.0, -1.0, "Within"}};
    // The periods come in order of time. The night runs to 07:00 on 2 March but is listed under 1
    // March, the day it began.
    for (int k = 0; k < 3; ++k) {
        const QJsonObject p = periods[k].toObject();
        EXPECT_EQ(p["day"].toString(), "2026-03-01");
        EXPECT_EQ(p["period"].toString(), want[k].period);
        EXPECT_DOUBLE_EQ(p["level"].toDouble(), want[k].level);
        EXPECT_DOUBLE_EQ(p["limit"].toDouble(), want[k].limit);
        EXPECT_DOUBLE_EQ(p["margin"].toDouble(), want[k].margin);
        EXPECT_EQ(p["verdict"].toString(), want[k].verdict);
    }
    // Counts periods only: Lden exceeds its limit too, yet the count stays 1. The worst margin is
    // the largest of 1.0, 0.0 and -1.0.
    EXPECT_EQ(a["exceeding"].toInt(), 1);
    EXPECT_DOUBLE_EQ(a["worstMargin"].toDouble(), 1.0);
    // The evening enters with 5 dB added (50 to 55) and the night with 10 (44 to 54), weighted by
    // 12, 4 and 8 hours. The result is about 55.26, reported as 55.3, which is above the limit of
    // 55.
    const double lden = 10.0 * std::log10((12 * std::pow(10.0, 5.6) + 4 * std::pow(10.0, 5.5) + 8 * std::pow(10.0, 5.4)) / 24.0);
    EXPECT_DOUBLE_EQ(a["lden"].toObject()["level"].toDouble(), std::round(lden * 10) / 10);
    EXPECT_EQ(a["lden"].toObject()["verdict"].toString(), "Exceeds");
    // No lnight limit was given, so the member is left out rather than written as null.
    EXPECT_FALSE(a.contains("lnight"));
    EXPECT_EQ(a["nightMax"].toObject()["count"].toInt(), 0); // 44.0 is not above 44
}

TEST_F(CliAssess, OccupationalOverAShiftAndRefusedForC)
{
    // 07:00 to 15:00: 8 h at 56 dB(A), below every threshold: no dose, LEX,8h 56.0.
    Write(0);
    CliResult r = RunCli({"stats", path, "--json", "--occupational", "--between", "2026-03-01 07:00:00", "2026-03-01 15:00:00"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QJsonObject o = ParseJson(r);
    // The end of the range is excluded: with the reading at 15:00 the count would be 481. 480
    // readings of 60 s make the 28800 seconds below.
    EXPECT_EQ(o["count"].toInt(), 480);
    const QJsonObject occ = o["occupational"].toObject();
    // The shift lasts exactly the 8 h reference time, so normalising adds 10 lg(8/8) = 0 and the
    // level stays 56.0.
    EXPECT_DOUBLE_EQ(occ["lex8h"].toDouble(), 56.0);
    EXPECT_EQ(occ["oshaPel"].toObject()["seconds"].toInt(), 28800);
    EXPECT_DOUBLE_EQ(occ["oshaPel"].toObject()["dose"].toDouble(), 0.0);
    // A time-weighted average is derived from the logarithm of the dose, which has no finite value
    // at zero, so the member is null.
    EXPECT_TRUE(occ["oshaPel"].toObject()["twa"].isNull());
    EXPECT_EQ(occ["verdicts"].toArray().size(), 6);
    // Without --limits the assessment member is absent; the two options work independently.
    EXPECT_FALSE(o.contains("assessment"));

    // Points path at a C-weighted recording of the same levels.
    Write(1);
    r = RunCli({"stats", path, "--json", "--occupational"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    o = ParseJson(r);
    EXPECT_EQ(o["count"].toInt(), 1440);
    // The refusal is a member of the JSON, not an error: the command exits 0 and still counts all
    // 1440 readings.
    EXPECT_TRUE(o["occupational"].toObject().contains("refused"));
}

TEST_F(CliAssess, BetweenNarrowsAndBadArgumentsExitTwo)
{
    // The expected counts and the refused clock times below hold only in this zone, so the test is
    // skipped where the programs it starts would not see it.
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_REACHES_PROGRAMS(zone);
    Write(0);
    // 08:00 local to 09:00Z (10:00 in Berlin in March): two hours of readings.
    CliResult r = RunCli({"stats", path, "--json", "--between", "2026-03-01 08:00:00", "2026-03-01T09:00:00Z"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Berlin is one hour ahead of UTC on 1 March, so the range is 08:00 to 10:00 local: 120
    // readings, the one at 10:00 excluded.
    EXPECT_EQ(ParseJson(r)["count"].toInt(), 120);
    // Every command that takes --between keeps the same two hours: the lines of dump and of each
    // text form of export, one a reading after the heads they share with the whole file's.
    const QStringList between = {"--between", "2026-03-01 08:00:00", "2026-03-01T09:00:00Z"};
    const auto lines = [](const QByteArray &bytes) { return bytes.count('\n'); };
    struct Form {
        QStringList args;
        QString out; // the file written; empty: standard output
    };
    const Form forms[] = {
        {{"dump", path}, {}},
        {{"export", path, "-o", dir.filePath("e.txt")}, dir.filePath("e.txt")},
        {{"export", path, "-o", dir.filePath("e.csv")}, dir.filePath("e.csv")},
        {{"export", path, "-o", "-"}, {}},
    };
    for (const Form &form : forms) {
        SCOPED_TRACE(form.args.join(' ').toStdString());
        // Runs the command and returns the bytes it produced, from the file for a form that writes
        // one, otherwise from standard output.
        const auto run = [&](const QStringList &args) {
            const CliResult out = RunCli(args);
            EXPECT_EQ(out.status, 0) << out.err.toStdString();
            if (form.out.isEmpty())
                return out.rawOut;
            QFile file(form.out);
            EXPECT_TRUE(file.open(QIODevice::ReadOnly));
            return file.readAll();
        };
        // The whole run comes first and its output is read at once, because the narrowed run
        // writes to the same file name. Taking the difference cancels the heading lines, so their
        // number need not be known: 1440 - 120 = 1320 lines must go.
        const qsizetype whole = lines(run(form.args)), narrowed = lines(run(form.args + between));
        EXPECT_EQ(whole - narrowed, 1440 - 120);
    }

    // After the two clock changes come a range that runs backwards, a missing end, a date that
    // does not exist, a period limited twice, --limits without a value, an unknown period, and
    // bounds that are no full date and time, spread over the commands that take them.
    const QStringList bad[] = {
        {"stats", path, "--between", "2026-10-25 02:30:00", "2026-10-26 00:00:00"}, // repeated autumn hour
        {"stats", path, "--between", "2026-03-29 02:30:00", "2026-03-30 00:00:00"}, // skipped spring hour
        {"stats", path, "--between", "2026-03-01 10:00:00", "2026-03-01 09:00:00"},
        {"stats", path, "--between", "2026-03-01 10:00:00"},
        {"stats", path, "--between", "2026-02-30 10:00:00", "2026-03-01 09:00:00"},
        {"stats", path, "--limits", "day=55,day=50"},
        {"stats", path, "--limits"},
        {"report", path, "-o", dir.filePath("r.pdf"), "--limits", "noon=50"},
        {"plot", path, "-o", dir.filePath("p.png"), "--between", "x", "y"},
        {"export", path, "-o", dir.filePath("e.txt"), "--between", "2026-03-01 10:00:00", "z"},
        {"dump", path, "--between", "2026-03-01 10:00:00", "2026-03-01"},
    };
    for (const QStringList &args : bad) {
        r = RunCli(args);
        // Status 2 alone is not enough: each refusal must also say something on standard error.
        EXPECT_EQ(r.status, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    // The repeated hour is told apart by its offset.
    r = RunCli({"stats", path, "--between", "2026-10-25T02:30:00+01:00", "2026-10-26 00:00:00"});
    // The range lies months after the recording, so no reading falls in it; that is still a
    // success, not a bad argument.
    EXPECT_EQ(r.status, 0) << r.err.toStdString();
}

} // namespace

namespace {

TEST_F(CliAssess, ReportHasAPageOfVerdicts)
{
    Write(0);
    const QString pdf = dir.filePath("r.pdf");
    const CliResult r = RunCli({"report", path, "-o", pdf, "--limits", "day=55,evening=50,night=45,nightmax=60", "--occupational"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Simplifying turns every run of white space, line breaks included, into one space, so a table
    // row can be matched as one string whatever its column spacing.
    const QString text = PdfText(pdf).simplified();
    // A row reads date, period, level, limit, margin and verdict. The night maximum row shows a
    // count of 0, as the night's 44 dB never passes 60.
    for (const char *want : {"Limits per period", "01/03/2026 Day 07-19 56.0 55.0 1.0 Exceeds",
                             "01/03/2026 Evening 19-23 50.0 50.0 0.0 Within", "01/03/2026 Night 23-07 44.0 45.0 -1.0 Within",
                             "Periods exceeding 1", "Worst margin 1.0", "Night readings above 0 60.0 Within",
                             "a sample, not the true maximum", "EU exposure limit value LEX,8h", "peak meter"})
        EXPECT_TRUE(text.contains(QLatin1String(want))) << want << "\n" << text.toStdString();
}

} // namespace
