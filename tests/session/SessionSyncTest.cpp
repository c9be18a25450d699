// The session file reaches the disk: SQLite's own syncs of the database and its log, seen at the
// system's door, and where they fall among the writing rule's steps. A new session is synced
// before it replaces the target; a commit the writer calls synced really syncs the log, the
// others do not; the end is synced and folded into the file, which is synced last.
#include "MonitorSession.h"
#include "SessionTestSupport.h"
#include "SqliteSyncs.h"
#include "WriteSteps.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Kind = SqliteSyncs::Kind;

TEST(SessionSync, TheNewFileIsSyncedBeforeItReplacesTheTarget)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("site.WMon"));
    ASSERT_TRUE(WriteFileSafely(path, "an earlier file"));
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing);
        WriteSteps steps;
        // Where each of SQLite's syncs falls: the writing rule's steps taken before it.
        std::vector<std::pair<Kind, std::size_t>> syncs;
        SqliteSyncs sqlite([&](const SqliteSyncs::Sync &s) { syncs.emplace_back(s.kind, steps.Taken().size()); });
        QString why;
        MonitorCreateOptions options;
        options.replaceExisting = replacing;
        const QString target = replacing ? path : dir.filePath(QStringLiteral("new.WMon"));
        auto session = MonitorSession::Create(target, SessionStart(), options, &why);
        ASSERT_TRUE(session) << why.toStdString();

        // The rule's steps: the temporary made, synced, closed, renamed, the folder synced.
        EXPECT_EQ(steps.FilesBegun(), 1);
        EXPECT_EQ(steps.SyncedFiles(), 1);
        const std::vector<FileWriteStep> taken = steps.Taken();
        const std::size_t rename = std::size_t(std::find(taken.begin(), taken.end(), FileWriteStep::Rename) - taken.begin());
        ASSERT_LT(rename, taken.size());
        // SQLite synced the database it built in the temporary, before the rule took it further.
        const auto databaseSyncs = std::count_if(syncs.begin(), syncs.end(), [&](const auto &s) {
            return s.first == Kind::Database && s.second == 1; // after CreateTemp, before Sync
        });
        EXPECT_GE(databaseSyncs, 1);
        for (const auto &s : syncs) {
            if (s.first == Kind::Database && s.second > 1) {
                EXPECT_GT(s.second, rename) << "a sync of the database between the rule's steps";
            }
        }
        ASSERT_TRUE(session->Close(kSessionStartMs + 1000));
    }
}

// The synced commits the writer counts are syncs of the log at the system's door; the end's
// commit too, and the checkpoint that folds the log into the file syncs the file last.
TEST(SessionSync, EachSyncedCommitSyncsTheLogAndTheEndSyncsTheFile)
{
    QTemporaryDir dir;
    SqliteSyncs sqlite; // before the files are opened
    QString why;
    auto session = MonitorSession::Create(dir.filePath(QStringLiteral("site.WMon")), SessionStart(), {}, &why);
    ASSERT_TRUE(session) << why.toStdString();
    sqlite.Clear();
    struct Step {
        std::int64_t atMs;
        int logSyncs; // syncs of the log after it
    };
    // The first commit, then one a minute of the readings' time, and one after the clock went back.
    const Step steps[] = {{0, 1}, {30'000, 1}, {59'999, 1}, {60'000, 2}, {61'000, 2}, {130'000, 3}, {100'000, 4},
                          {100'500, 4}};
    for (const Step &step : steps) {
        SCOPED_TRACE(step.atMs);
        MonitorReading r = SessionReading(1);
        r.pcMs = kSessionStartMs + step.atMs;
        ASSERT_TRUE(session->Append(r));
        EXPECT_EQ(sqlite.Count(Kind::Log), step.logSyncs);
        EXPECT_EQ(sqlite.Count(Kind::Log), session->SyncedCommits());
        EXPECT_EQ(sqlite.Count(Kind::Database), 0); // the readings stay in the log meanwhile
    }
    ASSERT_TRUE(session->MarkGap(kSessionStartMs + 160'500)); // 60.5 s on: synced
    EXPECT_EQ(sqlite.Count(Kind::Log), 5);

    // The end 0.5 s later: its commit synced all the same, then the checkpoint syncs the log
    // again before it copies it and the file after.
    sqlite.Clear();
    ASSERT_TRUE(session->Close(kSessionStartMs + 161'000));
    EXPECT_EQ(sqlite.Count(Kind::Log), 2);
    EXPECT_GE(sqlite.Count(Kind::Database), 1);
    ASSERT_FALSE(sqlite.Taken().empty());
    EXPECT_EQ(sqlite.Taken().back().kind, Kind::Database);
}

} // namespace
