#pragma once
// Sessions made by someone else to hurt whatever reads them, for every test that hands one to a
// reader: a closed session of ours changed by SQL of the file's own, and the SQL of the worst
// kinds (an endless or a huge query where a table should be).

#include "SessionTestSupport.h"
#include "SqliteDatabase.h"

#include <QString>
#include <gtest/gtest.h>

namespace HostileSql {
// A select of endless rows, and one of twenty million.
inline const QString kEndless = QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) ");
inline const QString kTwentyMillion =
    QStringLiteral("WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 20000000) ");
inline const QString kReadingColumns = QStringLiteral(
    "i AS id, i * 1000 AS pc_ms, i AS device_time, 500 AS level, 0 AS weighting, 0 AS speed, 0 AS low_limit, 0 AS high_limit");
// The readings renamed and a view of an endless query put in their place.
inline const QString kEndlessReadings = QStringLiteral("ALTER TABLE readings RENAME TO kept; CREATE VIEW readings AS ")
                                        + kEndless + QStringLiteral("SELECT ") + kReadingColumns + QStringLiteral(" FROM c");
} // namespace HostileSql

// A closed session of 5 readings with a gap after the third at path, changed by sql (none: as
// written).
inline QString MakeHostileSession(const QString &path, const QString &sql)
{
    QString why;
    auto session = MonitorSession::Create(path, SessionStart(), {}, &why);
    EXPECT_TRUE(session) << why.toStdString();
    if (!session)
        return path;
    for (int i = 1; i <= 5; ++i) {
        EXPECT_TRUE(session->Append(SessionReading(i)));
        if (i == 3) {
            EXPECT_TRUE(session->MarkGap(SessionReading(i).pcMs + 500));
        }
    }
    EXPECT_TRUE(session->Close(SessionReading(6).pcMs));
    if (!sql.isEmpty()) {
        SqliteDatabase db;
        EXPECT_EQ(db.Open(path, SqliteDatabase::Mode::ReadWrite), 0);
        EXPECT_EQ(db.Exec(sql.toUtf8().constData()), 0) << path.toStdString() << ": " << db.ErrorText().toStdString();
        EXPECT_EQ(db.Close(), 0);
    }
    return path;
}
