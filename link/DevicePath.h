#pragma once
// Interface paths of bridge devices in the form the main frame matches its device pattern in.
// On Linux a hidraw node has no such path; its sysfs path names the HID device it belongs to as
// "BBBB:VVVV:PPPP.NNNN" (bus, vendor id, product id, instance), which is enough to build one.

#include <QString>
#include <cstdint>
#include <optional>

struct HidIds {
    std::uint16_t bus = 0;
    std::uint16_t vendorId = 0;
    std::uint16_t productId = 0;
};

// The ids of the last "BBBB:VVVV:PPPP.NNNN" element of a sysfs path; none when there is none.
std::optional<HidIds> HidIdsFromSysPath(const QString &sysPath);

// "\\?\HID#VID_%04X&PID_%04X#" followed by where, all upper case.
QString InterfacePath(std::uint16_t vendorId, std::uint16_t productId, const QString &where);

// The interface path of a hidraw device from its sysfs path and device node; the upper-cased
// sysfs path when the ids cannot be found in it.
QString InterfacePathFromSysPath(const QString &sysPath, const QString &devNode);
