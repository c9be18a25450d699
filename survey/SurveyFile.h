#pragma once
// A survey file (*.WSur, see SurveySchema.h) opened for reading. A survey may come from anyone:
// before any of its tables is queried its schema must be the one this program writes
// (SurveySchemaCheck), every value read must be in its column's range (SurveyRowCheck), every
// read is bounded by the file's size (SqliteReadLimits), and a source's bytes are checked
// against the SHA-256 kept with them as they are read: bytes that do not match are refused,
// with the source named, before a caller may use them.

#include "SqliteDatabase.h"
#include "SqliteReadLimits.h"
#include "SurveyContents.h"

#include <QString>
#include <functional>
#include <span>

enum class SurveyFileError {
    None,
    CannotOpen,  // missing, unreadable, or not a regular file
    NotSurvey,   // not an SQLite database, or one of another program (a session)
    NewerSchema, // a survey of a newer version of the program
    Damaged,     // incomplete, broken, or not as this program writes it
    Mismatch,    // a source's bytes are not those its SHA-256 names
    Stopped,     // the taker of a source's bytes stopped the read (it says why)
    InUse,       // another program held the file locked longer than kSurveyBusyMs
    MidChange,   // a change was cut short and the file cannot be written to roll it back
};

// How long a survey connection (reader or writer) waits for another's lock before it gives up:
// a commit of a mark takes a few milliseconds, an add of a big source a few seconds.
inline constexpr int kSurveyBusyMs = 5000;

// The line for a connection that met another program's lock for longer than kSurveyBusyMs.
QString SurveyInUseText();

class SurveyFile
{
public:
    SurveyFile() = default;
    ~SurveyFile();
    SurveyFile(const SurveyFile &) = delete;
    SurveyFile &operator=(const SurveyFile &) = delete;

    // Opens the file and reads all but the sources' bytes; false with Error() set when it is no
    // survey this program can read.
    bool Open(const QString &path);
    void Close();
    bool IsOpen() const { return m_db.IsOpen(); }

    SurveyFileError Error() const { return m_error; }
    QString ErrorText() const { return m_errorText; }
    const SurveyContents &Contents() const { return m_contents; }
    // The source numbered n, or null.
    const SurveySourceInfo *Source(std::int64_t n) const;

    // Hands source n's bytes to take in order, chunk by chunk, hashing them on the way; true
    // when all were given and they are the bytes the source's SHA-256 names. On false (Error()
    // set) whatever take was given must be thrown away. take returning false stops the read.
    using TakeBytes = std::function<bool(std::span<const char> bytes)>;
    bool ReadSource(std::int64_t n, const TakeBytes &take);

private:
    bool Refuse(SurveyFileError error, const QString &text = {});
    bool Damaged(const QString &why);
    bool OpenConnection();
    bool RollBackCutChange();
    bool ReadAll();
    bool ReadMeta();
    bool ReadSettings();
    std::int64_t FileBytes() const;

    QString m_path;
    SqliteReadLimits m_limits;
    SqliteDatabase m_db;
    SurveyContents m_contents;
    SurveyFileError m_error = SurveyFileError::None;
    QString m_errorText;
};

// The kind of a file by its first bytes: true when it is an SQLite database with a survey's
// application id (sessions are databases too).
bool IsSurveyFileStart(const QByteArray &start);
bool IsSurveyFile(const QString &path);
