// A session read a record at a time gives the records ReadRecords gives, in its order, with its
// repairs and limits, and the counts its parameter list shows; a bad row stops the stream.

#include "MonitorFile.h"
#include "RecordsStream.h"
#include "RecordSet.h"
#include "HostileSessions.h"
#include "SessionTestSupport.h"
#include "SqliteDatabase.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <cmath>

namespace {

// A session with gaps before, between and after its readings, levels past the instrument's
// range at its start and in its middle, and limits that change.
QString MakeSession(const QTemporaryDir &dir, const char *name, bool overRangeStart)
{
    const QString path = dir.filePath(QString::fromLatin1(name));
    std::unique_ptr<MonitorSession> session = MonitorSession::Create(path, SessionStart(), {}, nullptr);
    EXPECT_TRUE(session != nullptr);
    EXPECT_TRUE(session->MarkGap(kSessionStartMs));
    for (std::int64_t i = 1; i <= 40; ++i) {
        MonitorReading r = SessionReading(i);
        if ((overRangeStart && i <= 3) || i == 20)
            r.level = 2100; // 210.0 dB: the instrument's over-range mark
        if (i > 25) {
            r.lowLimit = 400;
            r.highLimit = 700;
        }
        EXPECT_TRUE(session->Append(r));
        if (i == 10 || i == 30) {
            EXPECT_TRUE(session->MarkGap(r.pcMs + 500));
            EXPECT_TRUE(session->MarkGap(r.pcMs + 900)); // one gap for a run of failed polls
        }
    }
    EXPECT_TRUE(session->MarkGap(SessionReading(40).pcMs + 500));
    EXPECT_TRUE(session->Close(SessionReading(41).pcMs));
    return path;
}

TEST(RecordsStream, GivesTheRecordsReadRecordsGives)
{
    QTemporaryDir dir;
    for (const bool overRangeStart : {false, true}) {
        SCOPED_TRACE(overRangeStart ? "over range at the start" : "a good first level");
        const QString path = MakeSession(dir, overRangeStart ? "a.WMon" : "b.WMon", overRangeStart);
        MonitorFile whole;
        RecordSet set;
        ASSERT_TRUE(whole.Open(path) && whole.ReadRecords(set));
        const AlarmLimitSteps steps = set.LimitSteps();

        RecordsStream stream;
        ASSERT_TRUE(stream.Open(path));
        ASSERT_TRUE(stream.IsSession());
        std::int64_t readings = 0, gaps = 0;
        ASSERT_TRUE(stream.Counts(readings, gaps));
        EXPECT_EQ(readings, set.RecordCount() - std::int64_t(set.gaps.size()));
        EXPECT_EQ(gaps, std::int64_t(set.gaps.size()));
        std::vector<ParamListRow> rows;
        ASSERT_TRUE(stream.ParamRows(rows));
        const std::vector<ParamListRow> expected = RecordParamRows(set);
        ASSERT_EQ(rows.size(), expected.size());
        for (std::size_t r = 0; r < rows.size(); ++r) {
            EXPECT_EQ(rows[r].title, expected[r].title);
            EXPECT_EQ(rows[r].text, expected[r].text);
        }

        ASSERT_TRUE(stream.Start());
        MonitorRecord record;
        int i = 0;
        while (stream.Next(record) == MonitorRecordStep::Record) {
            ASSERT_LT(i, set.RecordCount());
            EXPECT_EQ(record.time, set.times.At(int(i))) << i;
            EXPECT_EQ(record.level, set.readings[std::size_t(i)].Level()) << i;
            EXPECT_EQ(record.gap, set.IsGap(i)) << i;
            EXPECT_EQ(record.limits, LimitsAt(steps, i)) << i;
            ++i;
        }
        EXPECT_EQ(i, set.RecordCount());
        EXPECT_EQ(set.gaps.size(), 4u);
    }
}

TEST(RecordsStream, ABadRowStopsItWithTheReason)
{
    QTemporaryDir dir;
    const QString path = MakeSession(dir, "bad.WMon", false);
    {
        SqliteDatabase db;
        ASSERT_EQ(db.Open(path, SqliteDatabase::Mode::ReadWrite), 0);
        ASSERT_EQ(db.Exec("UPDATE readings SET level = 1e308 WHERE id = 33"), 0);
        ASSERT_EQ(db.Close(), 0);
    }
    const QString reason = QStringLiteral("The session file is damaged: reading 33: its level is not a whole number "
                                          "from 0 to 65535");
    RecordsStream stream;
    ASSERT_TRUE(stream.Open(path));
    std::vector<ParamListRow> rows;
    EXPECT_FALSE(stream.ParamRows(rows)); // the summary checks every row
    EXPECT_EQ(stream.Reason(), reason);

    RecordsStream again;
    ASSERT_TRUE(again.Open(path));
    ASSERT_TRUE(again.Start());
    MonitorRecord record;
    MonitorRecordStep step;
    int records = 0;
    while ((step = again.Next(record)) == MonitorRecordStep::Record)
        ++records;
    EXPECT_EQ(step, MonitorRecordStep::Failed);
    EXPECT_EQ(records, 1 + 32 + 2); // the first gap, 32 readings, the gaps after 10 and 30
    EXPECT_EQ(again.Reason(), reason);
}

// What a pass will give, told before it from the counts and the gap events alone: the records and
// the places of the gaps, as the pass then gives them; where the readings' ids have a hole, the
// count alone (the places would be guesses).
TEST(RecordsStream, ThePlanTellsWhatThePassGives)
{
    QTemporaryDir dir;
    struct Case {
        const char *name;
        const char *sql; // done to the file first, or nullptr
        bool placesTold;
    };
    const Case cases[] = {
        {"ids without a hole", nullptr, true},
        {"ids from a later first", "DELETE FROM readings WHERE id <= 2", true},
        {"a hole in the ids", "DELETE FROM readings WHERE id = 12", false},
        {"no readings", "DELETE FROM readings", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = MakeSession(dir, c.name, false);
        if (c.sql) {
            SqliteDatabase db;
            ASSERT_EQ(db.Open(path, SqliteDatabase::Mode::ReadWrite), 0);
            ASSERT_EQ(db.Exec(c.sql), 0);
            ASSERT_EQ(db.Close(), 0);
        }
        RecordsStream stream;
        ASSERT_TRUE(stream.Open(path));
        const std::optional<RecordsStream::Plan> plan = stream.PlanHint();
        ASSERT_TRUE(plan);
        ASSERT_TRUE(stream.Start());
        MonitorRecord record;
        std::int64_t records = 0;
        std::vector<std::int64_t> gaps;
        while (stream.Next(record) == MonitorRecordStep::Record) {
            if (record.gap)
                gaps.push_back(records);
            ++records;
        }
        EXPECT_EQ(plan->records, records);
        EXPECT_EQ(gaps.size(), 4u);
        if (c.placesTold) {
            EXPECT_EQ(plan->gaps, gaps);
        } else {
            EXPECT_TRUE(plan->gaps.empty());
        }
    }
}

// A session's pass to its end tells its parameter list what it saw: the list after it reads no
// row again (a row spoilt after the pass does not come into it, where a list made without the
// pass is refused over it), and tells what one made from the summary tells.
TEST(RecordsStream, APassToItsEndGivesTheParameterList)
{
    QTemporaryDir dir;
    const QString path = MakeHostileSession(dir.filePath("s.WMon"), {});
    std::vector<ParamListRow> summarised;
    {
        RecordsStream summary;
        ASSERT_TRUE(summary.Open(path));
        ASSERT_TRUE(summary.ParamRows(summarised));
    }
    RecordsStream file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_TRUE(file.Start());
    MonitorRecord record;
    int records = 0;
    while (file.Next(record) == MonitorRecordStep::Record)
        ++records;
    EXPECT_EQ(records, 6); // five readings and a gap
    {
        SqliteDatabase db;
        ASSERT_EQ(db.Open(path, SqliteDatabase::Mode::ReadWrite), 0);
        ASSERT_EQ(db.Exec("UPDATE readings SET level = 1e308 WHERE id = 2"), 0);
        ASSERT_EQ(db.Close(), 0);
    }
    std::vector<ParamListRow> rows;
    ASSERT_TRUE(file.ParamRows(rows)) << file.Reason().toStdString();
    ASSERT_EQ(rows.size(), summarised.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        EXPECT_EQ(rows[r].title, summarised[r].title);
        EXPECT_EQ(rows[r].text, summarised[r].text);
    }
    RecordsStream unread;
    ASSERT_TRUE(unread.Open(path));
    EXPECT_FALSE(unread.ParamRows(rows));
}

} // namespace
