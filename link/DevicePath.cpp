/*
 * Finds the HID ids in a sysfs path and formats them into an interface path.
 */
#include "DevicePath.h"

#include <QRegularExpression>

std::optional<HidIds> HidIdsFromSysPath(const QString &sysPath)
{
    // The closing slash is only looked at, not consumed, so that an id element directly after this
    // one can still match with that slash as its start.
    static const QRegularExpression kHidName(
        QStringLiteral("(?:^|/)([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4}):([0-9A-Fa-f]{4})\\.[0-9A-Fa-f]{4}(?=/|$)"));
    std::optional<HidIds> ids;
    auto it = kHidName.globalMatch(sysPath);
    while (it.hasNext()) {
        const QRegularExpressionMatch m = it.next();
        HidIds found;
        found.bus = static_cast<std::uint16_t>(m.captured(1).toUInt(nullptr, 16));
        found.vendorId = static_cast<std::uint16_t>(m.captured(2).toUInt(nullptr, 16));
        found.productId = static_cast<std::uint16_t>(m.captured(3).toUInt(nullptr, 16));
        ids = found; // the innermost HID device wins
    }
    return ids;
}

QString InterfacePath(std::uint16_t vendorId, std::uint16_t productId, const QString &where)
{
    // 1A86, E010 and /dev/hidraw0 give \\?\HID#VID_1A86&PID_E010#/DEV/HIDRAW0. The where text goes
    // in last, so a percent sign in it is not taken for a place marker.
    const QString path = QStringLiteral("\\\\?\\HID#VID_%1&PID_%2#%3")
                             .arg(vendorId, 4, 16, QLatin1Char('0'))
                             .arg(productId, 4, 16, QLatin1Char('0'))
                             .arg(where);
    return path.toUpper();
}

QString InterfacePathFromSysPath(const QString &sysPath, const QString &devNode)
{
    const std::optional<HidIds> ids = HidIdsFromSysPath(sysPath);
    if (!ids)
        return sysPath.toUpper();
    return InterfacePath(ids->vendorId, ids->productId, devNode.isEmpty() ? sysPath : devNode);
}
