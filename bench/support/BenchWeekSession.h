#pragma once

// A week of monitoring at one reading a second (604,800 readings) in a session file, made once
// per benchmark program in the folder ORV_BENCH_DIR names (default: the current one), so that
// it meets the disk a session would. An hour's gap sits in the middle.

#include <QString>

#include <cstdint>

namespace BenchWeekSession {

inline constexpr int kReadings = 604'800;
inline constexpr std::int64_t kStartMs = 1'772'294'400'000; // 1 March 2026 00:00:00 in Shanghai
inline constexpr int kLowLimit = 450;                       // tenths of a dB
inline constexpr int kHighLimit = 850;

// The level of the next reading of the week's pseudo-random sequence (state starts at 12345):
// 35.0 to 94.9 dB in no simple order, in tenths.
std::uint16_t Level(std::uint32_t &state);

// The folder the benchmark files go to.
QString Folder();

// The session file, made at the first call; the program aborts if it cannot be made.
QString Path();

} // namespace BenchWeekSession
