/*
 * Maps a survey's marked spans to the trend's bands and names their kinds in a legend. Spans
 * become time bands first, then places among the records, and the legend is made from those
 * places, so it names only kinds that got a band there.
 */
#include "SurveyTrendBands.h"

#include <QStringList>
#include <algorithm>

namespace {

TrendBandKind BandKindOf(SurveyMarkKind kind)
{
    // There is no default case, so a compiler that checks switches can point out a new mark kind
    // not handled here.
    switch (kind) {
    case SurveyMarkKind::Excluded: return TrendBandKind::Excluded;
    case SurveyMarkKind::Residual: return TrendBandKind::Residual;
    case SurveyMarkKind::Specific: return TrendBandKind::Specific;
    case SurveyMarkKind::Note: break;
    }
    return TrendBandKind::Note;
}

} // namespace

std::vector<TrendTimeBand> SurveyTrendBandsOf(std::span<const SurveySpan> spans)
{
    std::vector<TrendTimeBand> bands;
    bands.reserve(spans.size());
    // Two passes keep the given order within each group: excluded, residual, note becomes
    // residual, note, excluded. Each span matches exactly one pass, so the reserved size is exact.
    for (const bool excluded : {false, true})
        for (const SurveySpan &span : spans)
            if ((span.kind == SurveyMarkKind::Excluded) == excluded)
                bands.push_back({span.fromMs, span.toMs, BandKindOf(span.kind)});
    return bands;
}

std::vector<TrendPlaceBand> SurveyTrendPlacesOf(std::span<const std::int64_t> times, std::span<const SurveySpan> spans)
{
    const std::vector<TrendTimeBand> bands = SurveyTrendBandsOf(spans);
    return TrendPlaceBandsOf(times, bands);
}

QString SurveyTrendLegendOf(std::span<const TrendPlaceBand> bands)
{
    struct Entry {
        TrendBandKind kind;
        const char *text;
    };
    static constexpr Entry kEntries[] = {{TrendBandKind::Excluded, "excluded (hatched grey)"},
                                         {TrendBandKind::Residual, "residual (blue)"},
                                         {TrendBandKind::Specific, "specific (orange)"},
                                         {TrendBandKind::Note, "note (bar at the top)"}};
    QStringList shown;
    // Walking the entries rather than the bands fixes the order and names a kind once, however
    // many bands it has.
    for (const Entry &e : kEntries)
        if (std::any_of(bands.begin(), bands.end(), [&](const TrendPlaceBand &b) { return b.kind == e.kind; }))
            shown << QString::fromLatin1(e.text);
    return shown.isEmpty() ? QString() : QStringLiteral("Marks: ") + shown.join(QStringLiteral(", "));
}
