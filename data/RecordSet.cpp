/*
 * Decodes a raw record buffer into levels in tenths of a dB, and answers for a recording or a
 * session alike how many records there are, when each was taken and which limits applied.
 * DecodeRecords fills the store and has RepairOverRange replace the over-range marks. The
 * accessors then branch on whether a polling interval is set: without one the times are computed
 * from the header's parameters, with one they come from the timeline.
 */
#include "RecordSet.h"

#include "DeviceTime.h"

#include <algorithm>
#include <cstring>

using namespace RecordLayout;

namespace {

bool IsValidLevel(std::uint16_t tenths) { return tenths < kOverRangeTenths; }

} // namespace

void RepairOverRange(std::vector<RecordEntry> &entries)
{
    std::size_t last = entries.size(); // "none"
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (IsValidLevel(entries[i].tenths)) {
            last = i;
            continue;
        }
        // Only marks at the very start get here, and the search runs once, since last then stays
        // set. Tenths of 2000, 2500, 430, 2000 all become 430: the first two from index 2 ahead of
        // them, the last from index 2 behind it.
        if (last == entries.size()) {
            std::size_t k = i + 1;
            while (k < entries.size() && !IsValidLevel(entries[k].tenths))
                ++k;
            if (k == entries.size())
                return; // nothing valid remains: the rest keep their values
            last = k;
        }
        entries[i].tenths = entries[last].tenths;
    }
}

ParamBlock RecordSet::Params() const
{
    ParamBlock block;
    std::memcpy(&block, header.data() + kParamOffset, sizeof block);
    return block;
}

std::uint32_t RecordSet::DownloadTime() const { return BufferDownloadTime(header); }

int RecordSet::RecordCount() const
{
    // The shorter length bounds the index, as RecordTime reads the timeline without a check of its
    // own.
    if (IsSession())
        return std::min<int>(Count(), times.Size());
    return std::min<int>(Params().testRecords, Count());
}

int RecordSet::Interval() const
{
    return IsSession() ? pollInterval : static_cast<int>(IntervalSeconds(Params()));
}

TimeBase RecordSet::Base() const { return IsSession() ? TimeBase::Pc : TimeBase::Instrument; }

std::int64_t RecordSet::RecordTime(int i) const
{
    if (IsSession())
        return times.At(i);
    return std::int64_t(ReadingTime(Params(), std::uint32_t(i)));
}

std::vector<std::int64_t> RecordSet::RecordTimes() const
{
    if (!IsSession())
        return ReadingTimes(Params(), RecordCount());
    std::vector<std::int64_t> all(static_cast<std::size_t>(RecordCount()));
    for (std::size_t i = 0; i < all.size(); ++i)
        all[i] = times.At(int(i));
    return all;
}

std::size_t RecordSet::Bytes() const
{
    return readings.capacity() * sizeof(RecordEntry) + times.Bytes() + gaps.capacity() * sizeof(int)
           + limitSteps.capacity() * sizeof(AlarmLimitStep);
}

// The search relies on gaps being in ascending order.
bool RecordSet::IsGap(int record) const { return std::binary_search(gaps.begin(), gaps.end(), record); }

AlarmLimitSteps RecordSet::LimitSteps() const
{
    if (IsSession() && !limitSteps.empty())
        return limitSteps;
    const ParamBlock params = Params();
    return SteadyLimits({params.alarmLow, params.alarmHigh});
}

void DecodeRecords(std::span<const std::uint8_t> buffer, RecordSet &store, int deviceType)
{
    store.readings.clear();
    store.times.Reset(1);
    store.gaps.clear();
    store.limitSteps.clear();
    store.pollInterval = 0;
    store.deviceType = deviceType;
    if (buffer.size() < kHeaderSize)
        return;
    std::copy_n(buffer.begin(), kHeaderSize, store.header.begin());
    const int size = RecordSize(deviceType);
    // A size of 0 would divide by zero below; the header is already copied, so only the readings
    // stay empty.
    if (size == 0)
        return;
    const std::size_t room = (buffer.size() - kHeaderSize) / size;
    // The count given in the buffer is not enough alone: 7 bytes after the header at 2 bytes a
    // record have room for 3.
    const std::size_t n = std::min<std::size_t>({BufferTestRecords(buffer), room, std::size_t(kMaxDecodedRecords)});
    store.readings.resize(n);
    const std::uint8_t *p = buffer.data() + kHeaderSize;
    // Low byte first: 244 and 1 give 500, which is 50.0 dB.
    for (std::size_t i = 0; i < n; ++i, p += size)
        store.readings[i].tenths = std::uint16_t(p[0] + 256 * p[1]);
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

std::vector<std::int64_t> ReadingTimes(const ParamBlock &params, int count)
{
    std::vector<std::int64_t> times;
    // A negative count would turn into a huge size here; it gives an empty list instead.
    times.reserve(static_cast<std::size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        times.push_back(std::int64_t(ReadingTime(params, static_cast<std::uint32_t>(i))));
    return times;
}
