#pragma once
// The rating of a specific sound against the background, in the manner of BS 4142: over reference
// intervals on the clock (an hour in the day and evening periods, 15 minutes at night), the
// background is the median of the LA90 of the residual readings' intervals, the specific level the
// highest LAeq of the specific readings' intervals, each interval counted when its readings cover
// at least half of it; the rating adds the corrections the assessor judged. Pure.

#include "AssessmentPeriods.h"
#include "AssessmentReadings.h"
#include "TimeSpans.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

// The corrections for the character of the specific sound, in dB, as the method allows them.
struct RatingCorrections {
    int tonal = 0;        // 0, 2, 4 or 6
    int impulsive = 0;    // 0, 3, 6 or 9
    int intermittent = 0; // 0 or 3
    int other = 0;        // 0 or 3

    int Total() const { return tonal + impulsive + intermittent + other; }
    bool operator==(const RatingCorrections &) const = default;
};

// Whether each correction is one the method allows.
bool ValidCorrections(const RatingCorrections &corrections);

enum class RatingEstimate { Significant, Adverse, LessLikely, Low };

// The method's initial estimate of the impact, in its own words.
QString RatingEstimateText(RatingEstimate estimate);
// The estimate of a difference, rounded to 0.1 dB first: 10 or more significant, 5 to below 10
// adverse, above 0 to below 5 less likely the lower it is, 0 or below low.
RatingEstimate EstimateOfDifference(double difference);

// One reference interval that counts: its first second on the readings' clock, its length, its level.
struct ReferenceLevel {
    std::int64_t start = 0;
    int seconds = 0;
    double level = 0.0;
};

struct BackgroundRating {
    QString refusal; // why no rating can be given; the figures below hold when it is empty
    std::vector<ReferenceLevel> backgroundValues; // the LA90 of each residual interval, in time order
    double background = 0.0;                      // their median
    double backgroundMin = 0.0, backgroundMax = 0.0;
    ReferenceLevel specificInterval; // the specific interval of the highest LAeq
    double specific = 0.0;
    RatingCorrections corrections;
    double rating = 0.0;     // specific + corrections
    double difference = 0.0; // rating - background
    RatingEstimate estimate = RatingEstimate::Low;
};

// What a rating is made from beside the readings: a survey's residual and specific spans and the
// corrections the assessor judged.
struct RatingSpans {
    std::vector<TimeSpan> residual, specific;
    RatingCorrections corrections;
    // Whether there is something to rate: spans of both kinds.
    bool Any() const { return !residual.empty() && !specific.empty(); }
};

// The reference interval length at a wall-clock time: 900 s in the night period, else 3600 s.
int ReferenceSeconds(std::int64_t wall, const AssessmentPeriods &periods);

// The rating of the counted readings in the specific spans against those in the residual spans.
BackgroundRating RateAgainstBackground(const AssessmentReadings &readings, std::span<const TimeSpan> residual,
                                       std::span<const TimeSpan> specific, const RatingCorrections &corrections,
                                       const AssessmentPeriods &periods);

// The first and last steps of a rating, shared by the rule over all the readings and the one
// taken as they come: the refusal of readings that are not A-weighted or of corrections the
// method does not allow (false, rating.refusal set); then, from the background values in place
// and the loudest specific interval, the refusal where either is missing, or the figures.
bool StartRating(BackgroundRating &rating, LevelWeighting weighting, const RatingCorrections &corrections);
void FinishRating(BackgroundRating &rating, const std::optional<ReferenceLevel> &loudest);

// The level exceeded for N % of the time of readings (level, seconds): walking down from the
// loudest, the first level at which the seconds passed reach N % of all; on the 0.1 dB grid.
double PercentileLevel(std::vector<std::pair<std::int64_t, int>> tenthsAndSeconds, int percent);

// The median of values (the mean of the two middle ones for an even count); values not empty.
double MedianOf(std::vector<double> values);
