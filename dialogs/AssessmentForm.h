#pragma once
// The Assessment dialog's values as typed, and the settings they make: each limit a level from 0
// to 200 dB to 0.1 dB, or empty for none, read by the same rule as the companion's --limits; the
// corrections only those the rating method allows. Pure.

#include "AssessmentSettings.h"

#include <QString>
#include <optional>

struct AssessmentFormValues {
    // As typed, in dB; empty: no limit.
    QString day, evening, night, lden, lnight, nightMax;
    RatingCorrections corrections;
    OccupationalRuleSet rules;
};

// The settings of the values, or none with why naming the first field that does not read.
std::optional<AssessmentSettings> AssessmentSettingsOfForm(const AssessmentFormValues &values, QString *why);

// The values that show settings (what they leave out at its default: no limit, no correction,
// no rule).
AssessmentFormValues AssessmentFormOf(const AssessmentSettings &settings);
