/*
 * Models the chip on a nanosecond clock that is either real or moved on by waits. A write waits
 * for a USB poll, puts its bytes on the line and gets the whole reply from the cable at once; the
 * reply is then cut into input reports stamped with the time they become readable, which reads
 * wait for. Ports pass their cable generation with reads, writes and set-up, so a pull ends them.
 * The chip's mutex may be held while calling the cable, but not for calls that tell cable
 * listeners, because the chip's own listener locks it.
 */
#include "SimChip.h"

#include "BridgeSettings.h"
#include "Ch9326Framing.h"
#include "SimLine.h"

#include <algorithm>

// One open of the chip: a handle on the cable as it was plugged in when opened.
class SimChipPort : public HidPort
{
public:
    SimChipPort(SimChip &chip, int id, int generation) : m_chip(chip), m_id(id), m_generation(generation) {}

    bool WriteReport(std::span<const std::uint8_t> report, int timeoutMs) override
    {
        return m_chip.Write(m_id, m_generation, report, timeoutMs);
    }
    std::optional<std::int64_t> TakeLateWrite() override { return m_chip.TakeLateWrite(m_id); }
    int ReadReport(std::span<std::uint8_t> report, int timeoutMs) override
    {
        return m_chip.Read(m_generation, report, timeoutMs);
    }
    bool SendSetupReport(std::span<const std::uint8_t> report) override { return m_chip.Setup(m_generation, report); }

private:
    // Held by reference, so the chip must outlive its ports.
    SimChip &m_chip;
    const int m_id;
    const int m_generation;
};

namespace {

// Rate codes of the set-up report the model knows: the program's, and the chip's own at power-on.
struct RateCode {
    std::uint16_t code;
    int baud;
};
constexpr RateCode kPowerOnCode{0x82B2, SimCable::kPowerOnRate};

constexpr std::int64_t kNsPerMs = 1'000'000;

std::int64_t LineNs(long long bytes, int rate) { return SimLine::ByteTime(bytes, rate).count(); }

} // namespace

// The chip has its own random sequence, so drawing pauses does not use up the cable's fault draws.
SimChip::SimChip(SimCable &cable)
    : m_cable(cable), m_realTime(cable.Options().lineLatency), m_pollNs(cable.Options().usbPollMs * kNsPerMs),
      m_gapRate(cable.Options().gap), m_epoch(std::chrono::steady_clock::now()),
      m_random(SimRandom::Mix(cable.Options().seed ^ 0xC9326ull))
{
    // The cable's state has already changed when this runs, so waits woken here see the new
    // generation in AliveLocked.
    m_listener = m_cable.AddCableListener([this](bool plugged) {
        std::lock_guard lock(m_mutex);
        if (!plugged)
            m_inputs.clear(); // what the chip held goes with it
        m_changed.notify_all();
    });
}

SimChip::~SimChip() { m_cable.RemoveCableListener(m_listener); }

std::unique_ptr<HidPort> SimChip::Open(std::uint16_t vendorId, std::uint16_t productId)
{
    if (vendorId != BridgeSettings::kVendorId || productId != BridgeSettings::kProductId)
        return nullptr;
    // Called before m_mutex is taken: Attach may replug the cable and tell the listeners, and the
    // chip's own listener would then lock m_mutex a second time.
    const std::optional<int> generation = m_cable.Attach();
    if (!generation)
        return nullptr;
    std::lock_guard lock(m_mutex);
    // A new open starts with no reports waiting: those sent so far went to earlier opens. What
    // is still on the line comes to this one.
    const Ns now = NowLocked();
    std::erase_if(m_inputs, [now](const InputReport &input) { return input.at <= now; });
    return std::make_unique<SimChipPort>(*this, m_nextPort++, *generation);
}

SimChip::Ns SimChip::NowLocked() const
{
    if (!m_realTime)
        return m_virtualNow;
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now() - m_epoch).count();
}

std::int64_t SimChip::NowMs() const
{
    std::lock_guard lock(m_mutex);
    return NowLocked() / kNsPerMs;
}

bool SimChip::AliveLocked(int generation) const
{
    // The cable is asked twice, each time under its own lock; a pull between the two calls still
    // shows in the generation.
    return m_cable.CablePlugged() && m_cable.Generation() == generation;
}

bool SimChip::WaitLocked(std::unique_lock<std::mutex> &lock, Ns until, int generation)
{
    if (!m_realTime) {
        // The virtual clock only moves forward: a time already past leaves it alone.
        m_virtualNow = std::max(m_virtualNow, until);
        return AliveLocked(generation);
    }
    // A time already reached is not waited for: a timed wait would sleep the system's timer
    // slack (about 50 us) on top, which a look at the device does not cost.
    if (until <= NowLocked())
        return AliveLocked(generation);
    m_changed.wait_until(lock, m_epoch + std::chrono::nanoseconds(until), [&] { return !AliveLocked(generation); });
    return AliveLocked(generation);
}

SimChip::Ns SimChip::NextPoll(Ns t) const
{
    if (m_pollNs <= 0)
        return t;
    // Rounds up to a multiple of the poll interval: at 1 ms, 2.3 ms becomes 3 ms and 3 ms stays.
    // The test above also keeps a zero interval out of the division.
    return (t + m_pollNs - 1) / m_pollNs * m_pollNs;
}

void SimChip::SetStuck(bool stuck)
{
    std::lock_guard lock(m_mutex);
    m_stuck = stuck;
    ResolveStuckLocked();
    m_changed.notify_all();
}

// Settles the held report in one of three ways: it stays while the chip is stuck, goes out if the
// chip was freed in time, or is dropped on expiry or a cut cable. The last two both empty
// m_stuckWrite, so m_deliveredSerial is what tells Write that its report went out.
void SimChip::ResolveStuckLocked()
{
    if (!m_stuckWrite)
        return;
    const Ns now = NowLocked();
    const bool alive = AliveLocked(m_stuckWrite->generation);
    if (m_stuck && alive && now < m_stuckWrite->expires)
        return;
    if (!m_stuck && alive && now < m_stuckWrite->expires) {
        TakeReportLocked(m_stuckWrite->report, now);
        m_deliveredSerial = m_stuckWrite->serial;
        // Noted only when the writer has given up; one still waiting learns it from Write's own
        // result.
        if (m_stuckWrite->abandoned)
            m_lateWrite = LateWrite{m_stuckWrite->port, now};
    }
    m_stuckWrite.reset();
    m_changed.notify_all();
}

bool SimChip::WaitWhileStuckLocked(std::unique_lock<std::mutex> &lock, Ns until, int generation)
{
    ResolveStuckLocked();
    if (!m_stuckWrite)
        return true;
    until = std::min(until, m_stuckWrite->expires);
    if (!m_realTime) {
        m_virtualNow = std::max(m_virtualNow, until); // nothing frees the chip while time jumps
    } else if (until > NowLocked()) {
        m_changed.wait_until(lock, m_epoch + std::chrono::nanoseconds(until),
                             [&] { return !m_stuckWrite || !m_stuck || !AliveLocked(generation); });
    }
    // The wait may have ended by expiry or a pull, which nobody has acted on yet, so the report is
    // settled again before the answer.
    ResolveStuckLocked();
    return !m_stuckWrite;
}

std::optional<std::int64_t> SimChip::TakeLateWrite(int port)
{
    std::lock_guard lock(m_mutex);
    if (!m_lateWrite || m_lateWrite->port != port)
        return std::nullopt;
    const Ns at = m_lateWrite->at;
    m_lateWrite.reset();
    return at / kNsPerMs;
}

int SimChip::InputReports() const
{
    std::lock_guard lock(m_mutex);
    return m_inputReports;
}

int SimChip::SplitReplies() const
{
    std::lock_guard lock(m_mutex);
    return m_splitReplies;
}

std::chrono::nanoseconds SimChip::ExchangeTime() const
{
    std::lock_guard lock(m_mutex);
    return std::chrono::nanoseconds(m_exchangeNs);
}

bool SimChip::Setup(int generation, std::span<const std::uint8_t> report)
{
    std::lock_guard lock(m_mutex);
    // Five bytes are needed because the interval is read from byte 4.
    if (!AliveLocked(generation) || report.size() < 5 || report[0] != Ch9326::kSetupCommand)
        return false;
    const auto code = static_cast<std::uint16_t>(report[2] << 8 | report[3]);
    int baud = code == kPowerOnCode.code ? kPowerOnCode.baud : 0;
    for (const Ch9326::BaudRate &r : Ch9326::kBaudRates)
        if (r.code == code)
            baud = r.baud;
    // An unknown rate code fails before anything is set, so the old rate, frame and interval stay.
    if (baud == 0)
        return false;
    m_cable.SetLine(baud, report[1]);
    // 16 units of 200,000 ns make 3.2 ms.
    m_intervalNs = report[4] * kIntervalUnitNs;
    return true;
}

bool SimChip::Write(int port, int generation, std::span<const std::uint8_t> report, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (!AliveLocked(generation) || report.empty())
        return false;
    const Ns deadline = NowLocked() + std::max(timeoutMs, 0) * kNsPerMs;
    // Checked for life again because the wait can release the lock, and a pull also counts as no
    // longer stuck.
    if (!WaitWhileStuckLocked(lock, deadline, generation) || !AliveLocked(generation))
        return false; // an earlier report still waits in the kernel
    if (m_lateWrite && m_lateWrite->port == port)
        return false; // one went out late: its reply comes first
    if (m_stuck) {
        const std::uint64_t serial = ++m_writeSerial;
        m_stuckWrite = StuckWrite{{report.begin(), report.end()}, port, generation,
                                  NowLocked() + kKernelWriteLimitMs * kNsPerMs, serial};
        // False means the report is still held, so m_stuckWrite has a value here. With a time-out
        // of 1000 ms the caller leaves at 1000 and the report may still go out until 5000.
        if (!WaitWhileStuckLocked(lock, deadline, generation)) {
            m_stuckWrite->abandoned = true;
            return false;
        }
        return m_deliveredSerial == serial;
    }
    const Ns handed = NowLocked();
    const Ns taken = NextPoll(handed);
    // The next poll comes too late, so the time-out is waited out and the chip never takes the
    // report.
    if (taken > deadline) {
        WaitLocked(lock, deadline, generation);
        return false;
    }
    if (!WaitLocked(lock, taken, generation))
        return false;
    if (!m_requestStart)
        m_requestStart = handed;
    if (TakeReportLocked(report, taken)) {
        // A true result means a non-empty reply was queued, so back() is its last report.
        const Ns answered = m_inputs.back().at;
        // Starts no earlier than the previous answer, so overlapping exchanges are not counted
        // twice: handed over at 5 ms, previous answer at 7, this one at 10 adds 3 ms.
        m_exchangeNs += answered - std::max(*m_requestStart, m_lastAnswered);
        m_lastAnswered = answered;
        m_requestStart.reset();
    }
    return true;
}

bool SimChip::TakeReportLocked(std::span<const std::uint8_t> report, Ns taken)
{
    // The report must not be empty, or size() - 1 would wrap around; Write checks this. A count
    // byte larger than the data present is cut to what is there.
    const std::size_t count = std::min<std::size_t>({report[0], Ch9326::kReportData, report.size() - 1});
    if (count == 0)
        return false;
    const int rate = m_cable.LineRate();
    // Bytes queue behind those still being sent from an earlier report.
    const Ns start = std::max(taken, m_lineFreeAt);
    m_lineFreeAt = start + LineNs(static_cast<long long>(count), rate);
    m_cable.CountLine(static_cast<long long>(count), rate);
    // The instrument hears the bytes whole once they are in (at its own rate: at any other the
    // cable passes noise, and it stays silent).
    const std::vector<std::uint8_t> reply = m_cable.Transmit(report.subspan(1, count));
    if (reply.empty())
        return false;
    m_cable.CountLine(static_cast<long long>(reply.size()), rate);
    ScheduleReply(reply, m_lineFreeAt, rate);
    return true;
}

// Walks through the arrival times of the reply's bytes and closes a report when it is full or the
// line falls quiet. A 40-byte reply without a pause, at an interval longer than a byte time, gives
// reports of 31 and 9 bytes and counts as one split reply.
void SimChip::ScheduleReply(const std::vector<std::uint8_t> &reply, Ns start, int rate)
{
    const Ns byteNs = LineNs(1, rate);
    std::size_t gapAt = reply.size(); // no pause
    // The pause falls after the first byte at the earliest, so there is something to split.
    if (m_gapRate > 0 && reply.size() > 1 && m_random.Unit() < m_gapRate)
        gapAt = 1 + static_cast<std::size_t>(m_random.Below(reply.size() - 1));
    // Exceeds the receive interval, so bytes held before the pause leave on their own: at 3.2 ms
    // it is 9.6 ms plus one byte time.
    const Ns gapNs = 3 * m_intervalNs + byteNs;

    int pieces = 0;
    Ns lastReady = m_inputs.empty() ? 0 : m_inputs.back().at;
    InputReport piece{};
    const auto send = [&](Ns ready) {
        ready = NextPoll(ready);
        if (pieces > 0 || !m_inputs.empty())
            ready = std::max(ready, lastReady + m_pollNs); // one report per poll
        piece.at = ready;
        lastReady = ready;
        m_inputs.push_back(piece);
        piece = InputReport{};
        ++pieces;
        ++m_inputReports;
    };
    Ns last = start;
    for (std::size_t i = 0; i < reply.size(); ++i) {
        const Ns arrival = start + static_cast<Ns>(i + 1) * byteNs + (i >= gapAt ? gapNs : 0);
        if (piece.bytes[0] > 0 && arrival - last > m_intervalNs)
            send(last + m_intervalNs); // quiet for the receive interval: what it has goes
        // Byte 0 is both the count and the write position. Sending at 31 bytes resets it, so the
        // index stays within the 32-byte array.
        piece.bytes[1 + piece.bytes[0]] = reply[i];
        ++piece.bytes[0];
        last = arrival;
        if (piece.bytes[0] == Ch9326::kReportData)
            send(arrival);
    }
    if (piece.bytes[0] > 0)
        send(last + m_intervalNs);
    if (pieces > 1)
        ++m_splitReplies;
}

int SimChip::Read(int generation, std::span<std::uint8_t> report, int timeoutMs)
{
    std::unique_lock lock(m_mutex);
    if (!AliveLocked(generation))
        return -1;
    const Ns deadline = NowLocked() + std::max(timeoutMs, 0) * kNsPerMs;
    if (!WaitWhileStuckLocked(lock, deadline, generation))
        return AliveLocked(generation) ? 0 : -1; // nothing is read while a write is in the kernel
    int n = 0;
    // A report due after the deadline stays queued for a later read, and this one returns 0 once
    // the time-out has passed.
    if (!m_inputs.empty() && m_inputs.front().at <= deadline) {
        if (!WaitLocked(lock, m_inputs.front().at, generation))
            return -1;
        const InputReport &input = m_inputs.front();
        n = static_cast<int>(std::min(report.size(), input.bytes.size()));
        std::copy_n(input.bytes.begin(), n, report.begin());
        m_inputs.pop_front();
    } else if (!WaitLocked(lock, deadline, generation)) {
        return -1;
    }
    // The due pull waits until the queue is empty, so the reports of the last reply can be read
    // first.
    const bool pull = m_inputs.empty() && m_cable.TakeUnplugDue();
    // PullCable runs the chip's listener on this thread, and that locks m_mutex, so it must be
    // free by then.
    lock.unlock();
    if (pull)
        m_cable.PullCable();
    return n;
}
