// Windows' device notifications reduced to what the udev watcher gives on Linux: arrival or
// removal and the interface's path in upper case, from the message's bytes alone.

#include "DeviceChangeNotice.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Change = DeviceWatcher::Change;

// Describes one message. The defaults make a well-formed one for a HID interface, so a case names
// just the fields it spoils.
struct Broadcast {
    std::uint32_t kind = DeviceChange::kDeviceInterface;
    std::array<std::uint8_t, 16> classGuid = DeviceChange::kHidClass;
    std::u16string name = u"\\\\?\\hid#vid_1a86&pid_e010#7&2b8f1a4&0&0000#{4d1e55b2-f16f-11cf-88cb-001111000030}";
    bool terminated = true;
    int sizeDelta = 0; // what dbcc_size claims beyond (or short of) the bytes there are
};

// Writes v least significant byte first, as Windows keeps a DWORD in memory: 2 becomes 02 00 00
// 00. Nothing is appended, so the vector must already reach past at + 3.
void Put32(std::vector<std::uint8_t> &bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = std::uint8_t(v >> (8 * i));
}

// A DEV_BROADCAST_DEVICEINTERFACE_W as Windows lays it out.
std::vector<std::uint8_t> Bytes(const Broadcast &b)
{
    // The fixed header comes first and zeroed, so fields that no case sets, such as dbcc_reserved,
    // stay 0 and the name can simply be appended.
    std::vector<std::uint8_t> bytes(DeviceChange::kNameOffset, 0);
    Put32(bytes, 4, b.kind);
    std::copy(b.classGuid.begin(), b.classGuid.end(), bytes.begin() + DeviceChange::kClassOffset);
    std::u16string name = b.name;
    if (b.terminated)
        name.push_back(u'\0');
    // Each UTF-16 unit goes out low byte first: 'h' (0x0068) becomes 68 00.
    for (const char16_t unit : name) {
        bytes.push_back(std::uint8_t(unit));
        bytes.push_back(std::uint8_t(unit >> 8));
    }
    // Written last because the size counts the name too. The sum is signed so that a negative
    // sizeDelta subtracts.
    Put32(bytes, 0, std::uint32_t(std::int64_t(bytes.size()) + b.sizeDelta));
    return bytes;
}

const QString kPath = QStringLiteral(
    "\\\\?\\HID#VID_1A86&PID_E010#7&2B8F1A4&0&0000#{4D1E55B2-F16F-11CF-88CB-001111000030}");

TEST(DeviceChangeNoticeTest, ArrivalAndRemovalOfHidInterfacesAreReducedToChangeAndUpperCasedPath)
{
    std::array<std::uint8_t, 16> otherClass = DeviceChange::kHidClass;
    // One bit of the last byte differs, so a comparison that stopped before byte 15 would take
    // this for the HID class.
    otherClass[15] ^= 1;
    // The short size, traced: "abcd" and its NUL take 10 bytes, 6 fewer leave 4, which is two
    // units, hence "AB".
    const struct {
        const char *what;
        std::uintptr_t event;
        Broadcast broadcast;
        std::optional<Change> change; // none: no notice
        QString path;
    } cases[] = {
        {"arrival", DeviceChange::kArrival, {}, Change::Arrival, kPath},
        {"removal", DeviceChange::kRemoveComplete, {}, Change::Removal, kPath},
        {"upper case already", DeviceChange::kArrival, {.name = kPath.toStdU16String()}, Change::Arrival, kPath},
        {"no NUL: the name ends with the structure", DeviceChange::kArrival, {.terminated = false}, Change::Arrival, kPath},
        {"a size short of the bytes: read no further", DeviceChange::kArrival, {.name = u"abcd", .sizeDelta = -6},
         Change::Arrival, QStringLiteral("AB")},
        {"query remove", 0x8001, {}, std::nullopt, {}},
        {"remove pending", 0x8003, {}, std::nullopt, {}},
        {"devices changed", 0x0007, {}, std::nullopt, {}},
        {"a volume, not an interface", DeviceChange::kArrival, {.kind = 2}, std::nullopt, {}},
        {"another interface class", DeviceChange::kArrival, {.classGuid = otherClass}, std::nullopt, {}},
        {"an empty name", DeviceChange::kArrival, {.name = u""}, std::nullopt, {}},
        {"a size beyond the bytes", DeviceChange::kArrival, {.sizeDelta = 2}, std::nullopt, {}},
        {"a size short of the header", DeviceChange::kArrival, {.name = u"", .terminated = false, .sizeDelta = -1},
         std::nullopt, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<std::uint8_t> bytes = Bytes(c.broadcast);
        const std::optional<DeviceChangeNotice> notice = ReduceDeviceChange(c.event, bytes);
        // Has to be an assertion: an unexpected notice would otherwise go on to dereference the
        // empty c.change. It ends the whole test, so later cases do not run.
        ASSERT_EQ(notice.has_value(), c.change.has_value());
        if (notice) {
            EXPECT_EQ(notice->change, *c.change);
            EXPECT_EQ(notice->path, c.path);
        }
    }
    // Fewer bytes than a header, and none at all (a null lParam).
    const std::vector<std::uint8_t> whole = Bytes({});
    // The size field still claims the whole structure here, so the refusal has to come from the
    // length of the span.
    EXPECT_FALSE(ReduceDeviceChange(DeviceChange::kArrival, std::span(whole).first(DeviceChange::kNameOffset - 1)));
    EXPECT_FALSE(ReduceDeviceChange(DeviceChange::kArrival, {}));
}

TEST(DeviceChangeNoticeTest, ThePathHoldsTheFramesDevicePattern)
{
    const std::optional<DeviceChangeNotice> notice = ReduceDeviceChange(DeviceChange::kArrival, Bytes({}));
    ASSERT_TRUE(notice);
    // The hex digits come out in lower case (1a86), so toUpper has to follow both arg calls;
    // contains is case-sensitive.
    EXPECT_TRUE(notice->path.contains(QStringLiteral("HID#VID_%1&PID_%2").arg(0x1A86, 4, 16).arg(0xE010, 4, 16).toUpper()));
}

} // namespace
