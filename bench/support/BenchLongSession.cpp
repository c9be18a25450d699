#include "BenchLongSession.h"

#include "BenchWeekSession.h"
#include "MonitorSession.h"
#include "SqliteDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace BenchLongSession {
namespace {

// Bump when the readings made change, so that an older cached file is not taken for this one.
// 2: the hour's gap holds no readings (they went on every second under it before).
constexpr int kVersion = 2;

// The hour without readings after the middle one: later readings come that much later.
constexpr std::int64_t kGapMs = 3'600'000;

void Make(const QString &path, std::int64_t readings)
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
        std::abort();
    session.reset();
    SqliteDatabase db;
    if (db.Open(path, SqliteDatabase::Mode::ReadWrite) != 0)
        std::abort();
    // One transaction a day: a commit a reading would take hours.
    db.Exec("PRAGMA synchronous=OFF");
    SqliteStatement insert = db.Prepare("INSERT INTO readings(id, pc_ms, device_time, level, weighting, speed,"
                                        " low_limit, high_limit) VALUES(?1, ?2, ?3, ?4, 0, 0, ?5, ?6)");
    std::uint32_t state = 12345;
    const std::int64_t middle = readings / 2;
    for (std::int64_t i = 1; i <= readings; ++i) {
        if (i % 86400 == 1)
            db.Exec("BEGIN");
        const std::int64_t pauseMs = i > middle ? kGapMs : 0;
        insert.Bind(1, i);
        insert.Bind(2, kStartMs + i * 1000 + pauseMs + std::int64_t(state >> 28));
        insert.Bind(3, std::int64_t(1'772'323'200 + i + pauseMs / 1000));
        insert.Bind(4, std::int64_t(Level(state)));
        insert.Bind(5, std::int64_t(kLowLimit));
        insert.Bind(6, std::int64_t(kHighLimit));
        insert.Run();
        if (i % 86400 == 0 || i == readings) {
            if (db.Exec("COMMIT") != 0)
                std::abort();
        }
    }
    insert = SqliteStatement();
    // From half a poll after the middle reading to the next one, an hour and a second later.
    const QByteArray gap = QByteArrayLiteral("INSERT INTO events(kind, start_ms, end_ms, from_reading, to_reading) "
                                             "VALUES('gap', ")
                           + QByteArray::number(kStartMs + middle * 1000 + 500) + ", "
                           + QByteArray::number(kStartMs + (middle + 1) * 1000 + kGapMs) + ", "
                           + QByteArray::number(middle) + ", " + QByteArray::number(middle + 1) + ")";
    if (db.Exec(gap.constData()) != 0 || db.Close() != 0)
        std::abort();
}

} // namespace

std::int64_t Readings(Span span) { return span == Span::Month ? kMonthReadings : kYearReadings; }

QString CacheFolder()
{
    QString folder = QString::fromLocal8Bit(qgetenv("ORV_BENCH_CACHE"));
    if (folder.isEmpty()) {
        const QString xdg = QString::fromLocal8Bit(qgetenv("XDG_CACHE_HOME"));
        folder = (xdg.isEmpty() ? QDir::homePath() + QStringLiteral("/.cache") : xdg) + QStringLiteral("/orvelin-bench");
    }
    return QDir().mkpath(folder) ? folder : QString();
}

QString Path(Span span)
{
    const QString folder = CacheFolder();
    if (folder.isEmpty())
        std::abort();
    const QString name = QStringLiteral("%1-1s-v%2.WMon").arg(span == Span::Month ? "month" : "year").arg(kVersion);
    const QString path = folder + QLatin1Char('/') + name;
    if (QFileInfo::exists(path))
        return path;
    std::fprintf(stderr, "Making %s (%lld readings) ...\n", qPrintable(path), static_cast<long long>(Readings(span)));
    const QString temporary = folder + QStringLiteral("/.making-") + name;
    Make(temporary, Readings(span));
    if (!QFile::rename(temporary, path))
        std::abort();
    return path;
}

} // namespace BenchLongSession
