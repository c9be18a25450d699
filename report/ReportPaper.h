#pragma once
// The paper a report is laid out on: A4, or Letter where the locale uses it (the Americas from
// Canada to Chile, the Philippines), as the C library's paper tables have it. On Linux the
// locale is the one that decides paper: LC_ALL, else LC_PAPER, else LANG.

#include <QLocale>
#include <QPageSize>
#include <QString>
#include <optional>

// Letter for a locale of a territory that uses it, else A4.
QPageSize::PageSizeId PaperForTerritory(QLocale::Territory territory);

// The paper of a locale name as the environment gives it ("en_US.UTF-8", "fr_CA@euro", "C").
QPageSize::PageSizeId PaperForLocaleName(const QString &name);

// The paper of the user's locale.
QPageSize::PageSizeId DefaultReportPaper();

// "a4" or "letter", in any case; nothing for another name.
std::optional<QPageSize::PageSizeId> ParsePaper(const QString &name);
