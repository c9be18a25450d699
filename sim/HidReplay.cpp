/*
 * Reads a trace in one pass and sorts it into what a replay takes out later: requests queued by
 * key, results of opens and set-ups, and notices. A write starts the current request, the reads
 * after it add inputs, and the next write or open moves it to its queue. Load must have succeeded
 * before anything is taken.
 */
#include "HidReplay.h"

#include "Ch9326Framing.h"
#include "ReplayKey.h"
#include "TraceReader.h"

#include <algorithm>
#include <cstring>

namespace {

// The data an output report carries: its count byte says how much follows.
QByteArray KeyOfReport(const std::vector<std::uint8_t> &report)
{
    if (report.empty())
        return {};
    // The count byte is held to what follows it: 5 in a 33-byte report keys 5 bytes, 40 keys 32.
    // HidReplayPort::WriteReport cuts its reports the same way, or no request would find its
    // answer.
    const std::size_t count = std::min<std::size_t>(report[0], report.size() - 1);
    return ReplayKey({report.data() + 1, count});
}

} // namespace

bool HidReplay::Load(const QString &path, QString *error)
{
    std::optional<std::pair<QByteArray, HidReplayRequest>> current;
    std::int64_t sentAt = 0;
    long long written = 0;
    bool anyHid = false;
    // The last report given up at its time-out, once in its queue, and when its write returned:
    // a late write is told before the next request's reports, but may come later.
    std::optional<std::pair<QByteArray, std::size_t>> refused;
    std::int64_t refusedAt = 0;
    int readsSinceRefused = 0;
    const auto flush = [this, &current, &refused] {
        if (current) {
            std::deque<HidReplayRequest> &queue = m_queues.Of(current->first);
            // The size before the push is the index this request is about to get, so a later late
            // line can still find it.
            if (!current->second.taken)
                refused.emplace(current->first, queue.size());
            queue.push_back(std::move(current->second));
        }
        current.reset();
    };
    TraceReader reader;
    const bool ok = reader.Read(
        path,
        [&](const TraceEvent &e, int, QString *) {
            anyHid = anyHid || e.IsHid();
            switch (e.kind) {
            case TraceKind::HidOpen:
                flush();
                m_opens.push_back(e.ok);
                break;
            case TraceKind::HidSetup:
                m_setups.push_back(e.ok);
                break;
            case TraceKind::HidWrite:
                flush();
                ++written;
                current.emplace(KeyOfReport(e.bytes), HidReplayRequest{e.ok, e.durationUs, {}, std::nullopt});
                sentAt = e.timeUs;
                if (!e.ok) {
                    refusedAt = e.timeUs;
                    readsSinceRefused = 0;
                }
                break;
            // If the write failed at 1,000,000 us and this line at 1,250,000 us says 100 ms ago,
            // the report went out at 1,150,000 us, so after is 150,000.
            case TraceKind::HidLate: {
                // It went out `ago` ms before this line: after its write returned.
                const std::int64_t after = std::max<std::int64_t>(0, e.timeUs - std::int64_t(e.result) * 1000 - refusedAt);
                HidReplayRequest *late = nullptr;
                // The request given up may still be collecting inputs, or may have been queued
                // already when a later write began.
                if (current && !current->second.taken)
                    late = &current->second;
                else if (refused)
                    late = &m_queues.Of(refused->first)[refused->second];
                if (late != nullptr) {
                    late->lateAfterUs = after;
                    late->lateAfterReads = readsSinceRefused;
                }
                refused.reset();
                break;
            }
            case TraceKind::HidRead:
                // Capped so that a long trace cannot overflow the count.
                readsSinceRefused = std::min(readsSinceRefused + 1, 1'000'000);
                // A read that got nothing is not stored: on replay, a read with no input due by
                // its time-out returns 0 anyway.
                if (current && e.result != 0) {
                    HidReplayInput input;
                    // Counted from the write's own line even when that write was given up; the
                    // port subtracts lateAfterUs for those.
                    input.afterUs = e.timeUs - sentAt;
                    input.length = e.result;
                    if (!e.bytes.empty()) // none when the device went
                        std::memcpy(input.bytes.data(), e.bytes.data(), std::min(e.bytes.size(), input.bytes.size()));
                    // A length of 40 becomes 32, the size of the array, while -1 for a lost device
                    // passes unchanged.
                    input.length = std::min<int>(input.length, int(input.bytes.size()));
                    current->second.inputs.push_back(input);
                }
                break;
            case TraceKind::Notice:
                // Filed under the number of writes so far, failed ones included, to match the
                // count HidReplaySystem keeps as requests are taken.
                m_notices.Add({written, e.arrival, e.text});
                break;
            default:
                break;
            }
            return true;
        },
        error);
    // The last request has no later write or open to queue it.
    flush();
    if (!ok)
        return false;
    if (!anyHid) {
        if (error != nullptr)
            *error = QStringLiteral("%1: the trace holds no HID reports (it was not recorded over the CH9326 bridge); "
                                    "replay it with sim:replay=FILE")
                         .arg(path);
        return false;
    }
    return true;
}
