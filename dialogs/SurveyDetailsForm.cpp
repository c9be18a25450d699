/*
 * Turns typed checks and conditions into survey values, and survey values into texts for the
 * dialog. An entry is trimmed, parsed field by field and refused at the first bad field, with the
 * reason in why; only a complete value is returned. The row functions go the other way, from
 * tenths and milliseconds to one text per column. No state is kept between calls, so their order
 * is free.
 */
#include "SurveyDetailsForm.h"

#include "SurveySchema.h"
#include "SurveyTenths.h"
#include "SurveyTime.h"

#include <cstdlib>

namespace {

const QString kNone = QStringLiteral("-");

// The limits are held in tenths, so a most of 1400 is shown as 140.
QString Range(SurveyTenthsRange range)
{
    return QStringLiteral("from %1 to %2, to a tenth").arg(range.least / 10).arg(range.most / 10);
}

// Only values above zero get a plus here: 3 does, while 0 and -3 go through as SurveyTenthsText
// writes them.
QString Signed(int tenths) { return (tenths > 0 ? QStringLiteral("+") : QString()) + SurveyTenthsText(tenths); }

// A span typed as two times; the line that says why not.
QString ReadSpan(const QString &fromText, const QString &toText, std::int64_t &fromMs, std::int64_t &toMs)
{
    QString why;
    const std::optional<std::int64_t> from = ParseSurveyTime(fromText.trimmed(), why);
    if (!from)
        return QStringLiteral("From: %1").arg(why);
    const std::optional<std::int64_t> to = ParseSurveyTime(toText.trimmed(), why);
    if (!to)
        return QStringLiteral("To: %1").arg(why);
    if (*to <= *from)
        return QStringLiteral("To must come after From.");
    // The outputs are written only once both times have passed, so a refused span leaves the
    // caller's values alone. The empty text returned means success.
    fromMs = *from;
    toMs = *to;
    return {};
}

} // namespace

std::optional<SurveyCheck> ReadCheckEntry(const SurveyCheckEntry &entry, QString &why)
{
    SurveyCheck check;
    const std::optional<std::int64_t> time = ParseSurveyTime(entry.time.trimmed(), why);
    if (!time) {
        why = QStringLiteral("Time: %1").arg(why);
        return std::nullopt;
    }
    check.timeMs = *time;
    const std::optional<int> reference = ParseSurveyTenths(entry.reference.trimmed(), kSurveyLevelRange);
    const std::optional<int> reading = ParseSurveyTenths(entry.reading.trimmed(), kSurveyLevelRange);
    // Both levels are parsed before either is judged. When both are bad the message names
    // Reference; it names Reading only when the reference was good.
    if (!reference || !reading) {
        why = QStringLiteral("%1 takes a level in dB %2.")
                  .arg(reference ? QStringLiteral("Reading") : QStringLiteral("Reference"), Range(kSurveyLevelRange));
        return std::nullopt;
    }
    check.referenceTenths = *reference;
    check.readingTenths = *reading;
    check.calibrator = entry.calibrator.trimmed();
    return check;
}

std::optional<SurveyCondition> ReadConditionEntry(const SurveyConditionEntry &entry, QString &why)
{
    SurveyCondition c;
    if (why = ReadSpan(entry.from, entry.to, c.fromMs, c.toMs); !why.isEmpty())
        return std::nullopt;
    if (const QString wind = entry.wind.trimmed(); !wind.isEmpty()) {
        c.windTenths = ParseSurveyTenths(wind, kSurveyWindRange);
        // An empty optional stands for no wind given, so a failed parse has to return here;
        // otherwise a mistyped value would pass as a blank and be shown as a dash. Temperature
        // follows the same rule.
        if (!c.windTenths) {
            why = QStringLiteral("Wind takes m/s %1.").arg(Range(kSurveyWindRange));
            return std::nullopt;
        }
    }
    if (const QString temperature = entry.temperature.trimmed(); !temperature.isEmpty()) {
        c.temperatureTenths = ParseSurveyTenths(temperature, kSurveyTemperatureRange);
        if (!c.temperatureTenths) {
            why = QStringLiteral("Temperature takes degrees C %1.").arg(Range(kSurveyTemperatureRange));
            return std::nullopt;
        }
    }
    c.rain = entry.rain;
    c.invalid = entry.invalid;
    c.text = entry.note.trimmed();
    return c;
}

SurveyDriftLine DriftLine(const std::vector<SurveyCheck> &checks)
{
    const std::optional<int> drift = SurveyDriftTenths(checks);
    if (!drift)
        return {QStringLiteral("Drift: - (it takes two checks)"), false};
    SurveyDriftLine line{QStringLiteral("Drift: %1 dB").arg(Signed(*drift)), false};
    // The sign is dropped, so a fall counts like a rise, and the limit itself still passes: with a
    // limit of 5 tenths, -5 gives no warning and -6 does.
    if (std::abs(*drift) > kSurveyDriftWarningTenths) {
        line.warning = true;
        line.text += QStringLiteral(": more than %1 dB, the report warns of it")
                         .arg(SurveyTenthsText(kSurveyDriftWarningTenths));
    }
    return line;
}

QStringList SourceHeaders()
{
    return {QStringLiteral("No."),     QStringLiteral("Name"),  QStringLiteral("Kind"), QStringLiteral("Serial"),
            QStringLiteral("Readings"), QStringLiteral("First"), QStringLiteral("Last"), QStringLiteral("SHA-256")};
}

QStringList SourceRow(const SurveySourceInfo &s)
{
    return {QString::number(s.n),
            s.name,
            s.kind + (s.snapshot ? QStringLiteral(" (snapshot)") : QString()),
            s.serialNumber,
            QString::number(s.readings),
            s.firstMs ? SurveyTimeText(*s.firstMs) : kNone,
            s.lastMs ? SurveyTimeText(*s.lastMs) : kNone,
            s.sha256};
}

QStringList CheckHeaders()
{
    return {QStringLiteral("No."), QStringLiteral("Time"), QStringLiteral("Calibrator"), QStringLiteral("Reference (dB)"),
            QStringLiteral("Reading (dB)"), QStringLiteral("Difference (dB)")};
}

QStringList CheckRow(const SurveyCheck &c)
{
    // The difference is reading minus reference, so a high reading shows a plus: 943 against 940
    // gives 3 tenths.
    return {QString::number(c.n),
            SurveyTimeText(c.timeMs),
            c.calibrator,
            SurveyTenthsText(c.referenceTenths),
            SurveyTenthsText(c.readingTenths),
            Signed(c.readingTenths - c.referenceTenths)};
}

QStringList ConditionHeaders()
{
    return {QStringLiteral("No."),  QStringLiteral("From"),            QStringLiteral("To"),
            QStringLiteral("Wind (m/s)"), QStringLiteral("Rain"), QStringLiteral("Temperature (°C)"),
            QStringLiteral("Invalid"), QStringLiteral("Note")};
}

QStringList ConditionRow(const SurveyCondition &c)
{
    const auto yes = [](bool b) { return b ? QStringLiteral("yes") : QStringLiteral("no"); };
    // The optionals are tested for presence, not value, so a wind or temperature of 0 is shown as
    // a number and only a missing one as a dash.
    return {QString::number(c.n),
            SurveyTimeText(c.fromMs),
            SurveyTimeText(c.toMs),
            c.windTenths ? SurveyTenthsText(*c.windTenths) : kNone,
            yes(c.rain),
            c.temperatureTenths ? SurveyTenthsText(*c.temperatureTenths) : kNone,
            yes(c.invalid),
            c.text};
}

std::vector<SurveyFactChange> FactChanges(const SurveyFacts &was, const SurveyFacts &now)
{
    namespace M = SurveySchema::Meta;
    // Pairs each stored key with its member. A fact left out of this table is never compared, so a
    // new one must be added here too. Changes come out in this order.
    const std::pair<const char *, QString SurveyFacts::*> facts[] = {
        {M::kTitle, &SurveyFacts::title},          {M::kSite, &SurveyFacts::site},
        {M::kClient, &SurveyFacts::client},        {M::kOperator, &SurveyFacts::operatorName},
        {M::kPurpose, &SurveyFacts::purpose},      {M::kNotes, &SurveyFacts::notes},
    };
    std::vector<SurveyFactChange> changes;
    for (const auto &[key, field] : facts)
        if (was.*field != now.*field)
            changes.push_back({key, now.*field});
    return changes;
}
