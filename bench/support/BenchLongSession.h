#pragma once

// Long monitoring sessions for the record view's benchmarks: a week, a month or a year at one
// reading a second, each with an hour's gap in the middle, made once into a cache folder outside
// the checkout (ORV_BENCH_CACHE, default ~/.cache/orvelin-bench) and reused by later runs, since
// a year's file is about a gigabyte and takes minutes to make. Never made in CI: the benchmarks
// that need the year skip it unless it is asked for.

#include <QString>

#include <cstdint>

namespace BenchLongSession {

inline constexpr std::int64_t kWeek = 604'800;
inline constexpr std::int64_t kMonth = 2'678'400; // 31 days
inline constexpr std::int64_t kYear = 31'536'000; // 365 days

// The cache folder.
QString CacheFolder();

// The session of that many readings, made when the cache has none yet (or one left half made);
// empty when it cannot be made.
QString Path(std::int64_t readings);

// Makes the session at path: the readings of BenchWeekSession's sequence, a second apart with a
// timer's jitter, and the gap after the middle reading. False when it could not be made.
bool Make(const QString &path, std::int64_t readings);

} // namespace BenchLongSession
