#pragma once
// The assessments stats prints beside the statistics: limits per period with their verdicts and
// occupational noise, in the JSON object's "assessment" and "occupational" members or as text.

#include "BackgroundRating.h"
#include "CliAssessOptions.h"
#include "OccupationalNoise.h"
#include "PeriodLimits.h"
#include "SurveyContents.h"
#include "SurveyReadings.h"

#include <QString>
#include <optional>

struct StatsAssessment {
    std::optional<LimitsAssessment> limits;
    std::optional<OccupationalNoise> occupational;
    std::optional<BackgroundRating> rating; // a survey's, with residual and specific spans
    TimeBase base = TimeBase::Pc;
};

// The assessments the options ask for over the readings, and the rating where spans of both
// kinds are given.
StatsAssessment AssessForStats(AssessmentReadings readings, const CliAssessOptions &options,
                               const AssessmentPeriods &periods, const RatingSpans &rating = {});

// What a survey's marks and stored settings add to the command line: the limits stored in it
// where none are given on the command line (those given win), the residual and specific spans
// and the stored corrections. A stored setting that does not read is said on standard error
// ("<command>: ...") and left out.
RatingSpans ApplySurveyAssessment(const SurveyContents &contents, CliAssessOptions &options, const QString &command);

// ",\"assessment\":{...},\"occupational\":{...},\"rating\":{...}" for those made; empty for none.
QString AssessmentJsonMembers(const StatsAssessment &a);

// The lines of text for those asked, each ending in a newline.
QString AssessmentText(const StatsAssessment &a);
