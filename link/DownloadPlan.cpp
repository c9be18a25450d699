/*
 * Works out a download's block counts, progress figures and waits from its arguments alone, in
 * whole-number steps apart from the percentage.
 */
#include "DownloadPlan.h"

#include "RecordFile.h"

#include <algorithm>

namespace DownloadPlan {

int ReadingsPerBlock(int recordSize) { return recordSize > 0 ? kBlockBytes / recordSize : 0; }

int BufferCapacity(std::size_t bufferSize, int recordSize)
{
    if (recordSize <= 0 || bufferSize < RecordLayout::kHeaderSize)
        return 0;
    return static_cast<int>((bufferSize - RecordLayout::kHeaderSize) / static_cast<std::size_t>(recordSize));
}

// Rounds up: 27 readings at 13 per block give (27 + 12) / 13 = 3 requests.
int BlockCount(int count, int perBlock) { return perBlock > 0 ? (count + perBlock - 1) / perBlock : 0; }

int BlockReadings(int i, int blocks, int count, int perBlock)
{
    if (i != blocks - 1)
        return perBlock;
    const int rest = count % perBlock;
    return rest == 0 ? perBlock : rest;
}

int Percentage(int done, int count)
{
    double p = done * 100.0 / count + 0.5;
    // 1 of 1000 gives 0.6, which is raised to 1.
    p = std::clamp(p, 1.0, 100.0);
    return static_cast<int>(p);
}

int PacingWaitMs(int i, int blocks)
{
    if (i == blocks - 1)
        return kLastBlockWaitMs;
    // 10 blocks wait 300 ms each; 100 would give 30, raised to 50.
    return std::clamp(kPacingSpanMs / blocks, kMinWaitMs, kMaxWaitMs);
}

QString ProgressText(int percent, int done, int count)
{
    return QString::asprintf(kProgressFormat, percent, done, count);
}

} // namespace DownloadPlan
