// Occupational noise: doses, TWAs, LEX,8h and the verdicts against figures worked out by hand.

#include "AssessmentFixture.h"
#include "OccupationalNoise.h"

#include <gtest/gtest.h>
#include <cmath>

namespace {

bool Reached(const OccupationalNoise &o, const char *rule)
{
    for (const OccupationalVerdict &v : o.verdicts)
        if (v.rule == QLatin1String(rule))
            return v.reached;
    ADD_FAILURE() << "no verdict " << rule;
    return false;
}

TEST(OccupationalNoise, DosesTwaAndVerdictsAtEachThresholdAndCriterion)
{
    // Each row: minutes at one level. Hand figures: PEL dose = 100 t/8h · 2^((L-90)/5) for L >= 90,
    // hearing conservation the same for L >= 80, NIOSH 100 t/8h · 2^((L-85)/3) for L >= 80,
    // LEX,8h = L + 10 lg(t / 8 h).
    struct Row {
        float level;
        int minutes;
        double pel, hc, niosh;
        double lex;
        bool pelOver, actionLevel, relOver, euLower, euUpper, euLimit;
    };
    const Row rows[] = {
        // 8 h at the PEL's criterion: a dose of exactly 100 % is not over it.
        {90.0f, 480, 100.0, 100.0, 100.0 * std::exp2(5.0 / 3.0), 90.0, false, true, true, true, true, true},
        // 4 h at 90: half the dose, the action level reached at exactly 50 %; LEX 86.99 is not above 87.
        {90.0f, 240, 50.0, 50.0, 50.0 * std::exp2(5.0 / 3.0), 90.0 - 10.0 * std::log10(2.0), false, true, true, true, true, false},
        {90.1f, 480, 100.0 * std::exp2(0.1 / 5.0), 100.0 * std::exp2(0.1 / 5.0), 100.0 * std::exp2(5.1 / 3.0), 90.1, true, true,
         true, true, true, true},
        // Just under the PEL's threshold: no PEL dose at all.
        {89.9f, 480, 0.0, 100.0 * std::exp2(-0.1 / 5.0), 100.0 * std::exp2(4.9 / 3.0), 89.9, false, true, true, true, true, true},
        // NIOSH's criterion: exactly 100 % is not over the REL; the EU upper action value is
        // reached at 85 ("matches or exceeds").
        {85.0f, 480, 0.0, 50.0, 100.0, 85.0, false, true, false, true, true, false},
        {84.9f, 480, 0.0, 100.0 * std::exp2(-5.1 / 5.0), 100.0 * std::exp2(-0.1 / 3.0), 84.9, false, false, false, true, false, false},
        // The threshold 80: counted at it, not below it; the EU lower value is "exceeded" only above 80.
        {80.0f, 480, 0.0, 25.0, 100.0 * std::exp2(-5.0 / 3.0), 80.0, false, false, false, false, false, false},
        {80.1f, 480, 0.0, 100.0 * std::exp2(-9.9 / 5.0), 100.0 * std::exp2(-4.9 / 3.0), 80.1, false, false, false, true, false, false},
        {79.9f, 480, 0.0, 0.0, 0.0, 79.9, false, false, false, false, false, false},
    };
    for (const Row &row : rows) {
        CraftedReadings c;
        c.Run(Wall(2024, 3, 1, 8), row.minutes, 60, row.level);
        const OccupationalNoise o = AssessOccupational(c.View());
        const std::string at = std::to_string(row.level) + " dB for " + std::to_string(row.minutes) + " min";
        ASSERT_TRUE(o.refusal.isEmpty()) << at;
        EXPECT_NEAR(o.oshaPel.dose, row.pel, 1e-3) << at;
        EXPECT_NEAR(o.oshaHc.dose, row.hc, 1e-3) << at;
        EXPECT_NEAR(o.niosh.dose, row.niosh, 1e-3) << at;
        EXPECT_NEAR(*o.lex8h, row.lex, 1e-4) << at;
        EXPECT_EQ(o.seconds, row.minutes * 60) << at;
        EXPECT_EQ(o.oshaHc.seconds, row.minutes * 60) << at;
        EXPECT_EQ(Reached(o, "OSHA PEL"), row.pelOver) << at;
        EXPECT_EQ(Reached(o, "OSHA action level"), row.actionLevel) << at;
        EXPECT_EQ(Reached(o, "NIOSH REL"), row.relOver) << at;
        EXPECT_EQ(Reached(o, "EU lower exposure action value"), row.euLower) << at;
        EXPECT_EQ(Reached(o, "EU upper exposure action value"), row.euUpper) << at;
        EXPECT_EQ(Reached(o, "EU exposure limit value"), row.euLimit) << at;
        // TWA = 16.61 lg(D/100) + 90 and 10 lg(D/100) + 85; none for no dose.
        if (row.pel > 0) {
            EXPECT_NEAR(*o.oshaPel.twa, 16.61 * std::log10(row.pel / 100.0) + 90.0, 1e-4) << at;
        } else {
            EXPECT_FALSE(o.oshaPel.twa) << at;
        }
        if (row.niosh > 0) {
            EXPECT_NEAR(*o.niosh.twa, 10.0 * std::log10(row.niosh / 100.0) + 85.0, 1e-4) << at;
        } else {
            EXPECT_FALSE(o.niosh.twa) << at;
        }
        EXPECT_NEAR(*o.oshaHc.projectedDose, row.hc * 480.0 / row.minutes, 1e-3) << at;
    }
}

TEST(OccupationalNoise, ReadingsAtDifferentIntervalsEachCountForTheirOwn)
{
    // An hour's reading at 95 dB and 3600 one-second readings at 85 dB: Te = 2 h.
    // PEL: 3600 / (4 h) = 25 %; HC: 25 % + 3600 / 16 h = 31.25 %; NIOSH: 3600·2^(10/3)/8h +
    // 3600/8h = 12.5·(2^(10/3) + 1) %; LAeq,Te = 85 + 10 lg(11/2); LEX = LAeq - 10 lg 4.
    CraftedReadings c;
    c.Run(Wall(2024, 3, 1, 8), 1, 3600, 95.0f).Run(Wall(2024, 3, 1, 9), 3600, 1, 85.0f);
    const OccupationalNoise o = AssessOccupational(c.View());
    EXPECT_EQ(o.seconds, 7200);
    EXPECT_NEAR(o.oshaPel.dose, 25.0, 1e-9);
    EXPECT_NEAR(*o.oshaPel.projectedDose, 100.0, 1e-9);
    EXPECT_NEAR(o.oshaHc.dose, 31.25, 1e-9);
    EXPECT_NEAR(o.niosh.dose, 12.5 * (std::exp2(10.0 / 3.0) + 1.0), 1e-9);
    EXPECT_NEAR(*o.laeq, 85.0 + 10.0 * std::log10(5.5), 1e-6);
    EXPECT_NEAR(*o.lex8h, 85.0 + 10.0 * std::log10(5.5) - 10.0 * std::log10(4.0), 1e-6);
}

TEST(OccupationalNoise, ExclusionsRefusalAndFast)
{
    // 8 h at 90 with the last 4 h excluded: the figures of 4 h.
    CraftedReadings c;
    c.Run(Wall(2024, 3, 1, 8), 480, 60, 90.0f);
    AssessmentReadings r = c.View();
    const TimeSpan afternoon[] = {{Wall(2024, 3, 1, 12), Wall(2024, 3, 1, 16)}};
    r.excluded = TimeSpanSet(afternoon);
    OccupationalNoise o = AssessOccupational(r);
    EXPECT_EQ(o.seconds, 4 * 3600);
    EXPECT_NEAR(o.oshaPel.dose, 50.0, 1e-9);
    EXPECT_FALSE(o.fast);

    r.fast = true;
    EXPECT_TRUE(AssessOccupational(r).fast);

    r.weighting = LevelWeighting::C;
    o = AssessOccupational(r);
    EXPECT_FALSE(o.refusal.isEmpty());
    EXPECT_TRUE(o.verdicts.empty());

    // No reading: no dose, no level, nothing reached.
    o = AssessOccupational(CraftedReadings().View());
    EXPECT_EQ(o.oshaPel.dose, 0.0);
    EXPECT_FALSE(o.lex8h);
    EXPECT_FALSE(o.oshaPel.projectedDose);
    for (const OccupationalVerdict &v : o.verdicts)
        EXPECT_FALSE(v.reached) << v.rule.toStdString();
}

} // namespace
