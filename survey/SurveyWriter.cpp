/*
 * Builds a survey as an SQLite database and changes it one transaction at a time. Open must
 * succeed first: it sets up the connection, compares the schema and has SurveyFile read the file,
 * leaving the canonical path in m_path for later steps to reopen and compare with. A change then
 * starts a Change, runs its statements and commits; returning early destroys the Change, which
 * rolls back. Slow work on sources, copying and checking, happens before the lock is taken.
 * Failures leave their text in m_errorText, and Create drives this same path on a temporary file.
 */
#include "SurveyWriter.h"

#include "AccountName.h"
#include "MonitorSchema.h"
#include "RecordsStream.h"
#include "SafeFileWriter.h"
#include "SurveyFile.h"
#include "SurveySchema.h"
#include "SurveySchemaCheck.h"
#include "SurveySourceCopy.h"
#include "SurveySources.h"
#include "SurveyReadings.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <sqlite3.h>

#include <algorithm>

namespace {

using Step = SqliteStatement::StepResult;

// Room in the temporary's name for the rollback journal SQLite keeps beside it.
constexpr int kJournalNameRoom = 8; // "-journal"

// What the connection that writes a survey may run: nothing of the file's own schema.
bool Harden(sqlite3 *db)
{
    struct Setting {
        int option;
        int value;
    };
    // With triggers and views off, an INSERT or DELETE issued here fires nothing that a foreign
    // file has stored in its schema.
    constexpr Setting kSettings[] = {
        {SQLITE_DBCONFIG_DEFENSIVE, 1},         {SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0},
        {SQLITE_DBCONFIG_ENABLE_TRIGGER, 0},    {SQLITE_DBCONFIG_ENABLE_VIEW, 0},
        {SQLITE_DBCONFIG_ENABLE_LOAD_EXTENSION, 0},
    };
    for (const Setting &s : kSettings) {
        // SQLite reports the setting now in force through the last argument, so an option that was
        // accepted but did not take effect is caught too. The start value -1 matches neither 0 nor
        // 1.
        int now = -1;
        if (sqlite3_db_config(db, s.option, s.value, &now) != SQLITE_OK || now != s.value)
            return false;
    }
    return true;
}

std::int64_t NowMs() { return QDateTime::currentMSecsSinceEpoch(); }

// The limit counts UTF-8 bytes, not characters: an accented letter such as "é" takes two of them.
bool TextFits(const QString &text) { return text.toUtf8().size() <= SurveySchema::kMaxTextBytes; }

QString TooLongText()
{
    return QStringLiteral("A text of a survey may have at most %1 bytes").arg(SurveySchema::kMaxTextBytes);
}

// Both ends are allowed values.
bool TimeFits(std::int64_t ms) { return ms >= SurveySchema::kFirstMs && ms <= SurveySchema::kLastMs; }

} // namespace

// One change: BEGIN IMMEDIATE, the change's statements, the changed time, COMMIT (synced);
// rolled back unless committed.
class SurveyWriter::Change
{
public:
    // Starts nothing yet: Begin must return true before the change's statements run.
    explicit Change(SurveyWriter &writer) : m_writer(writer) {}
    ~Change()
    {
        // Statements declared after a Change are destroyed before it, so they are gone when this
        // runs. After a failed Begin m_open is false and nothing is rolled back.
        if (m_open)
            m_writer.m_db.Exec("ROLLBACK");
    }
    Change(const Change &) = delete;
    Change &operator=(const Change &) = delete;
    bool Begin()
    {
        if (!m_writer.m_db.IsOpen())
            return m_writer.Fail(QStringLiteral("No survey is open"));
        // IMMEDIATE takes the write lock at once rather than at the first write. What a change
        // reads before writing, such as the overlap query of AddMark, therefore cannot be outdated
        // by another program before the commit.
        m_open = m_writer.m_db.Exec("BEGIN IMMEDIATE") == SQLITE_OK;
        return m_open || m_writer.FailSql();
    }
    bool Commit()
    {
        // The changed time is written inside the same transaction, so it stands or falls with the
        // change it records.
        SqliteStatement changed = m_writer.m_db.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
        if (!changed.Bind(1, QString::fromLatin1(SurveySchema::Meta::kChangedMs)) || !changed.Bind(2, NowMs())
            || changed.Run() != SQLITE_OK)
            return m_writer.FailSql();
        // When COMMIT fails, for instance because a reader still holds the file, m_open stays true
        // and the destructor rolls back.
        if (m_writer.m_db.Exec("COMMIT") != SQLITE_OK)
            return m_writer.FailSql();
        m_open = false;
        return true;
    }

private:
    SurveyWriter &m_writer;
    // True from a successful BEGIN until a successful COMMIT.
    bool m_open = false;
};

SurveyWriter::~SurveyWriter() { Close(); }

void SurveyWriter::Close() { m_db.Close(); }

// The constant false lets bool methods end with "return Fail(...)"; those that give an optional
// call it and then return nullopt themselves.
bool SurveyWriter::Fail(const QString &why)
{
    m_errorText = why;
    return false;
}

// The low byte of an extended code is its primary code: SQLITE_BUSY_SNAPSHOT is 517, and 517 &
// 0xff is 5, SQLITE_BUSY. The code belongs to the connection's latest call, so this must run right
// after the failure. In "return FailSql()" it does, since the Change's ROLLBACK comes after the
// return value is worked out.
bool SurveyWriter::FailSql()
{
    // Another program's lock held past the wait is no fault of the survey.
    if (m_db.IsOpen() && (sqlite3_extended_errcode(m_db.Handle()) & 0xff) == SQLITE_BUSY)
        return Fail(SurveyInUseText());
    return Fail(m_db.WriteErrorText());
}

QString SurveyWriter::UserName()
{
    // The system's own account name first: the environment may lack it (a service, cron) or
    // name someone else; it is asked only where the system has no name to give.
    if (const QString account = SystemAccountName(); !account.isEmpty())
        return account;
    // A variable that is set but empty counts as missing, so an empty USER falls through to
    // USERNAME.
    for (const char *name : {"USER", "USERNAME", "LOGNAME"})
        if (const QString user = qEnvironmentVariable(name); !user.isEmpty())
            return user;
    return QStringLiteral("unknown");
}

bool SurveyWriter::OpenConnection(const QString &path)
{
    Close();
    // FirstSourceHeader reopens the survey by this path, and PrepareSource compares sources with
    // it.
    m_path = path;
    if (m_db.Open(path, SqliteDatabase::Mode::ReadWrite) != SQLITE_OK || !Harden(m_db.Handle())
        || sqlite3_busy_timeout(m_db.Handle(), kSurveyBusyMs) != SQLITE_OK)
        return Fail(QStringLiteral("The survey cannot be opened for writing"));
    // Each change synced through its rollback journal, which goes once the change is in: the
    // file alone is the survey between changes.
    if (m_db.PragmaText("PRAGMA journal_mode=DELETE").compare(QLatin1String("delete"), Qt::CaseInsensitive) != 0
        || m_db.Exec("PRAGMA synchronous=FULL; PRAGMA foreign_keys=OFF") != SQLITE_OK)
        return FailSql();
    return true;
}

// The checks go from cheap to thorough: the kind of file, the connection, the schema, then a full
// read.
bool SurveyWriter::Open(const QString &path)
{
    m_errorText.clear();
    if (!IsSurveyFile(path))
        return Fail(QStringLiteral("It is not a survey file"));
    // The writing connection first: it rolls back a change a crash cut short, which the reader
    // then sees undone.
    if (!OpenConnection(QFileInfo(path).canonicalFilePath()))
        return false;
    if (const QString why = SurveySchemaCheck::Difference(m_db, false); !why.isEmpty()) {
        // Closed before the error is set, so a survey that failed its check cannot be changed
        // afterwards: Begin then answers that none is open.
        Close();
        return Fail(QStringLiteral("The survey file is damaged: %1").arg(why));
    }
    // A second handle on the same file is acceptable here because no change is under way. It goes
    // out of scope on return, before a Change can take the lock.
    SurveyFile check;
    if (!check.Open(m_path)) {
        Close();
        return Fail(check.ErrorText().isEmpty() ? QStringLiteral("It is not a survey file") : check.ErrorText());
    }
    return true;
}

// Works in stages on a temporary file: tables and facts through a bare connection, then the
// sources through a SurveyWriter, then the move to path. Each stage closes its connection before
// the next one begins.
QString SurveyWriter::Create(const QString &path, const SurveyFacts &facts, const QStringList &sources,
                             const QStringList &inputs)
{
    for (const QString *text : {&facts.title, &facts.site, &facts.client, &facts.operatorName, &facts.purpose, &facts.notes})
        if (!TextFits(*text))
            return TooLongText();
    SafeFileWriter file(path, inputs + sources);
    file.ReserveNameRoom(kJournalNameRoom);
    if (!file.Open())
        return file.ErrorText();
    const QString temporary = file.TemporaryPath();
    QString why;
    {
        // A bare connection, because SurveyWriter::Open accepts a finished survey and this file
        // has no tables yet.
        SqliteDatabase db;
        if (db.Open(temporary, SqliteDatabase::Mode::ReadWrite) != SQLITE_OK || !Harden(db.Handle()))
            return QStringLiteral("The survey cannot be made");
        const QByteArray setUp = QByteArrayLiteral("PRAGMA page_size=4096; PRAGMA journal_mode=DELETE; "
                                                   "PRAGMA synchronous=FULL; PRAGMA application_id=")
                                 + QByteArray::number(SurveySchema::kApplicationId) + ';';
        if (db.Exec(setUp.constData()) != SQLITE_OK || db.Exec("BEGIN") != SQLITE_OK
            || db.Exec(SurveySchema::kCreateTables) != SQLITE_OK)
            return db.WriteErrorText();
        namespace M = SurveySchema::Meta;
        const std::int64_t now = NowMs();
        SqliteStatement meta = db.Prepare("INSERT INTO meta(key, value) VALUES(?, ?)");
        // One prepared statement serves each row, so it is reset before new values are bound. The
        // generic value parameter takes both numbers and texts.
        const auto put = [&meta](const char *key, const auto &value) {
            meta.Reset();
            return meta.Bind(1, QString::fromLatin1(key)) && meta.Bind(2, value) && meta.Run() == SQLITE_OK;
        };
        // Created and changed times start equal. AddSources below sets the changed time again,
        // even for an empty list of sources, because its Change still commits.
        if (!put(M::kSchemaVersion, std::int64_t(SurveySchema::kVersion)) || !put(M::kProgramVersion, ProgramVersion())
            || !put(M::kTitle, facts.title) || !put(M::kSite, facts.site) || !put(M::kClient, facts.client)
            || !put(M::kOperator, facts.operatorName) || !put(M::kPurpose, facts.purpose) || !put(M::kNotes, facts.notes)
            || !put(M::kCreatedMs, now) || !put(M::kChangedMs, now))
            return db.WriteErrorText();
        // Lets go of the prepared statement before COMMIT and Close: SQLite does not fully close a
        // connection while one of its statements is alive.
        meta = SqliteStatement();
        if (db.Exec("COMMIT") != SQLITE_OK)
            return db.WriteErrorText();
        // Closed by hand because a destructor could not report the failure, and because the writer
        // below opens the same file anew.
        if (const int closed = db.Close(); closed != SQLITE_OK)
            return SqliteDatabase::ErrorText(closed);
    }
    {
        // The sources go in through the same checks as a later add.
        SurveyWriter writer;
        if (!writer.Open(temporary))
            return writer.ErrorText();
        if (!writer.AddSources(sources))
            return writer.ErrorText();
        // No connection may still hold the temporary when it is renamed.
        writer.Close();
    }
    // SQLite finds a rollback journal by the database's name. Renaming the file would part the
    // two, so a journal still present stops the creation.
    if (QFileInfo::exists(temporary + QStringLiteral("-journal")))
        return QStringLiteral("The new survey was left with its journal");
    if (!file.Commit())
        return file.ErrorText();
    return {};
}

bool SurveyWriter::AddSource(const QString &path, std::int64_t *n)
{
    std::vector<std::int64_t> numbers;
    if (!AddSources({path}, &numbers))
        return false;
    // One path gives exactly one number on success, so front() exists. On failure n keeps its old
    // value.
    if (n != nullptr)
        *n = numbers.front();
    return true;
}

bool SurveyWriter::AddSources(const QStringList &paths, std::vector<std::int64_t> *numbers)
{
    m_errorText.clear();
    // Every file is copied and checked before the change begins: a refused one leaves the survey
    // untouched. Nothing but SQLite opens the survey while its change holds the lock: closing
    // another handle of the file would drop this process's locks on it (POSIX).
    SurveySourceHeader first;
    if (!FirstSourceHeader(first))
        return false;
    // The weighting every source must share: the survey's first source's, else the first added.
    std::optional<RecordSet> weighting = first.header;
    // Declared ahead of the Change and kept to the end of the method, since InsertSource reads the
    // copies from this folder while the transaction runs.
    QTemporaryDir folder;
    if (!folder.isValid())
        return Fail(QStringLiteral("No room for copies of the sources: %1").arg(folder.errorString()));
    std::vector<SurveySourceCopy> copies(std::size_t(paths.size()));
    // The weighting is passed by reference through the loop. In a survey without sources the first
    // file sets it and the later ones are compared with it; otherwise each file is compared with
    // the survey's own.
    for (qsizetype i = 0; i < paths.size(); ++i)
        if (!PrepareSource(paths.at(i), folder, weighting, copies[std::size_t(i)]))
            return false;

    Change change(*this);
    if (!change.Begin())
        return false;
    // The first source the weighting was taken from is still the first: no other program
    // changed the sources between the check and the change.
    SqliteStatement now = m_db.Prepare("SELECT id, sha256 FROM sources ORDER BY id LIMIT 1");
    const Step step = now.Step();
    if (step == Step::Failed)
        return FailSql();
    // Number and hash must both match what was read before the lock. If source 1 was read and has
    // since been removed, the row is now another number or absent, and the change is refused; so
    // is a source that appeared in a survey found empty.
    const bool same = step == Step::Row ? first.header && now.Int(0) == first.n && now.Text(1) == first.sha256
                                        : !first.header;
    if (!same)
        return Fail(QStringLiteral("The survey's sources were changed by another program meanwhile: try again"));
    // The SELECT stopped at its first row; dropping it leaves no read pending when the inserts and
    // the COMMIT run.
    now = SqliteStatement();
    std::vector<std::int64_t> added;
    for (qsizetype i = 0; i < paths.size(); ++i) {
        std::int64_t n = 0;
        if (!InsertSource(paths.at(i), copies[std::size_t(i)], n)) {
            // The change rolls back: none of the files is added. The line names the one that failed.
            const QString prefix = QStringLiteral("File:%1: ").arg(paths.at(i));
            // Refusals made by InsertSource already carry the prefix while the texts of FailSql do
            // not, so this check keeps the file from being named twice.
            if (!m_errorText.startsWith(prefix))
                m_errorText.prepend(prefix);
            return false;
        }
        added.push_back(n);
    }
    if (!change.Commit())
        return false;
    // Handed over only after the commit, so a caller never sees numbers of rows that were rolled
    // back.
    if (numbers != nullptr)
        *numbers = std::move(added);
    return true;
}

// Opens the survey through a handle of its own, so it must be called before Begin, never within a
// change.
bool SurveyWriter::FirstSourceHeader(SurveySourceHeader &first)
{
    first = SurveySourceHeader{};
    SurveyFile survey;
    if (!survey.Open(m_path))
        return Fail(survey.ErrorText().isEmpty() ? QStringLiteral("It is not a survey file") : survey.ErrorText());
    const std::vector<SurveySourceInfo> &sources = survey.Contents().sources;
    // The lowest number is searched for rather than taking the first entry, to agree with the
    // "ORDER BY id LIMIT 1" that AddSources runs later.
    const auto lowest = std::min_element(sources.begin(), sources.end(),
                                         [](const SurveySourceInfo &a, const SurveySourceInfo &b) { return a.n < b.n; });
    // Success with first.header still empty is how AddSources learns that the weighting is open.
    if (lowest == sources.end())
        return true; // no sources yet
    // Its bytes, checked against their SHA-256 by the reader as they are taken out.
    QTemporaryDir folder;
    if (!folder.isValid())
        return Fail(QStringLiteral("No room to read the survey's sources: %1").arg(folder.errorString()));
    const QString path = folder.filePath(QStringLiteral("first"));
    if (const QString why = ExtractSurveySource(survey, lowest->n, path); !why.isEmpty())
        return Fail(why);
    RecordsStream stream;
    if (!stream.Open(path))
        return Fail(QStringLiteral("Source %1 (%2) of the survey cannot be read%3")
                        .arg(lowest->n)
                        .arg(lowest->name, stream.Reason().isEmpty() ? QString() : QStringLiteral(": ") + stream.Reason()));
    // The number and hash are kept beside the header so that AddSources can recognise the same
    // source once it holds the lock.
    first.n = lowest->n;
    first.sha256 = lowest->sha256;
    first.header = stream.HeaderSet();
    return true;
}

bool SurveyWriter::PrepareSource(const QString &path, const QTemporaryDir &folder, std::optional<RecordSet> &weighting,
                                 SurveySourceCopy &copy)
{
    const auto refuse = [&](const QString &why) { return Fail(QStringLiteral("File:%1: %2").arg(path, why)); };
    // Both sides are canonical paths, so the survey is recognised through a relative path or a
    // symbolic link as well.
    if (QFileInfo(path).canonicalFilePath() == m_path)
        return refuse(QStringLiteral("a survey cannot be a source of itself"));
    // From here on the copy stands for the file: InsertSource reads copy.path, so later writes to
    // the original do not alter what was checked.
    if (const QString why = CopySurveySource(path, folder, copy); !why.isEmpty())
        return refuse(why);
    // An A-weighted level and a C-weighted one make no energy mean: a survey of both could never
    // be summed up, so the source is refused here, before anything is written.
    if (weighting) {
        // Comparing each file with one reference is enough: if B and C both go with A's weighting,
        // they go with each other.
        const RecordSet both[] = {*weighting, copy.header};
        if (const QString why = SurveyRefusal(both); !why.isEmpty())
            return refuse(why);
    } else {
        // Reached for the first file of a survey without sources; the caller's later files are
        // then held to it.
        weighting = copy.header;
    }
    return true;
}

// Runs inside the caller's change and works in one pass: the row goes in first to obtain its id,
// the copy is streamed into chunks while it is hashed and counted, and the row is then completed.
// A failure at a late step leaves rows behind, which the caller's rollback removes.
bool SurveyWriter::InsertSource(const QString &path, const SurveySourceCopy &copy, std::int64_t &n)
{
    const auto refuse = [&](const QString &why) { return Fail(QStringLiteral("File:%1: %2").arg(path, why)); };
    QFile in(copy.path);
    if (!in.open(QIODevice::ReadOnly))
        return refuse(in.errorString());

    const SurveySourceInfo &info = copy.info;
    // Hash and size are not known until the copy has been read, so the UPDATE at the end fills
    // them in.
    SqliteStatement row = m_db.Prepare(
        "INSERT INTO sources(name, kind, sha256, bytes, snapshot, added_ms, serial_number, readings, first_ms, last_ms) "
        "VALUES(?, ?, '', 0, ?, ?, ?, ?, ?, ?)");
    // A missing time is stored as NULL; a 0 would read as the start of 1970.
    const auto bindOptional = [&row](int place, const std::optional<std::int64_t> &v) {
        return v ? row.Bind(place, *v) : row.BindNull(place);
    };
    // The name is cut to 1000 UTF-16 units, not refused, when it is longer.
    if (!row.Bind(1, info.name.left(1000)) || !row.Bind(2, info.kind) || !row.Bind(3, std::int64_t(info.snapshot))
        || !row.Bind(4, NowMs()) || !row.Bind(5, info.serialNumber) || !row.Bind(6, info.readings)
        || !bindOptional(7, info.firstMs) || !bindOptional(8, info.lastMs) || row.Run() != SQLITE_OK)
        return FailSql();
    // Taken before the chunks are inserted, since their inserts can replace the connection's last
    // id.
    const std::int64_t id = m_db.LastInsertId();
    SqliteStatement chunk = m_db.Prepare("INSERT INTO source_chunks(source, seq, data) VALUES(?, ?, ?)");
    QCryptographicHash hash(QCryptographicHash::Sha256);
    std::int64_t bytes = 0;
    QByteArray data;
    // seq counts from 0 and gives the order for joining the chunks again: a copy of two and a half
    // chunks gets 0, 1 and 2, the last one half full. read() returns an empty array at the end and
    // on an error alike, so the loop ends either way.
    for (std::int64_t seq = 0; !(data = in.read(SurveySchema::kChunkBytes)).isEmpty(); ++seq) {
        hash.addData(data);
        bytes += data.size();
        // SQLite refuses to bind to a statement that has run until it is reset.
        chunk.Reset();
        if (!chunk.Bind(1, id) || !chunk.Bind(2, seq)
            || !chunk.BindBlob(3, std::span(reinterpret_cast<const std::uint8_t *>(data.constData()), std::size_t(data.size())))
            || chunk.Run() != SQLITE_OK)
            return FailSql();
    }
    // Asked before the size, so a read that failed on its first chunk is not reported as an empty
    // file.
    if (in.error() != QFileDevice::NoError)
        return refuse(in.errorString());
    if (bytes == 0)
        return refuse(QStringLiteral("it is empty"));
    const QString sha = QString::fromLatin1(hash.result().toHex());
    // Looks before the new row receives its hash, so it cannot find itself. Files added earlier in
    // the same change are already visible to this query, so one file listed twice in a single call
    // is refused too.
    SqliteStatement same = m_db.Prepare("SELECT id, name FROM sources WHERE sha256 = ?");
    if (!same.Bind(1, sha))
        return FailSql();
    if (same.Step() == Step::Row)
        return refuse(QStringLiteral("it is already in the survey as source %1 (%2): the same SHA-256")
                          .arg(same.Int(0))
                          .arg(same.Text(1)));
    SqliteStatement set = m_db.Prepare("UPDATE sources SET sha256 = ?, bytes = ? WHERE id = ?");
    if (!set.Bind(1, sha) || !set.Bind(2, bytes) || !set.Bind(3, id) || set.Run() != SQLITE_OK)
        return FailSql();
    // Set last, once the row is complete.
    n = id;
    return true;
}

// The statement must take one parameter, the number; what serves only for the error text.
bool SurveyWriter::DeleteNumbered(const char *sql, std::int64_t n, const char *what)
{
    SqliteStatement remove = m_db.Prepare(sql);
    if (!remove.Bind(1, n) || remove.Run() != SQLITE_OK)
        return FailSql();
    // Counts the rows of the latest statement, so it must be read before another one runs. Zero
    // means no row has that number.
    if (sqlite3_changes(m_db.Handle()) == 0)
        return Fail(QStringLiteral("The survey has no %1 %2").arg(QLatin1String(what)).arg(n));
    return true;
}

bool SurveyWriter::RemoveNumbered(const char *sql, std::int64_t n, const char *what)
{
    m_errorText.clear();
    Change change(*this);
    if (!change.Begin())
        return false;
    // Returning here skips Commit, so asking for a number that does not exist leaves the changed
    // time alone.
    if (!DeleteNumbered(sql, n, what))
        return false;
    return change.Commit();
}

// Has its own Change instead of using RemoveNumbered, which would commit after the first DELETE
// and part the source's row from its data.
bool SurveyWriter::RemoveSource(std::int64_t n)
{
    m_errorText.clear();
    Change change(*this);
    if (!change.Begin())
        return false;
    if (!DeleteNumbered("DELETE FROM sources WHERE id = ?", n, "source"))
        return false;
    // Foreign keys are off on this connection, so no cascade removes the chunks. They go after the
    // source's row, whose absence has by then been refused.
    SqliteStatement chunks = m_db.Prepare("DELETE FROM source_chunks WHERE source = ?");
    if (!chunks.Bind(1, n) || chunks.Run() != SQLITE_OK)
        return FailSql();
    return change.Commit();
}

std::optional<std::int64_t> SurveyWriter::AddMark(const SurveyMark &mark)
{
    m_errorText.clear();
    // A mark of no length, with equal times, is refused too.
    if (!TimeFits(mark.fromMs) || !TimeFits(mark.toMs) || mark.toMs <= mark.fromMs) {
        Fail(QStringLiteral("A mark must end after it starts, between 1970 and 2106"));
        return std::nullopt;
    }
    if (!TextFits(mark.reason) || !TextFits(mark.text)) {
        Fail(TooLongText());
        return std::nullopt;
    }
    Change change(*this);
    if (!change.Begin())
        return std::nullopt;
    // Residual and specific sound are told apart by their spans: one may never lie in the other.
    if (mark.kind == SurveyMarkKind::Residual || mark.kind == SurveyMarkKind::Specific) {
        const SurveyMarkKind other =
            mark.kind == SurveyMarkKind::Residual ? SurveyMarkKind::Specific : SurveyMarkKind::Residual;
        // Two spans overlap when each starts before the other ends. Against a mark from 1000 to
        // 2000, a new one from 1500 to 2500 is refused, while one from 2000 to 3000 passes because
        // 2000 > 2000 is false: spans may touch.
        SqliteStatement overlap = m_db.Prepare("SELECT id FROM marks WHERE kind = ? AND from_ms < ? AND to_ms > ? ORDER BY id");
        if (!overlap.Bind(1, QString::fromLatin1(SurveyMarkKindName(other))) || !overlap.Bind(2, mark.toMs)
            || !overlap.Bind(3, mark.fromMs)) {
            FailSql();
            return std::nullopt;
        }
        // Done is the good outcome, no overlapping mark. A row holds the lowest number among the
        // overlapping marks, which the message names.
        if (const Step step = overlap.Step(); step != Step::Done) {
            if (step == Step::Failed)
                FailSql();
            else
                Fail(QStringLiteral("A %1 span may not overlap a %2 one: it overlaps mark %3")
                         .arg(QLatin1String(SurveyMarkKindName(mark.kind)), QLatin1String(SurveyMarkKindName(other)))
                         .arg(overlap.Int(0)));
            return std::nullopt;
        }
    }
    SqliteStatement insert = m_db.Prepare(
        "INSERT INTO marks(kind, from_ms, to_ms, reason, note, made_by, made_ms) VALUES(?, ?, ?, ?, ?, ?, ?)");
    const QString madeBy = mark.madeBy.isEmpty() ? UserName() : mark.madeBy;
    // A given time of making is kept; zero or less stands for now.
    if (!insert.Bind(1, QString::fromLatin1(SurveyMarkKindName(mark.kind))) || !insert.Bind(2, mark.fromMs)
        || !insert.Bind(3, mark.toMs) || !insert.Bind(4, mark.reason) || !insert.Bind(5, mark.text)
        || !insert.Bind(6, madeBy.left(1000)) || !insert.Bind(7, mark.madeMs > 0 ? mark.madeMs : NowMs())
        || insert.Run() != SQLITE_OK) {
        FailSql();
        return std::nullopt;
    }
    // Read before Commit, which inserts into meta and could replace the connection's last id.
    // AddCheck and AddCondition keep the same order.
    const std::int64_t id = m_db.LastInsertId();
    if (!change.Commit())
        return std::nullopt;
    return id;
}

bool SurveyWriter::RemoveMark(std::int64_t n) { return RemoveNumbered("DELETE FROM marks WHERE id = ?", n, "mark"); }

bool SurveyWriter::RemoveCheck(std::int64_t n) { return RemoveNumbered("DELETE FROM checks WHERE id = ?", n, "check"); }

bool SurveyWriter::RemoveCondition(std::int64_t n) { return RemoveNumbered("DELETE FROM conditions WHERE id = ?", n, "conditions"); }

std::optional<std::int64_t> SurveyWriter::AddCheck(const SurveyCheck &check)
{
    m_errorText.clear();
    if (!TimeFits(check.timeMs) || !TextFits(check.calibrator)) {
        // The text is tested again to choose the message; if both text and time are wrong, the
        // text is reported.
        Fail(TextFits(check.calibrator) ? QStringLiteral("A check's time must be between 1970 and 2106") : TooLongText());
        return std::nullopt;
    }
    Change change(*this);
    if (!change.Begin())
        return std::nullopt;
    // Levels are stored as whole tenths: 93.8 goes in as 938.
    SqliteStatement insert = m_db.Prepare("INSERT INTO checks(time_ms, calibrator, reference, reading) VALUES(?, ?, ?, ?)");
    if (!insert.Bind(1, check.timeMs) || !insert.Bind(2, check.calibrator)
        || !insert.Bind(3, std::int64_t(check.referenceTenths)) || !insert.Bind(4, std::int64_t(check.readingTenths))
        || insert.Run() != SQLITE_OK) {
        FailSql();
        return std::nullopt;
    }
    const std::int64_t id = m_db.LastInsertId();
    if (!change.Commit())
        return std::nullopt;
    return id;
}

std::optional<std::int64_t> SurveyWriter::AddCondition(const SurveyCondition &c)
{
    m_errorText.clear();
    if (!TimeFits(c.fromMs) || !TimeFits(c.toMs) || c.toMs <= c.fromMs || !TextFits(c.text)) {
        // As in AddCheck, a text that is too long is reported ahead of wrong times.
        Fail(TextFits(c.text) ? QStringLiteral("Conditions must end after they start, between 1970 and 2106") : TooLongText());
        return std::nullopt;
    }
    Change change(*this);
    if (!change.Begin())
        return std::nullopt;
    SqliteStatement insert = m_db.Prepare(
        "INSERT INTO conditions(from_ms, to_ms, wind, rain, temperature, invalid, note) VALUES(?, ?, ?, ?, ?, ?, ?)");
    // A value that was not given becomes NULL, which keeps it apart from a measured 0.0.
    const auto bindOptional = [&insert](int place, const std::optional<int> &v) {
        return v ? insert.Bind(place, std::int64_t(*v)) : insert.BindNull(place);
    };
    if (!insert.Bind(1, c.fromMs) || !insert.Bind(2, c.toMs) || !bindOptional(3, c.windTenths)
        || !insert.Bind(4, std::int64_t(c.rain)) || !bindOptional(5, c.temperatureTenths)
        || !insert.Bind(6, std::int64_t(c.invalid)) || !insert.Bind(7, c.text) || insert.Run() != SQLITE_OK) {
        FailSql();
        return std::nullopt;
    }
    const std::int64_t id = m_db.LastInsertId();
    if (!change.Commit())
        return std::nullopt;
    return id;
}

bool SurveyWriter::SetFacts(std::span<const SurveyFactChange> changes)
{
    m_errorText.clear();
    // The values are measured before the lock is taken, so a text that is too long costs no
    // transaction.
    for (const SurveyFactChange &c : changes)
        if (!TextFits(c.value))
            return Fail(TooLongText());
    Change change(*this);
    if (!change.Begin())
        return false;
    SqliteStatement set = m_db.Prepare("INSERT OR REPLACE INTO meta(key, value) VALUES(?, ?)");
    for (const SurveyFactChange &c : changes) {
        set.Reset();
        if (!set.Bind(1, QString::fromLatin1(c.key)) || !set.Bind(2, c.value) || set.Run() != SQLITE_OK)
            return FailSql();
    }
    // One commit covers the whole list, so a failed row undoes those before it. An empty list
    // still commits and moves the changed time.
    return change.Commit();
}

bool SurveyWriter::SetSetting(const QString &key, const QString &value) { return SetSettings({{key, value}}); }

bool SurveyWriter::SetSettings(const std::vector<std::pair<QString, QString>> &pairs)
{
    m_errorText.clear();
    // Keys are limited as well as values, since here both come from the caller.
    for (const auto &[key, value] : pairs)
        if (!TextFits(key) || !TextFits(value))
            return Fail(TooLongText());
    Change change(*this);
    if (!change.Begin())
        return false;
    SqliteStatement set = m_db.Prepare("INSERT OR REPLACE INTO settings(key, value) VALUES(?, ?)");
    for (const auto &[key, value] : pairs) {
        if (!set.Bind(1, key) || !set.Bind(2, value) || set.Run() != SQLITE_OK)
            return FailSql();
        // Readies the statement for the next pair; after a failure the method has already
        // returned.
        set.Reset();
    }
    return change.Commit();
}
