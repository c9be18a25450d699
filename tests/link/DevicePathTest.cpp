/*
 * Checks how the sysfs path of a Linux hidraw node becomes a Windows-style interface path that can
 * be searched for a vendor and product pattern. The IDs are taken from the path text alone, so no
 * device is needed.
 */
#include "DevicePath.h"

#include <gtest/gtest.h>

namespace {

const QString kPattern = QStringLiteral("HID#VID_1A86&PID_E010");

TEST(DevicePath, HidrawNodesOfTheBridgeGetAPathWithThePattern)
{
    const QString sys = QStringLiteral("/sys/devices/pci0000:00/0000:00:14.0/usb1/1-2/1-2:1.0/0003:1A86:E010.0004/hidraw/hidraw3");
    const auto ids = HidIdsFromSysPath(sys);
    ASSERT_TRUE(ids);
    EXPECT_EQ(ids->bus, 3);
    EXPECT_EQ(ids->vendorId, 0x1A86);
    EXPECT_EQ(ids->productId, 0xE010);
    const QString path = InterfacePathFromSysPath(sys, QStringLiteral("/dev/hidraw3"));
    EXPECT_EQ(path, QStringLiteral("\\\\?\\HID#VID_1A86&PID_E010#/DEV/HIDRAW3"));
    EXPECT_GT(path.indexOf(kPattern), 0); // found, and not at the start
}

TEST(DevicePath, OtherDevicesDoNotMatch)
{
    const QString other = InterfacePathFromSysPath(
        QStringLiteral("/sys/devices/pci0000:00/usb1/1-1/1-1:1.0/0003:046D:C52B.0001/hidraw/hidraw0"),
        QStringLiteral("/dev/hidraw0"));
    EXPECT_LT(other.indexOf(kPattern), 0);
    EXPECT_TRUE(other.contains(QStringLiteral("VID_046D")));

    // No component here has the bus:vendor:product.instance form, so there are no IDs to build
    // from and the path itself comes back in upper case.
    const QString noIds = QStringLiteral("/sys/devices/virtual/misc/uhid/hidraw/hidraw9");
    EXPECT_FALSE(HidIdsFromSysPath(noIds));
    EXPECT_EQ(InterfacePathFromSysPath(noIds, QString()), noIds.toUpper());
}

} // namespace
