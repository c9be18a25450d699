#pragma once
// The assessments stats prints beside the statistics: limits per period with their verdicts and
// occupational noise, in the JSON object's "assessment" and "occupational" members or as text.

#include "CliAssessOptions.h"
#include "OccupationalNoise.h"
#include "PeriodLimits.h"
#include "SurveyReadings.h"

#include <QString>
#include <optional>

struct StatsAssessment {
    std::optional<LimitsAssessment> limits;
    std::optional<OccupationalNoise> occupational;
    TimeBase base = TimeBase::Pc;
};

// The assessments the options ask for over the readings.
StatsAssessment AssessForStats(const AssessmentReadings &readings, const CliAssessOptions &options,
                               const AssessmentPeriods &periods);

// ",\"assessment\":{...},\"occupational\":{...}" for those asked; empty for none.
QString AssessmentJsonMembers(const StatsAssessment &a);

// The lines of text for those asked, each ending in a newline.
QString AssessmentText(const StatsAssessment &a);
