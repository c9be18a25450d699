// A survey opened to be shown and marked: its readings as one record set with a break wherever
// they pause, marks written to the file and read back from it, and a whole copy.

#include "SqliteSyncs.h"
#include "SurveyDocument.h"
#include "SurveyFile.h"
#include "SurveyWriter.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
constexpr std::int64_t kT = 1'797'213'600;

QByteArray FileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Readings every 5 s: three, a pause of a minute (the next source), two more, a session's own
// gap among them, then one.
SurveyReadings Paused()
{
    SurveyReadings s;
    s.interval = 5;
    s.times = {kT, kT + 5, kT + 10, kT + 70, kT + 75, kT + 80, kT + 85};
    s.levels = {50.0f, 51.0f, 52.0f, 60.0f, 61.0f, 61.0f, 62.0f};
    s.gaps = {5};
    AlarmLimits low{}, high{};
    high.high = 900;
    s.limits = {{0, low}, {3, high}};
    return s;
}

TEST(SurveyRecordSet, APauseLongerThanAnIntervalBreaksTheCurveWithAGapRecord)
{
    RecordSet first;
    first.deviceType = 10;
    const RecordSet set = SurveyRecordSetOf(Paused(), first);
    ASSERT_EQ(set.RecordCount(), 8);
    EXPECT_TRUE(set.IsSession());
    EXPECT_EQ(set.Interval(), 5);
    EXPECT_EQ(set.Base(), TimeBase::Pc);
    // The gap record stands one interval after the last reading before the pause; the
    // readings' own gap follows, one place on.
    EXPECT_EQ(set.gaps, (std::vector<int>{3, 6}));
    const std::vector<std::int64_t> times{kT, kT + 5, kT + 10, kT + 15, kT + 70, kT + 75, kT + 80, kT + 85};
    EXPECT_EQ(set.RecordTimes(), times);
    EXPECT_FLOAT_EQ(set.readings[4].Level(), 60.0f);
    EXPECT_FLOAT_EQ(set.readings[7].Level(), 62.0f);
    // The limits move with their readings: the second pair from the first reading after the pause.
    EXPECT_EQ(LimitsAt(set.limitSteps, 3).high, 0);
    EXPECT_EQ(LimitsAt(set.limitSteps, 4).high, 900);
}

TEST(SurveyRecordSet, ReadingsAnIntervalApartStayWhole)
{
    SurveyReadings s = Paused();
    s.times = {kT, kT + 5, kT + 10};
    s.levels = {50.0f, 51.0f, 52.0f};
    s.gaps.clear();
    s.limits = {};
    const RecordSet set = SurveyRecordSetOf(s, RecordSet{});
    EXPECT_EQ(set.RecordCount(), 3);
    EXPECT_TRUE(set.gaps.empty());
}

// Two sources back to back at one interval break the curve at a break of their own (no time
// without readings) before the second's first reading; a break that stands there already, a
// pause (a gap) or readings of one source add none.
TEST(SurveyRecordSet, SourcesBackToBackBreakTheCurve)
{
    struct Case {
        const char *name;
        std::vector<std::int64_t> times; // offsets from kT
        std::vector<int> gaps, breaks, sourceStarts;
        std::vector<int> setGaps, setBreaks;
        std::vector<std::int64_t> setTimes;
    };
    const Case cases[] = {
        {"one source", {0, 5, 10, 15}, {}, {}, {}, {}, {}, {0, 5, 10, 15}},
        {"back to back", {0, 5, 10, 15}, {}, {}, {2}, {2}, {2}, {0, 5, 10, 10, 15}},
        {"three sources", {0, 5, 10, 15}, {}, {}, {1, 3}, {1, 4}, {1, 4}, {0, 5, 5, 10, 15, 15}},
        {"a break there already", {0, 5, 10, 10, 15}, {2}, {2}, {3}, {2}, {2}, {0, 5, 10, 10, 15}},
        {"a pause between", {0, 5, 60, 65}, {}, {}, {2}, {2}, {}, {0, 5, 10, 60, 65}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        SurveyReadings s;
        s.interval = 5;
        for (const std::int64_t t : c.times)
            s.times.push_back(kT + t);
        s.levels.assign(c.times.size(), 50.0f);
        s.gaps = c.gaps;
        s.breaks = c.breaks;
        s.sourceStarts = c.sourceStarts;
        const RecordSet set = SurveyRecordSetOf(s, RecordSet{});
        EXPECT_EQ(set.gaps, c.setGaps);
        EXPECT_EQ(set.breaks, c.setBreaks);
        std::vector<std::int64_t> times;
        for (const std::int64_t t : set.RecordTimes())
            times.push_back(t - kT);
        EXPECT_EQ(times, c.setTimes);
    }
}

class SurveyDocumentTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString MakeSurvey()
    {
        const QString path = dir.filePath(QStringLiteral("s.WSur"));
        EXPECT_EQ(SurveyWriter::Create(path, {}, {kSample}), QString());
        return path;
    }
};

TEST_F(SurveyDocumentTest, OpensOverTheMergedReadingsAndMarksReachTheFile)
{
    const QString path = MakeSurvey();
    SurveyDocument survey;
    QString why;
    ASSERT_TRUE(survey.Open(path, why)) << why.toStdString();
    EXPECT_EQ(survey.Records().RecordCount(), 720);
    EXPECT_TRUE(survey.Records().gaps.empty());
    EXPECT_EQ(survey.Records().Interval(), 5);

    SurveyMark mark;
    mark.kind = SurveyMarkKind::Excluded;
    mark.fromMs = survey.Records().RecordTime(10) * 1000;
    mark.toMs = survey.Records().RecordTime(20) * 1000;
    mark.reason = QStringLiteral("wind");
    SqliteSyncs syncs;
    const std::optional<std::int64_t> n = survey.AddMark(mark, why);
    ASSERT_TRUE(n) << why.toStdString();
    // In place, synced before it counts.
    EXPECT_GE(syncs.Count(SqliteSyncs::Kind::Database), 1);
    syncs.Clear();
    ASSERT_EQ(survey.Contents().marks.size(), 1u);
    EXPECT_EQ(survey.Spans().size(), 1u);
    {
        SurveyFile file;
        ASSERT_TRUE(file.Open(path));
        ASSERT_EQ(file.Contents().marks.size(), 1u);
        EXPECT_EQ(file.Contents().marks[0].reason, QStringLiteral("wind"));
        EXPECT_EQ(file.Contents().marks[0].fromMs, mark.fromMs);
    }
    // A residual span over a specific one is refused with the reason; nothing changes.
    mark.kind = SurveyMarkKind::Specific;
    ASSERT_TRUE(survey.AddMark(mark, why));
    mark.kind = SurveyMarkKind::Residual;
    EXPECT_FALSE(survey.AddMark(mark, why));
    EXPECT_TRUE(why.contains(QStringLiteral("may not overlap"))) << why.toStdString();
    EXPECT_EQ(survey.Contents().marks.size(), 2u);

    syncs.Clear();
    ASSERT_TRUE(survey.RemoveMark(*n, why)) << why.toStdString();
    EXPECT_GE(syncs.Count(SqliteSyncs::Kind::Database), 1);
    SurveyFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(file.Contents().marks.size(), 1u);
    EXPECT_EQ(file.Contents().marks[0].kind, SurveyMarkKind::Specific);
    EXPECT_FALSE(survey.RemoveMark(*n, why)); // gone, and its number with it
}

TEST_F(SurveyDocumentTest, SaveCopyAsWritesTheWholeSurveyAndKeepsAnEarlierFileOnFailure)
{
    const QString path = MakeSurvey();
    SurveyDocument survey;
    QString why;
    ASSERT_TRUE(survey.Open(path, why));
    const QString copy = dir.filePath(QStringLiteral("copy.WSur"));
    EXPECT_EQ(survey.SaveCopyAs(copy), QString());
    EXPECT_EQ(FileBytes(copy), FileBytes(path));
    SurveyDocument reopened;
    EXPECT_TRUE(reopened.Open(copy, why)) << why.toStdString();
    // Onto itself: refused by the writing rule, the survey untouched.
    const QByteArray before = FileBytes(path);
    EXPECT_FALSE(survey.SaveCopyAs(path).isEmpty());
    EXPECT_EQ(FileBytes(path), before);
}

TEST_F(SurveyDocumentTest, ARecordingIsNoSurvey)
{
    SurveyDocument survey;
    QString why;
    EXPECT_FALSE(survey.Open(kSample, why));
    EXPECT_FALSE(why.isEmpty());
    EXPECT_FALSE(survey.IsOpen());
}

} // namespace
