#include "OccupationalNoise.h"

#include <cmath>

namespace {

// Values are judged as they are shown, to 0.1.
std::int64_t Tenths(double v) { return LevelTenthsOf(v); }

} // namespace

DoseFigure DoseOf(const AssessmentReadings &r, const DoseRule &rule)
{
    DoseFigure f;
    double sum = 0.0; // seconds / allowed seconds
    const std::int64_t thresholdTenths = Tenths(rule.threshold);
    for (std::size_t i = 0, n = r.Count(); i < n; ++i) {
        if (!r.Counted(i))
            continue;
        const int seconds = r.IntervalAt(i);
        f.seconds += seconds;
        if (LevelTenthsOf(r.levels[i]) < thresholdTenths)
            continue;
        sum += double(seconds) * std::exp2((double(r.levels[i]) - rule.criterion) / rule.exchange) / double(kWorkDaySeconds);
    }
    f.dose = 100.0 * sum;
    if (f.dose > 0.0 && std::isfinite(f.dose))
        f.twa = rule.twaFactor * std::log10(f.dose / 100.0) + rule.criterion;
    if (f.seconds > 0)
        f.projectedDose = f.dose * double(kWorkDaySeconds) / double(f.seconds);
    return f;
}

OccupationalNoise AssessOccupational(const AssessmentReadings &r)
{
    OccupationalNoise o;
    o.fast = r.fast;
    if (r.weighting != LevelWeighting::A) {
        o.refusal = QStringLiteral("Occupational noise is assessed on A-weighted levels; these readings are C-weighted.");
        return o;
    }
    o.oshaPel = DoseOf(r, kOshaPel);
    o.oshaHc = DoseOf(r, kOshaHearingConservation);
    o.niosh = DoseOf(r, kNioshRel);
    o.seconds = o.oshaPel.seconds;
    if (const std::optional<double> ref = LoudestCounted(r)) {
        LeqSum sum;
        for (std::size_t i = 0, n = r.Count(); i < n; ++i)
            if (r.Counted(i))
                sum.Add(RelativeLevelEnergy(r.levels[i], *ref), r.IntervalAt(i));
        o.laeq = sum.Leq(*ref);
        if (o.laeq)
            o.lex8h = *o.laeq + 10.0 * std::log10(double(sum.seconds) / double(kWorkDaySeconds));
    }
    // A limit is exceeded above its value, an action value reached at it (the OSHA action level,
    // the EU upper action value: "matches or exceeds"); the EU lower action value is worded
    // "exceeds", and so is its limit value.
    const auto above = [](double figure, double value) { return Tenths(figure) > Tenths(value); };
    const auto atOrAbove = [](double figure, double value) { return Tenths(figure) >= Tenths(value); };
    o.verdicts.push_back({QStringLiteral("OSHA PEL"), 100.0, above(o.oshaPel.dose, 100.0)});
    o.verdicts.push_back({QStringLiteral("OSHA action level"), 50.0, atOrAbove(o.oshaHc.dose, 50.0)});
    o.verdicts.push_back({QStringLiteral("NIOSH REL"), 100.0, above(o.niosh.dose, 100.0)});
    if (o.lex8h) {
        o.verdicts.push_back({QStringLiteral("EU lower exposure action value"), 80.0, above(*o.lex8h, 80.0)});
        o.verdicts.push_back({QStringLiteral("EU upper exposure action value"), 85.0, atOrAbove(*o.lex8h, 85.0)});
        o.verdicts.push_back({QStringLiteral("EU exposure limit value"), 87.0, above(*o.lex8h, 87.0)});
    }
    return o;
}
