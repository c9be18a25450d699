#include "OccupationalNoise.h"

#include <algorithm>
#include <cmath>

namespace {

// Values are judged as they are shown, to 0.1.
std::int64_t Tenths(double v) { return LevelTenthsOf(v); }

// The figure of a rule from the sum of the shares and the exposure time.
DoseFigure FinishDose(double sum, std::int64_t seconds, const DoseRule &rule)
{
    DoseFigure f;
    f.seconds = seconds;
    f.dose = 100.0 * sum;
    if (f.dose > 0.0 && std::isfinite(f.dose))
        f.twa = rule.twaFactor * std::log10(f.dose / 100.0) + rule.criterion;
    if (f.seconds > 0)
        f.projectedDose = f.dose * double(kWorkDaySeconds) / double(f.seconds);
    return f;
}

} // namespace

double DoseShare(double level, int seconds, const DoseRule &rule)
{
    return double(seconds) * std::exp2((level - rule.criterion) / rule.exchange) / double(kWorkDaySeconds);
}

DoseFigure DoseOf(const AssessmentReadings &r, const DoseRule &rule)
{
    double sum = 0.0;
    std::int64_t seconds = 0;
    const std::int64_t thresholdTenths = Tenths(rule.threshold);
    for (std::size_t i = 0, n = r.Count(); i < n; ++i) {
        if (!r.Counted(i))
            continue;
        seconds += r.IntervalAt(i);
        if (LevelTenthsOf(r.levels[i]) >= thresholdTenths)
            sum += DoseShare(double(r.levels[i]), r.IntervalAt(i), rule);
    }
    return FinishDose(sum, seconds, rule);
}

OccupationalNoise AssessOccupational(const AssessmentReadings &r)
{
    OccupationalNoise o;
    o.fast = r.fast;
    if (r.weighting != LevelWeighting::A) {
        o.refusal = QStringLiteral("Occupational noise is assessed on A-weighted levels; these readings are C-weighted.");
        return o;
    }
    // The three doses and the energy in one pass, as DoseOf would give each: the OSHA rules share
    // their criterion and exchange rate, so a reading's share differs only by the threshold.
    static_assert(kOshaPel.criterion == kOshaHearingConservation.criterion
                  && kOshaPel.exchange == kOshaHearingConservation.exchange);
    const std::int64_t pelTenths = Tenths(kOshaPel.threshold), hcTenths = Tenths(kOshaHearingConservation.threshold),
                       nioshTenths = Tenths(kNioshRel.threshold);
    double pel = 0.0, hc = 0.0, niosh = 0.0;
    const std::optional<double> ref = LoudestCounted(r);
    LeqSum sum;
    for (std::size_t i = 0, n = r.Count(); i < n; ++i) {
        if (!r.Counted(i))
            continue;
        const double level = r.levels[i];
        const int seconds = r.IntervalAt(i);
        const std::int64_t tenths = LevelTenthsOf(level);
        if (tenths >= std::min(pelTenths, hcTenths)) {
            const double share = DoseShare(level, seconds, kOshaPel);
            pel += tenths >= pelTenths ? share : 0.0;
            hc += tenths >= hcTenths ? share : 0.0;
        }
        if (tenths >= nioshTenths)
            niosh += DoseShare(level, seconds, kNioshRel);
        sum.Add(RelativeLevelEnergy(level, *ref), seconds);
    }
    const std::optional<double> laeq = ref ? sum.Leq(*ref) : std::nullopt;
    FinishOccupational(o, {pel, hc, niosh}, sum.seconds, laeq);
    return o;
}

void FinishOccupational(OccupationalNoise &o, const OccupationalDoseSums &doses, std::int64_t seconds,
                        const std::optional<double> &laeq)
{
    o.oshaPel = FinishDose(doses.pel, seconds, kOshaPel);
    o.oshaHc = FinishDose(doses.hc, seconds, kOshaHearingConservation);
    o.niosh = FinishDose(doses.niosh, seconds, kNioshRel);
    o.seconds = seconds;
    o.laeq = laeq;
    if (o.laeq)
        o.lex8h = *o.laeq + 10.0 * std::log10(double(seconds) / double(kWorkDaySeconds));
    // A limit is exceeded above its value, an action value reached at it (the OSHA action level,
    // the EU upper action value: "matches or exceeds"); the EU lower action value is worded
    // "exceeds", and so is its limit value.
    const auto above = [](double figure, double value) { return Tenths(figure) > Tenths(value); };
    const auto atOrAbove = [](double figure, double value) { return Tenths(figure) >= Tenths(value); };
    o.verdicts.push_back({QStringLiteral("OSHA PEL"), 100.0, above(o.oshaPel.dose, 100.0)});
    o.verdicts.push_back({QStringLiteral("OSHA action level"), 50.0, atOrAbove(o.oshaHc.dose, 50.0), true});
    o.verdicts.push_back({QStringLiteral("NIOSH REL"), 100.0, above(o.niosh.dose, 100.0)});
    if (o.lex8h) {
        o.verdicts.push_back({QStringLiteral("EU lower exposure action value"), 80.0, above(*o.lex8h, 80.0)});
        o.verdicts.push_back({QStringLiteral("EU upper exposure action value"), 85.0, atOrAbove(*o.lex8h, 85.0), true});
        o.verdicts.push_back({QStringLiteral("EU exposure limit value"), 87.0, above(*o.lex8h, 87.0)});
    }
}
