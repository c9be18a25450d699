// A session made to hurt its reader, given to the desktop program on its command line or through
// File > Open: refused with the reason under the program's message, before anything of it runs
// (an endless query in place of a table would never end), no view of it shown, the file left
// as it was and nothing made beside it.

#include "AppFixture.h"
#include "CDataView.h"
#include "HostileSessions.h"

#include <QDir>

namespace {

using HostileSessionTest = AppFixture;

TEST_F(HostileSessionTest, IsRefusedWithItsReasonAndNothingOfItRuns)
{
    struct Row {
        const char *name;
        QString sql;
        const char *reason;
    };
    const Row rows[] = {
        {"readings renamed, a view of an endless query in its place", HostileSql::kEndlessReadings,
         "it holds the table kept, which a session does not"},
        {"readings a view of twenty million rows",
         QStringLiteral("DROP TABLE readings; CREATE VIEW readings AS ") + HostileSql::kTwentyMillion
             + QStringLiteral("SELECT ") + HostileSql::kReadingColumns + QStringLiteral(" FROM c"),
         "readings is a view, not the table this program writes"},
        {"a trigger", QStringLiteral("CREATE TRIGGER t AFTER INSERT ON readings BEGIN DELETE FROM events; END"),
         "it holds the trigger t, which a session does not"},
        {"a level of 1e308", QStringLiteral("UPDATE readings SET level = 1e308 WHERE id = 4"),
         "reading 4: its level is not a whole number from 0 to 65535"},
    };
    int n = 0;
    for (const Row &row : rows) {
        SCOPED_TRACE(row.name);
        const QString path = MakeHostileSession(m_dir.filePath(QStringLiteral("hostile%1.WMon").arg(++n)), row.sql);
        const QByteArray before = FileBytes(path);
        const QString message = QStringLiteral("File:%1\nCan not be opened!\nThe session file is damaged: %2")
                                    .arg(QDir::toNativeSeparators(path), QLatin1String(row.reason));
        const auto nothingShown = [&] {
            EXPECT_EQ(m_frame->m_bRecordLoaded, 0);
            ASSERT_NE(m_frame->m_pRecordView, nullptr);
            EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record");
            EXPECT_EQ(FileBytes(path), before);
            EXPECT_EQ(QDir(m_dir.path()).entryList(QDir::Files).filter(QStringLiteral("hostile%1.").arg(n)).size(), 1);
        };

        // On the command line, as a file manager starts the program.
        ASSERT_TRUE(Start(QuickSim(), {path}));
        EXPECT_EQ(Texts(), QStringList{message});
        nothingShown();

        // Through File > Open.
        m_prompts.QueueFile(path);
        m_frame->OnFileOpen();
        EXPECT_EQ(Texts(), QStringList({message, message}));
        nothingShown();
        EXPECT_TRUE(m_app->m_recentFiles.Entries().isEmpty()); // nothing to come back to
        m_frame = nullptr;
        m_app.reset();
        m_prompts.Clear();
    }
}

} // namespace
