/*
 * Builds a temporary session file on the first call to Path() and returns the same path from then
 * on. A function-local static holds the folder, so the file lasts until a normal exit deletes it.
 * Level() draws from a fixed seed, so runs share the same levels.
 */
#include "BenchWeekSession.h"

#include "MonitorSession.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QTemporaryDir>

#include <cstdlib>
#include <memory>

namespace BenchWeekSession {
namespace {

// Readings a second apart with a timer's jitter. Made through the session's own writer, then filled in one transaction (a commit a reading
// would take minutes) and closed.
class WeekFile
{
public:
    WeekFile() : m_dir(Folder() + QStringLiteral("/orv-bench-XXXXXX"))
    {
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.params.alarmLow = kLowLimit;
        start.params.alarmHigh = kHighLimit;
        start.startMs = kStartMs;
        QString why;
        std::unique_ptr<MonitorSession> session = MonitorSession::Create(Path(), start, {}, &why);
        if (!session || !session->Close(kStartMs))
            std::abort();
        session.reset();
        SqliteDatabase db;
        db.Open(Path(), SqliteDatabase::Mode::ReadWrite);
        db.Exec("BEGIN");
        SqliteStatement insert = db.Prepare("INSERT INTO readings(id, pc_ms, device_time, level, weighting, speed,"
                                            " low_limit, high_limit) VALUES(?1, ?2, ?3, ?4, 0, 0, ?5, ?6)");
        std::uint32_t state = 12345;
        for (std::int64_t i = 1; i <= kReadings; ++i) {
            insert.Bind(1, i);
            // The state's top four bits add 0 to 15 ms, too little to put a reading before its
            // predecessor.
            insert.Bind(2, kStartMs + i * 1000 + std::int64_t(state >> 28));
            insert.Bind(3, std::int64_t(1'772'323'200 + i));
            insert.Bind(4, std::int64_t(Level(state)));
            insert.Bind(5, std::int64_t(kLowLimit));
            insert.Bind(6, std::int64_t(kHighLimit));
            insert.Run();
        }
        // These literals follow the constants and must change with them: 302400 is half of
        // kReadings, and kStartMs + 302400 * 1000 gives 1772596800000.
        db.Exec("INSERT INTO events(kind, start_ms, end_ms, from_reading, to_reading)"
                " VALUES('gap', 1772596800000, 1772600400000, 302400, 302401)");
        if (db.Exec("COMMIT") != 0)
            std::abort();
        insert = SqliteStatement();
        db.Close();
    }
    // Within the constructor this hides the namespace's Path(), which would re-enter the static
    // still being built.
    QString Path() const { return m_dir.filePath(QStringLiteral("week.WMon")); }

private:
    QTemporaryDir m_dir;
};

} // namespace

std::uint16_t Level(std::uint32_t &state)
{
    // Wraps modulo 2^32: from 12345 the state becomes 87628868, shifted right by 8 that is 342300,
    // and the remainder 300 gives 650, or 65.0 dB.
    state = state * 1664525u + 1013904223u;
    return std::uint16_t(350 + int(state >> 8) % 600);
}

QString Folder()
{
    const QByteArray dir = qgetenv("ORV_BENCH_DIR");
    return dir.isEmpty() ? QDir::currentPath() : QString::fromLocal8Bit(dir);
}

QString Path()
{
    static const WeekFile week;
    return week.Path();
}

} // namespace BenchWeekSession
