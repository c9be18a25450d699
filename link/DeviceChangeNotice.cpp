/*
 * Rules a message out step by step, by event, length, kind and class, before it reads the name;
 * the length checks must stay ahead of the reads that rely on them.
 */
#include "DeviceChangeNotice.h"

#include <algorithm>

namespace {

std::uint32_t Get32(std::span<const std::uint8_t> b, std::size_t at)
{
    // The top byte is widened to unsigned before its shift: as an int, 0x80 << 24 would not fit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}

} // namespace

std::optional<DeviceChangeNotice> ReduceDeviceChange(std::uintptr_t event, std::span<const std::uint8_t> broadcast)
{
    using namespace DeviceChange;
    DeviceChangeNotice notice;
    if (event == kArrival)
        notice.change = DeviceWatcher::Change::Arrival;
    else if (event == kRemoveComplete)
        notice.change = DeviceWatcher::Change::Removal;
    else
        return std::nullopt;
    if (broadcast.size() < kNameOffset)
        return std::nullopt;
    const std::size_t size = Get32(broadcast, 0);
    // The claimed size bounds the name loop below, so it may not exceed the bytes at hand; an odd
    // one, say 31, leaves its last byte unread.
    if (size < kNameOffset || size > broadcast.size() || size > kMaxBroadcastBytes)
        return std::nullopt;
    if (Get32(broadcast, 4) != kDeviceInterface
        || !std::equal(kHidClass.begin(), kHidClass.end(), broadcast.begin() + kClassOffset))
        return std::nullopt;
    // The name's UTF-16 units up to its NUL, or to the structure's end when none comes.
    for (std::size_t at = kNameOffset; at + 1 < size; at += 2) {
        const char16_t unit = char16_t(broadcast[at] | broadcast[at + 1] << 8);
        if (unit == 0)
            break;
        notice.path += QChar(unit);
    }
    if (notice.path.isEmpty())
        return std::nullopt;
    notice.path = notice.path.toUpper();
    return notice;
}
