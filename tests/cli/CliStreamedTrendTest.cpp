// The streamed trend of one session: where the file tells its records and gaps before they are
// read, the first pass gathers what the drawing reads, and the drawing needs no pass of its own;
// the picture is that of the records held whole.
#include "CliStreamedTrend.h"

#include "MonitorFile.h"
#include "MonitorSession.h"
#include "RecordSet.h"
#include "StampClock.h"
#include "TrendLimits.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A session of a few thousand readings at 1 s with gaps in a run, alone, and at the end: more
// records than the plot's columns.
QString MakeSession(const QTemporaryDir &dir, const char *name)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    MonitorStart start;
    start.params = DefaultParamBlock();
    start.startMs = 1'797'213'600'000;
    start.pollInterval = 1;
    QString why;
    auto session = MonitorSession::Create(path, start, {}, &why);
    EXPECT_TRUE(session) << why.toStdString();
    if (!session)
        return path;
    std::int64_t ms = start.startMs;
    for (int i = 0; i < 5000; ++i) {
        MonitorReading r;
        r.pcMs = ms;
        r.level = std::uint16_t(400 + (i * 37) % 500);
        r.lowLimit = 450;
        r.highLimit = i < 2500 ? 850 : 800;
        EXPECT_TRUE(session->Append(r));
        ms += 1000;
        if (i == 1200 || i == 3000 || i == 3001) {
            EXPECT_TRUE(session->MarkGap(ms - 500));
            ms += 60'000;
        }
    }
    EXPECT_TRUE(session->MarkGap(ms));
    EXPECT_TRUE(session->Close(ms + 1000));
    return path;
}

TEST(CliStreamedTrend, AFileThatTellsItsRecordsIsDrawnAfterOnePass)
{
    QTemporaryDir dir;
    const QString path = MakeSession(dir, "site.WMon");
    for (const RecordTrendSpan span : {RecordTrendSpan::All, RecordTrendSpan::FirstScreen}) {
        SCOPED_TRACE(span == RecordTrendSpan::All ? "all" : "first screen");
        CliSurveyStream stream;
        ASSERT_EQ(stream.Open({path}, BrowseRange{}), 0);
        CliStreamedTrend trend;
        const QSize size(640, 320);
        const TrendStampClock clock = StampClockOf(stream.Base());
        QImage image;
        int drawings = 0, taken = 0;
        const auto draw = [&] {
            ++drawings;
            image = RenderRecordTrend(trend.Source(), trend.Count(), trend.Smallest(), trend.Largest(),
                                      trend.Limits(stream.Params()), size, span, trend.Gaps(), clock);
        };
        ASSERT_EQ(trend.TakeAll(stream, [&](const MonitorRecord &, int) { ++taken; }, draw), CliSurveyStream::Result::Done);
        EXPECT_EQ(drawings, 1); // the drawing from nothing, before the pass
        EXPECT_EQ(taken, trend.Count());
        ASSERT_EQ(trend.Draw(stream, draw), CliSurveyStream::Result::Done);
        EXPECT_EQ(drawings, 2); // and the whole one, with nothing missed

        MonitorFile file;
        RecordSet set;
        ASSERT_TRUE(file.Open(path) && file.ReadRecords(set));
        ASSERT_EQ(set.RecordCount(), trend.Count());
        EXPECT_EQ(std::vector<int>(set.gaps.begin(), set.gaps.end()), trend.Gaps());
        std::vector<float> levels;
        std::vector<std::int64_t> times;
        for (int i = 0; i < set.RecordCount(); ++i) {
            levels.push_back(set.readings[std::size_t(i)].Level());
            times.push_back(set.times.At(i));
        }
        const QImage whole = RenderRecordTrend(levels, times, TrendLimitsOf(set.LimitSteps()), size, span,
                                               std::vector<int>(set.gaps.begin(), set.gaps.end()), clock);
        EXPECT_EQ(image, whole);
    }
}

} // namespace
