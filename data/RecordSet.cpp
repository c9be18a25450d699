#include "RecordSet.h"

#include <algorithm>
#include <cstring>

using namespace RecordLayout;

namespace {

constexpr float kOverRange = 200.0f;

bool IsValidLevel(float v) { return v < kOverRange; } // false for NaN too

void RepairOverRange(std::vector<RecordEntry> &entries)
{
    constexpr int ch = RecordEntry::kLevelChannel;
    std::size_t last = entries.size(); // "none"
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (IsValidLevel(entries[i].channel[ch])) {
            last = i;
            continue;
        }
        if (last == entries.size()) {
            std::size_t k = i + 1;
            while (k < entries.size() && !IsValidLevel(entries[k].channel[ch]))
                ++k;
            if (k == entries.size())
                return; // nothing valid remains: the rest keep their values
            last = k;
        }
        entries[i].channel[ch] = entries[last].channel[ch];
    }
}

} // namespace

ParamBlock RecordSet::Params() const
{
    ParamBlock block;
    std::memcpy(&block, header.data() + kParamOffset, sizeof block);
    return block;
}

std::uint32_t RecordSet::DownloadTime() const { return BufferDownloadTime(header); }

void DecodeRecords(std::span<const std::uint8_t> buffer, RecordSet &store, int deviceType)
{
    store.readings.clear();
    store.deviceType = deviceType;
    if (buffer.size() < kHeaderSize)
        return;
    std::copy_n(buffer.begin(), kHeaderSize, store.header.begin());
    const int size = RecordSize(deviceType);
    if (size == 0)
        return;
    const std::size_t room = (buffer.size() - kHeaderSize) / size;
    const std::size_t n = std::min<std::size_t>({BufferTestRecords(buffer), room, std::size_t(kMaxDecodedRecords)});
    store.readings.resize(n);
    const std::uint8_t *p = buffer.data() + kHeaderSize;
    for (std::size_t i = 0; i < n; ++i, p += size)
        store.readings[i].channel[RecordEntry::kLevelChannel] = static_cast<float>(p[0] + 256 * p[1]) / 10.0f;
    RepairOverRange(store.readings);
}

std::uint32_t ReadingTime(const ParamBlock &params, std::uint32_t i)
{
    return params.startTime + i * IntervalSeconds(params);
}

std::uint32_t ReadingTime(std::span<const std::uint8_t> header, std::uint32_t i)
{
    ParamBlock block;
    std::memcpy(&block, header.data() + kParamOffset, sizeof block);
    return ReadingTime(block, i);
}
