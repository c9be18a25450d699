#pragma once
// A model of the CH9326 chip in the instrument's cable, behind the calls the CH9326 backend
// makes to the operating system (HidSystem), so the program's real backend runs against it:
//
// - Output reports carry a count byte and up to 31 data bytes; the chip sends the data bytes on
//   its serial line at the rate the set-up report chose. After plug-in the chip runs at 9600
//   baud and the instrument at 115200: nothing intelligible passes until the rate is set.
// - The line costs every byte its 8N1 frame time; the instrument starts its reply when the last
//   request byte is in, and its bytes arrive one frame time apart.
// - Received bytes go to the PC in input reports: a report leaves when it holds 31 bytes, or
//   when the line has been quiet for the receive interval of the set-up report (16: about
//   3 ms). A reply longer than 31 bytes, or one the instrument pauses in, comes in pieces.
// - USB moves reports on the interrupt pipes only at the polling interval (options usb=MS,
//   1 ms by default, as for a full-speed device): a report waits for the next poll.
// - Pulling the cable fails every open port; the seeded faults, unplug and replug options are
//   the cable's (SimCable), as for SimBridge. The chip adds one fault of its own: gap=RATE,
//   the instrument pausing in the middle of a reply for longer than the receive interval.
// - A stuck chip (SetStuck) takes no more output reports: writes fail at their time-out, and
//   the report stays in the kernel until the chip takes it again (it then goes out late, and
//   the instrument answers it) or the kernel gives up after 5 s. Meanwhile, as on hidraw through
//   the backend's writer, nothing is read and further writes wait; a port whose write went out
//   late refuses writes until TakeLateWrite has reported it.
//
// With the line model off (latency=off) the chip keeps its own clock, which waits move on at
// once, so tests run fast and still see every time-out in the chip's time.

#include "HidPort.h"
#include "SimCable.h"
#include "SimRandom.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <vector>

class SimChip : public HidSystem
{
public:
    explicit SimChip(SimCable &cable);
    ~SimChip() override;
    SimChip(const SimChip &) = delete;
    SimChip &operator=(const SimChip &) = delete;

    bool Init() override { return true; }
    std::unique_ptr<HidPort> Open(std::uint16_t vendorId, std::uint16_t productId) override;
    std::int64_t NowMs() const override;

    // Test controls and figures.
    void SetStuck(bool stuck);
    // Input reports sent so far, and those that carried part of a reply split in pieces.
    int InputReports() const;
    int SplitReplies() const;
    // What the chip's side of the exchanges took, in real time: for each reply, from its
    // request's first report being handed to the chip to its last report being readable
    // (USB polls, the line both ways, the receive interval). The rest of a run is the program's.
    std::chrono::nanoseconds ExchangeTime() const;

    // Receive interval units of the set-up report, in nanoseconds.
    static constexpr std::int64_t kIntervalUnitNs = 200'000;
    // How long the kernel keeps a write the device does not take.
    static constexpr std::int64_t kKernelWriteLimitMs = 5000;

private:
    friend class SimChipPort;
    using Ns = std::int64_t; // the chip's time: nanoseconds on its clock

    struct InputReport {
        Ns at;       // when it can be read
        std::array<std::uint8_t, 32> bytes;
    };

    Ns NowLocked() const;
    // Waits until `until` on the chip's clock; false when the port's cable generation ended.
    bool WaitLocked(std::unique_lock<std::mutex> &lock, Ns until, int generation);
    bool AliveLocked(int generation) const;
    Ns NextPoll(Ns t) const;
    void ScheduleReply(const std::vector<std::uint8_t> &reply, Ns start, int rate);
    // The chip takes an output report at `taken`: its bytes go on the line. True when the
    // instrument answers.
    bool TakeReportLocked(std::span<const std::uint8_t> report, Ns taken);
    // A report waiting in the kernel for a stuck chip goes out when the chip is free again, or
    // is dropped at the kernel's limit or with the cable.
    void ResolveStuckLocked();
    // Waits until no report waits for a stuck chip, or until `until`; true when none waits.
    bool WaitWhileStuckLocked(std::unique_lock<std::mutex> &lock, Ns until, int generation);

    bool Write(int port, int generation, std::span<const std::uint8_t> report, int timeoutMs);
    int Read(int generation, std::span<std::uint8_t> report, int timeoutMs);
    bool Setup(int generation, std::span<const std::uint8_t> report);
    std::optional<std::int64_t> TakeLateWrite(int port);

    struct StuckWrite {
        std::vector<std::uint8_t> report;
        int port;
        int generation;
        Ns expires;             // when the kernel gives up on it
        std::uint64_t serial;
        bool abandoned = false; // its caller has stopped waiting
    };
    struct LateWrite {
        int port;
        Ns at;
    };

    SimCable &m_cable;
    const bool m_realTime;
    const Ns m_pollNs;
    const double m_gapRate;
    const std::chrono::steady_clock::time_point m_epoch;
    int m_listener = -1;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Ns m_virtualNow = 0;   // the clock when not in real time
    Ns m_lineFreeAt = 0;   // when the chip's serial output is free
    Ns m_intervalNs = 16 * kIntervalUnitNs;
    std::deque<InputReport> m_inputs;
    SimRandom m_random;
    bool m_stuck = false;
    std::optional<StuckWrite> m_stuckWrite;
    std::optional<LateWrite> m_lateWrite;
    std::uint64_t m_writeSerial = 0;
    std::uint64_t m_deliveredSerial = 0; // the last stuck write that went out
    int m_nextPort = 0;
    int m_inputReports = 0;
    int m_splitReplies = 0;
    std::optional<Ns> m_requestStart; // the first report of a request not answered yet
    Ns m_lastAnswered = 0;            // when the last reply was all readable
    Ns m_exchangeNs = 0;
};
