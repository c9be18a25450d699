#include "SetParamForm.h"

#include "IntegerText.h"
#include "ParamTextCheck.h"

#include "CTestCtrl.h"
#include "LiveTexts.h"
#include "ParamTexts.h"
#include "SetParamTemplate.h"

#include <algorithm>
#include <climits>

namespace {

namespace Id = SetParamId;

// The range messages of the interval and total fields carry zero-width spaces after "range ":
// one in the interval's, two in the total's. They are part of the program's texts.
const char kIntervalRangeMessage[] = "The value range \u200Bshould be between 1-%d!";
const char kTotalRangeMessage[] = "The value range \u200B\u200Bshould be between %d-%d!";

// The meter shows UNDER at or below the low limit and OVER at or above the high one: with the
// low limit not below the high one a reading could be both.
const char kLimitsOrderMessage[] = "Please enter a low limit below the high limit: %d dB is not below %d dB.";

inline constexpr int kMinAddress = 1;
inline constexpr int kMaxAddress = 254;
inline constexpr int kMaxIntervalSecMin = 60;
inline constexpr int kMaxIntervalHours = 24;
inline constexpr int kUnitMinutes = 1;
inline constexpr int kUnitHours = 2;
// OK reads the total list's field through a 20-character buffer: its first 19 characters.
inline constexpr qsizetype kTotalFieldChars = 19;

bool IsBlank(QChar c) { return c == u' ' || c == u'\t'; }
bool IsSpace(QChar c) { return IsBlank(c) || c == u'\n' || c == u'\r' || c == u'\v' || c == u'\f'; }
bool IsDigit(QChar c) { return c >= u'0' && c <= u'9'; }

// The unsigned number a field holds, leading blanks allowed; 0 when it holds anything else or
// a number beyond 32 bits.
std::uint32_t FieldNumber(const QString &text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsBlank(text.at(i)))
        ++i;
    if (i == n)
        return 0;
    unsigned long long value = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text.at(i)))
            return 0;
        value = value * 10 + (text.at(i).unicode() - u'0');
        if (value > UINT32_MAX)
            return 0;
    }
    return static_cast<std::uint32_t>(value);
}

// The number at the start of a text: white space, a sign, digits, anything after ignored;
// 0 when there are no digits; held at the limits of int.
int LeadingNumber(QStringView text)
{
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && IsSpace(text.at(i)))
        ++i;
    bool negative = false;
    if (i < n && (text.at(i) == u'+' || text.at(i) == u'-'))
        negative = text.at(i++) == u'-';
    long long value = 0;
    for (; i < n && IsDigit(text.at(i)); ++i)
        value = std::min(value * 10 + (text.at(i).unicode() - u'0'), static_cast<long long>(INT_MAX) + 1);
    if (negative)
        return static_cast<int>(std::max(-value, static_cast<long long>(INT_MIN)));
    return static_cast<int>(std::min(value, static_cast<long long>(INT_MAX)));
}

int LargestInterval(int unit) { return unit == kUnitHours ? kMaxIntervalHours : kMaxIntervalSecMin; }

int LargestTotal() { return TotalRecordChoices().back(); }

int ShownLimit(std::uint16_t tenths)
{
    if (tenths > NoiseLimits::kCeilingTenths)
        return NoiseLimits::kMaxDb;
    return RoundLimit(tenths);
}

std::uint16_t StoredLimit(int db)
{
    const int tenths = static_cast<int>(static_cast<float>(db) * 10.0f + 0.5f);
    return static_cast<std::uint16_t>(std::clamp(tenths, 0, NoiseLimits::kCeilingTenths));
}

FieldMessage Warning(int id, const QString &text) { return {id, UserPrompts::Icon::Warning, text}; }

FieldMessage IntervalMessage(int unit)
{
    return {Id::Interval, UserPrompts::Icon::Information, FormatMessage(kIntervalRangeMessage, LargestInterval(unit))};
}

// An integer field read on OK: its value, or the message of the failed check.
std::optional<FieldMessage> ReadInteger(const QString &text, int id, int low, int high, long long &value)
{
    if (std::optional<QString> message = IntegerFieldMessage(text, low, high))
        return Warning(id, *message);
    value = *ScanInteger(text);
    return std::nullopt;
}

std::optional<FieldMessage> CheckText(const std::optional<QString> &message, int id)
{
    if (message)
        return Warning(id, *message);
    return std::nullopt;
}

} // namespace

ParamBlock SetParamForm::OpeningBlock(const ParamBlock &block)
{
    return block.settingTime == 0 ? DefaultParamBlock() : block;
}

SetParamFields SetParamForm::Show(const ParamBlock &block)
{
    SetParamFields fields;
    m_nAddress = std::clamp<unsigned>(block.address, kMinAddress, kMaxAddress);

    // The same conversion as the parameter lists: serial bytes as Latin-1, name up to its 0.
    ParamTexts texts;
    BuildParamTexts(texts, &block, kNoiseLoggerType);
    m_strSerial = texts[RowSerialNumber];
    m_strTestName = texts[RowTestName];

    fields.total = QString::number(std::clamp<int>(block.totalRecords, 1, ParamLimits::kMaxTotalRecords));

    m_nInterval = block.intervalValue;
    fields.intervalUnit = block.intervalUnit < IntervalUnitNames().size() ? block.intervalUnit : -1;

    const auto periods = WorkLedPeriods();
    const auto led = std::find(periods.begin(), periods.end(), block.workLedPeriod);
    fields.workLed = led == periods.end() ? 0 : static_cast<int>(led - periods.begin());

    m_nNoiseLow = ShownLimit(block.alarmLow);
    m_nNoiseHigh = ShownLimit(block.alarmHigh);
    m_nSpeed = std::min<int>(block.sampleSpeed, 1);
    m_nWeighting = std::min<int>(block.weighting, 1);
    m_nStartMode = block.startMode != 0 ? 1 : 0;

    fields.address = QString::number(m_nAddress);
    fields.serial = m_strSerial;
    fields.interval = QString::number(m_nInterval);
    fields.testName = m_strTestName;
    fields.noiseLow = QString::number(m_nNoiseLow);
    fields.noiseHigh = QString::number(m_nNoiseHigh);
    fields.speed = m_nSpeed;
    fields.weighting = m_nWeighting;
    fields.startMode = m_nStartMode;

    m_strDuration = DurationOf(fields.total, fields.interval, fields.intervalUnit);
    fields.duration = m_strDuration;
    return fields;
}

QString SetParamForm::DurationOf(const QString &totalText, const QString &intervalText, int unit)
{
    // In signed 64 bits: every total and interval the fields can hold (each within 32 bits)
    // multiplies out exactly, a negative total gives a negative duration, and the longest
    // recording's seconds need more than 32 bits.
    const std::int64_t total = LeadingNumber(totalText);
    const std::int64_t interval = FieldNumber(intervalText);
    const std::int64_t scale = unit == kUnitMinutes ? 60 : unit == kUnitHours ? 3600 : 1;
    return DurationText(interval * total * scale);
}

std::optional<FieldMessage> SetParamForm::CheckIntervalTyped(const QString &intervalText, int unit)
{
    const std::uint32_t value = FieldNumber(intervalText);
    if (value >= 1 && value <= static_cast<std::uint32_t>(LargestInterval(unit)))
        return std::nullopt;
    return IntervalMessage(unit);
}

std::optional<FieldMessage> SetParamForm::CheckTotalTyped(const QString &totalText)
{
    const std::uint32_t value = FieldNumber(totalText);
    if (value >= 1 && value <= static_cast<std::uint32_t>(LargestTotal()))
        return std::nullopt;
    return FieldMessage{Id::Total, UserPrompts::Icon::Information,
                        FormatMessage(kTotalRangeMessage, 1, LargestTotal())};
}

std::optional<FieldMessage> SetParamForm::Accept(const SetParamFields &fields, ParamBlock &block)
{
    if (std::optional<FieldMessage> failed = ReadMembers(fields))
        return failed;
    ParamBlock built = block;
    BuildBlock(fields, built);
    block = built;
    return std::nullopt;
}

std::optional<FieldMessage> SetParamForm::ReadMembers(const SetParamFields &fields)
{
    long long value = 0;
    if (auto failed = ReadInteger(fields.address, Id::Address, kMinAddress, kMaxAddress, value))
        return failed;
    m_nAddress = static_cast<unsigned>(value);

    if (auto failed = CheckText(SerialTextMessage(fields.serial), Id::Serial))
        return failed;
    m_strSerial = fields.serial;

    // The interval is checked like the other fields: only its low byte reaches the block, so
    // an entry out of range would be stored as some other interval.
    const std::optional<long long> interval = ScanInteger(fields.interval);
    if (!interval)
        return Warning(Id::Interval, QString::fromLatin1(kNotIntegerMessage));
    if (*interval < 1 || *interval > LargestInterval(fields.intervalUnit))
        return IntervalMessage(fields.intervalUnit);
    m_nInterval = static_cast<unsigned>(*interval);

    if (auto failed = CheckText(TestNameTextMessage(fields.testName), Id::TestName))
        return failed;
    m_strTestName = fields.testName;

    if (auto failed = ReadInteger(fields.noiseLow, Id::NoiseLow, NoiseLimits::kMinDb, NoiseLimits::kMaxDb, value))
        return failed;
    m_nNoiseLow = static_cast<int>(value);
    if (auto failed = ReadInteger(fields.noiseHigh, Id::NoiseHigh, NoiseLimits::kMinDb, NoiseLimits::kMaxDb, value))
        return failed;
    m_nNoiseHigh = static_cast<int>(value);
    if (m_nNoiseLow >= m_nNoiseHigh)
        return Warning(Id::NoiseLow, FormatMessage(kLimitsOrderMessage, m_nNoiseLow, m_nNoiseHigh));

    m_strDuration = fields.duration;
    m_nSpeed = fields.speed;
    m_nWeighting = fields.weighting;
    m_nStartMode = fields.startMode;
    return std::nullopt;
}

void SetParamForm::BuildBlock(const SetParamFields &fields, ParamBlock &block) const
{
    block.address = static_cast<std::uint8_t>(m_nAddress);

    // Texts shorter than their field end with a 0; what lies beyond that is left as it was. The
    // checks on OK let through only texts that fit: every serial character one byte, the name
    // whole in its units.
    const qsizetype serialChars = std::min<qsizetype>(m_strSerial.size(), ParamLimits::kSerialChars);
    for (qsizetype i = 0; i < serialChars; ++i)
        block.serialNumber[i] = static_cast<std::uint8_t>(m_strSerial.at(i).unicode());
    if (serialChars < ParamLimits::kSerialChars)
        block.serialNumber[serialChars] = 0;

    const qsizetype nameUnits = std::min<qsizetype>(m_strTestName.size(), ParamLimits::kTestNameChars);
    for (qsizetype i = 0; i < nameUnits; ++i)
        block.testName[i] = m_strTestName.at(i).unicode();
    if (nameUnits < ParamLimits::kTestNameChars)
        block.testName[nameUnits] = 0;

    const int total = LeadingNumber(QStringView(fields.total).left(kTotalFieldChars));
    block.totalRecords = static_cast<std::uint16_t>(std::clamp(total, 1, ParamLimits::kMaxTotalRecords));

    block.intervalValue = static_cast<std::uint8_t>(m_nInterval);
    // With no unit selected (a block holding an unknown unit) the dialog counted in seconds;
    // store that rather than the list's "no selection".
    block.intervalUnit = static_cast<std::uint8_t>(std::max(fields.intervalUnit, 0));

    const auto periods = WorkLedPeriods();
    const int led = std::clamp(fields.workLed, 0, static_cast<int>(periods.size()) - 1);
    block.workLedPeriod = periods[static_cast<std::size_t>(led)];

    block.alarmLow = StoredLimit(m_nNoiseLow);
    block.alarmHigh = StoredLimit(m_nNoiseHigh);
    block.sampleSpeed = static_cast<std::uint8_t>(m_nSpeed);
    block.weighting = static_cast<std::uint8_t>(m_nWeighting);
    block.spareWord = 0;
    block.startMode = m_nStartMode != 0 ? 1 : 0;
}
