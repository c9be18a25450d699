#pragma once
// Whether the instrument on the line ends its replies with the 8-bit sum of the bytes before
// the last (FrameChecksum), learnt from its own replies, and the check that follows.
//
// A ZN-504 sends the sum; an instrument that does not must keep working as before. So nothing
// is rejected for its last byte until the connection has shown that it sends sums:
//   - Learning: every reply that passed the other checks is accepted. Its last byte is
//     evidence: kSumsToCheck replies in a row that end with their sum switch checking on;
//     kMismatchesToGiveUp in a row that do not decide the instrument sends none. Either kind
//     ends the other's run, so one reply spoilt on the line early neither decides nor blocks a
//     decision. A reply equal to the last one weighed is no new evidence (an instrument
//     without sums whose fixed reply matches by chance would match every time).
//   - Checking: a reply whose last byte is not its sum is rejected, like any other spoilt
//     reply; the caller's retry rules apply.
//   - Unchecked: the instrument sends no sum; replies are accepted as they are.
// A chance match is 1 in 256 a reply, so an instrument without sums switches checking on by
// chance about once in two million connections (three matches in a row, 1 in 256^3, starting
// at one of the eight or so replies before the decision), and is known to send none after
// about eight replies. An instrument with sums on a line that spoils 3 % of its replies is
// taken for one without sums only when eight spoilt replies come in a row before three whole
// ones: fewer than once in 10^11 connections.
//
// Pure; not thread-safe (InstrumentLink keeps it under its lock). Reset with every connection.

#include <cstdint>
#include <span>
#include <vector>

class ReplyChecksum
{
public:
    enum class State { Learning, Checking, Unchecked };

    static constexpr int kSumsToCheck = 3;
    static constexpr int kMismatchesToGiveUp = 8;

    // A new connection: nothing is known of the instrument on it.
    void Reset();

    // A reply that passed every other check. False only while checking and its last byte is not
    // the sum of the bytes before it.
    bool Accept(std::span<const std::uint8_t> reply);

    State Current() const { return m_state; }

    // Replies accepted while learning whose last byte was not their sum, over every connection
    // (Reset keeps the count). Once checking is on, such a reply was spoilt on the line.
    std::uint64_t LearningMismatches() const { return m_learningMismatches; }

private:
    void Weigh(std::span<const std::uint8_t> reply, bool sumMatches);

    State m_state = State::Learning;
    int m_sumRun = 0;
    int m_mismatchRun = 0;
    std::vector<std::uint8_t> m_lastWeighed;
    std::uint64_t m_learningMismatches = 0;
};
