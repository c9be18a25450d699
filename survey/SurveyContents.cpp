/*
 * Translates mark kinds to and from their stored names through one table, and works out the drift
 * between the earliest and latest field check.
 */
#include "SurveyContents.h"

#include <algorithm>

namespace {

struct KindName {
    SurveyMarkKind kind;
    const char *name;
};

constexpr KindName kKindNames[] = {
    {SurveyMarkKind::Excluded, "excluded"},
    {SurveyMarkKind::Residual, "residual"},
    {SurveyMarkKind::Specific, "specific"},
    {SurveyMarkKind::Note, "note"},
};

} // namespace

const char *SurveyMarkKindName(SurveyMarkKind kind)
{
    for (const KindName &k : kKindNames)
        if (k.kind == kind)
            return k.name;
    // Reached only by a value missing from the table.
    return "note";
}

std::optional<SurveyMarkKind> SurveyMarkKindFromName(const QString &name)
{
    for (const KindName &k : kKindNames)
        if (name == QLatin1String(k.name))
            return k.kind;
    // The match is case-sensitive; an unknown name gives none rather than a default kind.
    return std::nullopt;
}

std::optional<int> SurveyDriftTenths(const std::vector<SurveyCheck> &checks)
{
    if (checks.size() < 2)
        return std::nullopt;
    // The first and last by time; of two at one time, the one entered first and last.
    const auto byTime = [](const SurveyCheck &a, const SurveyCheck &b) {
        return a.timeMs != b.timeMs ? a.timeMs < b.timeMs : a.n < b.n;
    };
    const auto [first, last] = std::minmax_element(checks.begin(), checks.end(), byTime);
    // Reference 940 read as 941 first (+1) and as 937 last (-3) gives a drift of -4.
    return (last->readingTenths - last->referenceTenths) - (first->readingTenths - first->referenceTenths);
}
