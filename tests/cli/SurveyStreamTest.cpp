// Several files streamed as one survey: each reading with its own file's interval, a reading a
// file named before covers left out, a break where the readings pass to another interval, the
// same as the survey read whole.

#include "CliSurveyStream.h"

#include "CTestCtrl.h"
#include "CivilTime.h"
#include "MonitorSession.h"
#include "RecordFile.h"
#include "RecordSet.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

namespace {

QString WriteRecording(const QTemporaryDir &dir, const char *name, std::int64_t start, int unit, int count,
                       std::uint16_t tenths, std::uint16_t highLimit = 1300)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = std::uint32_t(start);
    b.intervalValue = 1;
    b.intervalUnit = std::uint8_t(unit); // 0 s, 1 min
    b.testRecords = std::uint16_t(count);
    b.alarmHigh = highLimit;
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    const std::vector<std::uint16_t> raw(std::size_t(count), tenths);
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, raw.data(), raw.size() * 2);
    const QString path = dir.filePath(QString::fromLatin1(name));
    EXPECT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
    return path;
}

struct Given {
    std::int64_t time;
    bool gap;
    int seconds;
    std::uint16_t high; // the high limit the record is counted against: its own file's
    bool operator==(const Given &) const = default;
};

} // namespace

TEST(SurveyStream, GivesWhatTheWholeSurveyHolds)
{
    QTemporaryDir dir;
    const std::int64_t t = CivilUtcSeconds(2026, 3, 1, 12, 0, 0);
    // M: 1 min at t, t + 60 (covering t .. t + 120); S: 1 s from t + 118 to t + 122.
    const QString m = WriteRecording(dir, "M.WRec", t, 1, 2, 700, 650);
    const QString s = WriteRecording(dir, "S.WRec", t + 118, 0, 5, 600, 550);
    struct Case {
        const char *name;
        QStringList paths;
        std::vector<Given> given;
        int leftOut;
    };
    const Case cases[] = {
        // S's readings at t + 118 and 119 lie in M's second minute; a break before t + 120.
        {"the minute first", {m, s}, {{t, false, 60, 650}, {t + 60, false, 60, 650}, {t + 120, true, 1, 550},
                                      {t + 120, false, 1, 550}, {t + 121, false, 1, 550}, {t + 122, false, 1, 550}}, 2},
        // M's second minute meets S and goes; its first ends before S begins.
        {"the seconds first", {s, m}, {{t, false, 60, 650}, {t + 118, true, 1, 550}, {t + 118, false, 1, 550},
                                       {t + 119, false, 1, 550}, {t + 120, false, 1, 550}, {t + 121, false, 1, 550},
                                       {t + 122, false, 1, 550}}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CliSurveyStream stream;
        ASSERT_EQ(stream.Open(c.paths, BrowseRange{}), 0);
        EXPECT_TRUE(stream.Mixed());
        std::vector<Given> given;
        ASSERT_EQ(stream.Run([&](const MonitorRecord &r, int seconds) { given.push_back({r.time, r.gap, seconds, r.limits.high}); }),
                  CliSurveyStream::Result::Done);
        EXPECT_EQ(given, c.given);
        EXPECT_EQ(stream.Repeated(), c.leftOut);
        // A second pass gives the same (plot draws twice).
        std::vector<Given> again;
        ASSERT_EQ(stream.Run([&](const MonitorRecord &r, int seconds) { again.push_back({r.time, r.gap, seconds, r.limits.high}); }),
                  CliSurveyStream::Result::Done);
        EXPECT_EQ(again, given);

        // The survey read whole holds the same records, breaks and seconds.
        std::vector<RecordSet> sets(std::size_t(c.paths.size()));
        for (qsizetype i = 0; i < c.paths.size(); ++i) {
            std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
            DecodeRecords(buffer, sets[std::size_t(i)], ReadRecordFile(buffer, c.paths.at(i)));
        }
        const std::vector<QString> names(c.paths.begin(), c.paths.end());
        const SurveyReadings whole = MergeSurvey(sets, names, -1, -1);
        std::vector<Given> merged;
        for (std::size_t i = 0; i < whole.times.size(); ++i) {
            const bool gap = std::find(whole.gaps.begin(), whole.gaps.end(), int(i)) != whole.gaps.end();
            merged.push_back({whole.times[i], gap, whole.intervals[i], LimitsAt(whole.limits, int(i)).high});
        }
        EXPECT_EQ(merged, c.given);
        EXPECT_EQ(whole.breaks, whole.gaps);
        EXPECT_EQ(whole.repeated, c.leftOut);
    }
}

// A session whose PC clock was set back: alone it streams in its own order, every record; with
// another file it cannot be merged as it streams, and Run says so.
TEST(SurveyStream, OneFileKeepsItsOwnOrderWhereItsClockWentBack)
{
    QTemporaryDir dir;
    const QString session = dir.filePath(QStringLiteral("back.WMon"));
    MonitorStart start;
    start.params = DefaultParamBlock();
    const std::int64_t t = CivilUtcSeconds(2026, 3, 1, 12, 0, 0);
    start.startMs = t * 1000;
    start.pollInterval = 1;
    start.minPolls = 1;
    QString why;
    {
        auto writer = MonitorSession::Create(session, start, {}, &why);
        ASSERT_TRUE(writer) << why.toStdString();
        for (const std::int64_t s : {t + 10, t + 11, t + 5, t + 6}) {
            MonitorReading r;
            r.pcMs = s * 1000;
            r.deviceTime = std::uint32_t(s);
            r.level = 500;
            r.lowLimit = 300;
            r.highLimit = 850;
            ASSERT_TRUE(writer->Append(r));
        }
        ASSERT_TRUE(writer->Close((t + 12) * 1000));
    }
    CliSurveyStream alone;
    ASSERT_EQ(alone.Open({session}, BrowseRange{}), 0);
    std::vector<std::int64_t> times;
    ASSERT_EQ(alone.Run([&](const MonitorRecord &r) { times.push_back(r.time); }), CliSurveyStream::Result::Done);
    EXPECT_EQ(times, (std::vector<std::int64_t>{t + 10, t + 11, t + 5, t + 6}));

    const QString other = WriteRecording(dir, "M.WRec", t + 3600, 1, 2, 700);
    CliSurveyStream several;
    ASSERT_EQ(several.Open({session, other}, BrowseRange{}), 0);
    EXPECT_EQ(several.Run([](const MonitorRecord &) {}), CliSurveyStream::Result::Unordered);
}
