#pragma once
// Noise statistics of a run of readings, as acoustics reports them: the equivalent continuous
// level, the extremes, the percentile levels, time beyond the alarm limits, the day-evening-night
// levels and an hourly series. Pure: the readings, their times and the interval come in. Times
// are on one clock (TimeBase): the instrument's wall clock, whose hours and days are its own
// fields, or the PC's UTC, whose hours and days are local ones (the C library's zone, TZ).

#include "AlarmLimits.h"
#include "AssessmentPeriods.h"
#include "DeviceTime.h"

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

struct NoiseExceedance {
    int count = 0;              // readings beyond the limit
    std::int64_t seconds = 0;   // the seconds they stand for, each reading its own interval
    double share = 0.0;         // seconds / all readings' seconds, 0..1
};

// Whether a reading at later follows the one at earlier with none missed between them: at most
// an interval and a half apart (at least a second more). The instrument's readings are exactly
// an interval apart; the PC's polls are not, as its timer ticks late and a reading's time is cut
// to the second, so one poll may land a second after the next interval. Further apart, the
// readings stand either side of a hole: a survey's recordings that do not meet, a session's
// dropped stretch, a PC that slept.
constexpr bool ReadingsAdjoin(std::int64_t earlier, std::int64_t later, int intervalSeconds)
{
    const std::int64_t slack = intervalSeconds / 2 > 1 ? intervalSeconds / 2 : 1;
    return later - earlier <= std::int64_t(intervalSeconds) + slack;
}

// A run of readings above the high limit, one after another in time (see ReadingsAdjoin).
struct NoiseEpisode {
    std::int64_t start = 0;   // time of its first reading
    std::int64_t seconds = 0; // the seconds its readings stand for
    float lmax = 0.0f;        // its loudest reading
};

struct HourlyLeq {
    std::int64_t start = 0; // the first second of the clock hour, on the readings' clock
    double leq = 0.0;
    int count = 0;
    std::int64_t seconds = 0; // the seconds its readings stand for
};

struct NoiseStats {
    int count = 0;
    std::int64_t firstTime = 0;     // time of the first reading
    std::int64_t lastTime = 0;      // time of the last reading
    // Each reading stands for the time from its own to one interval later, and weighs with it in
    // every figure: a reading at 1 min counts sixty times as long as one at 1 s.
    std::int64_t coveredSeconds = 0; // the seconds all readings stand for
    double leq = 0.0;
    float lmax = 0.0f;
    std::int64_t lmaxTime = 0; // the first reading that reaches it
    float lmin = 0.0f;
    std::int64_t lminTime = 0;
    // The level exceeded for N % of the readings' time, on the readings' 0.1 dB grid.
    float l5 = 0.0f, l10 = 0.0f, l50 = 0.0f, l90 = 0.0f, l95 = 0.0f;
    NoiseExceedance aboveHigh; // level > high limit
    NoiseExceedance belowLow;  // level < low limit
    // Maximal runs of readings above the high limit; a run ends at a reading that is not above
    // it, or where the next reading comes more than an interval later (a survey of several
    // recordings has gaps between them).
    int episodesAboveHigh = 0;
    std::vector<NoiseEpisode> episodes;
    // The periods the next levels were summed over (hours of the readings' clock): Leq of the readings in each,
    // none when the period has no reading. Lden only when all three have readings.
    AssessmentPeriods periods;
    std::optional<double> lday, levening, lnight, lden;
    std::vector<HourlyLeq> hourly; // one per clock hour with readings, in time order
    TimeBase base = TimeBase::Pc;  // the clock every time here was read from
};

// The steps every form of the statistics shares.
namespace NoiseMath {
inline constexpr int kMaxTenths = 65535; // the instrument stores levels as 16-bit tenths
// A level as whole tenths of a dB, rounded to the nearest, held to the instrument's range (NaN as 0).
int LevelTenths(float level);
// 10^((level - ref) / 10): energies are taken relative to the loudest grid level so that levels
// far above the instrument's range still sum without overflow.
double RelativeEnergy(double level, double ref);
// Lden of the three period levels, each weighing with its hours, the penalties added.
double Lden(double day, double evening, double night, const AssessmentPeriods &periods);
} // namespace NoiseMath

// The local wall clock of absolute times, equal to LocalFields reading by reading, but asking the
// platform only a few times a day: the zone's offset from UTC is held over the stretch in which it
// is known not to change (a zone changes its offset at most once within a UTC day). Cheapest for
// times that come in order.
class LocalClock
{
public:
    // Seconds since 1970 of t's local wall-clock reading, counted as if it were UTC: t plus the
    // zone's offset at t (none when the platform cannot give the local time).
    std::int64_t WallTime(std::int64_t t);

private:
    void Locate(std::int64_t t);
    std::int64_t m_from = 1, m_to = 0; // the stretch the offset holds for, both ends included
    std::int64_t m_offset = 0;
};

// Statistics of the readings (times on the clock base, levels in dB, both in reading order),
// taken every intervalSeconds, with the alarm limits in dB, the day-evening-night levels
// over the given periods (valid ones; see ValidPeriods). Nothing for no readings.
std::optional<NoiseStats> ComputeNoiseStats(std::span<const std::int64_t> times, std::span<const float> levels,
                                            int intervalSeconds, float lowLimit, float highLimit,
                                            const AssessmentPeriods &periods, TimeBase base);

// The same with the alarm limits of each reading (steps by the readings' places): a reading is
// above or below the limits in force with it. No steps: no reading is beyond a limit. intervals:
// the seconds each reading stands for, by its place (readings taken at different intervals);
// empty when every one stands for intervalSeconds. A reading of no seconds (a file's claim no
// instrument makes) covers no time but weighs as one second, so that every reading counts.
std::optional<NoiseStats> ComputeNoiseStats(std::span<const std::int64_t> times, std::span<const float> levels,
                                            int intervalSeconds, std::span<const AlarmLimitStep> limits,
                                            const AssessmentPeriods &periods, TimeBase base,
                                            std::span<const int> intervals = {});
