// The Statistics dock's assessment sections: each appears when it has what it needs and not
// otherwise, and says what the report's verdict page says, row for row.

#include "AssessmentReportRows.h"
#include "AssessmentSections.h"
#include "CivilTime.h"
#include "OccupationalNoise.h"
#include "AssessmentReadings.h"

#include <gtest/gtest.h>

namespace {

constexpr int kMinute = 60;

// Two days at one reading a minute from 2 March 2026 00:00 on the instrument's clock: 45 dB
// each morning to noon, 60 dB each afternoon and night.
SurveyReadings TwoDays(bool cWeighted = false, bool fast = false)
{
    SurveyReadings s;
    const std::int64_t start = CivilUtcSeconds(2026, 3, 2, 0, 0, 0);
    for (int k = 0; k < 2 * 1440; ++k) {
        s.times.push_back(start + std::int64_t(k) * kMinute);
        s.levels.push_back((k % 1440) < 720 ? 45.0f : 60.0f);
    }
    s.interval = kMinute;
    s.base = TimeBase::Instrument;
    s.params.weighting = cWeighted ? 1 : 0;
    s.params.sampleSpeed = fast ? 0 : 1;
    return s;
}

// The report's way to its verdict page, for the same readings and settings.
SurveyReport ReportOf(const SurveyReadings &s, const AssessmentSettings &a, const RatingSpans &spans = {})
{
    SurveyReport report = MakeSurveyReport(s, QString(), AssessmentPeriods{}, 0);
    RatingSpans rating = spans;
    rating.corrections = a.corrections.value_or(RatingCorrections{});
    AssessSurveyReport(report, a.limits, a.occupational && a.occupational->Any(), {}, rating);
    return report;
}

void ExpectSameTable(const ReportTable &a, const ReportTable &b)
{
    EXPECT_EQ(a.titles, b.titles);
    EXPECT_EQ(a.rows, b.rows);
    EXPECT_EQ(a.more, b.more);
}

QStringList Titles(const std::vector<AssessmentSection> &sections)
{
    QStringList titles;
    for (const AssessmentSection &s : sections)
        titles << s.title;
    return titles;
}

TEST(AssessmentSections, EachAppearsWhenItHasWhatItNeeds)
{
    const SurveyReadings s = TwoDays();
    const auto sections = [&](const AssessmentSettings &a, const RatingSpans &spans = {}) {
        return Titles(AssessmentSections(AssessShownReadings(s, AssessmentPeriods{}, a, {}, spans),
                                         a.occupational.value_or(OccupationalRuleSet{})));
    };
    AssessmentSettings a;
    EXPECT_EQ(sections(a), QStringList());
    a.corrections = RatingCorrections{2, 0, 0, 0}; // corrections alone: nothing to rate
    a.occupational = OccupationalRuleSet{};         // no rule chosen
    a.limits = PeriodLimitSet{};                    // no limit given
    EXPECT_EQ(sections(a), QStringList());
    a.limits->nightMax = 70.0;
    EXPECT_EQ(sections(a), QStringList({"Limits per period (LAeq)"}));
    a.occupational->niosh = true;
    EXPECT_EQ(sections(a), QStringList({"Limits per period (LAeq)", "Occupational noise"}));
    // The rating only with spans of both kinds.
    const std::int64_t start = s.times.front();
    RatingSpans spans;
    spans.residual = {{start, start + 12 * 3600}};
    EXPECT_EQ(sections(a, spans).size(), 2);
    spans.specific = {{start + 12 * 3600, start + 24 * 3600}};
    EXPECT_EQ(sections(a, spans),
              QStringList({"Limits per period (LAeq)", "Rating against background", "Occupational noise"}));
    // C-weighted readings: LCeq named, occupational noise refused with its reason.
    const std::vector<AssessmentSection> c =
        AssessmentSections(AssessShownReadings(TwoDays(true), AssessmentPeriods{}, a), *a.occupational);
    ASSERT_EQ(Titles(c), QStringList({"Limits per period (LCeq)", "Occupational noise"}));
    ASSERT_EQ(c[1].tables.size(), 1u);
    ASSERT_EQ(c[1].tables[0].rows.size(), 1u);
    EXPECT_EQ(c[1].tables[0].rows[0][0], "Refused");
    EXPECT_FALSE(c[1].tables[0].rows[0][1].isEmpty());
}

TEST(AssessmentSections, TheFiguresAreTheReportPagesRows)
{
    const SurveyReadings s = TwoDays(false, true);
    AssessmentSettings a;
    a.limits = ParsePeriodLimits(QStringLiteral("day=55,evening=55,night=50,lden=60,lnight=50,nightmax=59"));
    a.corrections = RatingCorrections{2, 3, 0, 0};
    a.occupational = OccupationalRuleSet{true, false, false, true};
    const std::int64_t start = s.times.front();
    RatingSpans spans;
    spans.residual = {{start, start + 12 * 3600}};
    spans.specific = {{start + 12 * 3600, start + 24 * 3600}};

    const SurveyReport shown = AssessShownReadings(s, AssessmentPeriods{}, a, {}, spans);
    EXPECT_TRUE(shown.survey.times.empty()); // the figures made, the readings not kept
    const std::vector<AssessmentSection> sections = AssessmentSections(shown, *a.occupational);
    ASSERT_EQ(sections.size(), 3u);
    const SurveyReport report = ReportOf(s, a, spans);
    ASSERT_EQ(sections[0].tables.size(), 2u);
    ExpectSameTable(sections[0].tables[0], AssessmentPeriodTable(report));
    ExpectSameTable(sections[0].tables[1], AssessmentSummaryTable(report));
    ExpectSameTable(sections[1].tables[0], RatingTable(report));
    ExpectSameTable(sections[2].tables[0], OccupationalTable(report, *a.occupational));
    EXPECT_EQ(sections[0].notes, QStringList({"A logged reading is a sample, not the true maximum between samples."}));
    EXPECT_EQ(sections[0].notes + sections[2].notes, AssessmentNotes(report));
    EXPECT_TRUE(sections[2].notes.front().contains("Fast"));

    // By hand: the night that starts on 1 March is covered from 00:00 to 07:00 (7 h of 8) at 45
    // dB, within 50 by 5. The day 07-19 of 2 March is 5 h at 45 dB and 7 h at 60 dB, 10 log10((5 x 10^4.5 +
    // 7 x 10^6) / 12) = 57.8 dB against 55: exceeds by 2.8. The background is 45 dB, the specific
    // 60 dB, the rating 65 dB: 20 dB above, a significant adverse impact.
    const ReportTable &periods = sections[0].tables[0];
    ASSERT_FALSE(periods.rows.empty());
    EXPECT_EQ(periods.rows[0], QStringList({"01/03/2026", "Night 23-07", "45.0", "50.0", "-5.0", "Within"}));
    EXPECT_EQ(periods.rows[1], QStringList({"02/03/2026", "Day 07-19", "57.8", "55.0", "2.8", "Exceeds"}));
    // The last night, 3 March 23:00 on, has an hour of readings of its eight: no verdict.
    EXPECT_EQ(periods.rows.back(), QStringList({"03/03/2026", "Night 23-07", "60.0", "50.0", "-", "Incomplete"}));
    const ReportTable &rating = sections[1].tables[0];
    EXPECT_EQ(rating.rows[0][1], "45.0 dB");
    EXPECT_EQ(rating.rows[3][1], "65.0 dB");
    EXPECT_EQ(rating.rows[4][2], RatingEstimateText(RatingEstimate::Significant));

    // Only the rules chosen: the permissible exposure limit and the EU's three values. Half the
    // time at 45 dB, half at 60: 10 log10((10^4.5 + 10^6) / 2) = 57.1 dB(A).
    const ReportTable &occupational = sections[2].tables[0];
    ASSERT_EQ(occupational.rows.size(), 4u);
    EXPECT_TRUE(occupational.rows[0][0].startsWith("OSHA PEL"));
    EXPECT_EQ(occupational.rows[1][0], "EU lower exposure action value");
    EXPECT_EQ(occupational.more, "Exposure time 172800 s, LAeq,Te 57.1 dB(A)");
}

// At its value a limit is not exceeded and an action value is reached: neither is "below".
TEST(AssessmentSections, AVerdictAtItsValueIsWordedAsItsRuleJudgesIt)
{
    const struct {
        OccupationalVerdict verdict;
        const char *text;
    } rows[] = {
        {{QStringLiteral("OSHA PEL"), 100.0, false, false}, "not above 100 %"},
        {{QStringLiteral("OSHA PEL"), 100.0, true, false}, "above 100 %"},
        {{QStringLiteral("OSHA action level"), 50.0, true, true}, "at or above 50 %"},
        {{QStringLiteral("OSHA action level"), 50.0, false, true}, "below 50 %"},
        {{QStringLiteral("EU exposure limit value"), 87.0, false, false}, "not above 87 dB(A)"},
    };
    for (const auto &row : rows) {
        const QString unit = row.verdict.value > 80.0 && row.verdict.value < 100.0 ? QStringLiteral(" dB(A)")
                                                                                      : QStringLiteral(" %");
        EXPECT_EQ(OccupationalVerdictText(row.verdict, unit), QLatin1String(row.text));
    }
    // Eight hours at 90 dB(A): the OSHA PEL's dose is 100 % exactly, which is not over it; the
    // OSHA action level (dose 50 % or more) is reached.
    const std::vector<std::int64_t> times = {0, 3600, 7200, 10800, 14400, 18000, 21600, 25200};
    const std::vector<float> levels(times.size(), 90.0f);
    AssessmentReadings readings;
    readings.times = times;
    readings.levels = levels;
    readings.interval = 3600;
    const OccupationalNoise o = AssessOccupational(readings);
    ASSERT_GE(o.verdicts.size(), 2u);
    EXPECT_EQ(OccupationalVerdictText(o.verdicts[0], QStringLiteral(" %")), QStringLiteral("not above 100 %"));
    EXPECT_EQ(OccupationalVerdictText(o.verdicts[1], QStringLiteral(" %")), QStringLiteral("at or above 50 %"));
}

// The night maximum judged only where night readings were counted: none above it of none is no
// "Within".
TEST(AssessmentSections, TheNightMaximumWithoutNightReadingsGivesNoVerdict)
{
    const struct {
        int above;
        std::int64_t nightReadings;
        const char *verdict;
    } rows[] = {{0, 0, "Incomplete"}, {0, 1, "Within"}, {1, 1, "Exceeds"}, {3, 480, "Exceeds"}};
    for (const auto &row : rows) {
        LimitsAssessment a;
        a.nightMax = 60.0;
        a.aboveNightMax = row.above;
        a.nightReadings = row.nightReadings;
        EXPECT_EQ(NightMaximumVerdict(a), QLatin1String(row.verdict)) << row.above << " " << row.nightReadings;
    }
}

} // namespace
