#include "MonitorFile.h"

#include "SqliteReadTransaction.h"

#include "CTestCtrl.h"
#include "MonitorReadingChunks.h"
#include "MonitorRowCheck.h"
#include "MonitorSchema.h"
#include "MonitorSchemaCheck.h"
#include "RecordSet.h"
#include "RecordsFile.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <new>
#include <thread>

namespace {

using Step = SqliteStatement::StepResult;

QString DamagedText(const QString &why) { return QStringLiteral("The session file is damaged: %1").arg(why); }

// The fewest bytes a reading takes in the file: its cell's pointer, length and id, and a header
// byte a column, every value 0 or 1 (which take none).
constexpr std::int64_t kLeastReadingBytes = 12;

QString ExhaustedText() { return QStringLiteral("reading it takes more work than a session of its size can need"); }

// Connections a closed session's readings are read on at once: a few, as the work of each
// row is SQLite's own and the machine may be busy with more than this program.
int ReadConnections() { return int(std::clamp(std::thread::hardware_concurrency(), 1u, 4u)); }

QString TooLargeText(std::int64_t records, std::int64_t most)
{
    return QStringLiteral("The session holds %1 records; this program reads at most %2 at once, and only as many "
                          "as this computer's memory holds.")
        .arg(records)
        .arg(most);
}

// Room for the records' levels and times, when the machine has it.
bool ReserveRecords(RecordSet &set, std::size_t records, std::size_t gaps)
{
    try {
        set.readings.reserve(records);
        set.times.Reserve(records);
        set.gaps.reserve(gaps);
    } catch (const std::bad_alloc &) {
        return false;
    }
    return true;
}

} // namespace


MonitorFile::~MonitorFile() { Close(); }

bool MonitorFile::OpenAs(SqliteDatabase::Mode mode)
{
    m_limits.Release();
    m_mode = mode;
    if (m_db.Open(m_path, mode) != SQLITE_OK)
        return false;
    if (!m_limits.Apply(m_db.Handle())) {
        m_db.Close();
        return false;
    }
    return true;
}

bool MonitorFile::OpenDatabase()
{
    // A session being written (or cut short) has its log beside it, and is read through it. A
    // closed one has none, and is read as a file that does not change: SQLite would otherwise
    // leave an empty log and its index beside it for every look.
    const bool log = QFileInfo::exists(m_path + QStringLiteral("-wal"));
    if (!OpenAs(log ? SqliteDatabase::Mode::ReadOnly : SqliteDatabase::Mode::Immutable))
        return false;
    if (!log)
        return true;
    // SQLite reads a log through its index (-shm), which it makes beside the file when missing.
    // A session sent with its log alone, where nothing can be written, is read through the log
    // with the index in memory: the -shm is missing, so no writer is using the log.
    m_limits.StartRead(FileBytes());
    if (m_db.PragmaInt("PRAGMA application_id") || (sqlite3_errcode(m_db.Handle()) & 0xff) != SQLITE_CANTOPEN
        || QFileInfo::exists(m_path + QStringLiteral("-shm")))
        return true;
    return OpenAs(SqliteDatabase::Mode::ReadOnlyPrivateLog);
}

bool MonitorFile::Refresh()
{
    if (!m_db.IsOpen())
        return false;
    // Opened between the writer's making of the file and its first commit: read it through the
    // log from now on. A log read without its index is read again as it stands now.
    if ((m_mode == SqliteDatabase::Mode::Immutable && QFileInfo::exists(m_path + QStringLiteral("-wal")))
        || m_mode == SqliteDatabase::Mode::ReadOnlyPrivateLog)
        return OpenDatabase();
    return true;
}

std::int64_t MonitorFile::FileBytes() const
{
    const QFileInfo log(m_path + QStringLiteral("-wal"));
    return QFileInfo(m_path).size() + (log.isFile() ? log.size() : 0);
}

bool MonitorFile::BeginRead(SqliteReadTransaction &transaction)
{
    if (!Refresh())
        return false;
    m_limits.StartRead(FileBytes());
    if (!transaction.Begin())
        return ReadFailed();
    if (const QString why = MonitorSchemaCheck::Difference(m_db, MonitorSchemaCheck::Scope::All); !why.isEmpty())
        return ReadFailed(why);
    return true;
}

void MonitorFile::Close()
{
    m_stream.reset();
    m_limits.Release();
    m_db.Close();
}

bool MonitorFile::Refuse(MonitorFileError error, const QString &text)
{
    m_error = error;
    m_errorText = text;
    Close();
    return false;
}

bool MonitorFile::Open(const QString &path)
{
    Close();
    m_info = MonitorInfo{};
    m_error = MonitorFileError::None;
    m_errorText.clear();
    // SQLite would wait on a FIFO for a writer; only a regular file that says it is a database
    // gets that far.
    const std::optional<QByteArray> start = ReadFileStart(path, int(MonitorSchema::kSqliteHeader.size()));
    if (!start)
        return Refuse(MonitorFileError::CannotOpen);
    if (RecordsFileKindOf(*start) != RecordsFileKind::Session)
        return Refuse(MonitorFileError::NotSession);
    m_path = QFileInfo(path).canonicalFilePath();
    if (!OpenDatabase())
        return Refuse(MonitorFileError::CannotOpen);
    m_limits.StartRead(FileBytes());
    const std::optional<std::int64_t> application = m_db.PragmaInt("PRAGMA application_id");
    if (!application)
        return Refuse(MonitorFileError::Damaged, DamagedText(m_db.ErrorText()));
    if (*application != MonitorSchema::kApplicationId)
        return Refuse(MonitorFileError::NotSession);
    SqliteReadTransaction transaction(m_db);
    if (!transaction.Begin())
        return Refuse(MonitorFileError::Damaged, DamagedText(m_db.ErrorText()));
    // The meta table first, for the version: a newer program may have changed the others.
    if (const QString why = MonitorSchemaCheck::Difference(m_db, MonitorSchemaCheck::Scope::Meta); !why.isEmpty())
        return Refuse(MonitorFileError::Damaged, DamagedText(why));
    if (!ReadMeta())
        return false;
    if (const QString why = MonitorSchemaCheck::Difference(m_db, MonitorSchemaCheck::Scope::All); !why.isEmpty())
        return Refuse(MonitorFileError::Damaged, DamagedText(why));
    return true;
}

bool MonitorFile::ReadMeta()
{
    namespace M = MonitorSchema::Meta;
    SqliteStatement select = m_db.Prepare("SELECT key, value FROM meta");
    if (!select.Ok())
        return Refuse(MonitorFileError::Damaged, DamagedText(m_db.ErrorText()));
    bool haveVersion = false, haveBlock = false, haveStart = false, haveInterval = false;
    Step step;
    while ((step = select.Step()) == Step::Row) {
        const QString key = select.Text(0);
        if (key == QLatin1String(M::kSchemaVersion) && select.IsInteger(1)) {
            m_info.schemaVersion = int(std::clamp<std::int64_t>(select.Int(1), std::numeric_limits<int>::min(),
                                                                std::numeric_limits<int>::max()));
            haveVersion = true;
        } else if (key == QLatin1String(M::kProgramVersion)) {
            m_info.programVersion = select.Text(1);
        } else if (key == QLatin1String(M::kSerialNumber)) {
            m_info.serialNumber = select.Text(1);
        } else if (key == QLatin1String(M::kTestName)) {
            m_info.testName = select.Text(1);
        } else if (key == QLatin1String(M::kParamBlock)) {
            const QByteArray block = select.Blob(1);
            haveBlock = block.size() == qsizetype(sizeof m_info.params);
            if (haveBlock)
                std::memcpy(&m_info.params, block.constData(), sizeof m_info.params);
        } else if (key == QLatin1String(M::kStartMs) && select.IsInteger(1)) {
            m_info.startMs = select.Int(1);
            haveStart = m_info.startMs >= MonitorSchema::kFirstPcMs && m_info.startMs <= MonitorSchema::kLastPcMs;
        } else if (key == QLatin1String(M::kPollInterval) && select.IsInteger(1)) {
            const std::int64_t interval = select.Int(1);
            haveInterval = interval >= MonitorSchema::kMinPollInterval && interval <= MonitorSchema::kMaxPollInterval;
            m_info.pollInterval = int(interval);
        } else if (key == QLatin1String(M::kMinPolls) && select.IsInteger(1)) {
            m_info.minPolls = int(std::clamp<std::int64_t>(select.Int(1), 1, std::numeric_limits<int>::max()));
        } else if (key == QLatin1String(M::kEndMs) && select.IsInteger(1)) {
            m_info.endMs = select.Int(1);
            if (m_info.endMs < MonitorSchema::kFirstPcMs || m_info.endMs > MonitorSchema::kLastPcMs)
                return Refuse(MonitorFileError::Damaged, DamagedText(QStringLiteral("its end is not a time from 1970 to 2106")));
        }
    }
    if (step == Step::Failed)
        return Refuse(MonitorFileError::Damaged, DamagedText(m_db.ErrorText()));
    if (!haveVersion)
        return Refuse(MonitorFileError::Damaged, DamagedText(QStringLiteral("it has no schema version")));
    // A newer program may have changed anything else: its version is checked before the rest.
    if (m_info.schemaVersion > MonitorSchema::kVersion)
        return Refuse(MonitorFileError::NewerSchema,
                      QStringLiteral("The session was written by a newer version of the program (session format "
                                     "%1; this version reads up to %2).")
                          .arg(m_info.schemaVersion)
                          .arg(MonitorSchema::kVersion));
    if (m_info.schemaVersion < 1 || !haveBlock || !haveStart || !haveInterval)
        return Refuse(MonitorFileError::Damaged, DamagedText(QStringLiteral("its meta data are incomplete")));
    return true;
}

template <typename Take>
bool MonitorFile::ForEachEvent(Take take)
{
    SqliteStatement select = m_db.Prepare(MonitorRowCheck::kSelectEvents);
    Step step;
    while ((step = select.Step()) == Step::Row) {
        if (const QString fault = MonitorRowCheck::EventFault(select); !fault.isEmpty())
            return ReadFailed(fault);
        MonitorEvent e;
        e.kind = select.Text(1);
        e.startMs = select.Int(2);
        e.endMs = select.OptionalInt(3);
        e.fromReading = select.Int(4);
        e.toReading = select.OptionalInt(5);
        if (const std::optional<std::int64_t> lmax = select.OptionalInt(6))
            e.lmax = int(*lmax);
        take(std::move(e));
    }
    return step == Step::Done || ReadFailed();
}

std::optional<std::int64_t> MonitorFile::CountReadings()
{
    SqliteReadTransaction transaction(m_db);
    if (!BeginRead(transaction))
        return std::nullopt;
    SqliteStatement count = m_db.Prepare("SELECT count(*) FROM readings");
    if (count.Step() != Step::Row) {
        ReadFailed();
        return std::nullopt;
    }
    return count.Int(0);
}

std::optional<MonitorFile::ReadingIds> MonitorFile::CountReadingIds()
{
    SqliteReadTransaction transaction(m_db);
    if (!BeginRead(transaction))
        return std::nullopt;
    // Three statements: SQLite counts and finds an end of the row ids without a scan only when
    // each is asked alone.
    ReadingIds ids;
    std::int64_t *into[] = {&ids.count, &ids.first, &ids.last};
    const char *queries[] = {"SELECT count(*) FROM readings", "SELECT id FROM readings ORDER BY id LIMIT 1",
                             "SELECT id FROM readings ORDER BY id DESC LIMIT 1"};
    for (int q = 0; q < 3; ++q) {
        SqliteStatement select = m_db.Prepare(queries[q]);
        const Step step = select.Step();
        if (step == Step::Failed) {
            ReadFailed();
            return std::nullopt;
        }
        if (step == Step::Row) {
            const std::optional<std::int64_t> value = select.IfInteger(0);
            if (!value)
                return std::nullopt;
            *into[q] = *value;
        }
    }
    return ids;
}

bool MonitorFile::ReadEvents(std::vector<MonitorEvent> &events)
{
    SqliteReadTransaction transaction(m_db);
    if (!BeginRead(transaction))
        return false;
    std::vector<MonitorEvent> read;
    if (!ForEachEvent([&read](MonitorEvent &&e) { read.push_back(std::move(e)); }))
        return false;
    events = std::move(read);
    return true;
}

bool MonitorFile::ReadStopped(MonitorFileError error, const QString &text)
{
    m_error = error;
    m_errorText = text;
    return false;
}

// A read under way with NextRecord: the gaps, read first and put in order, are placed after the
// readings they follow as the readings go by; a level the instrument marked over its range takes
// the last good one, or before any the first good one of the session, as ReadRecords repairs it.
struct MonitorFile::RecordStream {
    explicit RecordStream(SqliteDatabase &db) : transaction(db) {}
    SqliteReadTransaction transaction;
    struct Gap {
        std::int64_t after;
        std::int64_t startMs;
    };
    std::vector<Gap> gaps;
    std::size_t nextGap = 0;
    SqliteStatement select;
    std::int64_t lastId = 0;   // the last reading given; the gaps after it come next
    bool readingsDone = false;
    std::optional<float> lastGood; // the last level within the instrument's range
    std::optional<float> firstGood; // the session's first such level
    AlarmLimits limits;        // the last reading's (before the first: the first reading's)
};

bool MonitorFile::StartRecords()
{
    m_stream.reset();
    auto stream = std::make_shared<RecordStream>(m_db);
    if (!Refresh())
        return false;
    m_limits.StartRead(FileBytes());
    if (!stream->transaction.Begin())
        return ReadFailed();
    if (const QString why = MonitorSchemaCheck::Difference(m_db, MonitorSchemaCheck::Scope::All); !why.isEmpty())
        return ReadFailed(why);
    std::vector<RecordStream::Gap> &gaps = stream->gaps;
    if (!ForEachEvent([&gaps](MonitorEvent &&e) {
            if (e.kind == QLatin1String(MonitorSchema::Event::kGap))
                gaps.push_back({e.fromReading, e.startMs});
        }))
        return false;
    std::stable_sort(gaps.begin(), gaps.end(),
                     [](const RecordStream::Gap &a, const RecordStream::Gap &b) { return a.after < b.after; });

    // The first reading's limits and the first good level, for the records before them: one
    // row as a rule, every row checked on the way.
    stream->limits = {m_info.params.alarmLow, m_info.params.alarmHigh};
    SqliteStatement ahead = m_db.Prepare(MonitorRowCheck::kSelectReadings);
    MonitorRowCheck::ReadingValues row{};
    Step step;
    bool first = true;
    while ((step = ahead.Step()) == Step::Row) {
        if (const QString fault = MonitorRowCheck::ReadingFault(ahead, row); !fault.isEmpty())
            return ReadFailed(fault);
        if (first)
            stream->limits = {std::uint16_t(row[6]), std::uint16_t(row[7])};
        first = false;
        const float level = float(row[3]) / 10.0f;
        if (level < kOverRangeLevel) {
            stream->firstGood = level;
            break;
        }
    }
    if (step == Step::Failed)
        return ReadFailed();
    ahead = SqliteStatement();
    stream->select = m_db.Prepare(MonitorRowCheck::kSelectReadings);
    if (!stream->select.Ok())
        return ReadFailed();
    m_stream = std::move(stream);
    return true;
}

MonitorRecordStep MonitorFile::NextRecord(MonitorRecord &record)
{
    if (!m_stream)
        return MonitorRecordStep::End;
    RecordStream &s = *m_stream;
    if (s.nextGap < s.gaps.size() && s.gaps[s.nextGap].after <= s.lastId) {
        // Nothing good anywhere: the record without a reading shows 0, as ReadRecords leaves it.
        record = {s.gaps[s.nextGap].startMs / 1000, s.lastGood.value_or(s.firstGood.value_or(0.0f)), true, s.limits};
        ++s.nextGap;
        return MonitorRecordStep::Record;
    }
    if (s.readingsDone)
        return MonitorRecordStep::End;
    MonitorRowCheck::ReadingValues row{};
    const Step step = s.select.Step();
    if (step == Step::Failed) {
        ReadFailed();
        return MonitorRecordStep::Failed;
    }
    if (step == Step::Done) {
        s.readingsDone = true;
        s.lastId = std::numeric_limits<std::int64_t>::max(); // gaps still going on at the end
        return NextRecord(record);
    }
    // A command stops here, before it has put anything of the file in place.
    if (const QString fault = MonitorRowCheck::ReadingFault(s.select, row); !fault.isEmpty()) {
        ReadFailed(fault);
        return MonitorRecordStep::Failed;
    }
    float level = float(row[3]) / 10.0f;
    if (level < kOverRangeLevel)
        s.lastGood = level;
    else if (s.lastGood || s.firstGood)
        level = s.lastGood.value_or(*s.firstGood);
    s.limits = {std::uint16_t(row[6]), std::uint16_t(row[7])};
    s.lastId = row[0];
    record = {row[1] / 1000, level, false, s.limits};
    return MonitorRecordStep::Record;
}

void MonitorFile::EndRecords() { m_stream.reset(); }

bool MonitorFile::ReadSummary(MonitorSummary &summary)
{
    SqliteReadTransaction transaction(m_db);
    if (!BeginRead(transaction))
        return false;
    MonitorSummary read;
    if (!ForEachEvent([&read](MonitorEvent &&e) {
            if (e.kind == QLatin1String(MonitorSchema::Event::kGap))
                ++read.gaps;
        }))
        return false;
    // Every reading, checked as the records will be: a listing that prints as it reads then
    // never starts on a session it cannot finish.
    read.firstLimits = read.lastLimits = {m_info.params.alarmLow, m_info.params.alarmHigh};
    SqliteStatement select = m_db.Prepare(MonitorRowCheck::kSelectReadings);
    MonitorRowCheck::ReadingValues row{};
    Step step;
    while ((step = select.Step()) == Step::Row) {
        if (const QString fault = MonitorRowCheck::ReadingFault(select, row); !fault.isEmpty())
            return ReadFailed(fault);
        const AlarmLimits limits = {std::uint16_t(row[6]), std::uint16_t(row[7])};
        if (read.readings++ == 0)
            read.firstLimits = limits;
        read.limitsChange = read.limitsChange || !(limits == read.firstLimits);
        read.lastLimits = limits;
    }
    if (step == Step::Failed)
        return ReadFailed();
    summary = read;
    return true;
}

bool MonitorFile::ReadFailed(const QString &why)
{
    m_error = MonitorFileError::Damaged;
    if (!why.isEmpty())
        m_errorText = DamagedText(why);
    else if (m_limits.Exhausted())
        m_errorText = DamagedText(ExhaustedText());
    else
        m_errorText = DamagedText(m_db.ErrorText());
    return false;
}

bool MonitorFile::ReadRecords(RecordSet &set) { return ReadRecords(set, {}); }

bool MonitorFile::ReadRecords(RecordSet &set, const ReadProgress &progress)
{
    SqliteReadTransaction transaction(m_db);
    if (!BeginRead(transaction))
        return false;

    // Gaps come after the reading they follow (0: before the first), in the order written.
    struct Gap {
        std::int64_t after;
        std::int64_t startMs;
    };
    std::vector<Gap> gaps;
    if (!ForEachEvent([&gaps](MonitorEvent &&e) {
            if (e.kind == QLatin1String(MonitorSchema::Event::kGap))
                gaps.push_back({e.fromReading, e.startMs});
        }))
        return false;
    std::stable_sort(gaps.begin(), gaps.end(), [](const Gap &a, const Gap &b) { return a.after < b.after; });

    // Room for every reading the file can hold, however large its last id says it is.
    SqliteStatement last = m_db.Prepare("SELECT max(id) FROM readings");
    if (last.Step() != Step::Row)
        return ReadFailed();
    const std::int64_t readings = std::clamp<std::int64_t>(last.Int(0), 0, FileBytes() / kLeastReadingBytes);
    const std::int64_t expected = readings + std::int64_t(gaps.size());
    // Every record is read or none: a session is never shown cut short.
    if (expected > m_maxRecords)
        return ReadStopped(MonitorFileError::TooLarge, TooLargeText(expected, m_maxRecords));

    RecordSet read;
    read.deviceType = kNoiseLoggerType;
    read.pollInterval = m_info.pollInterval;
    SetBufferDownloadTime(read.header, std::uint32_t(m_info.startMs / 1000));
    std::memcpy(read.header.data() + RecordLayout::kParamOffset, &m_info.params, sizeof m_info.params);
    for (int i = 0; i < 4; ++i)
        read.header[std::size_t(i)] = std::uint8_t(RecordLayout::kSignature >> (8 * i));
    read.times.Reset(m_info.pollInterval);
    // A reserve the machine cannot give is refused as too large rather than ended by the
    // allocator.
    if (!ReserveRecords(read, std::size_t(expected), gaps.size()))
        return ReadStopped(MonitorFileError::TooLarge, TooLargeText(expected, m_maxRecords));

    // Repaired from its neighbour below; it is no reading, whatever its value.
    constexpr std::uint16_t kNoReading = std::numeric_limits<std::uint16_t>::max();
    std::int64_t count = 0;
    bool full = false;
    // The cap is checked before a record is taken, so that a session of exactly the most a set
    // holds reads whole.
    const auto add = [&](std::uint16_t tenths, std::int64_t time) {
        if (count >= m_maxRecords) {
            full = true;
            return false;
        }
        read.readings.push_back({tenths});
        read.times.Append(time);
        ++count;
        return !progress || count % kProgressStep != 0 || progress(count, std::max(count, expected));
    };
    auto gap = gaps.begin();
    const auto addGapsAfter = [&](std::int64_t reading) {
        for (; gap != gaps.end() && gap->after <= reading; ++gap) {
            read.gaps.push_back(int(count));
            if (!add(kNoReading, gap->startMs / 1000))
                return false;
        }
        return true;
    };
    // Past the records a set holds (should the file hold more rows than its last id and its size
    // told), or stopped by its reader. The message gives the session's true size, counted for it.
    const auto stopped = [&]() {
        if (!full)
            return ReadStopped(MonitorFileError::Cancelled, {});
        SqliteStatement rows = m_db.Prepare("SELECT count(*) FROM readings");
        const std::int64_t held = rows.Step() == Step::Row ? rows.Int(0) + std::int64_t(gaps.size()) : count + 1;
        return ReadStopped(MonitorFileError::TooLarge, TooLargeText(std::max(held, count + 1), m_maxRecords));
    };
    if (!addGapsAfter(0))
        return stopped();
    const auto take = [&](std::int64_t id, std::int64_t pcMs, std::uint16_t tenths, AlarmLimits limits) {
        // The limits in force with the reading, as the instrument reported them.
        AppendLimits(read.limitSteps, int(count), limits);
        return add(tenths, pcMs / 1000) && addGapsAfter(id);
    };
    // A closed session of many readings is read on several connections at once, each over its
    // own ids; one being written is read on this one, in the one committed state it sees.
    MonitorReadingChunks chunks;
    if (m_mode == SqliteDatabase::Mode::Immutable && readings > 2 * m_chunkRows
        && chunks.Start(m_path, readings, FileBytes(), ReadConnections(), m_chunkRows)) {
        MonitorReadingChunks::Chunk chunk;
        while (chunks.Next(chunk)) {
            for (const MonitorReadingChunks::Row &r : chunk.rows)
                if (!take(r.id, r.pcMs, r.tenths, {r.lowLimit, r.highLimit}))
                    return stopped();
            if (chunk.failed)
                return ReadFailed(chunk.exhausted ? ExhaustedText() : chunk.fault);
        }
    } else {
        SqliteStatement select = m_db.Prepare(MonitorRowCheck::kSelectReadings);
        Step step = Step::Done;
        MonitorRowCheck::ReadingValues row{};
        while ((step = select.Step()) == Step::Row) {
            // A command stops here, before it has written anything of the file.
            if (const QString fault = MonitorRowCheck::ReadingFault(select, row); !fault.isEmpty())
                return ReadFailed(fault);
            if (!take(row[0], row[1], std::uint16_t(row[3]), {std::uint16_t(row[6]), std::uint16_t(row[7])}))
                return stopped();
        }
        if (step == Step::Failed)
            return ReadFailed();
    }
    if (!addGapsAfter(std::numeric_limits<std::int64_t>::max())) // gaps still going on at the end
        return stopped();

    RepairOverRange(read.readings);
    for (const int g : read.gaps) // nothing valid to copy from
        if (read.readings[std::size_t(g)].tenths >= kOverRangeTenths)
            read.readings[std::size_t(g)].tenths = 0;
    // The reserve was for what the last id said; a file with holes in its ids gives back the rest.
    if (read.readings.capacity() - read.readings.size() > read.readings.size() / 8)
        read.readings.shrink_to_fit();
    if (progress)
        progress(count, count);
    set = std::move(read);
    return true;
}
