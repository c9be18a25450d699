/*
 * Formats a survey's counted, excluded, residual and specific figures as statistics rows.
 * SurveyStatsRows fixes the order and leaves out a kind without marks, and AddKind writes the rows
 * of one kind, so residual and specific always read alike.
 */
#include "SurveyStatsRows.h"

namespace {

QString Db(double level) { return QString::number(level, 'f', 1) + QStringLiteral(" dB"); }

// Only exactly 1 is singular: "1 reading", but "0 readings" and "2 readings".
QString CountText(int count, std::int64_t seconds)
{
    return QStringLiteral("%1 reading%2, %3").arg(count).arg(QLatin1String(count == 1 ? "" : "s")).arg(StatsDurationText(seconds));
}

void AddKind(std::vector<StatsRow> &rows, const QString &name, const SurveyKindFigures &kind)
{
    rows.push_back({name, CountText(kind.count, kind.seconds)});
    // A kind whose spans hold no counted reading has no figures: said, never zeros.
    if (!kind.stats) {
        // One "-" under Leq stands for all four levels; returning here also keeps the empty stats
        // from being dereferenced below.
        rows.push_back({name + QStringLiteral(" Leq"), QStringLiteral("-")});
        return;
    }
    rows.push_back({name + QStringLiteral(" Leq"), Db(kind.stats->leq)});
    rows.push_back({name + QStringLiteral(" L90"), Db(kind.stats->l90)});
    rows.push_back({name + QStringLiteral(" L10"), Db(kind.stats->l10)});
    rows.push_back({name + QStringLiteral(" Lmax"), Db(kind.stats->lmax)});
}

} // namespace

// The flags say whether marks of a kind exist, which the figures alone do not decide: a marked
// kind without readings still gets its count row and a "-".
std::vector<StatsRow> SurveyStatsRows(const SurveyFigures &figures, bool residualMarked, bool specificMarked)
{
    std::vector<StatsRow> rows;
    rows.push_back({QStringLiteral("Counted"), QStringLiteral("%1 reading%2, after exclusions")
                                                   .arg(figures.counted.times.size())
                                                   .arg(QLatin1String(figures.counted.times.size() == 1 ? "" : "s"))});
    rows.push_back({QStringLiteral("Excluded"), CountText(figures.excludedCount, figures.excludedSeconds)});
    if (residualMarked)
        AddKind(rows, QStringLiteral("Residual"), figures.residual);
    if (specificMarked)
        AddKind(rows, QStringLiteral("Specific"), figures.specific);
    return rows;
}
