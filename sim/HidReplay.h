#pragma once
// A cable trace read for a replay at the level of HID reports (sim-chip:replay=FILE), under
// the program's real CH9326 backend: for each distinct request (the data of an output
// report, matched by ReplayKey) the queue of what the trace recorded after it, in order:
// whether the report was taken, and each input report that came before the next request (a
// reply in pieces, empty reports, late bytes, the device gone), with when it came after the
// request went out; for a report given up at its time-out, whether and when it went out late
// (the trace's hid-late line). The opens and set-up reports in order, and the device notices.
//
// A trace without HID reports (one recorded over the simulated instrument's bridge, say)
// cannot be replayed so and is refused with the reason.

#include "ReplayNotices.h"
#include "ReplayQueues.h"

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

struct HidReplayInput {
    std::int64_t afterUs; // after the request's output report was taken
    int length;           // as ReadReport returned it: -1 the device went
    std::array<std::uint8_t, 32> bytes{};
};

struct HidReplayRequest {
    bool taken = false;
    std::int64_t writeUs = 0;
    std::vector<HidReplayInput> inputs;
    // A report given up at its time-out (not taken) that went out after all: when, after the
    // write returned. Its reply is among the inputs.
    std::optional<std::int64_t> lateAfterUs;
    // The reads the backend made before it went out: they got nothing, as nothing is read
    // while a write is under way. (A trace over a simulated chip without its line model runs
    // on the chip's own clock, so its time stamps do not tell when; the order does.)
    int lateAfterReads = 0;
};

class HidReplay
{
public:
    bool Load(const QString &path, QString *error);

    std::optional<HidReplayRequest> Take(const QByteArray &key) { return m_queues.Take(key); }
    std::optional<bool> TakeOpen() { return TakeFront(m_opens); }
    std::optional<bool> TakeSetup() { return TakeFront(m_setups); }

    ReplayNotices &Notices() { return m_notices; }

private:
    ReplayQueues<HidReplayRequest> m_queues;
    std::deque<bool> m_opens;
    std::deque<bool> m_setups;
    ReplayNotices m_notices;
};
