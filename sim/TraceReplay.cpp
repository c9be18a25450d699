/*
 * Load walks a trace's events in order and sorts them into per-request queues of exchanges, a list
 * of open results and the device notices. A write is held back until its read arrives or another
 * event shows that none will.
 */
#include "TraceReplay.h"

#include "ReplayKey.h"
#include "TraceReader.h"

bool TraceReplay::Load(const QString &path, QString *error)
{
    std::optional<std::pair<QByteArray, ReplayExchange>> pending; // a write waiting for its read
    const auto flush = [this, &pending] {
        if (pending)
            m_queues.Of(pending->first).push_back(std::move(pending->second));
        pending.reset();
    };
    long long written = 0;
    TraceReader reader;
    const bool ok = reader.Read(
        path,
        [&](const TraceEvent &e, int, QString *) {
            switch (e.kind) {
            case TraceKind::Open:
                flush();
                m_opens.push_back(e.handle >= 0);
                break;
            case TraceKind::Write:
                flush();
                ++written;
                ++m_requests;
                // With write A, write B, read, the second write flushes A with read still false,
                // and the reply goes to B.
                pending.emplace(ReplayKey(e.bytes), ReplayExchange{e.ok, e.durationUs, false, false, 0, {}});
                // A failed write is queued at once, so a read after it is not taken for its reply.
                if (!e.ok)
                    flush();
                break;
            case TraceKind::Read:
                if (pending) {
                    pending->second.read = true;
                    pending->second.readOk = e.ok;
                    pending->second.readUs = e.durationUs;
                    pending->second.reply = e.bytes;
                }
                flush();
                break;
            case TraceKind::Notice:
                // The notice is placed by the number of writes before it.
                m_notices.Add({written, e.arrival, e.text});
                break;
            default:
                break;
            }
            return true;
        },
        error);
    // The trace may end on a write without a read.
    flush();
    if (ok && error != nullptr)
        error->clear();
    return ok;
}
