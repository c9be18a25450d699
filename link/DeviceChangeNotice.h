#pragma once
// What a WM_DEVICECHANGE message of Windows says about a device interface, reduced to what the
// udev watcher gives on Linux: arrival or removal, and the interface's path in upper case
// (\\?\HID#VID_1A86&PID_E010#...). A pure function over the message's values, so it is tested
// on every system.
//
// The message's lParam points to a DEV_BROADCAST_DEVICEINTERFACE_W for the notices a window
// registered for (RegisterDeviceNotification), little-endian:
//   offset  0  dbcc_size        DWORD   the whole structure's size, name included
//   offset  4  dbcc_devicetype  DWORD   5: a device interface
//   offset  8  dbcc_reserved    DWORD
//   offset 12  dbcc_classguid   GUID    the interface class (16 bytes)
//   offset 28  dbcc_name        WCHAR[] the interface's path, ended by a NUL

#include "DeviceWatcher.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace DeviceChange {

inline constexpr std::uintptr_t kArrival = 0x8000;        // DBT_DEVICEARRIVAL
inline constexpr std::uintptr_t kRemoveComplete = 0x8004; // DBT_DEVICEREMOVECOMPLETE
inline constexpr std::uint32_t kDeviceInterface = 5;      // DBT_DEVTYP_DEVICEINTERFACE
inline constexpr std::size_t kClassOffset = 12;
inline constexpr std::size_t kNameOffset = 28;
// The HID interface class, {4D1E55B2-F16F-11CF-88CB-001111000030}, as its 16 bytes lie in memory.
inline constexpr std::array<std::uint8_t, 16> kHidClass = {0xB2, 0x55, 0x1E, 0x4D, 0x6F, 0xF1, 0xCF, 0x11,
                                                           0x88, 0xCB, 0x00, 0x11, 0x11, 0x00, 0x00, 0x30};
// No interface path is longer than this; a structure claiming more is not read past it.
inline constexpr std::size_t kMaxBroadcastBytes = kNameOffset + 2 * 32768;

} // namespace DeviceChange

struct DeviceChangeNotice {
    DeviceWatcher::Change change = DeviceWatcher::Change::Arrival;
    QString path;
};

// event: the message's wParam; broadcast: the bytes its lParam points to (as many as the
// structure's own size says, empty for none). A notice for the arrival or the removal of a HID
// interface; none for every other event, kind or class, and for a structure that is short or
// claims more bytes than it has.
std::optional<DeviceChangeNotice> ReduceDeviceChange(std::uintptr_t event, std::span<const std::uint8_t> broadcast);
