#pragma once
// The survey file (*.WSur): an SQLite 3 database, one survey a file. It is made whole through
// the writing rule and then changed in place, one synced transaction a change (a rollback
// journal, so that the file alone is the survey between changes and a crash leaves the last
// committed state). The same schema is described for users in docs/surveys.md.
//
//   meta           key/value pairs: the version and the survey's facts (keys below)
//   sources        one row a recording or session embedded whole; id counts from 1, never reused
//   source_chunks  a source's bytes, in chunks small enough for any reader's limits
//   marks          spans of time of a kind; id counts from 1, never reused
//   checks         field checks of the instrument against a calibrator
//   conditions     spans of weather, which may make their readings invalid
//   settings       key/value pairs of the assessments made from the survey (their own keys)
//
// Times are ms since 1970 UTC; levels tenths of a dB; wind tenths of m/s; temperature tenths
// of a degree Celsius. A reader refuses a schema version newer than its own.

#include <array>
#include <cstdint>

namespace SurveySchema {

// Version 1: the tables below.
inline constexpr int kVersion = 1;

// PRAGMA application_id: "OrvS" as a big-endian 32-bit number (sessions are "OrvM").
inline constexpr std::int32_t kApplicationId = 0x4F727653;
// Where SQLite keeps it in the file's header, big-endian.
inline constexpr int kApplicationIdOffset = 68;

inline constexpr const char *kCreateTables =
    "CREATE TABLE meta("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value);"
    "CREATE TABLE sources("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " name TEXT NOT NULL,"             // the file's name when it was added, without its folder
    " kind TEXT NOT NULL,"             // 'recording' or 'session'
    " sha256 TEXT NOT NULL,"           // of the bytes kept, 64 lower-case hex digits
    " bytes INTEGER NOT NULL,"         // how many
    " snapshot INTEGER NOT NULL,"      // 1: a session still being written, taken as it stood
    " added_ms INTEGER NOT NULL,"
    " serial_number TEXT NOT NULL,"
    " readings INTEGER NOT NULL,"      // its readings when added
    " first_ms INTEGER,"               // its first and last reading; NULL when it has none
    " last_ms INTEGER);"
    "CREATE TABLE source_chunks("
    " source INTEGER NOT NULL,"        // sources.id
    " seq INTEGER NOT NULL,"           // 0, 1, ... in the order of the bytes
    " data BLOB NOT NULL,"
    " PRIMARY KEY(source, seq));"
    "CREATE TABLE marks("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " kind TEXT NOT NULL,"             // 'excluded', 'residual', 'specific' or 'note'
    " from_ms INTEGER NOT NULL,"       // a reading at or after from and before to is in it
    " to_ms INTEGER NOT NULL,"
    " reason TEXT NOT NULL,"           // excluded: why
    " note TEXT NOT NULL,"
    " made_by TEXT NOT NULL,"          // the system user who made it
    " made_ms INTEGER NOT NULL);"
    "CREATE TABLE checks("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " time_ms INTEGER NOT NULL,"
    " calibrator TEXT NOT NULL,"
    " reference INTEGER NOT NULL,"     // the calibrator's level
    " reading INTEGER NOT NULL);"      // what the instrument read
    "CREATE TABLE conditions("
    " id INTEGER PRIMARY KEY AUTOINCREMENT,"
    " from_ms INTEGER NOT NULL,"
    " to_ms INTEGER NOT NULL,"
    " wind INTEGER,"                   // NULL: not noted
    " rain INTEGER NOT NULL,"          // 0 or 1
    " temperature INTEGER,"            // NULL: not noted
    " invalid INTEGER NOT NULL,"       // 1: its readings are left out as if excluded
    " note TEXT NOT NULL);"
    "CREATE TABLE settings("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value);";

// Keys of the meta table; every fact is a text, the times integers.
namespace Meta {
inline constexpr const char *kSchemaVersion = "schema_version";
inline constexpr const char *kProgramVersion = "program_version";
inline constexpr const char *kTitle = "title";
inline constexpr const char *kSite = "site";
inline constexpr const char *kClient = "client";
inline constexpr const char *kOperator = "operator";
inline constexpr const char *kPurpose = "purpose";
inline constexpr const char *kNotes = "notes";
inline constexpr const char *kCreatedMs = "created_ms";
inline constexpr const char *kChangedMs = "changed_ms";
} // namespace Meta

namespace Kind {
inline constexpr const char *kRecording = "recording";
inline constexpr const char *kSession = "session";
} // namespace Kind

// A source's bytes a chunk: well under the longest value a reader takes (SqliteReadLimits).
inline constexpr int kChunkBytes = 32 * 1024;
// The longest text a survey keeps (a fact, a note, a reason), in UTF-8 bytes.
inline constexpr int kMaxTextBytes = 16 * 1024;
// The times a survey may hold, as a session's: 1970 to 07/02/2106 06:28:15 UTC.
inline constexpr std::int64_t kFirstMs = 0;
inline constexpr std::int64_t kLastMs = 4'294'967'295LL * 1000 + 999;
// Most rows of each kind a reader takes, beyond which the file is refused as not ours.
inline constexpr int kMaxSources = 1000;
inline constexpr int kMaxRows = 100'000;

} // namespace SurveySchema
