#pragma once
// The assessments stats and report give (limits per period, occupational noise) taken as the
// readings of recordings and sessions stream, in the memory of the periods they show.

#include "CliAssessOptions.h"
#include "OccupationalNoiseAccumulator.h"
#include "ParamBlock.h"
#include "PeriodLimitsAccumulator.h"
#include "StatsAssessment.h"

#include <optional>

class StreamedAssessment
{
public:
    // Those the options ask for, over readings of the survey whose first file has params, on
    // the clock base.
    StreamedAssessment(const CliAssessOptions &options, const AssessmentPeriods &periods, const ParamBlock &params,
                       TimeBase base);

    // A reading of the survey (not a gap), standing for seconds.
    void Add(std::int64_t time, float level, int seconds);

    StatsAssessment Result() const;

private:
    TimeBase m_base;
    std::optional<PeriodLimitsAccumulator> m_limits;
    std::optional<OccupationalNoiseAccumulator> m_occupational;
};
