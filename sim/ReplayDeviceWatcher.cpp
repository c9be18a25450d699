/*
 * Passes a replay's notices on as queued DeviceNotice signals, from Start until destruction.
 */
#include "ReplayDeviceWatcher.h"

#include "ReplayNotices.h"

ReplayDeviceWatcher::ReplayDeviceWatcher(ReplayNotices &notices, QObject *parent) : DeviceWatcher(parent), m_notices(notices) {}

ReplayDeviceWatcher::~ReplayDeviceWatcher()
{
    // A watcher never started must not clear a listener that another one set.
    if (m_started)
        m_notices.SetListener({});
}

bool ReplayDeviceWatcher::Start()
{
    m_started = true;
    m_notices.SetListener([this](bool arrival, const QString &path) {
        QMetaObject::invokeMethod(
            this, [this, arrival, path] { Q_EMIT DeviceNotice(arrival ? Change::Arrival : Change::Removal, path); },
            Qt::QueuedConnection);
    });
    return true;
}
