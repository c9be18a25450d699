/*
 * Turns the typed values into settings and settings back into typed values. One table pairs each
 * text member with its limit member, and both directions walk it, so a limit is read and shown by
 * the same row. Reading stops at the first field that fails and gives no settings at all, never a
 * part of them.
 */
#include "AssessmentForm.h"

namespace {

struct LimitField {
    const char *key;   // the name --limits gives it
    const char *label; // the dialog's
    QString AssessmentFormValues::*text;
    std::optional<double> PeriodLimitSet::*limit;
};

// The order of the rows decides which of several bad fields is named first.
constexpr LimitField kLimitFields[] = {
    {"day", "Day", &AssessmentFormValues::day, &PeriodLimitSet::day},
    {"evening", "Evening", &AssessmentFormValues::evening, &PeriodLimitSet::evening},
    {"night", "Night", &AssessmentFormValues::night, &PeriodLimitSet::night},
    {"lden", "Lden", &AssessmentFormValues::lden, &PeriodLimitSet::lden},
    {"lnight", "Lnight", &AssessmentFormValues::lnight, &PeriodLimitSet::lnight},
    {"nightmax", "Night maximum", &AssessmentFormValues::nightMax, &PeriodLimitSet::nightMax},
};

} // namespace

std::optional<AssessmentSettings> AssessmentSettingsOfForm(const AssessmentFormValues &values, QString *why)
{
    PeriodLimitSet limits;
    for (const LimitField &f : kLimitFields) {
        const QString text = (values.*(f.text)).trimmed();
        if (text.isEmpty())
            continue;
        // One rule for a level, whether typed here or given to the companion.
        const std::optional<PeriodLimitSet> one =
            text.contains(QLatin1Char(',')) ? std::nullopt : ParsePeriodLimits(QLatin1String(f.key) + QLatin1Char('=') + text);
        // Empty for text the parser refuses and also for text with a comma, such as 55,5, which
        // never reaches the parser.
        if (!one) {
            if (why)
                *why = QStringLiteral("%1 limit: '%2' is no level from 0 to 200 dB to 0.1 dB.")
                           .arg(QLatin1String(f.label), text.left(20));
            return std::nullopt;
        }
        limits.*(f.limit) = (*one).*(f.limit);
    }
    if (!ValidCorrections(values.corrections)) {
        if (why)
            *why = QStringLiteral("The corrections are not those the rating method allows.");
        return std::nullopt;
    }
    AssessmentSettings settings;
    // With every field empty, limits stays unset, while the corrections and rules below are stored
    // even at their defaults.
    if (limits.Any())
        settings.limits = limits;
    settings.corrections = values.corrections;
    settings.occupational = values.rules;
    return settings;
}

AssessmentFormValues AssessmentFormOf(const AssessmentSettings &settings)
{
    // A limit is written with one decimal, so 55 comes back as 55.0.
    AssessmentFormValues values;
    if (settings.limits)
        for (const LimitField &f : kLimitFields)
            if (const std::optional<double> &v = (*settings.limits).*(f.limit))
                values.*(f.text) = QString::number(*v, 'f', 1);
    values.corrections = settings.corrections.value_or(RatingCorrections{});
    values.rules = settings.occupational.value_or(OccupationalRuleSet{});
    return values;
}
