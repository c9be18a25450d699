// The assessment settings' key/value form: what a survey's settings table and the program's
// Assessment section keep, read back, and values that do not read left out by name.

#include "AssessmentSettings.h"

#include <gtest/gtest.h>

namespace {

TEST(AssessmentSettings, OccupationalRulesReadOnlyInTheirOwnForm)
{
    struct Case {
        const char *text;
        std::optional<OccupationalRuleSet> rules;
    };
    const Case cases[] = {
        {"", OccupationalRuleSet{}},
        {"oshaPel,oshaHc,niosh,lex8h", OccupationalRuleSet::All()},
        {"lex8h,oshaPel", OccupationalRuleSet{true, false, false, true}},
        {"niosh", OccupationalRuleSet{false, false, true, false}},
        {"niosh,niosh", std::nullopt}, // each once
        {"NIOSH", std::nullopt},
        {"niosh,", std::nullopt},
        {",niosh", std::nullopt},
        {"niosh lex8h", std::nullopt},
        {"dose", std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ParseOccupationalRules(QString::fromLatin1(c.text)), c.rules);
        if (c.rules) {
            EXPECT_EQ(ParseOccupationalRules(OccupationalRulesSetting(*c.rules)), c.rules);
        }
    }
    EXPECT_EQ(OccupationalRulesSetting({true, false, false, true}), "oshaPel,lex8h");
}

TEST(AssessmentSettings, PairsReadBackAndABadValueIsNamedAndLeftOut)
{
    AssessmentSettings all;
    all.limits = ParsePeriodLimits(QStringLiteral("day=55,night=45.5,nightmax=60"));
    all.corrections = RatingCorrections{2, 3, 0, 3};
    all.occupational = OccupationalRuleSet{true, true, false, false};
    const std::vector<SettingPair> pairs = AssessmentSettingPairs(all);
    ASSERT_EQ(pairs.size(), 3u);
    EXPECT_EQ(pairs[2], SettingPair("occupational", "oshaPel,oshaHc"));
    QStringList problems;
    EXPECT_EQ(AssessmentSettingsOf(pairs, &problems), all);
    EXPECT_TRUE(problems.isEmpty());

    // A stored value of ours that does not read; a key of a newer program passed over.
    const AssessmentSettings read =
        AssessmentSettingsOf({{"limits", "day=55"}, {"occupational", "oshaPel,peak"}, {"colour", "red"}}, &problems);
    EXPECT_EQ(read.limits, ParsePeriodLimits(QStringLiteral("day=55")));
    EXPECT_FALSE(read.occupational);
    ASSERT_EQ(problems.size(), 1);
    EXPECT_EQ(problems[0], "the stored occupational 'oshaPel,peak' do not read; they are left out");
}

} // namespace
