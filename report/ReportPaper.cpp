/*
 * Picks A4 or Letter by looking a territory up in a fixed list. A locale name is first cut down to
 * its language and territory; the default comes from the system locale on Windows and from
 * environment variables elsewhere. What is missing or not listed ends as A4, except in ParsePaper,
 * which returns nothing for a name it does not know.
 */
#include "ReportPaper.h"

#include <QtGlobal>
#include <algorithm>
#include <iterator>

namespace {

// Territories whose locales print on Letter.
constexpr QLocale::Territory kLetterTerritories[] = {
    QLocale::UnitedStates, QLocale::Canada,    QLocale::Mexico,     QLocale::Philippines, QLocale::Bolivia,
    QLocale::Chile,        QLocale::Colombia,  QLocale::CostaRica,  QLocale::Guatemala,   QLocale::Nicaragua,
    QLocale::Panama,       QLocale::PuertoRico, QLocale::ElSalvador, QLocale::Venezuela,
};

} // namespace

QPageSize::PageSizeId PaperForTerritory(QLocale::Territory territory)
{
    return std::find(std::begin(kLetterTerritories), std::end(kLetterTerritories), territory)
                   != std::end(kLetterTerritories)
               ? QPageSize::Letter
               : QPageSize::A4;
}

QPageSize::PageSizeId PaperForLocaleName(const QString &name)
{
    // language_TERRITORY, without ".codeset" or "@modifier"; "C", "POSIX" and the like name no
    // territory.
    QString base = name;
    // Cuts at whichever mark comes first, a missing one counting as the full length: "fr_CA@euro"
    // has no dot, so min(10, 5) leaves "fr_CA".
    base.truncate(std::min(base.indexOf(QLatin1Char('.')) < 0 ? base.size() : base.indexOf(QLatin1Char('.')),
                           base.indexOf(QLatin1Char('@')) < 0 ? base.size() : base.indexOf(QLatin1Char('@'))));
    // QLocale would supply a territory of its own for a bare language such as "en".
    if (!base.contains(QLatin1Char('_')))
        return QPageSize::A4;
    return PaperForTerritory(QLocale(base).territory());
}

QPageSize::PageSizeId DefaultReportPaper()
{
#ifdef Q_OS_WIN
    return PaperForTerritory(QLocale::system().territory());
#else
    // The first variable that is not empty decides alone: LC_ALL=C gives A4 even when LANG is
    // en_US.UTF-8.
    for (const char *variable : {"LC_ALL", "LC_PAPER", "LANG"}) {
        const QString value = qEnvironmentVariable(variable);
        if (!value.isEmpty())
            return PaperForLocaleName(value);
    }
    return QPageSize::A4;
#endif
}

std::optional<QPageSize::PageSizeId> ParsePaper(const QString &name)
{
    if (name.compare(QLatin1String("a4"), Qt::CaseInsensitive) == 0)
        return QPageSize::A4;
    if (name.compare(QLatin1String("letter"), Qt::CaseInsensitive) == 0)
        return QPageSize::Letter;
    return std::nullopt;
}
