#pragma once
// A survey's readings as its marks divide them: those the figures count (outside exclusions),
// what was excluded, and the residual and specific spans' own figures. Pure.

#include "AssessmentPeriods.h"
#include "NoiseStats.h"
#include "RecordBrowse.h"
#include "SurveyExclusion.h"
#include "SurveyReadings.h"

#include <optional>
#include <vector>

struct SurveyKindFigures {
    int count = 0;
    std::int64_t seconds = 0;
    std::optional<NoiseStats> stats; // none when the kind has no readings
};

struct SurveyFigures {
    std::vector<std::uint8_t> bits; // the kinds of each of the readings given, by place
    KeptReadings counted;           // the readings outside exclusions
    int excludedCount = 0;
    std::int64_t excludedSeconds = 0;
    SurveyKindFigures residual;
    SurveyKindFigures specific;
};

// readings: the survey's readings alone (no gaps), in time order, taken every interval seconds
// unless they carry their own.
SurveyFigures ComputeSurveyFigures(const KeptReadings &readings, int interval, std::span<const SurveySpan> spans,
                                   const AssessmentPeriods &periods);

// The survey as its figures and its trend take it: its readings outside exclusions, each run of
// excluded readings one gap (the curve breaks there; the gap's time is the run's first reading)
// that breaks also lists, the survey's own gaps and breaks kept as they were, every record with
// its own limits and seconds. bits: the kinds of the survey's
// readings alone (SurveyReadingsOnly), by place.
SurveyReadings SurveyWithoutExcluded(const SurveyReadings &survey, std::span<const std::uint8_t> bits);

// The survey as its trend shows it: a gap put before the first reading of each source that
// follows another's (sourceStarts), so that the curve does not join two sources across the time
// between them; its time is the last reading's and an interval. Where a gap stands there
// already, none is added. breaks and sourceStarts name the same readings as before.
SurveyReadings SurveyWithSourceBreaks(const SurveyReadings &survey);
