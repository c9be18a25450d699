#pragma once
// The report's table of days summed a reading at a time: per local calendar day of the readings'
// clock its readings, Leq, Lday, Levening, Lnight, Lden and Lmax, in a few numbers a day rather
// than the day's readings (a year at 1 s is 31.5 million). A day met again later (a PC's clock
// set back) goes on summing into the same row.
//
// The energies are summed relative to the day's loudest grid level so far and carried over when
// it grows, as NoiseStatsAccumulator does: a level differs from the span form's by a rounding
// error at most.

#include "AssessmentPeriods.h"
#include "DeviceTime.h"
#include "NoiseStats.h"

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <vector>

struct ReportDayRow {
    std::int64_t firstTime = 0; // the day's first reading in the order they came
    std::int64_t count = 0;
    double leq = 0.0;
    std::optional<double> lday, levening, lnight, lden;
    float lmax = 0.0f;
};

class ReportDayLevels
{
public:
    ReportDayLevels(const AssessmentPeriods &periods, TimeBase base);

    // The next reading: its time on the base's clock, its level in dB and the seconds it covers
    // (its file's interval: readings weigh by their time, one second at least).
    void Add(std::int64_t time, float level, int seconds);

    // One row a day with readings, in the order of the days.
    std::vector<ReportDayRow> Rows() const;

private:
    struct EnergySum {
        double sum = 0.0;
        double ref = 0.0;
        std::int64_t count = 0;
        std::int64_t weight = 0; // the readings' seconds, one at least each
    };
    struct Day {
        std::int64_t firstTime = 0;
        std::int64_t count = 0;
        float lmax = 0.0f;
        int maxTenths = 0;
        double ref = 0.0;
        std::array<EnergySum, 4> sums; // all readings, then day, evening and night
    };
    double Energy(float level, int tenths, double ref);

    AssessmentPeriods m_periods;
    TimeBase m_base;
    LocalClock m_clock;
    std::map<std::int64_t, Day> m_days; // by the day's number since 1970 on the readings' clock
    Day *m_current = nullptr;
    std::int64_t m_currentNumber = 0;
    // Energies of the grid levels relative to m_cacheRef, valid where the stamp is the generation.
    std::vector<double> m_gridEnergy;
    std::vector<std::uint32_t> m_gridStamp;
    std::uint32_t m_generation = 0;
    double m_cacheRef = 0.0;
};
