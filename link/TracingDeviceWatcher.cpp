/*
 * Relays the wrapped watcher's notices, recording each before passing it on.
 */
#include "TracingDeviceWatcher.h"

TracingDeviceWatcher::TracingDeviceWatcher(std::unique_ptr<DeviceWatcher> inner, std::shared_ptr<const TraceTap> tap,
                                           QObject *parent)
    : DeviceWatcher(parent), m_inner(std::move(inner)), m_tap(std::move(tap))
{
    // Without an inner watcher nothing is connected, and Start returns false.
    if (m_inner)
        connect(m_inner.get(), &DeviceWatcher::DeviceNotice, this, &TracingDeviceWatcher::Pass);
}

TracingDeviceWatcher::~TracingDeviceWatcher() = default;

bool TracingDeviceWatcher::Start() { return m_inner && m_inner->Start(); }

void TracingDeviceWatcher::Pass(DeviceWatcher::Change change, const QString &path)
{
    TraceCall call(*m_tap);
    call.Record(TraceKind::Notice, [&](TraceEvent &e) {
        e.arrival = change == Change::Arrival;
        e.text = path;
    });
    // Emitted after the record, so the notice stands in the trace ahead of calls its receivers
    // make in response.
    Q_EMIT DeviceNotice(change, path);
}
