// orvelin-cli stats: noise statistics of the readings the record view keeps under a date option.

#include "CliRunner.h"

#include "CTestCtrl.h"
#include "CivilTime.h"
#include "HostileSessions.h"
#include "LimitChangeSession.h"
#include "NoiseStats.h"
#include "RecordFile.h"
#include "RecordRowTexts.h"
#include "RecordSet.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <cmath>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Eight readings 5 hours apart from 1 March 2026 00:00:00 on the instrument's clock, alarm limits
// 55 and 75 dB: 1 March holds 00:00 50, 05:00 60, 10:00 70, 15:00 80 and 20:00 65 dB; 2 March
// holds 01:00 55, 06:00 45 and 11:00 75 dB.
class CliStats : public ::testing::Test
{
protected:
    // An ASSERT that fails here also keeps the test body from running, so no test works on a file
    // that was not written.
    void SetUp() override
    {
        std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
        ParamBlock b = DefaultParamBlock();
        b.startTime = std::uint32_t(CivilUtcSeconds(2026, 3, 1, 0, 0, 0));
        // Five hours a reading, so each one stands for 18000 s, and eight of them reach over two
        // dates and through day, evening and night.
        b.intervalValue = 5;
        b.intervalUnit = 2;
        // Has to match the number of values in raw below; the two are not tied together.
        b.testRecords = 8;
        b.alarmLow = 550;
        b.alarmHigh = 750;
        std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
        // Tenths of a decibel. Changing a value here changes the figures worked out by hand for
        // the tests below.
        const std::uint16_t raw[] = {500, 600, 700, 800, 650, 550, 450, 750};
        std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw, sizeof raw);
        path = dir.filePath("rec.WRec");
        ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    }

    QTemporaryDir dir;
    QString path;
};

TEST(CliStatsSample, JsonAgreesWithTheStatisticsOfTheSampleReadings)
{
    const QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    const CliResult r = RunCli({"stats", sample, "--json"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = ParseJson(r);
    const QStringList keys = {"count", "seconds", "leq", "lmax", "lmaxTime", "lmin", "lminTime", "l5", "l10", "l50", "l90", "l95",
                              "aboveHigh", "belowLow", "episodesAboveHigh", "episodes", "lday", "levening", "lnight", "lden", "hourly"};
    QStringList sortedKeys = keys;
    sortedKeys.sort();
    EXPECT_EQ(o.keys(), sortedKeys);
    EXPECT_EQ(o["aboveHigh"].toObject().keys(), QStringList({"count", "seconds"}));
    EXPECT_EQ(o["belowLow"].toObject().keys(), QStringList({"count", "seconds"}));

    // The same readings through the library.
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    RecordSet set;
    DecodeRecords(buffer, set, ReadRecordFile(buffer, sample));
    const ParamBlock params = set.Params();
    const std::vector<std::int64_t> times = ReadingTimes(params, std::min<int>(params.testRecords, set.Count()));
    std::vector<float> levels;
    for (std::size_t i = 0; i < times.size(); ++i)
        levels.push_back(set.readings[i].Level());
    const std::optional<NoiseStats> s =
        ComputeNoiseStats(times, levels, int(IntervalSeconds(params)), params.alarmLow / 10.0f, params.alarmHigh / 10.0f, {}, TimeBase::Instrument);
    ASSERT_TRUE(s);

    const auto oneDecimal = [](double v) { return std::round(v * 10.0) / 10.0; };
    EXPECT_EQ(o["count"].toInt(), 720);
    EXPECT_DOUBLE_EQ(o["leq"].toDouble(), oneDecimal(s->leq));
    EXPECT_DOUBLE_EQ(o["lmax"].toDouble(), oneDecimal(s->lmax));
    EXPECT_EQ(o["lmaxTime"].toString(), RecordTimeText(s->lmaxTime, s->base));
    EXPECT_DOUBLE_EQ(o["l50"].toDouble(), oneDecimal(s->l50));
    EXPECT_EQ(o["aboveHigh"].toObject()["count"].toInt(), s->aboveHigh.count);
    EXPECT_EQ(o["episodesAboveHigh"].toInt(), s->episodesAboveHigh);
    // Each episode with its start as a number (as the hourly series has it), its seconds and Lmax.
    const QJsonArray episodes = o["episodes"].toArray();
    ASSERT_EQ(episodes.size(), qsizetype(s->episodes.size()));
    ASSERT_GT(episodes.size(), 0);
    for (qsizetype e = 0; e < episodes.size(); ++e) {
        const QJsonObject episode = episodes[e].toObject();
        EXPECT_EQ(episode.keys(), QStringList({"lmax", "seconds", "start"}));
        EXPECT_TRUE(episode["start"].isDouble());
        EXPECT_EQ(episode["start"].toInteger(), s->episodes[std::size_t(e)].start);
        EXPECT_EQ(episode["seconds"].toInteger(), s->episodes[std::size_t(e)].seconds);
        EXPECT_DOUBLE_EQ(episode["lmax"].toDouble(), oneDecimal(s->episodes[std::size_t(e)].lmax));
    }
    // 08:00 to 08:59:55: day readings only, so no Lden.
    EXPECT_DOUBLE_EQ(o["lday"].toDouble(), oneDecimal(s->leq));
    for (const char *none : {"levening", "lnight", "lden"})
        EXPECT_TRUE(o[none].isNull()) << none;
    const QJsonArray hourly = o["hourly"].toArray();
    ASSERT_EQ(hourly.size(), 1);
    EXPECT_EQ(hourly[0].toObject()["start"].toInteger(), times.front());
    EXPECT_EQ(hourly[0].toObject()["count"].toInt(), 720);
}

// Levels by hand for 1 March: 50 and 60 dB at night, 70 and 80 by day, 65 in the evening.
//   Leq = 10·log10((10^5 + 10^6 + 10^7 + 10^8 + 10^6.5) / 5) = 73.59
//   Ld = 10·log10((10^7 + 10^8) / 2) = 77.40, Le = 65, Ln = 10·log10((10^5 + 10^6) / 2) = 57.40
//   Lden = 10·log10((12 · 5.5·10^7 + 4 · 10^7 + 8 · 5.5·10^6) / 24) = 10·log10(7.44·10^8 / 24) = 74.91
TEST_F(CliStats, TextOfOneDay)
{
    // The date given to --to is kept whole, so the five readings of 1 March remain and the three
    // of 2 March go.
    const CliResult r = RunCli({"stats", path, "--to", "2026-03-01"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    // Each reading counts for its full interval: 5 x 18000 = 90000 s, more than a day, since the
    // one at 20:00 lasts until 01:00. One reading above and one below the limits is 18000 s and
    // 1/5 = 20.0 % each. With five levels, L5 and L10 are the highest, L50 the middle one (65) and
    // L90 and L95 the lowest. The hourly table lists only hours that hold a reading.
    EXPECT_EQ(r.out, "Readings: 5\n"
                     "First Time: 01/03/26 00:00:00\n"
                     "Last Time: 01/03/26 20:00:00\n"
                     "Covered: 90000 s\n"
                     "Leq: 73.6 dB\n"
                     "Lmax: 80.0 dB\n"
                     "Lmax Time: 01/03/26 15:00:00\n"
                     "Lmin: 50.0 dB\n"
                     "Lmin Time: 01/03/26 00:00:00\n"
                     "L5: 80.0 dB\n"
                     "L10: 80.0 dB\n"
                     "L50: 65.0 dB\n"
                     "L90: 50.0 dB\n"
                     "L95: 50.0 dB\n"
                     "High Limit: 75.0 dB\n"
                     "Above High: 1\n"
                     "Above High Time: 18000 s\n"
                     "Above High Share: 20.0 %\n"
                     "Episodes Above High: 1\n"
                     "Low Limit: 55.0 dB\n"
                     "Below Low: 1\n"
                     "Below Low Time: 18000 s\n"
                     "Below Low Share: 20.0 %\n"
                     "Lday: 77.4 dB\n"
                     "Levening: 65.0 dB\n"
                     "Lnight: 57.4 dB\n"
                     "Lden: 74.9 dB\n"
                     "Hour\tLeq(dB)\tReadings\n"
                     "01/03/26 00:00:00\t50.0\t1\n"
                     "01/03/26 05:00:00\t60.0\t1\n"
                     "01/03/26 10:00:00\t70.0\t1\n"
                     "01/03/26 15:00:00\t80.0\t1\n"
                     "01/03/26 20:00:00\t65.0\t1\n");
    EXPECT_TRUE(r.err.isEmpty());
}

// A session whose limits changed in its middle: each reading is counted against the limits in
// force with it, and the changes are listed with their times.
TEST(CliStatsSession, EachReadingCountsAgainstTheLimitsInForceWithIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.WMon"));
    QString why;
    ASSERT_TRUE(LimitChangeSession::Write(path, &why)) << why.toStdString();

    const CliResult r = RunCli({"stats", path});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QStringList lines = r.out.split('\n');
    const auto from = [&lines](const char *title) { return lines.indexOf(QString::fromLatin1(title)); };
    EXPECT_TRUE(lines.contains("Readings: 8"));
    ASSERT_TRUE(r.out.contains("High Limit: changed\n"
                               "Above High: 3\n"
                               "Above High Time: 3 s\n"
                               "Above High Share: 37.5 %\n"
                               "Episodes Above High: 2\n"
                               "Low Limit: changed\n"
                               "Below Low: 1\n"))
        << r.out.toStdString();
    const qsizetype table = from("From\tLow(dB)\tHigh(dB)");
    ASSERT_GT(table, 0) << r.out.toStdString();
    EXPECT_EQ(lines[table - 1], "Alarm Limit Changes: 1");
    EXPECT_EQ(lines[table + 1], "14/12/26 10:00:00\t30.0\t130.0");
    EXPECT_EQ(lines[table + 2], "14/12/26 10:00:04\t40.0\t50.0");

    const CliResult json = RunCli({"stats", path, "--json"});
    ASSERT_EQ(json.status, 0) << json.err.toStdString();
    const QJsonObject o = ParseJson(json);
    EXPECT_EQ(o["aboveHigh"].toObject()["count"].toInt(), 3);
    EXPECT_EQ(o["belowLow"].toObject()["count"].toInt(), 1);
    EXPECT_EQ(o["episodesAboveHigh"].toInt(), 2);
    const QJsonArray episodes = o["episodes"].toArray();
    ASSERT_EQ(episodes.size(), 2);
    EXPECT_EQ(episodes[0].toObject()["start"].toInteger(), LimitChangeSession::kChangeSeconds);
    EXPECT_EQ(episodes[0].toObject()["seconds"].toInt(), 2);
    const QJsonArray limits = o["limits"].toArray();
    ASSERT_EQ(limits.size(), 2);
    EXPECT_EQ(limits[1].toObject()["from"].toString(), "14/12/26 10:00:04");
    EXPECT_DOUBLE_EQ(limits[1].toObject()["low"].toDouble(), 40.0);
    EXPECT_DOUBLE_EQ(limits[1].toObject()["high"].toDouble(), 50.0);
}

TEST_F(CliStats, DateOptionsKeepWhatBrowseKeeps)
{
    struct Case {
        QStringList options;
        int count;
        // Whether Lden is a number. It needs readings in the day, the evening and the night.
        bool lden;
    };
    // Both end dates are included. A --from later than --to is not an error: it keeps nothing,
    // like a range past the last reading.
    const Case cases[] = {
        {{}, 8, true},
        {{"--to", "2026-03-01"}, 5, true},
        {{"--from", "2026-03-02"}, 3, false}, // 01:00, 06:00 and 11:00: no evening
        {{"--from", "2026-03-02", "--to", "2026-03-02"}, 3, false},
        {{"--from", "2026-03-03"}, 0, false},
        {{"--from", "2026-03-02", "--to", "2026-03-01"}, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliResult r = RunCli(QStringList{"stats", path, "--json"} + c.options);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QJsonObject o = ParseJson(r);
        EXPECT_EQ(o["count"].toInt(), c.count);
        if (c.count == 0) {
            // With nothing kept there are no levels to report, so count stands alone and the other
            // keys are left out rather than set to null.
            EXPECT_EQ(o.keys(), QStringList{"count"});
        } else {
            EXPECT_EQ(!o["lden"].isNull(), c.lden);
        }
    }
    const CliResult none = RunCli({"stats", path, "--from", "2026-03-03"});
    // An empty range is a valid answer, so the status stays 0 and the sentence goes to standard
    // output.
    EXPECT_EQ(none.status, 0);
    EXPECT_EQ(none.out, "No readings in this range.\n");
}

// The fixture's readings under two settings of the periods: 07-19-23 puts 1 March 10:00 and 15:00
// and 2 March 11:00 in the day, 20:00 in the evening, the rest at night; 06-18-22 moves 2 March
// 06:00 (45 dB) into the day.
TEST_F(CliStats, PeriodsMoveTheDayEveningAndNightBoundaries)
{
    // Averages the energy, not the decibels: 70 and 80 dB give 10·log10((10^7 + 10^8) / 2) = 77.4,
    // where a plain mean would give 75. Every reading weighs the same, which holds because they
    // share one interval.
    const auto leq = [](std::initializer_list<double> levels) {
        double sum = 0.0;
        for (double l : levels)
            sum += std::pow(10.0, l / 10.0);
        return 10.0 * std::log10(sum / double(levels.size()));
    };
    const auto oneDecimal = [](double v) { return std::round(v * 10.0) / 10.0; };
    struct Case {
        QStringList options;
        // The level expected for day, evening and night. A negative le stands for no evening
        // reading.
        double ld, le, ln;
    };
    // Both dates are pooled, so 11:00 on 2 March joins the day of 1 March. With 06-18-22 the 45 dB
    // reading enters the day mean and lowers it from 76.7 to 75.5 dB, while 20:00 stays in the
    // evening. Hours may be written with a leading zero: "07,19,23" gives the same as the default.
    const Case cases[] = {
        {{}, leq({70, 80, 75}), 65.0, leq({50, 60, 55, 45})},
        {{"--periods", "07,19,23"}, leq({70, 80, 75}), 65.0, leq({50, 60, 55, 45})},
        {{"--periods", "6,18,22"}, leq({70, 80, 45, 75}), 65.0, leq({50, 60, 55})},
        // 20:00 falls in the night from 20 on; no evening reading leaves no Lden.
        {{"--periods", "7,19,20"}, leq({70, 80, 75}), -1.0, leq({50, 60, 65, 55, 45})},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.options.join(' ').toStdString());
        const CliResult r = RunCli(QStringList{"stats", path, "--json"} + c.options);
        ASSERT_EQ(r.status, 0) << r.err.toStdString();
        const QJsonObject o = ParseJson(r);
        EXPECT_DOUBLE_EQ(o["lday"].toDouble(), oneDecimal(c.ld));
        EXPECT_DOUBLE_EQ(o["lnight"].toDouble(), oneDecimal(c.ln));
        // Without evening readings both the evening level and Lden are null, but the day and night
        // levels checked above are still given.
        if (c.le < 0) {
            EXPECT_TRUE(o["levening"].isNull());
            EXPECT_TRUE(o["lden"].isNull());
        } else {
            EXPECT_DOUBLE_EQ(o["levening"].toDouble(), oneDecimal(c.le));
            EXPECT_FALSE(o["lden"].isNull());
        }
    }
}

TEST_F(CliStats, BadArgumentsAndFailuresHaveTheirStatus)
{
    struct Case {
        QStringList args;
        const char *line;
    };
    const Case cases[] = {
        {{"stats"}, "usage: orvelin-cli stats FILE... [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--days N | --months N] "
                    "[--periods D,E,N] [--between TIME TIME] "
                    "[--limits day=DB,evening=DB,night=DB[,lden=DB][,lnight=DB][,nightmax=DB]] [--occupational] [--json]"},
        {{"stats", path, "--days", "0"}, "stats: --days takes a whole number from 1 to 300"},
        {{"stats", path, "--months", "31"}, "stats: --months takes a whole number from 1 to 30"},
        {{"stats", path, "--days", "3", "--months", "2"}, "stats: choose one of --from/--to, --days and --months"},
        {{"stats", path, "--to", "2026-03-01", "--days", "3"}, "stats: choose one of --from/--to, --days and --months"},
        {{"stats", path, "--months", "30", "--to", "2026-03-01"}, "stats: choose one of --from/--to, --days and --months"},
        {{"stats", path, "--from", "01/02/2026"}, "stats: --from takes a date as YYYY-MM-DD, not '01/02/2026'"},
        {{"stats", path, "--to"}, "stats: --to needs a value"},
        {{"stats", path, "--bogus"}, "stats: unexpected argument '--bogus'"},
        {{"stats", path, "--periods", "7,7,23"}, "stats: --periods takes the hours the day, evening and night start as "
                                                 "D,E,N (0-23, in that order around the clock), not '7,7,23'"},
        {{"stats", path, "--periods"}, "stats: --periods needs a value"},
        {{"stats", path, "--periods", "7,19,24"}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        const CliResult r = RunCli(c.args);
        EXPECT_EQ(r.status, 2);
        EXPECT_EQ(r.err.count('\n'), 1) << r.err.toStdString();
        if (c.line) {
            EXPECT_EQ(r.err, QString::fromUtf8(c.line) + '\n');
        }
        EXPECT_TRUE(r.out.isEmpty());
    }

    const QString missing = dir.filePath("none.WRec");
    const CliResult r = RunCli({"stats", missing, "--json"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err, "File:" + missing + "\nCan not be opened!\n");
    EXPECT_TRUE(r.out.isEmpty());
}

} // namespace

namespace {

// A recording of count readings at one level, every intervalValue of intervalUnit (0 s, 1 min),
// from start on the instrument's clock.
QString WriteLevelRecording(const QTemporaryDir &dir, const char *name, std::int64_t start, int intervalValue,
                            int intervalUnit, int count, std::uint16_t tenths)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = std::uint32_t(start);
    b.intervalValue = std::uint8_t(intervalValue);
    b.intervalUnit = std::uint8_t(intervalUnit);
    b.testRecords = std::uint16_t(count);
    b.alarmLow = 620;
    b.alarmHigh = 650;
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    const std::vector<std::uint16_t> raw(std::size_t(count), tenths);
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw.data(), raw.size() * 2);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    return path;
}

// A session of ten thousand episodes above the high limit (every other second at 90 dB) lists
// each of them, in order, in the JSON of a pass over it, as the one before them lists them: the
// listing runs past what is read back at a time.
TEST(CliStatsSession, JsonListsEveryEpisodeOfALongSession)
{
    QTemporaryDir dir;
    constexpr int kLast = 20005;
    const QString session = MakeHostileSession(
        dir.filePath("loud.WMon"),
        QStringLiteral("INSERT INTO readings (id, pc_ms, device_time, level, weighting, speed, low_limit, high_limit) "
                       "WITH RECURSIVE c(i) AS (SELECT 6 UNION ALL SELECT i + 1 FROM c WHERE i < %2) "
                       "SELECT i, %1 + i * 1000, 1797242400 + i, CASE WHEN i % 2 = 0 THEN 900 ELSE 500 END, 0, 0, 300, "
                       "850 FROM c")
            .arg(kSessionStartMs)
            .arg(kLast));
    const CliResult r = RunCli({"stats", session, "--json"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    QString episodes;
    int count = 0;
    for (int i = 6; i <= kLast; i += 2, ++count)
        episodes += QStringLiteral("%1{\"start\":%2,\"seconds\":1,\"lmax\":90.0}")
                        .arg(count ? "," : "")
                        .arg(kSessionStartMs / 1000 + i);
    EXPECT_EQ(count, 10000);
    const QString expected = QStringLiteral(",\"episodesAboveHigh\":%1,\"episodes\":[%2],\"lday\":").arg(count).arg(episodes);
    EXPECT_TRUE(r.out.contains(expected)) << r.out.left(2000).toStdString();
}

} // namespace

// Before, recordings at different intervals were refused; now each reading counts for its own.
// A: 1 s, sixty readings of 60 dB from 22:59:00; B: 1 min, two of 70 dB from 23:00:00 (figures
// by hand as in the survey's tests: Leq 68.45, L10 70, L90 60, 180 s, 120 s above 65 dB).
// Named the other way round, B covers 23:00 .. 23:02 first and A's readings in it are left out.
TEST(CliStatsIntervals, RecordingsAtOneSecondAndOneMinuteCountEachForItsOwn)
{
    QTemporaryDir dir;
    const std::int64_t evening = CivilUtcSeconds(2026, 3, 1, 22, 59, 0);
    const QString a = WriteLevelRecording(dir, "A.WRec", evening, 1, 0, 60, 600);
    const QString b = WriteLevelRecording(dir, "B.WRec", evening + 60, 1, 1, 2, 700);
    // C: 1 s readings of 50 dB from 23:01:58 to 23:02:02, partly inside B's second minute.
    const QString c = WriteLevelRecording(dir, "C.WRec", evening + 178, 1, 0, 5, 500);

    const CliResult r = RunCli({"stats", a, b, "--json"});
    ASSERT_EQ(r.status, 0) << r.err.toStdString();
    const QJsonObject o = ParseJson(r);
    EXPECT_EQ(o["count"].toInt(), 62);
    EXPECT_EQ(o["seconds"].toInteger(), 180);
    EXPECT_EQ(o["leftOut"].toInt(), 0);
    EXPECT_DOUBLE_EQ(o["leq"].toDouble(), 68.5); // 68.45 rounds up
    EXPECT_DOUBLE_EQ(o["l10"].toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(o["l50"].toDouble(), 70.0);
    EXPECT_DOUBLE_EQ(o["l90"].toDouble(), 60.0);
    EXPECT_EQ(o["aboveHigh"].toObject()["seconds"].toInteger(), 120);
    EXPECT_EQ(o["belowLow"].toObject()["seconds"].toInteger(), 60);
    EXPECT_DOUBLE_EQ(o["levening"].toDouble(), 60.0);
    EXPECT_DOUBLE_EQ(o["lnight"].toDouble(), 70.0);
    const QJsonArray hourly = o["hourly"].toArray();
    ASSERT_EQ(hourly.size(), 2);
    EXPECT_EQ(hourly[0].toObject()["seconds"].toInteger(), 60);
    EXPECT_EQ(hourly[1].toObject()["count"].toInt(), 2);
    EXPECT_EQ(hourly[1].toObject()["seconds"].toInteger(), 120);

    // B before C: C's readings at 23:01:58 and 59 lie in B's [23:01:00, 23:02:00) and go; the
    // one at 23:02:00 begins where B ends and stays, as do the two after. The text says how
    // many went.
    const CliResult overlap = RunCli({"stats", b, c, "--json"});
    ASSERT_EQ(overlap.status, 0) << overlap.err.toStdString();
    const QJsonObject v = ParseJson(overlap);
    EXPECT_EQ(v["count"].toInt(), 5);
    EXPECT_EQ(v["leftOut"].toInt(), 2);
    EXPECT_EQ(v["seconds"].toInteger(), 123);
    const CliResult text = RunCli({"stats", b, c});
    ASSERT_EQ(text.status, 0);
    EXPECT_TRUE(text.out.contains(QStringLiteral("Left Out: 2 (covered by a file named before)\n"))) << text.out.toStdString();
    EXPECT_TRUE(text.out.contains(QStringLiteral("Covered: 123 s\n")));
    // C before B: B's second minute meets C and goes, its first stays.
    const QJsonObject w = ParseJson(RunCli({"stats", c, b, "--json"}));
    EXPECT_EQ(w["count"].toInt(), 6);
    EXPECT_EQ(w["leftOut"].toInt(), 1);
    EXPECT_EQ(w["seconds"].toInteger(), 65);
    // One file says nothing of files named before.
    EXPECT_FALSE(ParseJson(RunCli({"stats", a, "--json"})).contains(QStringLiteral("leftOut")));
    // A survey of C and B, read whole, leaves out the same.
    const QString survey = dir.filePath(QStringLiteral("CB.WSur"));
    ASSERT_EQ(RunCli({"survey", "new", survey, c, b}).status, 0);
    const QJsonObject whole = ParseJson(RunCli({"stats", survey, "--json"}));
    EXPECT_EQ(whole["count"].toInt(), 6);
    EXPECT_EQ(whole["leftOut"].toInt(), 1);
    EXPECT_EQ(whole["seconds"].toInteger(), 65);
}
