#pragma once
// A cable trace read for a replay at the level of the bridge's calls (sim:replay=FILE): for
// each distinct request (ReplayKey) the queue of what the trace recorded for it, in order:
// whether the write went through, and the read that followed (its result, bytes and how long
// it took); the results of the opens in order; and the device notices.
//
// Any trace will do: one recorded over the CH9326 backend holds the bridge's calls as well as
// its HID reports.

#include "ReplayNotices.h"
#include "ReplayQueues.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

struct ReplayExchange {
    bool writeOk = false;
    std::int64_t writeUs = 0;
    bool read = false;       // a read followed the write
    bool readOk = false;
    std::int64_t readUs = 0;
    std::vector<std::uint8_t> reply;
};

class TraceReplay
{
public:
    // Reads path (a TraceReader refusal names the line). False with a reason.
    bool Load(const QString &path, QString *error);

    // The next recorded answer to this request, taken from its queue; none when the queue is
    // empty or the trace never held the request.
    std::optional<ReplayExchange> Take(const QByteArray &key) { return m_queues.Take(key); }
    // The next recorded open: whether it gave a handle; none when the trace has no more.
    std::optional<bool> TakeOpen() { return TakeFront(m_opens); }

    ReplayNotices &Notices() { return m_notices; }
    const ReplayNotices &Notices() const { return m_notices; }
    std::size_t Requests() const { return m_requests; }

private:
    ReplayQueues<ReplayExchange> m_queues;
    std::deque<bool> m_opens;
    ReplayNotices m_notices;
    std::size_t m_requests = 0;
};
