#pragma once
// Occupational noise exposure over the counted readings: the daily noise dose and TWA by the OSHA
// permissible exposure limit and hearing conservation rules and the NIOSH recommended limit, and
// the daily exposure LEX,8h of ISO 9612 with the EU action and limit values. A-weighted readings
// only; Slow is what these rules expect, so Fast readings are flagged. Pure.

#include "AssessmentReadings.h"

#include <QString>
#include <cstdint>
#include <optional>
#include <vector>

// A dose rule: each reading of level L at or above the threshold counts for its seconds against
// the allowed time T = 8 h / 2^((L - criterion) / exchange); the dose is 100 × the sum.
struct DoseRule {
    double criterion;
    double threshold;
    double exchange;
    double twaFactor; // TWA = factor × log10(D / 100) + criterion
};

inline constexpr DoseRule kOshaPel{90.0, 90.0, 5.0, 16.61};
inline constexpr DoseRule kOshaHearingConservation{90.0, 80.0, 5.0, 16.61};
inline constexpr DoseRule kNioshRel{85.0, 80.0, 3.0, 10.0};

struct DoseFigure {
    double dose = 0.0;              // %
    std::optional<double> twa;      // dB; none for a dose of 0
    std::optional<double> projectedDose; // dose × 8 h / exposure time
    std::int64_t seconds = 0;       // exposure time: every counted reading, below the threshold too
};

struct OccupationalVerdict {
    QString rule;  // "OSHA PEL", "OSHA action level", ...
    double value;  // the value it is judged against (a dose in %, a level in dB(A))
    bool reached;  // exceeded (a limit) or reached (an action value) as the rule words it
    bool atValue = false; // reached at the value itself ("matches or exceeds"); else only above it
};

struct OccupationalNoise {
    QString refusal; // why no figure is given; the figures below hold when it is empty
    bool fast = false; // readings taken with Fast, where these rules expect Slow
    DoseFigure oshaPel, oshaHc, niosh;
    std::optional<double> laeq; // LAeq,Te over the exposure time
    std::optional<double> lex8h;
    std::int64_t seconds = 0; // Te
    std::vector<OccupationalVerdict> verdicts;
};

// The dose of the counted readings by a rule.
DoseFigure DoseOf(const AssessmentReadings &readings, const DoseRule &rule);

OccupationalNoise AssessOccupational(const AssessmentReadings &readings);

// A reading's share of the day a rule allows at its level: seconds / allowed seconds.
double DoseShare(double level, int seconds, const DoseRule &rule);

// The sums of the readings' shares by each rule (those at or above its threshold).
struct OccupationalDoseSums {
    double pel = 0.0, hc = 0.0, niosh = 0.0;
};
// Fills in o's figures and verdicts from the sums over the exposure time and its LAeq (none for
// no energy).
void FinishOccupational(OccupationalNoise &o, const OccupationalDoseSums &doses, std::int64_t seconds,
                        const std::optional<double> &laeq);

// Seconds in the 8-hour day the rules refer to.
inline constexpr std::int64_t kWorkDaySeconds = 8 * 3600;
