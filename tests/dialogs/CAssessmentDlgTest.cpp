// The Assessment dialog: each limit read by the companion's rule or refused by name, OK only
// while all read, the corrections only those the method allows, and the settings shown again.

#include "CAssessmentDlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

TEST(AssessmentForm, EachLimitIsALevelToATenthOrEmpty)
{
    // An empty day stands both for a field left blank and for a refused one; valid tells the two
    // apart.
    struct Case {
        const char *text;
        std::optional<double> day; // none: no limit
        bool valid;
    };
    // Surrounding blanks are ignored, and a blank field is valid and means no limit. Both ends of
    // 0 to 200 are allowed, with at most one decimal. "55,night=30" must be refused because the
    // stored form joins limits with commas, so such a text could otherwise pass for two of them.
    const Case cases[] = {
        {"", std::nullopt, true},     {"   ", std::nullopt, true}, {"55", 55.0, true},    {" 55 ", 55.0, true},
        {"45.5", 45.5, true},         {"0", 0.0, true},            {"200", 200.0, true},  {"200.0", 200.0, true},
        {"200.1", std::nullopt, false}, {"-1", std::nullopt, false}, {"55.55", std::nullopt, false},
        {"55,5", std::nullopt, false}, {"55,night=30", std::nullopt, false}, {"abc", std::nullopt, false},
        {"1e2", std::nullopt, false}, {"5 5", std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        AssessmentFormValues values;
        values.day = QString::fromLatin1(c.text);
        QString why;
        const std::optional<AssessmentSettings> s = AssessmentSettingsOfForm(values, &why);
        ASSERT_EQ(s.has_value(), c.valid);
        // A refused form yields no settings, so the checks on s below must be skipped; the reason
        // has to name the field and quote its text.
        if (!c.valid) {
            EXPECT_TRUE(why.startsWith("Day limit: '")) << why.toStdString();
            continue;
        }
        EXPECT_EQ(s->limits.has_value(), c.day.has_value()); // no limit at all: none kept
        if (c.day) {
            EXPECT_EQ(s->limits->day, c.day);
        }
    }
}

TEST(AssessmentForm, TheSettingsOfTheValuesAndBack)
{
    AssessmentFormValues values;
    values.evening = "50";
    values.lnight = "40.5";
    values.nightMax = "60";
    values.corrections = {4, 6, 3, 0};
    values.rules = {false, true, true, false};
    // The reason is optional: a null pointer is accepted when the caller does not need it.
    const std::optional<AssessmentSettings> s = AssessmentSettingsOfForm(values, nullptr);
    ASSERT_TRUE(s);
    EXPECT_EQ(PeriodLimitsSetting(*s->limits), "evening=50.0,lnight=40.5,nightmax=60.0");
    EXPECT_EQ(s->corrections, (RatingCorrections{4, 6, 3, 0}));
    EXPECT_EQ(s->occupational, (OccupationalRuleSet{false, true, true, false}));
    const AssessmentFormValues back = AssessmentFormOf(*s);
    EXPECT_EQ(back.evening, "50.0");
    EXPECT_EQ(back.day, "");
    // The round trip is compared as settings, not as texts, because "50" comes back as "50.0".
    EXPECT_EQ(AssessmentSettingsOfForm(back, nullptr), s);

    // A correction the method does not allow (from a file edited by hand) is refused.
    values.corrections.tonal = 3;
    QString why;
    // The tonal correction can be 0, 2, 4 or 6, so 3 fails although the limits still read.
    EXPECT_FALSE(AssessmentSettingsOfForm(values, &why));
    EXPECT_FALSE(why.isEmpty());
}

TEST(CAssessmentDlg, OkOnlyWhileEveryFieldReads)
{
    AssessmentSettings kept;
    kept.limits = ParsePeriodLimits(QStringLiteral("day=55,nightmax=70"));
    kept.corrections = RatingCorrections{2, 9, 0, 3};
    kept.occupational = OccupationalRuleSet{true, false, false, true};
    CAssessmentDlg dialog(kept);
    // Fields are reached by position: 0 is the day limit, 2 the night limit and 5 the night
    // maximum.
    EXPECT_EQ(dialog.LimitEdit(0)->text(), "55.0");
    EXPECT_EQ(dialog.LimitEdit(5)->text(), "70.0");
    EXPECT_EQ(dialog.CorrectionBox(1)->currentText(), "9");
    EXPECT_TRUE(dialog.RuleBox(3)->isChecked());
    EXPECT_FALSE(dialog.RuleBox(1)->isChecked());
    // Opening and reading back without an edit must give equal settings, so that pressing OK at
    // once changes nothing.
    EXPECT_EQ(dialog.Settings(), kept);
    EXPECT_TRUE(dialog.OkButton()->isEnabled());

    // Only the values the method allows are offered.
    QStringList tonal;
    for (int k = 0; k < dialog.CorrectionBox(0)->count(); ++k)
        tonal << dialog.CorrectionBox(0)->itemText(k);
    EXPECT_EQ(tonal, QStringList({"0", "2", "4", "6"}));
    EXPECT_EQ(dialog.CorrectionBox(2)->count(), 2);

    dialog.LimitEdit(2)->setText("250");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.NoteLabel()->text(), "Night limit: '250' is no level from 0 to 200 dB to 0.1 dB.");
    // While one field fails, the dialog hands out no settings at all, rather than the last good
    // ones or those of the remaining fields.
    EXPECT_FALSE(dialog.Settings());
    dialog.LimitEdit(2)->setText("45");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
    // Index 3 is the fourth entry of 0, 2, 4, 6, hence the tonal correction of 6 below.
    dialog.CorrectionBox(0)->setCurrentIndex(3);
    dialog.RuleBox(2)->setChecked(true);
    ASSERT_TRUE(dialog.Settings());
    // The new night limit appears between the two kept ones, and the fields still empty leave no
    // entry.
    EXPECT_EQ(PeriodLimitsSetting(*dialog.Settings()->limits), "day=55.0,night=45.0,nightmax=70.0");
    EXPECT_EQ(dialog.Settings()->corrections->tonal, 6);
    EXPECT_EQ(dialog.Settings()->occupational, (OccupationalRuleSet{true, false, true, true}));
}

} // namespace
