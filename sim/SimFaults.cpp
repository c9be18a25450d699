/*
 * Picks at most one fault for an exchange and damages the reply's bytes to match. Draw() and
 * Apply() take their numbers from one generator, so each result depends on the calls of both
 * before it, and a repeatable run needs the same sequence of them. Apply() edits the reply in
 * place and does not recompute its sum.
 */
#include "SimFaults.h"

#include "Protocol.h"

#include <algorithm>

SimFaults::SimFaults(const SimFaultRates &rates, std::uint64_t seed) : m_rates(rates), m_random(seed) {}

SimFault SimFaults::Draw(std::uint8_t command)
{
    if (!m_rates.Any())
        return SimFault::None;
    const struct {
        double rate;
        SimFault fault;
    } kinds[] = {
        {m_rates.drop, SimFault::Drop},       {m_rates.shortReply, SimFault::Short},
        {m_rates.longReply, SimFault::Long},  {m_rates.corrupt, SimFault::Corrupt},
        {m_rates.echo, SimFault::Echo},
        {command == Command::kIdentify ? m_rates.ident : 0.0, SimFault::Ident},
    };
    SimFault hit = SimFault::None;
    // The number is drawn before the hit is checked, so all six are used up whatever comes out.
    // With drop 0.1, corrupt 0.2 and the rest 0, draws of 0.5, 0.3, 0.7 and 0.15 give Corrupt, and
    // two more are still taken.
    for (const auto &k : kinds) {
        const double u = m_random.Unit();
        if (hit == SimFault::None && u < k.rate)
            hit = k.fault;
    }
    return hit;
}

void SimFaults::Apply(SimFault fault, std::vector<std::uint8_t> &reply)
{
    // An empty reply (a silent instrument) stops here too; the cases below index bytes 1 to 3
    // without checking again.
    if (reply.size() < 4)
        return;
    // Gives 1 to 255 but not 0, so an XOR with it is sure to change the byte.
    const auto flip = [this] { return static_cast<std::uint8_t>(1 + m_random.Below(255)); };
    switch (fault) {
    case SimFault::None:
        break;
    case SimFault::Drop:
        reply.clear();
        break;
    case SimFault::Short:
        reply.resize(1 + m_random.Below(reply.size() - 1));
        break;
    case SimFault::Long: {
        const std::uint64_t extra = 1 + m_random.Below(4);
        for (std::uint64_t i = 0; i < extra; ++i)
            reply.push_back(static_cast<std::uint8_t>(m_random.Next()));
        break;
    }
    case SimFault::Corrupt:
        Burst(reply);
        break;
    case SimFault::Echo:
        switch (reply[1]) {
        case Command::kWriteParams:
        case Command::kReadParams:
        case Command::kReadRecParams: reply[2] ^= flip(); break;
        case Command::kReadRecords: reply[2 + m_random.Below(2)] ^= flip(); break;
        default: reply[1] ^= flip(); break;
        }
        break;
    case SimFault::Ident:
        if (reply[1] == Command::kIdentify && reply.size() >= 10) {
            if (m_random.Below(2) == 0)
                reply[6] = static_cast<std::uint8_t>('5' + m_random.Below(4)); // ZN505..ZN508
            else
                reply[7 + m_random.Below(3)] = flip();
        }
        break;
    }
}

void SimFaults::Burst(std::vector<std::uint8_t> &reply)
{
    const std::uint64_t bits = 8 * reply.size();
    const std::uint64_t first = m_random.Below(bits);
    const std::uint64_t length = 1 + m_random.Below(kMaxBurstBits);
    const std::uint64_t end = std::min(first + length, bits); // the reply may end first
    for (std::uint64_t bit = first; bit < end; ++bit) {
        // In a 4-byte reply a burst of 5 from bit 30 is cut at bit 32: its far edge, bit 34, is
        // not reached, and only bit 30 is sure to flip.
        const bool edge = bit == first || bit == first + length - 1;
        if (edge || m_random.Below(2) == 1)
            reply[bit / 8] ^= static_cast<std::uint8_t>(1u << (bit % 8));
    }
}
