#pragma once
// The settings the assessments are made under, as key/value texts: what a survey keeps in its
// settings table and the desktop program in a settings section of its own. Each key holds one
// text a user could type: the limits in --limits form, the corrections as "tonal=2,impulsive=3,
// intermittent=0,other=0", the occupational rules shown as "oshaPel,oshaHc,niosh,lex8h". Values come from files anyone may write: each is checked, and one
// that does not read is named and left out, never guessed at. Pure.

#include "BackgroundRating.h"
#include "PeriodLimits.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <utility>
#include <vector>

namespace AssessmentSettingKey {
inline constexpr char kLimits[] = "limits";
inline constexpr char kCorrections[] = "corrections";
inline constexpr char kOccupational[] = "occupational";
} // namespace AssessmentSettingKey

// Which occupational rules are shown: the OSHA permissible exposure limit, OSHA hearing
// conservation, the NIOSH recommended limit and LEX,8h with the EU values.
struct OccupationalRuleSet {
    bool oshaPel = false, oshaHc = false, niosh = false, lex8h = false;

    bool Any() const { return oshaPel || oshaHc || niosh || lex8h; }
    static OccupationalRuleSet All() { return {true, true, true, true}; }
    bool operator==(const OccupationalRuleSet &) const = default;
};

struct AssessmentSettings {
    std::optional<PeriodLimitSet> limits;
    std::optional<RatingCorrections> corrections;
    std::optional<OccupationalRuleSet> occupational; // none kept: none shown
    bool operator==(const AssessmentSettings &) const = default;
};

using SettingPair = std::pair<QString, QString>;

// "tonal=2,impulsive=3,intermittent=0,other=0": any of the names, each once, each a value the
// method allows; nothing when the text is anything else.
std::optional<RatingCorrections> ParseRatingCorrections(const QString &text);
// The same form, with all four.
QString RatingCorrectionsSetting(const RatingCorrections &corrections);

// "oshaPel,oshaHc,niosh,lex8h": any of the names, each once; empty for none; nothing when the
// text is anything else.
std::optional<OccupationalRuleSet> ParseOccupationalRules(const QString &text);
// The same form of the rules given, in that order.
QString OccupationalRulesSetting(const OccupationalRuleSet &rules);

// The settings of the pairs; a key not ours is passed over (a newer program's), a value of ours
// that does not read goes to problems as a line that names it.
AssessmentSettings AssessmentSettingsOf(const std::vector<SettingPair> &pairs, QStringList *problems);
// The pairs of the settings given.
std::vector<SettingPair> AssessmentSettingPairs(const AssessmentSettings &settings);
