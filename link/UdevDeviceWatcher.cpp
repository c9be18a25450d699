/*
 * Turns udev monitor events into DeviceNotice signals. Start opens the monitor and hands its
 * descriptor to a QSocketNotifier; from then on the event loop calls OnReadable, which takes one
 * device per activation and reports additions and removals.
 */
#include "UdevDeviceWatcher.h"

#include "DevicePath.h"

#include <QSocketNotifier>
#include <libudev.h>

#include <cstring>

UdevDeviceWatcher::UdevDeviceWatcher(const QString &subsystem, QObject *parent)
    : DeviceWatcher(parent), m_subsystem(subsystem)
{
}

UdevDeviceWatcher::~UdevDeviceWatcher()
{
    // The notifier goes first, because releasing the monitor closes the descriptor it watches.
    delete m_notifier;
    if (m_monitor != nullptr)
        udev_monitor_unref(m_monitor);
    if (m_udev != nullptr)
        udev_unref(m_udev);
}

bool UdevDeviceWatcher::Start()
{
    // The notifier is created last, so its presence means an earlier Start completed.
    if (m_notifier != nullptr)
        return true;
    m_udev = udev_new();
    if (m_udev == nullptr)
        return false;
    // The "udev" source delivers events after the udev daemon has processed its rules, unlike
    // "kernel", which delivers them raw.
    m_monitor = udev_monitor_new_from_netlink(m_udev, "udev");
    if (m_monitor == nullptr)
        return false;
    const QByteArray subsystem = m_subsystem.toLatin1();
    // The filter is set before receiving is enabled, so events of other subsystems do not queue
    // up.
    if (udev_monitor_filter_add_match_subsystem_devtype(m_monitor, subsystem.constData(), nullptr) < 0
        || udev_monitor_enable_receiving(m_monitor) < 0)
        return false;
    const int fd = udev_monitor_get_fd(m_monitor);
    if (fd < 0)
        return false;
    m_notifier = new QSocketNotifier(fd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &UdevDeviceWatcher::OnReadable);
    return true;
}

void UdevDeviceWatcher::OnReadable()
{
    udev_device *device = udev_monitor_receive_device(m_monitor);
    if (device == nullptr)
        return;
    // These strings belong to device and are valid only until the unref below; the QString
    // conversions copy them.
    const char *action = udev_device_get_action(device);
    const char *sysPath = udev_device_get_syspath(device);
    const char *devNode = udev_device_get_devnode(device);
    if (action != nullptr && sysPath != nullptr) {
        const QString path = InterfacePathFromSysPath(QString::fromLocal8Bit(sysPath),
                                                      devNode ? QString::fromLocal8Bit(devNode) : QString());
        // Other actions, such as "change" or "bind", are dropped without a signal.
        if (std::strcmp(action, "add") == 0)
            Q_EMIT DeviceNotice(Change::Arrival, path);
        else if (std::strcmp(action, "remove") == 0)
            Q_EMIT DeviceNotice(Change::Removal, path);
    }
    udev_device_unref(device);
}
