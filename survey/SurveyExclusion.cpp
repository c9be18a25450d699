/*
 * Turns a survey's marks and invalid conditions into spans of time, the spans into one byte of
 * bits for each reading, and the bits into the readings that stay. Marking records every kind a
 * reading falls in; the filter decides afterwards that an exclusion wins, so the bits still show
 * what else lay there. Bits belong to readings by place alone: filter the same readings, in the
 * same order, that were marked.
 */
#include "SurveyExclusion.h"

#include "AlarmLimits.h"

#include <QStringList>
#include <algorithm>

std::vector<SurveySpan> SurveySpansOf(const std::vector<SurveyMark> &marks, const std::vector<SurveyCondition> &conditions)
{
    std::vector<SurveySpan> spans;
    spans.reserve(marks.size() + conditions.size());
    for (const SurveyMark &m : marks)
        spans.push_back({m.fromMs, m.toMs, m.kind});
    for (const SurveyCondition &c : conditions)
        if (c.invalid)
            spans.push_back({c.fromMs, c.toMs, SurveyMarkKind::Excluded, true});
    return spans;
}

QString SurveyConditionsReason(const SurveyCondition &c)
{
    QStringList parts;
    // Presence is tested, not the value, so a stored 0 still reads "wind 0.0 m/s"; 65 tenths read
    // "wind 6.5 m/s".
    if (c.windTenths)
        parts << QStringLiteral("wind %1 m/s").arg(QString::number(*c.windTenths / 10.0, 'f', 1));
    if (c.rain)
        parts << QStringLiteral("rain");
    if (c.temperatureTenths)
        parts << QStringLiteral("%1 °C").arg(QString::number(*c.temperatureTenths / 10.0, 'f', 1));
    if (!c.text.isEmpty())
        parts << c.text;
    return QStringLiteral("invalid conditions") + (parts.isEmpty() ? QString() : QStringLiteral(": ") + parts.join(QStringLiteral(", ")));
}

namespace {

std::uint8_t BitOf(SurveyMarkKind kind)
{
    switch (kind) {
    case SurveyMarkKind::Excluded: return SurveyMarkBit::kExcluded;
    case SurveyMarkKind::Residual: return SurveyMarkBit::kResidual;
    case SurveyMarkKind::Specific: return SurveyMarkBit::kSpecific;
    case SurveyMarkKind::Note: return SurveyMarkBit::kNote;
    }
    return 0;
}

// The first reading at or after ms (times in seconds): t * 1000 >= ms.
std::size_t FirstAtOrAfter(std::span<const std::int64_t> times, std::int64_t ms)
{
    // Needs times in rising order, as the search is binary. For ms = 10500 a reading at 10 s
    // (10000) is passed over and one at 11 s is found; where none is late enough, the result is
    // the number of readings.
    return std::size_t(std::lower_bound(times.begin(), times.end(), ms,
                                        [](std::int64_t t, std::int64_t bound) { return t * 1000 < bound; })
                       - times.begin());
}

} // namespace

std::vector<std::uint8_t> SurveyMarkBitsOf(std::span<const std::int64_t> times, std::span<const SurveySpan> spans)
{
    std::vector<std::uint8_t> bits(times.size(), 0);
    // Each span is the run of readings from the first at or after its start to the first at or
    // after its end: two searches a span, whatever the readings' number.
    for (const SurveySpan &span : spans) {
        const std::size_t first = FirstAtOrAfter(times, span.fromMs);
        const std::size_t end = std::max(first, FirstAtOrAfter(times, span.toMs));
        const std::uint8_t bit = BitOf(span.kind) | (span.conditions ? SurveyMarkBit::kConditions : 0);
        // Bits are added, since spans may overlap: a residual span (2) over invalid conditions (1
        // | 16) gives 19.
        for (std::size_t i = first; i < end; ++i)
            bits[i] |= bit;
    }
    return bits;
}

QString SurveyMarkBitsText(std::uint8_t bits)
{
    QStringList kinds;
    for (const SurveyMarkKind kind : {SurveyMarkKind::Excluded, SurveyMarkKind::Residual, SurveyMarkKind::Specific, SurveyMarkKind::Note}) {
        if (bits & BitOf(kind))
            kinds << QString::fromLatin1(SurveyMarkKindName(kind));
        // Why it is left out, where no mark but the conditions say so.
        if (kind == SurveyMarkKind::Excluded && (bits & SurveyMarkBit::kConditions))
            kinds << QStringLiteral("conditions");
    }
    return kinds.join(QLatin1Char(','));
}

KeptReadings SurveyReadingsWhere(const KeptReadings &readings, std::span<const std::uint8_t> bits, std::uint8_t want)
{
    KeptReadings out;
    out.base = readings.base;
    for (std::size_t i = 0; i < readings.times.size() && i < bits.size(); ++i) {
        const bool keep = !(bits[i] & SurveyMarkBit::kExcluded) && (want == 0 || (bits[i] & want));
        if (!keep)
            continue;
        // The limits go in before the time is pushed, while the size of out.times is still the
        // place this reading will take.
        AppendLimits(out.limits, int(out.times.size()), LimitsAt(readings.limits, int(i)));
        out.times.push_back(readings.times[i]);
        out.levels.push_back(readings.levels[i]);
        if (i < readings.intervals.size())
            out.intervals.push_back(readings.intervals[i]);
    }
    return out;
}

// Both ends are rounded up: 1500 ms becomes 2 s, and -1500 ms becomes -1 s, as integer division
// already rounds negatives up. A span from 10200 to 10800 becomes 11 to 11, which is empty, as no
// whole second lies in it.
std::vector<TimeSpan> SurveyTimeSpansOf(std::span<const SurveySpan> spans, SurveyMarkKind kind)
{
    // Ceiling division that holds for times before 1970 too.
    const auto ceilSeconds = [](std::int64_t ms) { return ms / 1000 + (ms % 1000 > 0 ? 1 : 0); };
    std::vector<TimeSpan> seconds;
    for (const SurveySpan &s : spans)
        if (s.kind == kind)
            seconds.push_back({ceilSeconds(s.fromMs), ceilSeconds(s.toMs)});
    return seconds;
}
