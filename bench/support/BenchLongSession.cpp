#include "BenchLongSession.h"

#include "BenchWeekSession.h"
#include "MonitorSession.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <memory>

namespace BenchLongSession {

QString CacheFolder()
{
    const QByteArray dir = qgetenv("ORV_BENCH_CACHE");
    return dir.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache/orvelin-bench") : QString::fromLocal8Bit(dir);
}

bool Make(const QString &path, std::int64_t readings)
{
    using namespace BenchWeekSession;
    QFile::remove(path);
    MonitorStart start;
    start.params = DefaultParamBlock();
    start.params.alarmLow = kLowLimit;
    start.params.alarmHigh = kHighLimit;
    start.startMs = kStartMs;
    QString why;
    std::unique_ptr<MonitorSession> session = MonitorSession::Create(path, start, {}, &why);
    if (!session || !session->Close(kStartMs))
        return false;
    session.reset();
    SqliteDatabase db;
    if (db.Open(path, SqliteDatabase::Mode::ReadWrite) != 0)
        return false;
    // One transaction for all of it: a commit a reading would take hours.
    db.Exec("PRAGMA cache_size=-65536");
    db.Exec("BEGIN");
    SqliteStatement insert = db.Prepare("INSERT INTO readings(id, pc_ms, device_time, level, weighting, speed,"
                                        " low_limit, high_limit) VALUES(?1, ?2, ?3, ?4, 0, 0, ?5, ?6)");
    std::uint32_t state = 12345;
    for (std::int64_t i = 1; i <= readings; ++i) {
        insert.Bind(1, i);
        insert.Bind(2, kStartMs + i * 1000 + std::int64_t(state >> 28));
        insert.Bind(3, std::int64_t(1'772'323'200 + i));
        insert.Bind(4, std::int64_t(Level(state)));
        insert.Bind(5, std::int64_t(kLowLimit));
        insert.Bind(6, std::int64_t(kHighLimit));
        insert.Run();
    }
    const std::int64_t middle = readings / 2;
    SqliteStatement gap = db.Prepare("INSERT INTO events(kind, start_ms, end_ms, from_reading, to_reading)"
                                     " VALUES('gap', ?1, ?2, ?3, ?4)");
    gap.Bind(1, kStartMs + middle * 1000 + 500);
    gap.Bind(2, kStartMs + middle * 1000 + 3'600'500);
    gap.Bind(3, middle);
    gap.Bind(4, middle + 1);
    gap.Run();
    const bool committed = db.Exec("COMMIT") == 0;
    insert = SqliteStatement();
    gap = SqliteStatement();
    db.Close();
    return committed;
}

QString Path(std::int64_t readings)
{
    const QString folder = CacheFolder();
    const QString path = folder + QStringLiteral("/session-%1.WMon").arg(readings);
    // The mark beside it says the session was made whole; a run stopped half way leaves none.
    const QString made = path + QStringLiteral(".made");
    if (QFileInfo::exists(made) && QFileInfo::exists(path))
        return path;
    QFile::remove(made);
    if (!QDir().mkpath(folder) || !Make(path, readings))
        return QString();
    QFile mark(made);
    if (!mark.open(QIODevice::WriteOnly))
        return QString();
    return path;
}

} // namespace BenchLongSession
