// The limits of a connection that reads someone else's database, each seen at work: the file's
// views and triggers never run, no value longer than a session holds is taken, nothing is
// written, and a read stops once its work passes what the file's size allows.
#include "SqliteDatabase.h"
#include "SqliteReadLimits.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using Step = SqliteStatement::StepResult;

const char *const kCount = "WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c WHERE i < 1000000) "
                           "SELECT count(*) FROM c";

class SqliteReadLimitsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        path = dir.filePath(QStringLiteral("other.db"));
        SqliteDatabase made;
        ASSERT_EQ(made.Open(path, SqliteDatabase::Mode::Create), SQLITE_OK);
        ASSERT_EQ(made.Exec("CREATE TABLE t(x); INSERT INTO t VALUES (zeroblob(100000)), (1);"
                            "CREATE TABLE log(x);"
                            "CREATE VIEW endless AS WITH RECURSIVE c(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM c) "
                            "SELECT i FROM c;"
                            "CREATE VIEW plain AS SELECT 1;"
                            "CREATE TRIGGER noted AFTER DELETE ON t BEGIN INSERT INTO log VALUES (old.x); END;"),
                  SQLITE_OK)
            << made.ErrorText().toStdString();
        ASSERT_EQ(made.Close(), SQLITE_OK);
        ASSERT_EQ(db.Open(path, SqliteDatabase::Mode::Immutable), SQLITE_OK);
        ASSERT_TRUE(limits.Apply(db.Handle()));
    }

    QTemporaryDir dir;
    QString path;
    SqliteDatabase db;
    SqliteReadLimits limits;
};

TEST_F(SqliteReadLimitsTest, TheFilesViewsNeverRun)
{
    SqliteStatement plain = db.Prepare("SELECT * FROM plain");
    EXPECT_FALSE(plain.Ok());
    EXPECT_EQ(db.ErrorText(), QStringLiteral("access to view \"plain\" prohibited"));
    // Refused before a step, not stopped by the budget on its way.
    SqliteStatement endless = db.Prepare("SELECT count(*) FROM endless");
    EXPECT_FALSE(endless.Ok());
    EXPECT_FALSE(limits.Exhausted());
}

TEST_F(SqliteReadLimitsTest, NothingIsWrittenNorAnyTriggerRun)
{
    EXPECT_NE(db.Exec("DELETE FROM t"), SQLITE_OK);
    sqlite3 *handle = db.Handle();
    int triggers = -1;
    ASSERT_EQ(sqlite3_db_config(handle, SQLITE_DBCONFIG_ENABLE_TRIGGER, -1, &triggers), SQLITE_OK);
    EXPECT_EQ(triggers, 0);
    EXPECT_EQ(db.PragmaInt("PRAGMA query_only"), 1);
}

TEST_F(SqliteReadLimitsTest, NoValueLongerThanASessionHoldsIsTaken)
{
    SqliteStatement select = db.Prepare("SELECT length(x) FROM t ORDER BY rowid");
    ASSERT_TRUE(select.Ok());
    // length() of a blob reads only its size; the value itself is refused.
    ASSERT_EQ(select.Step(), Step::Row);
    EXPECT_EQ(select.Int(0), 100000);
    SqliteStatement value = db.Prepare("SELECT x FROM t ORDER BY rowid");
    EXPECT_EQ(value.Step(), Step::Failed);
    EXPECT_EQ(value.LastResult(), SQLITE_TOOBIG);
}

// A million rows of a query of one's own take about ten million steps: more than a small file
// allows, within what a file of 2 MB does.
TEST_F(SqliteReadLimitsTest, AReadStopsWhereItsWorkPassesTheFilesSize)
{
    limits.StartRead(0);
    SqliteStatement small = db.Prepare(kCount);
    EXPECT_EQ(small.Step(), Step::Failed);
    EXPECT_EQ(small.LastResult(), SQLITE_INTERRUPT);
    EXPECT_TRUE(limits.Exhausted());

    limits.StartRead(2'000'000);
    EXPECT_FALSE(limits.Exhausted());
    SqliteStatement large = db.Prepare(kCount);
    ASSERT_EQ(large.Step(), Step::Row);
    EXPECT_EQ(large.Int(0), 1000000);
    EXPECT_FALSE(limits.Exhausted());

    // Released, the connection is its own again.
    limits.Release();
    limits.StartRead(0);
    SqliteStatement free = db.Prepare(kCount);
    EXPECT_EQ(free.Step(), Step::Row);
}

} // namespace
