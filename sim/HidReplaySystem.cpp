#include "HidReplaySystem.h"

#include "ReplayKey.h"

#include <algorithm>
#include <cstring>
#include <deque>
#include <thread>

namespace {

// One port of the replay: the input reports due, in the order they come.
class HidReplayPort : public HidPort
{
public:
    HidReplayPort(HidReplaySystem &system, int generation) : m_system(system), m_generation(generation) {}

    bool WriteReport(std::span<const std::uint8_t> report, int timeoutMs) override
    {
        m_system.ReachNotices();
        if (Gone() || report.empty() || (m_late && m_late->out))
            return false; // a write that went out late is told first (TakeLateWrite)
        const std::size_t count = std::min<std::size_t>(report[0], report.size() - 1);
        const std::optional<HidReplayRequest> answer = m_system.TakeRequest(ReplayKey({report.data() + 1, count}));
        const std::int64_t start = m_system.NowUs();
        const std::int64_t took = answer ? std::min<std::int64_t>(answer->writeUs, std::int64_t(std::max(timeoutMs, 0)) * 1000) : 0;
        m_system.WaitUntilUs(start + took);
        if (!answer)
            return true;
        const std::int64_t sent = m_system.NowUs();
        if (answer->taken) {
            for (const HidReplayInput &input : answer->inputs)
                Queue(sent + input.afterUs, input);
        } else if (answer->lateAfterUs) {
            // Given up, it goes out later; its reply comes after that.
            m_late = Late{sent + *answer->lateAfterUs, answer->lateAfterReads, *answer->lateAfterUs, answer->inputs};
            if (m_late->readsLeft == 0 && m_late->atUs <= sent)
                GoOutLate();
        }
        return answer->taken;
    }

    int ReadReport(std::span<std::uint8_t> report, int timeoutMs) override
    {
        if (Gone())
            return -1;
        const std::int64_t limit = m_system.NowUs() + std::int64_t(std::max(timeoutMs, 0)) * 1000;
        // Nothing is read while a write given up is still under way: until it goes out.
        if (m_late && !m_late->out) {
            if (m_late->readsLeft > 0 || limit <= m_late->atUs) {
                m_system.WaitUntilUs(limit);
                if (m_late->readsLeft > 0 && --m_late->readsLeft == 0)
                    m_late->atUs = std::max(m_late->atUs, m_system.NowUs());
                return 0;
            }
            GoOutLate();
        }
        if (m_due.empty() || m_due.front().atUs > limit) {
            m_system.WaitUntilUs(limit);
            m_system.ReachNotices();
            return Gone() ? -1 : 0;
        }
        const Due due = m_due.front();
        m_due.pop_front();
        m_system.WaitUntilUs(due.atUs);
        if (due.length < 0) {
            m_gone = true;
            return -1;
        }
        const std::size_t n = std::min({static_cast<std::size_t>(due.length), report.size(), due.bytes.size()});
        std::memcpy(report.data(), due.bytes.data(), n);
        return static_cast<int>(n);
    }

    // Told once it has gone out, as the kernel tells it: when, on the replay's clock.
    std::optional<std::int64_t> TakeLateWrite() override
    {
        if (!m_late || m_late->readsLeft > 0 || m_system.NowUs() < m_late->atUs)
            return std::nullopt;
        GoOutLate();
        const std::int64_t at = m_late->atUs / 1000;
        m_late.reset();
        return at;
    }

    bool SendSetupReport(std::span<const std::uint8_t>) override
    {
        return !Gone() && m_system.TakeSetup() == true;
    }

private:
    struct Due {
        std::int64_t atUs;
        int length;
        std::array<std::uint8_t, 32> bytes;
    };
    struct Late {
        std::int64_t atUs;  // when it goes out
        int readsLeft;      // reads that get nothing before it does
        std::int64_t afterUs; // as recorded: after its write returned
        std::vector<HidReplayInput> inputs;
        bool out = false;
    };

    void Queue(std::int64_t atUs, const HidReplayInput &input)
    {
        Due due{atUs, input.length, input.bytes};
        m_due.insert(std::upper_bound(m_due.begin(), m_due.end(), due, [](const Due &a, const Due &b) { return a.atUs < b.atUs; }),
                     due);
    }

    // The write given up goes out: its reply comes as long after as the trace had it.
    void GoOutLate()
    {
        if (m_late->out)
            return;
        m_late->out = true;
        for (const HidReplayInput &input : m_late->inputs)
            Queue(m_late->atUs + std::max<std::int64_t>(0, input.afterUs - m_late->afterUs), input);
    }

    bool Gone()
    {
        if (m_system.Notices().Generation() != m_generation)
            m_gone = true;
        return m_gone;
    }

    HidReplaySystem &m_system;
    const int m_generation;
    bool m_gone = false;
    std::deque<Due> m_due;
    std::optional<Late> m_late; // a write given up that goes out after all, not yet told
};

} // namespace

HidReplaySystem::HidReplaySystem(double speed) : m_speed(speed), m_epoch(std::chrono::steady_clock::now()) {}

std::unique_ptr<HidPort> HidReplaySystem::Open(std::uint16_t, std::uint16_t)
{
    ReachNotices();
    std::lock_guard lock(m_mutex);
    if (m_replay.TakeOpen() != true)
        return nullptr;
    return std::make_unique<HidReplayPort>(*this, m_replay.Notices().Generation());
}

std::int64_t HidReplaySystem::NowUs() const
{
    if (m_speed <= 0) {
        std::lock_guard lock(m_mutex);
        return m_virtualUs;
    }
    const auto real = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - m_epoch);
    return static_cast<std::int64_t>(double(real.count()) * m_speed);
}

void HidReplaySystem::WaitUntilUs(std::int64_t us)
{
    if (m_speed <= 0) {
        std::lock_guard lock(m_mutex);
        m_virtualUs = std::max(m_virtualUs, us);
        return;
    }
    const std::int64_t left = us - NowUs();
    if (left > 0)
        std::this_thread::sleep_for(std::chrono::microseconds(static_cast<std::int64_t>(double(left) / m_speed)));
}

std::optional<HidReplayRequest> HidReplaySystem::TakeRequest(const QByteArray &key)
{
    std::lock_guard lock(m_mutex);
    ++m_requests;
    return m_replay.Take(key);
}

std::optional<bool> HidReplaySystem::TakeSetup()
{
    std::lock_guard lock(m_mutex);
    return m_replay.TakeSetup();
}

void HidReplaySystem::ReachNotices()
{
    long long requests = 0;
    {
        std::lock_guard lock(m_mutex);
        requests = m_requests;
    }
    m_replay.Notices().Reach(requests);
}
