#pragma once
// The arithmetic of a download: how many block requests, how many readings each brings, the
// percentage and text shown, and how long to wait before a request. Pure functions.

#include <QString>
#include <cstddef>

namespace DownloadPlan {

inline constexpr int kBlockBytes = 26;         // reading bytes per record block
inline constexpr int kPacingSpanMs = 3000;     // the waits of a download add up to about this
inline constexpr int kMinWaitMs = 50;
inline constexpr int kMaxWaitMs = 800;
inline constexpr int kLastBlockWaitMs = 100;
inline constexpr char kProgressFormat[] = "%d%%(%d/%d)";

// Whole readings per block for a record size (13 for 2-byte readings); 0 for size 0.
int ReadingsPerBlock(int recordSize);
// Readings that fit the download buffer after its header.
int BufferCapacity(std::size_t bufferSize, int recordSize);
// Block requests for count readings.
int BlockCount(int count, int perBlock);
// Readings block i brings (the last block brings the remainder, or a full block).
int BlockReadings(int i, int blocks, int count, int perBlock);
// done * 100 / count + 0.5, kept within 1..100, cut to a whole number.
int Percentage(int done, int count);
// Wait before block i, in milliseconds.
int PacingWaitMs(int i, int blocks);
// kProgressFormat filled with the percentage, the readings done and the count.
QString ProgressText(int percent, int done, int count);

} // namespace DownloadPlan
