/*
 * Sums each reading's dose shares, seconds and energy as it arrives, instead of keeping a list of
 * readings. Add feeds the running sums; Result passes them to FinishOccupational without changing
 * them, so it can be called midway and adding continued.
 */
#include "OccupationalNoiseAccumulator.h"

#include <cmath>

namespace {

const std::int64_t kPelTenths = LevelTenthsOf(kOshaPel.threshold);
const std::int64_t kHcTenths = LevelTenthsOf(kOshaHearingConservation.threshold);
const std::int64_t kNioshTenths = LevelTenthsOf(kNioshRel.threshold);

} // namespace

OccupationalNoiseAccumulator::OccupationalNoiseAccumulator(LevelWeighting weighting, bool fast)
    : m_weighting(weighting), m_fast(fast)
{
}

void OccupationalNoiseAccumulator::Add(float level, int seconds)
{
    if (seconds <= 0 || std::isnan(level))
        return;
    const std::int64_t tenths = LevelTenthsOf(level);
    if (tenths >= kPelTenths)
        m_doses.pel += DoseShare(level, seconds, kOshaPel);
    if (tenths >= kHcTenths)
        m_doses.hc += DoseShare(level, seconds, kOshaHearingConservation);
    if (tenths >= kNioshTenths)
        m_doses.niosh += DoseShare(level, seconds, kNioshRel);
    // Done whatever the thresholds: an 85 dB reading adds nothing to pel, yet its seconds still
    // lengthen the exposure time and its energy enters LAeq.
    m_energy.Add(level, seconds);
}

OccupationalNoise OccupationalNoiseAccumulator::Result() const
{
    OccupationalNoise o;
    o.fast = m_fast;
    if (m_weighting != LevelWeighting::A) {
        o.refusal = QStringLiteral("Occupational noise is assessed on A-weighted levels; these readings are C-weighted.");
        return o;
    }
    FinishOccupational(o, m_doses, m_energy.sum.seconds, m_energy.Leq());
    return o;
}
