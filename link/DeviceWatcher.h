#pragma once
// Tells the main frame when a bridge device arrives or goes away. A notice carries the kind of
// change and the device's interface path in upper case, in the form
//   \\?\HID#VID_1A86&PID_E010#<WHERE>
// so the frame can look for its device pattern ("HID#VID_%04X&PID_%04X") in it. Notices are
// emitted on the thread the watcher lives in.

#include <QObject>
#include <QString>

class DeviceWatcher : public QObject
{
    Q_OBJECT
public:
    enum class Change { Arrival, Removal };
    Q_ENUM(Change)

    explicit DeviceWatcher(QObject *parent = nullptr);
    ~DeviceWatcher() override;

    // Starts watching; false when notices cannot be had (the program then works without them).
    virtual bool Start() = 0;

Q_SIGNALS:
    void DeviceNotice(DeviceWatcher::Change change, const QString &path);
};
