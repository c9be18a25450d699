#include "SqliteDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <cerrno>

namespace {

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
    QByteArray name = QFile::encodeName(path);
    switch (mode) {
    case Mode::ReadOnly: flags |= SQLITE_OPEN_READONLY; break;
    case Mode::Immutable:
        // Only a URI carries the parameter: the absolute name, every byte that could be read as
        // part of a URI escaped.
        flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
        name = "file:" + EscapedForUri(QFile::encodeName(QFileInfo(path).absoluteFilePath())) + "?immutable=1";
        break;
    case Mode::ReadWrite: flags |= SQLITE_OPEN_READWRITE; break;
    case Mode::Create: flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE; break;
    }
    const int result = sqlite3_open_v2(name.constData(), &m_db, flags, nullptr);
    if (result != SQLITE_OK) {
        sqlite3_close(m_db);
        m_db = nullptr;
        return result;
    }
    if (mode == Mode::ReadOnly || mode == Mode::Immutable) {
        // The last connection to close would otherwise try to checkpoint the log into the
        // database: a reader leaves the file as the writer left it.
        sqlite3_db_config(m_db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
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
    // does, and a write of the shared-memory index on a full disk is one.
    if (code == SQLITE_FULL)
        return qt_error_string(ENOSPC);
    if ((code == SQLITE_IOERR || code == SQLITE_CANTOPEN) && (system == ENOSPC || system == EDQUOT))
        return qt_error_string(system);
    return ErrorText();
}

QString SqliteDatabase::ErrorText(int result) { return QString::fromUtf8(sqlite3_errstr(result)); }
