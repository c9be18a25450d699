/*
 * Turns the assessment settings into key/value texts and back. Two tables pair each name with a
 * pointer to its member, so the parser and the writer of a text share the same names and order.
 * AssessmentSettingsOf picks a parser by key, and AssessmentSettingPairs writes only the settings
 * that are present. From a parser, nullopt means the text was refused; in the settings it means
 * nothing is kept.
 */
#include "AssessmentSettings.h"

#include <QRegularExpression>
#include <iterator>

namespace {

struct Named {
    const char *name;
    int RatingCorrections::*field;
};

constexpr Named kCorrectionNames[] = {{"tonal", &RatingCorrections::tonal},
                                      {"impulsive", &RatingCorrections::impulsive},
                                      {"intermittent", &RatingCorrections::intermittent},
                                      {"other", &RatingCorrections::other}};

struct RuleName {
    const char *name;
    bool OccupationalRuleSet::*field;
};

constexpr RuleName kRuleNames[] = {{"oshaPel", &OccupationalRuleSet::oshaPel},
                                   {"oshaHc", &OccupationalRuleSet::oshaHc},
                                   {"niosh", &OccupationalRuleSet::niosh},
                                   {"lex8h", &OccupationalRuleSet::lex8h}};

} // namespace

std::optional<OccupationalRuleSet> ParseOccupationalRules(const QString &text)
{
    OccupationalRuleSet rules;
    // Splitting an empty text would give one empty part, which matches no name and would be
    // refused. Returned here, it is a set with no rule on, which differs from nullopt.
    if (text.isEmpty())
        return rules;
    for (const QString &part : text.split(QLatin1Char(','))) {
        std::size_t n = 0;
        while (n < std::size(kRuleNames) && part != QLatin1String(kRuleNames[n].name))
            ++n;
        // Reaching the table's end means an unknown name, and a member already true means a name
        // given twice. The end is tested first, so the table is not indexed past it.
        if (n == std::size(kRuleNames) || rules.*(kRuleNames[n].field))
            return std::nullopt;
        rules.*(kRuleNames[n].field) = true;
    }
    return rules;
}

QString OccupationalRulesSetting(const OccupationalRuleSet &rules)
{
    QStringList parts;
    for (const RuleName &n : kRuleNames)
        if (rules.*(n.field))
            parts << QLatin1String(n.name);
    return parts.join(QLatin1Char(','));
}

std::optional<RatingCorrections> ParseRatingCorrections(const QString &text)
{
    // Takes one digit only, so "tonal=12" fails here, while "tonal=5" passes and is refused by
    // ValidCorrections below. An empty text fails as well, unlike in ParseOccupationalRules.
    static const QRegularExpression item(QStringLiteral("^([a-z]+)=(\\d)$"));
    RatingCorrections corrections;
    // Zero is an allowed value, so the member cannot show that its name was already given;
    // "tonal=0,tonal=2" is refused through this array.
    bool seen[std::size(kCorrectionNames)] = {};
    for (const QString &part : text.split(QLatin1Char(','))) {
        const QRegularExpressionMatch m = item.match(part);
        if (!m.hasMatch())
            return std::nullopt;
        std::size_t n = 0;
        while (n < std::size(kCorrectionNames) && m.captured(1) != QLatin1String(kCorrectionNames[n].name))
            ++n;
        if (n == std::size(kCorrectionNames) || seen[n])
            return std::nullopt;
        seen[n] = true;
        corrections.*(kCorrectionNames[n].field) = m.captured(2).toInt();
    }
    // Names not given stay at 0, so "tonal=2" alone is accepted.
    if (!ValidCorrections(corrections))
        return std::nullopt;
    return corrections;
}

QString RatingCorrectionsSetting(const RatingCorrections &corrections)
{
    QStringList parts;
    for (const Named &n : kCorrectionNames)
        parts << QStringLiteral("%1=%2").arg(QLatin1String(n.name)).arg(corrections.*(n.field));
    return parts.join(QLatin1Char(','));
}

AssessmentSettings AssessmentSettingsOf(const std::vector<SettingPair> &pairs, QStringList *problems)
{
    AssessmentSettings settings;
    // problems may be null; the value is cut to 80 characters to keep the line short.
    const auto bad = [problems](const QString &key, const QString &value) {
        if (problems)
            *problems << QStringLiteral("the stored %1 '%2' do not read; they are left out").arg(key, value.left(80));
    };
    // When a key comes twice the later pair decides, even if its value does not read: the earlier
    // setting is then cleared.
    for (const auto &[key, value] : pairs) {
        if (key == QLatin1String(AssessmentSettingKey::kLimits)) {
            // An empty text keeps no limits: what a user who cleared them stored.
            settings.limits = value.isEmpty() ? std::nullopt : ParsePeriodLimits(value);
            if (!value.isEmpty() && !settings.limits)
                bad(key, value);
        } else if (key == QLatin1String(AssessmentSettingKey::kCorrections)) {
            settings.corrections = ParseRatingCorrections(value);
            if (!settings.corrections)
                bad(key, value);
        } else if (key == QLatin1String(AssessmentSettingKey::kOccupational)) {
            settings.occupational = ParseOccupationalRules(value);
            if (!settings.occupational)
                bad(key, value);
        }
    }
    return settings;
}

std::vector<SettingPair> AssessmentSettingPairs(const AssessmentSettings &settings)
{
    std::vector<SettingPair> pairs;
    if (settings.limits)
        pairs.emplace_back(QString::fromLatin1(AssessmentSettingKey::kLimits), PeriodLimitsSetting(*settings.limits));
    if (settings.corrections)
        pairs.emplace_back(QString::fromLatin1(AssessmentSettingKey::kCorrections),
                           RatingCorrectionsSetting(*settings.corrections));
    // A set that is present but has no rule on still gives a pair, with an empty text, and reads
    // back as the same set.
    if (settings.occupational)
        pairs.emplace_back(QString::fromLatin1(AssessmentSettingKey::kOccupational),
                           OccupationalRulesSetting(*settings.occupational));
    return pairs;
}
