#pragma once
// The values a session's rows may hold, as the schema gives them (MonitorSchema.h), checked on
// each row as it is read: a file from someone else may hold anything in any column (SQLite
// keeps a real, a text or a blob in an INTEGER column as it was given), and a level of 1e308
// would reach the statistics as infinity. A row that breaks a rule refuses the session, with
// a reason that names it.

#include <QString>

#include <array>
#include <cstdint>

class SqliteStatement;

namespace MonitorRowCheck {

// The selects whose rows the checks read, columns in this order.
inline constexpr const char *kSelectReadings =
    "SELECT id, pc_ms, device_time, level, weighting, speed, low_limit, high_limit FROM readings ORDER BY id";
// The same over the ids from ?1 to ?2, for a read in parts.
inline constexpr const char *kSelectReadingsBetween =
    "SELECT id, pc_ms, device_time, level, weighting, speed, low_limit, high_limit FROM readings"
    " WHERE id BETWEEN ?1 AND ?2 ORDER BY id";
inline constexpr const char *kSelectEvents =
    "SELECT id, kind, start_ms, end_ms, from_reading, to_reading, lmax FROM events ORDER BY id";

// A row of kSelectReadings, each column's integer.
using ReadingValues = std::array<std::int64_t, 8>;

// What is wrong with the row the statement stands on ("reading 17: its level is not a whole
// number from 0 to 65535"); empty when nothing is. A reading's values are taken on the way.
QString ReadingFault(const SqliteStatement &row, ReadingValues &values);
QString EventFault(const SqliteStatement &row);

} // namespace MonitorRowCheck
