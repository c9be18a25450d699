#pragma once
// The events of a monitoring session: each time the level stays above the high limit for at
// least N polls in a row. Pure: readings come in as they were polled, in order; a poll without
// a reading (the instrument did not answer) ends a run, since nothing is known of the level
// meanwhile.
//
// A reading is above the limit when its level is greater than the high limit in force with
// it (as the statistics count "above high"). An event starts at the PC time of its first
// reading above the limit and lasts until one polling interval after its last: each reading
// stands for the interval that follows it. Its Lmax is the largest level among its readings.
//
// The desktop program's event list and the session writer feed it one poll at a time; a whole
// run of polls goes through FindHighLevelEvents.

#include <cstdint>
#include <span>
#include <vector>

struct HighLevelEvent {
    std::int64_t startMs = 0;     // PC time of the first reading above the limit
    std::int64_t durationMs = 0;  // to one polling interval after the last
    std::uint16_t lmax = 0;       // tenths of a dB
    int polls = 0;                // readings above the limit, in a row
    std::int64_t firstReading = 0; // the caller's numbers of the first and last of them
    std::int64_t lastReading = 0;
    bool open = false;            // the last poll was above the limit: it may go on
};

class HighLevelEvents
{
public:
    // minPolls below 1 counts as 1.
    explicit HighLevelEvents(int minPolls = 1, std::int64_t intervalMs = 1000);

    enum class Change {
        None,     // no event began, grew or ended
        Started,  // a run reached minPolls: Events().back() is new (and open)
        Extended, // the open event took one more reading
        Ended,    // the open event is over (Events().back())
    };

    // A poll that brought a reading: its PC time, level and the high limit in force (tenths of
    // a dB), and the caller's number for it.
    Change AddReading(std::int64_t pcMs, std::uint16_t level, std::uint16_t highLimit, std::int64_t reading);
    // A poll that brought nothing (or the cable was pulled).
    Change AddGap();
    // The session ends: an open event ends with it.
    Change Finish();

    const std::vector<HighLevelEvent> &Events() const { return m_events; }
    int MinPolls() const { return m_minPolls; }
    std::int64_t IntervalMs() const { return m_intervalMs; }

private:
    Change EndRun();

    int m_minPolls;
    std::int64_t m_intervalMs;
    // The run of readings above the limit now going on (polls 0: none).
    HighLevelEvent m_run;
    std::vector<HighLevelEvent> m_events;
};

// One poll of a whole sequence: a reading, or none (gap).
struct HighLevelPoll {
    bool gap = false;
    std::int64_t pcMs = 0;
    std::uint16_t level = 0;
    std::uint16_t highLimit = 0;
};

// The events of a sequence of polls (numbered from 0 in the events), the last one closed by
// the end of the sequence unless open is wanted.
std::vector<HighLevelEvent> FindHighLevelEvents(std::span<const HighLevelPoll> polls, int minPolls,
                                                std::int64_t intervalMs, bool keepLastOpen = false);
