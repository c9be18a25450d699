#pragma once
// The HID side of a cable trace played back (sim-chip:replay=FILE): a HidSystem that the
// program's real CH9326 backend drives as it drives hidapi. Each output report is answered
// with the input reports the trace recorded after the same request, split and spaced as they
// came (empty reports and late bytes too: they wait to be read, as on the cable); a request
// the trace holds no more answers for meets a silent instrument. A report the trace gave up
// at its time-out and saw go out late (hid-late) goes out late here too, when the trace says,
// TakeLateWrite tells it, and its reply comes as recorded. Opens and set-up reports give
// what the trace's gave, in order, and fail once they run out; notices come between the same
// requests as in the trace, and a removal fails the open ports.
//
// The clock is the replay's: with speed 0 a clock of its own that waits move on at once, so
// time-outs happen as they would, in no time; otherwise the steady clock, the trace's delays
// divided by the speed.

#include "HidPort.h"
#include "HidReplay.h"

#include <chrono>
#include <mutex>

class HidReplaySystem : public HidSystem
{
public:
    explicit HidReplaySystem(double speed);

    bool Load(const QString &path, QString *error) { return m_replay.Load(path, error); }
    ReplayNotices &Notices() { return m_replay.Notices(); }

    bool Init() override { return true; }
    std::unique_ptr<HidPort> Open(std::uint16_t vendorId, std::uint16_t productId) override;
    std::int64_t NowMs() const override { return NowUs() / 1000; }

    // The replay's side, for its ports.
    std::int64_t NowUs() const;
    void WaitUntilUs(std::int64_t us);
    std::optional<HidReplayRequest> TakeRequest(const QByteArray &key);
    std::optional<bool> TakeSetup();
    // Tells the notices due once this many requests have gone out.
    void ReachNotices();

private:
    const double m_speed;
    const std::chrono::steady_clock::time_point m_epoch;
    mutable std::mutex m_mutex;
    HidReplay m_replay;
    std::int64_t m_virtualUs = 0;
    long long m_requests = 0;
};
