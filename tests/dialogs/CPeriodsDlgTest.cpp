// The Statistics dock's options: the three hours, OK only for valid periods, Default.

#include "CPeriodsDlg.h"

#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <gtest/gtest.h>

namespace {

TEST(CPeriodsDlg, OkOnlyForHoursThatMakePeriods)
{
    CPeriodsDlg dialog(AssessmentPeriods{6, 18, 22});
    EXPECT_EQ(dialog.Periods(), (AssessmentPeriods{6, 18, 22}));
    EXPECT_EQ(dialog.DayBox()->text(), "06:00");
    EXPECT_EQ(dialog.EveningBox()->text(), "18:00");
    struct Case {
        int day, evening, night;
        bool ok;
    };
    // Periods are valid when, going round the clock from the day hour, the evening comes first and
    // the night after it, with no two equal. For 7, 19, 0 the distances from the day are 12 and
    // 17, so a night at midnight is fine; for 7, 23, 19 they are 16 and 12, which is refused.
    const Case cases[] = {
        {7, 19, 23, true}, {0, 1, 2, true},    {21, 22, 23, true}, {7, 19, 0, true},  {23, 0, 1, true},
        {7, 7, 23, false}, {7, 19, 19, false}, {7, 19, 7, false},  {7, 23, 19, false}, {19, 7, 23, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.day << ',' << c.evening << ',' << c.night);
        dialog.DayBox()->setValue(c.day);
        dialog.EveningBox()->setValue(c.evening);
        dialog.NightBox()->setValue(c.night);
        EXPECT_EQ(dialog.OkButton()->isEnabled(), c.ok);
        EXPECT_EQ(dialog.NoteLabel()->text().startsWith("Lden adds 5 dB to the evening and 10 dB to the night"), c.ok);
        EXPECT_EQ(dialog.Periods(), (AssessmentPeriods{c.day, c.evening, c.night}));
    }
    // The fields hold hours, around the clock.
    dialog.NightBox()->setValue(24);
    EXPECT_EQ(dialog.NightBox()->value(), 0);
    dialog.DayBox()->setValue(-1);
    EXPECT_EQ(dialog.DayBox()->value(), 23);
    dialog.NightBox()->stepDown();
    EXPECT_EQ(dialog.NightBox()->value(), 23);
    // The boxes now hold 23, 7 and 23. Night equals day there, so Default has to restore valid
    // hours and with them the OK button.
    dialog.DefaultButton()->click();
    EXPECT_EQ(dialog.Periods(), AssessmentPeriods{});
    EXPECT_TRUE(dialog.OkButton()->isEnabled());
}

} // namespace
