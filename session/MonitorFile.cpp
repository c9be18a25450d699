#include "MonitorFile.h"

#include "CTestCtrl.h"
#include "MonitorSchema.h"
#include "RecordSet.h"
#include "RecordsFile.h"

#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

using Step = SqliteStatement::StepResult;

// A read that sees one committed state of the session from start to end.
class ReadTransaction
{
public:
    explicit ReadTransaction(SqliteDatabase &db) : m_db(db), m_open(db.Exec("BEGIN") == SQLITE_OK) {}
    ~ReadTransaction()
    {
        if (m_open)
            m_db.Exec("COMMIT");
    }
    ReadTransaction(const ReadTransaction &) = delete;
    ReadTransaction &operator=(const ReadTransaction &) = delete;
    bool Open() const { return m_open; }

private:
    SqliteDatabase &m_db;
    bool m_open;
};

QString DamagedText(const QString &why) { return QStringLiteral("The session file is damaged: %1").arg(why); }

} // namespace

MonitorFile::~MonitorFile() { Close(); }

bool MonitorFile::OpenDatabase()
{
    // A session being written (or cut short) has its log beside it, and is read through it. A
    // closed one has none, and is read as a file that does not change: SQLite would otherwise
    // leave an empty log and its index beside it for every look.
    m_immutable = !QFileInfo::exists(m_path + QStringLiteral("-wal"));
    return m_db.Open(m_path, m_immutable ? SqliteDatabase::Mode::Immutable : SqliteDatabase::Mode::ReadOnly) == SQLITE_OK;
}

bool MonitorFile::Refresh()
{
    if (!m_db.IsOpen())
        return false;
    // Opened between the writer's making of the file and its first commit: read it through the
    // log from now on.
    if (m_immutable && QFileInfo::exists(m_path + QStringLiteral("-wal")))
        return OpenDatabase();
    return true;
}

void MonitorFile::Close() { m_db.Close(); }

bool MonitorFile::Refuse(MonitorFileError error, const QString &text)
{
    m_error = error;
    m_errorText = text;
    m_db.Close();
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
    const std::optional<std::int64_t> application = m_db.PragmaInt("PRAGMA application_id");
    if (!application)
        return Refuse(MonitorFileError::Damaged, DamagedText(m_db.ErrorText()));
    if (*application != MonitorSchema::kApplicationId)
        return Refuse(MonitorFileError::NotSession);
    return ReadMeta();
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
            m_info.schemaVersion = int(std::min<std::int64_t>(select.Int(1), std::numeric_limits<int>::max()));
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
            haveStart = true;
        } else if (key == QLatin1String(M::kPollInterval) && select.IsInteger(1)) {
            const std::int64_t interval = select.Int(1);
            haveInterval = interval >= MonitorSchema::kMinPollInterval && interval <= MonitorSchema::kMaxPollInterval;
            m_info.pollInterval = int(interval);
        } else if (key == QLatin1String(M::kMinPolls) && select.IsInteger(1)) {
            m_info.minPolls = int(std::clamp<std::int64_t>(select.Int(1), 1, std::numeric_limits<int>::max()));
        } else if (key == QLatin1String(M::kEndMs) && select.IsInteger(1)) {
            m_info.endMs = select.Int(1);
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
    // The tables must be there with the columns this program reads.
    for (const char *sql : {"SELECT id, pc_ms, device_time, level, weighting, speed, low_limit, high_limit FROM readings",
                            "SELECT id, kind, start_ms, end_ms, from_reading, to_reading, lmax FROM events"})
        if (!m_db.Prepare(sql).Ok())
            return Refuse(MonitorFileError::Damaged, DamagedText(m_db.ErrorText()));
    return true;
}

std::optional<std::int64_t> MonitorFile::CountReadings()
{
    if (!Refresh())
        return std::nullopt;
    SqliteStatement count = m_db.Prepare("SELECT count(*) FROM readings");
    if (count.Step() != Step::Row)
        return std::nullopt;
    return count.Int(0);
}

bool MonitorFile::ReadEvents(std::vector<MonitorEvent> &events)
{
    if (!Refresh())
        return false;
    SqliteStatement select =
        m_db.Prepare("SELECT kind, start_ms, end_ms, from_reading, to_reading, lmax FROM events ORDER BY id");
    std::vector<MonitorEvent> read;
    Step step;
    while ((step = select.Step()) == Step::Row) {
        MonitorEvent e;
        e.kind = select.Text(0);
        e.startMs = select.Int(1);
        e.endMs = select.OptionalInt(2);
        e.fromReading = select.Int(3);
        e.toReading = select.OptionalInt(4);
        if (const std::optional<std::int64_t> lmax = select.OptionalInt(5))
            e.lmax = int(*lmax);
        read.push_back(e);
    }
    if (step != Step::Done)
        return false;
    events = std::move(read);
    return true;
}

bool MonitorFile::ReadFailed()
{
    m_error = MonitorFileError::Damaged;
    m_errorText = DamagedText(m_db.ErrorText());
    return false;
}

bool MonitorFile::ReadRecords(RecordSet &set)
{
    if (!Refresh())
        return false;
    ReadTransaction transaction(m_db);
    if (!transaction.Open())
        return ReadFailed();

    // Gaps come after the reading they follow (0: before the first), in order.
    struct Gap {
        std::int64_t after;
        std::int64_t startMs;
    };
    std::vector<Gap> gaps;
    SqliteStatement selectGaps = m_db.Prepare(
        "SELECT from_reading, start_ms FROM events WHERE kind = 'gap' ORDER BY from_reading, id");
    Step step;
    while ((step = selectGaps.Step()) == Step::Row)
        gaps.push_back({selectGaps.Int(0), selectGaps.Int(1)});
    if (step != Step::Done)
        return ReadFailed();

    SqliteStatement last = m_db.Prepare("SELECT max(id) FROM readings");
    if (last.Step() != Step::Row)
        return ReadFailed();
    const std::size_t expected =
        std::min<std::size_t>(std::size_t(std::max<std::int64_t>(last.Int(0), 0)) + gaps.size(), MonitorSchema::kMaxRecords);

    RecordSet read;
    read.deviceType = kNoiseLoggerType;
    read.pollInterval = m_info.pollInterval;
    SetBufferDownloadTime(read.header, std::uint32_t(m_info.startMs / 1000));
    std::memcpy(read.header.data() + RecordLayout::kParamOffset, &m_info.params, sizeof m_info.params);
    for (int i = 0; i < 4; ++i)
        read.header[std::size_t(i)] = std::uint8_t(RecordLayout::kSignature >> (8 * i));
    read.readings.reserve(expected);
    read.times.reserve(expected);
    read.gaps.reserve(gaps.size());

    constexpr float kNoReading = std::numeric_limits<float>::quiet_NaN(); // repaired from its neighbour below
    auto gap = gaps.begin();
    const auto addGapsAfter = [&](std::int64_t reading) {
        for (; gap != gaps.end() && gap->after <= reading && read.times.size() < std::size_t(MonitorSchema::kMaxRecords);
             ++gap) {
            read.gaps.push_back(int(read.times.size()));
            read.readings.emplace_back().channel[RecordEntry::kLevelChannel] = kNoReading;
            read.times.push_back(gap->startMs / 1000);
        }
    };
    addGapsAfter(0);
    SqliteStatement select = m_db.Prepare("SELECT id, pc_ms, level, low_limit, high_limit FROM readings ORDER BY id");
    // The limits as the instrument reported them, in its 16 bits whatever the file says.
    const auto limit = [&](int column) { return std::uint16_t(std::clamp<std::int64_t>(select.Int(column), 0, 0xFFFF)); };
    while (read.times.size() < std::size_t(MonitorSchema::kMaxRecords) && (step = select.Step()) == Step::Row) {
        const std::int64_t id = select.Int(0);
        AppendLimits(read.limitSteps, int(read.times.size()), {limit(3), limit(4)});
        read.readings.emplace_back().channel[RecordEntry::kLevelChannel] = float(select.Int(2)) / 10.0f;
        read.times.push_back(select.Int(1) / 1000);
        addGapsAfter(id);
    }
    if (step == Step::Failed)
        return ReadFailed();
    addGapsAfter(std::numeric_limits<std::int64_t>::max()); // gaps still going on at the end

    RepairOverRange(read.readings);
    for (RecordEntry &entry : read.readings) // nothing valid to copy from
        if (std::isnan(entry.Level()))
            entry.channel[RecordEntry::kLevelChannel] = 0.0f;
    set = std::move(read);
    return true;
}
