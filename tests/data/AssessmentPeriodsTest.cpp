// The day, evening and night periods as a setting: which hours make valid periods, the period of
// each hour, the hours each lasts, the text form "D,E,N", and the levels summed over them.

#include "AssessmentPeriods.h"
#include "CivilTime.h"
#include "NoiseStats.h"
#include "TzGuard.h"

#include <gtest/gtest.h>
#include <cmath>
#include <vector>

namespace {

TEST(AssessmentPeriods, WhichTextsAreValidPeriods)
{
    struct Case {
        const char *text;
        bool valid;
        int day, evening, night;
    };
    const Case cases[] = {
        {"7,19,23", true, 7, 19, 23},
        {"07,19,23", true, 7, 19, 23},
        {"6,18,22", true, 6, 18, 22},
        {"06,18,22", true, 6, 18, 22},
        // The smallest and the largest hours, periods of one hour.
        {"0,1,2", true, 0, 1, 2},
        {"21,22,23", true, 21, 22, 23},
        // Around midnight: the night may start at 00, the evening after it, the day late.
        {"7,19,0", true, 7, 19, 0},
        {"23,0,1", true, 23, 0, 1},
        {"22,2,5", true, 22, 2, 5},
        // Out of order around the clock: the evening would overlap the day.
        {"7,23,19", false, 0, 0, 0},
        {"19,7,23", false, 0, 0, 0},
        // Two periods starting together leave one of them no hour.
        {"7,7,23", false, 0, 0, 0},
        {"7,19,19", false, 0, 0, 0},
        {"7,19,7", false, 0, 0, 0},
        // The hours run 0-23.
        {"7,19,24", false, 0, 0, 0},
        {"24,1,2", false, 0, 0, 0},
        {"-1,19,23", false, 0, 0, 0},
        // Not three whole hours.
        {"7,19", false, 0, 0, 0},
        {"7,19,23,1", false, 0, 0, 0},
        {"7;19;23", false, 0, 0, 0},
        {"7, 19, 23", false, 0, 0, 0},
        {"007,19,23", false, 0, 0, 0},
        {"7.5,19,23", false, 0, 0, 0},
        {"", false, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<AssessmentPeriods> p = ParsePeriods(QString::fromLatin1(c.text));
        ASSERT_EQ(p.has_value(), c.valid);
        if (!c.valid)
            continue;
        EXPECT_EQ(*p, (AssessmentPeriods{c.day, c.evening, c.night}));
        EXPECT_TRUE(ValidPeriods(*p));
        // The setting's form reads back to the same periods.
        EXPECT_EQ(ParsePeriods(PeriodsSetting(*p)), p);
    }
    EXPECT_EQ(PeriodsSetting(AssessmentPeriods{}), QStringLiteral("07,19,23"));
    EXPECT_TRUE(ValidPeriods(AssessmentPeriods{}));
}

TEST(AssessmentPeriods, PeriodOfEachHourAndTheHoursEachLasts)
{
    using P = AssessmentPeriod;
    constexpr P D = P::Day, E = P::Evening, N = P::Night;
    struct Case {
        AssessmentPeriods periods;
        P hours[24];
        int day, evening, night;
        const char *dayText, *eveningText, *nightText;
    };
    const Case cases[] = {
        {{7, 19, 23}, {N, N, N, N, N, N, N, D, D, D, D, D, D, D, D, D, D, D, D, E, E, E, E, N}, 12, 4, 8,
         "07-19", "19-23", "23-07"},
        {{6, 18, 22}, {N, N, N, N, N, N, D, D, D, D, D, D, D, D, D, D, D, D, E, E, E, E, N, N}, 12, 4, 8,
         "06-18", "18-22", "22-06"},
        {{7, 19, 0}, {N, N, N, N, N, N, N, D, D, D, D, D, D, D, D, D, D, D, D, E, E, E, E, E}, 12, 5, 7,
         "07-19", "19-00", "00-07"},
        {{22, 2, 5}, {D, D, E, E, E, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, D, D}, 4, 3, 17,
         "22-02", "02-05", "05-22"},
        {{0, 1, 2}, {D, E, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N, N}, 1, 1, 22,
         "00-01", "01-02", "02-00"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(PeriodsSetting(c.periods).toStdString());
        for (int h = 0; h < 24; ++h)
            EXPECT_EQ(PeriodOfHour(h, c.periods), c.hours[h]) << "hour " << h;
        EXPECT_EQ(PeriodHours(c.periods, D), c.day);
        EXPECT_EQ(PeriodHours(c.periods, E), c.evening);
        EXPECT_EQ(PeriodHours(c.periods, N), c.night);
        EXPECT_EQ(PeriodSpanText(c.periods, D), QLatin1String(c.dayText));
        EXPECT_EQ(PeriodSpanText(c.periods, E), QLatin1String(c.eveningText));
        EXPECT_EQ(PeriodSpanText(c.periods, N), QLatin1String(c.nightText));
    }
}

// One reading an hour through a whole Shanghai day: the hours 06, 18 and 22 are 70 dB, every
// other hour 50 dB. Which periods those three loud hours fall in decides the levels.
TEST(AssessmentPeriods, LevelsSumUpOverTheSetPeriods)
{
    TzGuard zone("Asia/Shanghai");
    const std::int64_t midnight = CivilUtcSeconds(2026, 3, 1, 0, 0, 0) - 8 * 3600;
    std::vector<std::int64_t> times;
    std::vector<float> levels;
    for (int h = 0; h < 24; ++h) {
        times.push_back(midnight + h * 3600);
        levels.push_back(h == 6 || h == 18 || h == 22 ? 70.0f : 50.0f);
    }
    const auto energy = [](double level) { return std::pow(10.0, level / 10.0); };
    const auto leq = [](double sum, int n) { return 10.0 * std::log10(sum / n); };
    const double quiet = energy(50.0), loud = energy(70.0);
    struct Case {
        AssessmentPeriods periods;
        double ld, le, ln;
        int hd, he, hn; // hours of each period
    };
    const Case cases[] = {
        // 07-19-23: 18 is day, 22 evening, 06 night.
        {{7, 19, 23}, leq(11 * quiet + loud, 12), leq(3 * quiet + loud, 4), leq(7 * quiet + loud, 8), 12, 4, 8},
        // 06-18-22: 06 is day, 18 evening, 22 night.
        {{6, 18, 22}, leq(11 * quiet + loud, 12), leq(3 * quiet + loud, 4), leq(7 * quiet + loud, 8), 12, 4, 8},
        // 07-18-23: 18 and 22 are both evening, 06 night; an evening of 5 hours.
        {{7, 18, 23}, 50.0, leq(3 * quiet + 2 * loud, 5), leq(7 * quiet + loud, 8), 11, 5, 8},
        // 07-19-00: 22 evening, the night 00-07 holds 06.
        {{7, 19, 0}, leq(11 * quiet + loud, 12), leq(4 * quiet + loud, 5), leq(6 * quiet + loud, 7), 12, 5, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(PeriodsSetting(c.periods).toStdString());
        const std::optional<NoiseStats> s = ComputeNoiseStats(times, levels, 3600, 45.0f, 85.0f, c.periods, TimeBase::Pc);
        ASSERT_TRUE(s && s->lday && s->levening && s->lnight && s->lden);
        EXPECT_EQ(s->periods, c.periods);
        EXPECT_NEAR(*s->lday, c.ld, 1e-6);
        EXPECT_NEAR(*s->levening, c.le, 1e-6);
        EXPECT_NEAR(*s->lnight, c.ln, 1e-6);
        // Each period weighs with its own hours; the penalties stay 5 and 10 dB.
        const double lden =
            10.0 * std::log10((c.hd * energy(c.ld) + c.he * energy(c.le + 5.0) + c.hn * energy(c.ln + 10.0)) / 24.0);
        EXPECT_NEAR(*s->lden, lden, 1e-6);
    }
}

} // namespace
