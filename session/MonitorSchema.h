#pragma once
// The monitoring session file (*.WMon): an SQLite 3 database, one session a file, growing one
// committed reading at a time. Everything another program needs to read it is here; the same
// schema is described for users in docs/monitor-sessions.md and the companion's man page.
//
//   meta      key/value pairs about the session (keys below)
//   readings  one row a reading, in the order they came; id counts from 1
//   events    gaps (the instrument did not answer) and stretches above the high limit
//
// The file's own header says what it is: SQLite's 16 bytes "SQLite format 3\0" at its start,
// and the application id (header offset 68) below. The schema version in meta is the one this
// program wrote; a reader refuses a version newer than its own.

#include <QString>
#include <array>
#include <cstdint>

namespace MonitorSchema {

// Version 1: the tables below.
inline constexpr int kVersion = 1;

// PRAGMA application_id: "OrvM" as a big-endian 32-bit number.
inline constexpr std::int32_t kApplicationId = 0x4F72764D;

// The first 16 bytes of every SQLite 3 database file.
inline constexpr std::array<char, 16> kSqliteHeader = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                                       'o', 'r', 'm', 'a', 't', ' ', '3', '\0'};

inline constexpr const char *kCreateTables =
    "CREATE TABLE meta("
    " key TEXT PRIMARY KEY NOT NULL,"
    " value);"
    "CREATE TABLE readings("
    " id INTEGER PRIMARY KEY,"         // 1, 2, ... in the order the readings came
    " pc_ms INTEGER NOT NULL,"         // the PC's clock when it came: ms since 1970 UTC
    " device_time INTEGER NOT NULL,"   // the instrument's clock: its time count (local wall clock)
    " level INTEGER NOT NULL,"         // tenths of a dB
    " weighting INTEGER NOT NULL,"     // 0 = A, 1 = C
    " speed INTEGER NOT NULL,"         // 0 = Fast, 1 = Slow
    " low_limit INTEGER NOT NULL,"     // the alarm limits in force, tenths of a dB
    " high_limit INTEGER NOT NULL);"
    "CREATE TABLE events("
    " id INTEGER PRIMARY KEY,"
    " kind TEXT NOT NULL,"             // 'gap' or 'high'
    " start_ms INTEGER NOT NULL,"      // ms since 1970 UTC
    " end_ms INTEGER,"                 // NULL while a gap lasts
    " from_reading INTEGER NOT NULL,"  // gap: the last reading before it (0: none); high: its first
    " to_reading INTEGER,"             // gap: the first reading after it (NULL: none yet); high: its last
    " lmax INTEGER);";                 // high: its largest level, tenths of a dB

// Keys of the meta table.
namespace Meta {
inline constexpr const char *kSchemaVersion = "schema_version"; // integer
inline constexpr const char *kProgramVersion = "program_version"; // text
inline constexpr const char *kSerialNumber = "serial_number";   // text
inline constexpr const char *kTestName = "test_name";           // text
inline constexpr const char *kParamBlock = "param_block";       // the 80-byte programmed block
inline constexpr const char *kStartMs = "start_ms";             // integer, ms since 1970 UTC
inline constexpr const char *kPollInterval = "poll_interval";   // integer, seconds
inline constexpr const char *kMinPolls = "min_polls";           // integer: polls that make a 'high' event
inline constexpr const char *kEndMs = "end_ms";                 // integer; only once the session was closed
} // namespace Meta

namespace Event {
inline constexpr const char *kGap = "gap";
inline constexpr const char *kHigh = "high";
} // namespace Event

// The polling interval a session may have, in seconds, as the desktop program polls.
inline constexpr int kMinPollInterval = 1;
inline constexpr int kMaxPollInterval = 10;

// The PC times a session may hold, in ms since 1970 UTC: up to the last second a record file's
// 32-bit time holds (07/02/2106 06:28:15), as the session's header keeps its start in one.
inline constexpr std::int64_t kFirstPcMs = 0;
inline constexpr std::int64_t kLastPcMs = 4'294'967'295LL * 1000 + 999;

} // namespace MonitorSchema

// The version of the program that writes a session, as meta keeps it.
QString ProgramVersion();
