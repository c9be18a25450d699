#include "SurveyFile.h"

#include "SqliteReadTransaction.h"

#include "MonitorSchema.h"
#include "RecordsFile.h"
#include "SurveyRowCheck.h"
#include "SurveySchema.h"
#include "SurveySchemaCheck.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <sqlite3.h>

#include <algorithm>
#include <limits>

namespace {

using Step = SqliteStatement::StepResult;

QString DamagedText(const QString &why) { return QStringLiteral("The survey file is damaged: %1").arg(why); }

// A connection's last failure was a rollback journal it may not play back: a change was cut
// short (a crash, a full disk) and this connection cannot write the file.
bool IsCutChange(sqlite3 *db) { return sqlite3_extended_errcode(db) == SQLITE_READONLY_ROLLBACK; }


} // namespace

bool IsSurveyFileStart(const QByteArray &start)
{
    constexpr int kEnd = SurveySchema::kApplicationIdOffset + 4;
    if (start.size() < kEnd || RecordsFileKindOf(start) != RecordsFileKind::Session)
        return false;
    const auto *b = reinterpret_cast<const unsigned char *>(start.constData() + SurveySchema::kApplicationIdOffset);
    const std::uint32_t id = std::uint32_t(b[0]) << 24 | std::uint32_t(b[1]) << 16 | std::uint32_t(b[2]) << 8 | b[3];
    return id == std::uint32_t(SurveySchema::kApplicationId);
}

bool IsSurveyFile(const QString &path)
{
    const std::optional<QByteArray> start = ReadFileStart(path, SurveySchema::kApplicationIdOffset + 4);
    return start && IsSurveyFileStart(*start);
}

QString SurveyInUseText()
{
    return QStringLiteral("The survey file is in use by another program (it holds the file locked): try again once "
                          "it is done");
}

SurveyFile::~SurveyFile() { Close(); }

void SurveyFile::Close()
{
    m_limits.Release();
    m_db.Close();
}

bool SurveyFile::Refuse(SurveyFileError error, const QString &text)
{
    m_error = error;
    m_errorText = text;
    Close();
    return false;
}

bool SurveyFile::Damaged(const QString &why)
{
    if (!why.isEmpty())
        return Refuse(SurveyFileError::Damaged, DamagedText(why));
    // Another program's lock, or its change cut short, is no fault of the file.
    if (m_db.IsOpen() && ((sqlite3_extended_errcode(m_db.Handle()) & 0xff) == SQLITE_BUSY))
        return Refuse(SurveyFileError::InUse, SurveyInUseText());
    if (m_db.IsOpen() && IsCutChange(m_db.Handle()))
        return Refuse(SurveyFileError::MidChange,
                      QStringLiteral("The survey was left in the middle of a change (its journal %1 is beside it) "
                                     "and this program may not write the file to undo it: open the survey once "
                                     "where it can be written (any change, such as survey set, finishes it)")
                          .arg(QFileInfo(m_path + QStringLiteral("-journal")).fileName()));
    if (m_limits.Exhausted())
        return Refuse(SurveyFileError::Damaged,
                      DamagedText(QStringLiteral("reading it takes more work than a survey of its size can need")));
    return Refuse(SurveyFileError::Damaged, DamagedText(m_db.ErrorText()));
}

std::int64_t SurveyFile::FileBytes() const { return QFileInfo(m_path).size(); }

const SurveySourceInfo *SurveyFile::Source(std::int64_t n) const
{
    for (const SurveySourceInfo &s : m_contents.sources)
        if (s.n == n)
            return &s;
    return nullptr;
}

bool SurveyFile::Open(const QString &path)
{
    Close();
    m_contents = SurveyContents{};
    m_error = SurveyFileError::None;
    m_errorText.clear();
    // SQLite would wait on a FIFO for a writer; only a regular file that says it is a survey
    // gets that far.
    const std::optional<QByteArray> start = ReadFileStart(path, SurveySchema::kApplicationIdOffset + 4);
    if (!start)
        return Refuse(SurveyFileError::CannotOpen);
    if (!IsSurveyFileStart(*start))
        return Refuse(SurveyFileError::NotSurvey);
    m_path = QFileInfo(path).canonicalFilePath();
    if (!OpenConnection())
        return Refuse(SurveyFileError::CannotOpen);
    std::optional<std::int64_t> application = m_db.PragmaInt("PRAGMA application_id");
    // A change a crash cut short left its journal: SQLite plays it back only on a connection
    // that may write, so one such opens the file once, and the read starts again on the last
    // committed state with every check as before.
    if (!application && IsCutChange(m_db.Handle()) && RollBackCutChange()) {
        if (!OpenConnection())
            return Refuse(SurveyFileError::CannotOpen);
        application = m_db.PragmaInt("PRAGMA application_id");
    }
    if (!application)
        return Damaged({});
    if (*application != SurveySchema::kApplicationId)
        return Refuse(SurveyFileError::NotSurvey);
    return ReadAll();
}

bool SurveyFile::OpenConnection()
{
    // Read-only, through SQLite's locks: a commit under way elsewhere holds them for a moment,
    // which this connection waits out (up to kSurveyBusyMs), never reading a change half made.
    if (m_db.Open(m_path, SqliteDatabase::Mode::ReadOnly) != SQLITE_OK || !m_limits.Apply(m_db.Handle())
        || sqlite3_busy_timeout(m_db.Handle(), kSurveyBusyMs) != SQLITE_OK)
        return false;
    m_limits.StartRead(FileBytes());
    return true;
}

bool SurveyFile::RollBackCutChange()
{
    // The first read of a connection that may write plays the journal back (under SQLite's
    // exclusive lock) before it reads anything: the header's count is all it reads, and nothing
    // of the file's schema runs. The file is the last committed state afterwards; false where
    // it may not be written, and the reader then says so.
    SqliteDatabase writer;
    if (writer.Open(m_path, SqliteDatabase::Mode::ReadWrite) != SQLITE_OK)
        return false;
    int on = 0;
    if (sqlite3_db_config(writer.Handle(), SQLITE_DBCONFIG_DEFENSIVE, 1, &on) != SQLITE_OK || on != 1
        || sqlite3_db_config(writer.Handle(), SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, &on) != SQLITE_OK || on != 0
        || sqlite3_busy_timeout(writer.Handle(), kSurveyBusyMs) != SQLITE_OK)
        return false;
    const bool played = writer.PragmaInt("PRAGMA schema_version").has_value();
    return writer.Close() == SQLITE_OK && played;
}

bool SurveyFile::ReadAll()
{
    SqliteReadTransaction transaction(m_db);
    if (!transaction.Begin())
        return Damaged({});
    if (const QString why = SurveySchemaCheck::Difference(m_db, true); !why.isEmpty())
        return Damaged(why);
    if (!ReadMeta())
        return false;
    if (const QString why = SurveySchemaCheck::Difference(m_db, false); !why.isEmpty())
        return Damaged(why);

    // Each table by its own select and rule; a table of more rows than a survey keeps is not ours.
    const auto readRows = [this](const char *sql, int most, auto fault, auto &into) {
        SqliteStatement select = m_db.Prepare(sql);
        Step step;
        while ((step = select.Step()) == Step::Row) {
            typename std::decay_t<decltype(into)>::value_type row;
            if (const QString why = fault(select, row); !why.isEmpty())
                return Damaged(why);
            if (int(into.size()) >= most)
                return Damaged(QStringLiteral("it holds more rows than a survey keeps"));
            into.push_back(std::move(row));
        }
        return step == Step::Done || Damaged({});
    };
    return readRows(SurveyRowCheck::kSelectSources, SurveySchema::kMaxSources, &SurveyRowCheck::SourceFault,
                    m_contents.sources)
           && readRows(SurveyRowCheck::kSelectMarks, SurveySchema::kMaxRows, &SurveyRowCheck::MarkFault, m_contents.marks)
           && readRows(SurveyRowCheck::kSelectChecks, SurveySchema::kMaxRows, &SurveyRowCheck::CheckFault,
                       m_contents.checks)
           && readRows(SurveyRowCheck::kSelectConditions, SurveySchema::kMaxRows, &SurveyRowCheck::ConditionFault,
                       m_contents.conditions)
           && ReadSettings();
}

bool SurveyFile::ReadSettings()
{
    // Texts only, each no longer than a survey keeps: what the writer stores.
    SqliteStatement select = m_db.Prepare("SELECT key, value FROM settings ORDER BY key");
    if (!select.Ok())
        return Damaged({});
    Step step;
    while ((step = select.Step()) == Step::Row) {
        if (int(m_contents.settings.size()) >= SurveySchema::kMaxRows)
            return Damaged(QStringLiteral("its settings table holds more rows than a survey keeps"));
        if (!select.IsText(0) || !select.IsText(1) || select.Text(0).toUtf8().size() > SurveySchema::kMaxTextBytes
            || select.Text(1).toUtf8().size() > SurveySchema::kMaxTextBytes)
            return Damaged(QStringLiteral("a setting is not a text of at most %1 bytes").arg(SurveySchema::kMaxTextBytes));
        m_contents.settings.emplace_back(select.Text(0), select.Text(1));
    }
    return step == Step::Done || Damaged({});
}

bool SurveyFile::ReadMeta()
{
    namespace M = SurveySchema::Meta;
    SqliteStatement select = m_db.Prepare("SELECT key, value FROM meta");
    if (!select.Ok())
        return Damaged({});
    SurveyFacts &f = m_contents.facts;
    struct TextKey {
        const char *key;
        QString *into;
    };
    const TextKey texts[] = {{M::kProgramVersion, &m_contents.programVersion},
                             {M::kTitle, &f.title},
                             {M::kSite, &f.site},
                             {M::kClient, &f.client},
                             {M::kOperator, &f.operatorName},
                             {M::kPurpose, &f.purpose},
                             {M::kNotes, &f.notes}};
    bool haveVersion = false;
    Step step;
    int rows = 0;
    while ((step = select.Step()) == Step::Row) {
        if (++rows > SurveySchema::kMaxRows)
            return Damaged(QStringLiteral("its meta table holds more rows than a survey keeps"));
        const QString key = select.Text(0);
        if (key == QLatin1String(M::kSchemaVersion) && select.IsInteger(1)) {
            m_contents.schemaVersion = int(std::clamp<std::int64_t>(select.Int(1), std::numeric_limits<int>::min(),
                                                                    std::numeric_limits<int>::max()));
            haveVersion = true;
            continue;
        }
        for (const TextKey &t : texts)
            if (key == QLatin1String(t.key)) {
                if (!select.IsText(1) || select.Text(1).toUtf8().size() > SurveySchema::kMaxTextBytes)
                    return Damaged(QStringLiteral("its %1 is not a text of at most %2 bytes")
                                       .arg(key)
                                       .arg(SurveySchema::kMaxTextBytes));
                *t.into = select.Text(1);
            }
        if (key == QLatin1String(M::kCreatedMs) || key == QLatin1String(M::kChangedMs)) {
            const std::optional<std::int64_t> ms = select.IfInteger(1);
            if (!ms || *ms < SurveySchema::kFirstMs || *ms > SurveySchema::kLastMs)
                return Damaged(QStringLiteral("its %1 is not a time from 1970 to 2106").arg(key));
            (key == QLatin1String(M::kCreatedMs) ? f.createdMs : f.changedMs) = *ms;
        }
    }
    if (step == Step::Failed)
        return Damaged({});
    if (!haveVersion)
        return Damaged(QStringLiteral("it has no schema version"));
    // A newer program may have changed anything else: its version is checked before the rest.
    if (m_contents.schemaVersion > SurveySchema::kVersion)
        return Refuse(SurveyFileError::NewerSchema,
                      QStringLiteral("The survey was written by a newer version of the program (survey format %1; "
                                     "this version reads up to %2).")
                          .arg(m_contents.schemaVersion)
                          .arg(SurveySchema::kVersion));
    if (m_contents.schemaVersion < 1)
        return Damaged(QStringLiteral("its schema version is not one this program wrote"));
    return true;
}

bool SurveyFile::ReadSource(std::int64_t n, const TakeBytes &take)
{
    const SurveySourceInfo *source = Source(n);
    if (!m_db.IsOpen() || source == nullptr)
        return Refuse(SurveyFileError::Damaged, DamagedText(QStringLiteral("it has no source %1").arg(n)));
    const SurveySourceInfo info = *source;
    const auto mismatch = [&]() {
        return Refuse(SurveyFileError::Mismatch,
                      QStringLiteral("Source %1 (%2) of the survey does not match its SHA-256: its bytes were changed "
                                     "after it was added.")
                          .arg(info.n)
                          .arg(info.name));
    };
    m_limits.StartRead(FileBytes());
    SqliteReadTransaction transaction(m_db);
    if (!transaction.Begin())
        return Damaged({});
    if (const QString why = SurveySchemaCheck::Difference(m_db, false); !why.isEmpty())
        return Damaged(why);
    SqliteStatement select = m_db.Prepare("SELECT seq, data FROM source_chunks WHERE source = ? ORDER BY seq");
    if (!select.Ok() || !select.Bind(1, info.n))
        return Damaged({});
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::int64_t expectedSeq = 0;
    std::int64_t total = 0;
    Step step;
    while ((step = select.Step()) == Step::Row) {
        // Chunks in order, none missing, each a blob no longer than the writer makes them, and
        // no more bytes than the source says it has: anything else is bytes changed.
        if (select.IfInteger(0) != expectedSeq || !select.IsBlob(1))
            return mismatch();
        const QByteArray bytes = select.Blob(1);
        if (bytes.isEmpty() || bytes.size() > SurveySchema::kChunkBytes || total + bytes.size() > info.bytes)
            return mismatch();
        hash.addData(bytes);
        total += bytes.size();
        ++expectedSeq;
        if (!take(std::span<const char>(bytes.constData(), std::size_t(bytes.size())))) {
            m_error = SurveyFileError::Stopped; // the taker says why
            m_errorText.clear();
            return false;
        }
    }
    if (step == Step::Failed)
        return Damaged({});
    if (total != info.bytes || QString::fromLatin1(hash.result().toHex()) != info.sha256)
        return mismatch();
    return true;
}
