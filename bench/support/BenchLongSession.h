#pragma once

// Sessions of a month and of a year at one reading a second (2,678,400 and 31,536,000 readings),
// made on first use into a cache outside the checkout and kept there: the year's file is about
// a gigabyte and takes minutes to make. The cache is the folder ORV_BENCH_CACHE names, else
// $XDG_CACHE_HOME/orvelin-bench, else ~/.cache/orvelin-bench. The readings follow the week's
// (BenchWeekSession): the same levels and limits, a timer's jitter; after the middle reading an
// hour passes without readings (a gap event), so the span's last reading comes an hour and its
// length after the start.

#include <QString>

#include <cstdint>

namespace BenchLongSession {

enum class Span { Month, Year };

inline constexpr std::int64_t kMonthReadings = 31LL * 86400;  // 2,678,400
inline constexpr std::int64_t kYearReadings = 365LL * 86400;  // 31,536,000

std::int64_t Readings(Span span);

// The cache folder, made when missing; empty when it cannot be.
QString CacheFolder();

// The session file of the span, made when the cache lacks it; the program aborts if it cannot
// be made. A file is made under a temporary name and renamed when whole, so a run stopped while
// it is made leaves none that looks whole.
QString Path(Span span);

} // namespace BenchLongSession
