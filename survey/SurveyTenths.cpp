/*
 * Turns typed decimals into whole tenths and back: text is scaled by ten and must land within 1e-6
 * of an integer in range, so "93.8" gives 938 and "93.85" is refused.
 */
#include "SurveyTenths.h"

#include <cmath>

std::optional<int> ParseSurveyTenths(const QString &text, SurveyTenthsRange range)
{
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    const double tenths = v * 10.0;
    const double whole = std::round(tenths);
    if (std::fabs(tenths - whole) > 1e-6 || whole < range.least || whole > range.most)
        return std::nullopt;
    return int(whole);
}

QString SurveyTenthsText(int tenths) { return QString::number(tenths / 10.0, 'f', 1); }
