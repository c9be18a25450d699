#include "SqliteDatabase.h"

#include "SafeFileWriterSystem.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>

namespace {

#ifdef Q_OS_WIN
constexpr const char *kNoLockingVfs = "win32-none";
#else
constexpr const char *kNoLockingVfs = "unix-none";
#endif

// The bytes of a file name as a URI's path: letters, digits, "-._~" and "/" as they are,
// everything else as %HH.
QByteArray EscapedForUri(const QByteArray &name)
{
    QByteArray escaped;
    for (const char c : name) {
        const auto b = static_cast<unsigned char>(c);
        if ((b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~' || c == '/')
            escaped += c;
        else
            escaped += '%' + QByteArray::number(b, 16).rightJustified(2, '0').toUpper();
    }
    return escaped;
}

} // namespace

SqliteDatabase::~SqliteDatabase() { Close(); }

int SqliteDatabase::Open(const QString &path, Mode mode)
{
    Close();
    int flags = SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOMUTEX;
    // SQLite takes names in UTF-8 on every system (the local encoding of Linux; on Windows its
    // own calls take them as UTF-16).
    QByteArray name = path.toUtf8();
    const char *vfs = nullptr;
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::ReadOnlyPrivateLog:
        // The system's files without locks: with the exclusive locking mode set below, SQLite
        // then keeps the log's index on the heap and never looks for a -shm.
        flags |= SQLITE_OPEN_READONLY;
        vfs = kNoLockingVfs;
        break;
    case Mode::Immutable:
        // Only a URI carries the parameter: the absolute name, every byte that could be read as
        // part of a URI escaped.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:" + EscapedForUri(QFileInfo(path).absoluteFilePath().toUtf8()) + "?immutable=1";
        break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    const int result = sqlite3_open_v2(name.constData(), &m_db, flags, vfs);
    if (result != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return result;
    }
    if (mode == Mode::ReadOnly || mode == Mode::Immutable || mode == Mode::ReadOnlyPrivateLog) {
        // The last connection to close would otherwise try to checkpoint the log into the
        // database: a reader leaves the file as the writer left it.
        int set = 0;
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, &set);
        // Without locks, nothing else would stop a checkpoint on closing from writing the file.
        if (set != 1 && mode == Mode::ReadOnlyPrivateLog) {
            Close();
            return SQLITE_MISUSE;
        }
    }
    if (mode == Mode::ReadOnlyPrivateLog && Exec("PRAGMA locking_mode=EXCLUSIVE") != SQLITE_OK) {
        const int failed = sqlite3_extended_errcode(m_db);
        Close();
        return failed;
    }
    return SQLITE_OK;
}

int SqliteDatabase::Close()
{
    if (m_db == nullptr)
        return SQLITE_OK;
    // Statements are owned by their callers and finalized before this; sqlite3_close refuses
    // (SQLITE_BUSY) while one is left, and the handle is then given up with close_v2.
    int result = sqlite3_close(m_db);
    if (result == SQLITE_BUSY)
        result = sqlite3_close_v2(m_db);
    m_db = nullptr;
    return result;
}

int SqliteDatabase::Exec(const char *sql)
{
    if (m_db == nullptr)
        return SQLITE_MISUSE;
    return sqlite3_exec(m_db, sql, nullptr, nullptr, nullptr);
}

SqliteStatement SqliteDatabase::Prepare(const char *sql) const { return SqliteStatement(m_db, sql); }

std::optional<std::int64_t> SqliteDatabase::PragmaInt(const char *sql) const
{
    SqliteStatement statement(m_db, sql);
    if (statement.Step() != SqliteStatement::StepResult::Row || !statement.IsInteger(0))
        return std::nullopt;
    return statement.Int(0);
}

QString SqliteDatabase::PragmaText(const char *sql) const
{
    SqliteStatement statement(m_db, sql);
    return statement.Step() == SqliteStatement::StepResult::Row ? statement.Text(0) : QString();
}

std::int64_t SqliteDatabase::LastInsertId() const { return m_db != nullptr ? sqlite3_last_insert_rowid(m_db) : 0; }

QString SqliteDatabase::ErrorText() const
{
    return m_db != nullptr ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

QString SqliteDatabase::WriteErrorText() const
{
    if (m_db == nullptr)
        return {};
    const int code = sqlite3_extended_errcode(m_db) & 0xff;
    const int system = sqlite3_system_errno(m_db);
    // SQLITE_FULL carries no errno (SQLite tells it from a short write itself); an I/O error
    // does, and a write of the shared-memory index on a full disk is one. Either is said in the
    // words the writing rule uses for a full disk.
    if (code == SQLITE_FULL)
        return SafeFileWriterSystem::ErrorText(SafeFileWriterSystem::DiskFullError());
    if ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) && SafeFileWriterSystem::IsDiskFull(system))
        return SafeFileWriterSystem::ErrorText(system);
    return ErrorText();
}

QString SqliteDatabase::ErrorText(int result) { return QString::fromUtf8(sqlite3_errstr(result)); }
