/*
 * Decides from the replies themselves whether their last byte is a checksum. Accept passes replies
 * to Weigh while learning; Weigh keeps the two runs and makes the one switch to Checking or
 * Unchecked, which holds until Reset.
 */
#include "ReplyChecksum.h"

#include "Protocol.h"

#include <algorithm>

void ReplyChecksum::Reset()
{
    m_state = State::Learning;
    m_sumRun = 0;
    m_mismatchRun = 0;
    m_lastWeighed.clear();
}

bool ReplyChecksum::Accept(std::span<const std::uint8_t> reply)
{
    // With no last byte to compare, an empty reply is never weighed as evidence.
    if (reply.empty())
        return m_state != State::Checking;
    const bool sumMatches = reply.back() == FrameChecksum(reply.first(reply.size() - 1));
    switch (m_state) {
    case State::Checking:
        return sumMatches;
    case State::Unchecked:
        return true;
    case State::Learning:
        break;
    }
    // Counted ahead of Weigh's repeat test, so a repeated mismatch counts here though it does not
    // lengthen the run.
    if (!sumMatches)
        ++m_learningMismatches;
    Weigh(reply, sumMatches);
    // The reply that completes a run is itself still accepted; checking starts with the next one.
    return true;
}

void ReplyChecksum::Weigh(std::span<const std::uint8_t> reply, bool sumMatches)
{
    if (std::ranges::equal(reply, m_lastWeighed))
        return;
    m_lastWeighed.assign(reply.begin(), reply.end());
    if (sumMatches) {
        m_mismatchRun = 0;
        if (++m_sumRun >= kSumsToCheck)
            m_state = State::Checking;
    } else {
        m_sumRun = 0;
        if (++m_mismatchRun >= kMismatchesToGiveUp)
            m_state = State::Unchecked;
    }
}
