#pragma once
// Readings decoded from a record buffer, with the header they were recorded under; or the
// records of a monitoring session, read from its file with the header of the parameters it
// was kept under.

#include "AlarmLimits.h"
#include "DeviceTime.h"
#include "ParamBlock.h"
#include "RecordFile.h"
#include "RecordTimeline.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

// One reading as the noise logger gives it: its level in tenths of a dB, two bytes, so that a
// year at one reading a second fits in memory many times over.
struct RecordEntry {
    std::uint16_t tenths = 0;
    float Level() const { return float(tenths) / 10.0f; }
    // The reading nearest to a level in dB (0 to 6553.5).
    static RecordEntry OfLevel(float db) { return {std::uint16_t(std::clamp(std::lround(db * 10.0f), 0L, 65535L))}; }
};

struct RecordSet {
    // The most records a set holds: the views count them in an int. A session with more is
    // refused whole, never cut (63 years at one reading a second).
    static constexpr int kMaxRecords = 2'000'000'000;

    std::array<std::uint8_t, RecordLayout::kHeaderSize> header{};
    int deviceType = 0;
    std::vector<RecordEntry> readings;

    // A monitoring session's own. A recording's readings come at its start time and interval,
    // and every one holds a level; a session's come when they were polled, and a record may hold
    // none (the instrument did not answer: a gap), whose level is only its neighbour's copy.
    RecordTimeline times;  // each record's PC time, seconds since 1970 UTC
    std::vector<int> gaps; // the records without a reading, in order
    int pollInterval = 0;            // seconds between polls; 0 for a recording
    AlarmLimitSteps limitSteps;      // the limits in force with its records (see LimitSteps)
    // A survey's sources may be taken at different intervals: then the seconds each record
    // stands for, by its place (4 bytes a record, kept only then); empty: Interval() for all.
    std::vector<int> intervals;
    // Those of a survey's gaps that are no time without readings (in order): where its readings
    // pass to another source or another interval. The curve breaks there; no gap is reported.
    std::vector<int> breaks;

    ParamBlock Params() const;
    std::uint32_t DownloadTime() const;
    int Count() const { return static_cast<int>(readings.size()); }
    bool IsSession() const { return pollInterval > 0; }
    // The records the views show: of a recording, its first testRecords decoded readings; of a
    // session, every record.
    int RecordCount() const;
    // Seconds each reading stands for: the session's polling interval or the recording's (a
    // survey of several intervals: its first source's; RecordInterval gives each record's own).
    int Interval() const;
    int RecordInterval(int i) const
    {
        return i >= 0 && std::size_t(i) < intervals.size() ? intervals[std::size_t(i)] : Interval();
    }
    // The clock the times are read from: the instrument's for a recording, the PC's for a session.
    TimeBase Base() const;
    // The time of record i (0 <= i < RecordCount()) on that clock.
    std::int64_t RecordTime(int i) const;
    // Times of records 0 .. RecordCount() - 1 on that clock, all at once (8 bytes a record: for
    // the companion's commands and tests; the views read RecordTime).
    std::vector<std::int64_t> RecordTimes() const;
    // Memory the readings and their times hold, in bytes.
    std::size_t Bytes() const;
    bool IsGap(int record) const;
    // The alarm limits of each record: of a recording, its header's for every reading; of a
    // session, those in force with each reading (a gap takes the reading's before it), or its
    // header's when it has none.
    AlarmLimitSteps LimitSteps() const;
};

// Levels from this up are the instrument's over-range marks, not readings.
inline constexpr float kOverRangeLevel = 200.0f;
inline constexpr std::uint16_t kOverRangeTenths = 2000;

// Over-range marks of the instrument (levels of 200.0 dB or more) take the value of the
// nearest valid reading before them, or, at the start, the first valid reading after them;
// with no valid reading at all every entry keeps its value.
void RepairOverRange(std::vector<RecordEntry> &entries);

// Decodes the buffer's readings into store (replacing it). Levels of 200.0 dB or more (and NaN)
// are over-range marks of the instrument and take the value of the nearest valid reading before
// them, or, at the start, the first valid reading after them.
void DecodeRecords(std::span<const std::uint8_t> buffer, RecordSet &store, int deviceType);

// Instrument time count of reading i: startTime + i × interval, modulo 2^32.
std::uint32_t ReadingTime(const ParamBlock &params, std::uint32_t i);
std::uint32_t ReadingTime(std::span<const std::uint8_t> header, std::uint32_t i);

// Times of readings 0 .. count - 1 on the instrument's clock (TimeBase::Instrument): the counts of
// ReadingTime widened, each reading once and in the instrument's order, never through the PC's
// zone (whose skipped spring hour would otherwise land on the next one).
std::vector<std::int64_t> ReadingTimes(const ParamBlock &params, int count);
