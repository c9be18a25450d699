// The monitor command in this process, on a clock of the test's own (the polls' waits take no
// time), reached without a chip and through the CH9326 backend over the simulated chip: a
// session with the cable pulled and plugged back keeps a gap and nothing made up for it.
#include "CliCommand.h"
#include "CliLink.h"
#include "MonitorCommand.h"
#include "SimKinds.h"
#include "SqliteSyncs.h"
#include "WriteSteps.h"

#include "MonitorFile.h"
#include "RecordSet.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr std::int64_t kStartMs = 1'797'213'600'000; // 14 December 2026 10:00:00 in Shanghai

class MonitorInProcessTest : public ::testing::TestWithParam<SimKind>
{
protected:
    MonitorInProcessTest()
    {
        m_out.open(QIODevice::ReadWrite);
        m_err.open(QIODevice::ReadWrite);
        Out().setDevice(&m_out);
        Err().setDevice(&m_err);
    }
    ~MonitorInProcessTest() override
    {
        Out().setDevice(nullptr);
        Err().setDevice(nullptr);
    }

    // Runs the command against the simulator with these options, on the test's clock.
    int Run(const QString &options, const MonitorArgs &args)
    {
        MonitorClock clock;
        clock.steadyMs = [this] { return m_steady; };
        clock.wallMs = [this] { return kStartMs + m_steady; };
        clock.waitUntil = [this](std::int64_t until) { m_steady = std::max(m_steady, until); };
        CliLink cli;
        if (GetParam() == SimKind::Instrument) {
            QStringList sim = {QStringLiteral("--sim=") + options};
            cli.TakeOptions(sim);
            return MonitorToFile(cli, args, clock);
        }
        qputenv("ORVELIN_BRIDGE", (QStringLiteral("sim-chip:") + options).toUtf8());
        const int status = MonitorToFile(cli, args, clock);
        qunsetenv("ORVELIN_BRIDGE");
        return status;
    }

    QStringList OutLines() const { return QString::fromUtf8(m_out.data()).split('\n', Qt::SkipEmptyParts); }
    QString ErrText() const { return QString::fromUtf8(m_err.data()); }

    QTemporaryDir dir;
    std::int64_t m_steady = 0;
    QBuffer m_out;
    QBuffer m_err;
};

TEST_P(MonitorInProcessTest, AReadingEveryIntervalForTheSecondsAsked)
{
    MonitorArgs args;
    args.path = dir.filePath(QStringLiteral("s.WMon"));
    args.seconds = 30;
    args.interval = 3;
    WriteSteps steps;
    SqliteSyncs sqlite;
    ASSERT_EQ(Run(QStringLiteral("latency=off"), args), CliStatus::kOk) << ErrText().toStdString();
    // The session went into place through the writing rule, synced before the rename; its end
    // was synced into the file itself, last of all.
    EXPECT_EQ(steps.FilesBegun(), 1);
    EXPECT_EQ(steps.SyncedFiles(), 1);
    EXPECT_GE(sqlite.Count(SqliteSyncs::Kind::Log), 2); // the first commit and the end's, at least
    ASSERT_FALSE(sqlite.Taken().empty());
    EXPECT_EQ(sqlite.Taken().back().kind, SqliteSyncs::Kind::Database);
    EXPECT_EQ(m_steady, 30'000); // it waited out its seconds
    ASSERT_EQ(OutLines().size(), 10); // at 0, 3, ... 27 s

    MonitorFile file;
    ASSERT_TRUE(file.Open(args.path));
    EXPECT_EQ(file.Info().pollInterval, 3);
    EXPECT_EQ(file.Info().startMs, kStartMs);
    EXPECT_EQ(file.Info().endMs, kStartMs + 30'000);
    RecordSet set;
    ASSERT_TRUE(file.ReadRecords(set));
    ASSERT_EQ(set.RecordCount(), 10);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(set.times.At(int(std::size_t(i))), kStartMs / 1000 + 3 * i);
}

// The simulator pulls the cable after its eighth exchange and plugs it back after three refused
// opens: the polls between find no instrument, the session keeps one gap, and the readings go on
// once a poll connects anew.
TEST_P(MonitorInProcessTest, TheCablePulledAndPluggedBackLeavesOneGap)
{
    MonitorArgs args;
    args.path = dir.filePath(QStringLiteral("gap.WMon"));
    args.seconds = 20;
    ASSERT_EQ(Run(QStringLiteral("latency=off,unplug=8,replug=3"), args), CliStatus::kOk) << ErrText().toStdString();
    EXPECT_TRUE(ErrText().contains(QStringLiteral("monitor: the instrument does not answer")));
    EXPECT_TRUE(ErrText().contains(QStringLiteral("monitor: the instrument answers again")));

    MonitorFile file;
    ASSERT_TRUE(file.Open(args.path));
    std::vector<MonitorEvent> events;
    ASSERT_TRUE(file.ReadEvents(events));
    ASSERT_EQ(events.size(), 1u);
    const MonitorEvent &gap = events[0];
    EXPECT_EQ(gap.kind, "gap");
    EXPECT_GT(gap.fromReading, 0);
    ASSERT_TRUE(gap.toReading);
    EXPECT_EQ(*gap.toReading, gap.fromReading + 1);
    ASSERT_TRUE(gap.endMs);
    // Polls a second apart: those without a reading lie inside the gap, and none is made up.
    const std::optional<std::int64_t> readings = file.CountReadings();
    ASSERT_TRUE(readings);
    const std::int64_t missed = (*gap.endMs - gap.startMs) / 1000;
    EXPECT_GE(missed, 3); // the refused opens
    EXPECT_EQ(*readings + missed, 20);
    EXPECT_EQ(OutLines().size(), *readings);

    RecordSet set;
    ASSERT_TRUE(file.ReadRecords(set));
    EXPECT_EQ(set.RecordCount(), *readings + 1);
    EXPECT_EQ(set.gaps, std::vector<int>{int(gap.fromReading)});
    EXPECT_EQ(set.times.At(int(std::size_t(gap.fromReading))), gap.startMs / 1000);
    EXPECT_EQ(set.times.At(int(std::size_t(gap.fromReading) + 1)), *gap.endMs / 1000);
}

INSTANTIATE_TEST_SUITE_P(Bridges, MonitorInProcessTest, kBothSimKinds, SimKindName);

} // namespace
