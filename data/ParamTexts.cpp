/*
 * Turns a ParamBlock into the strings of a parameter list, each stored in ParamTexts under its row
 * id. BuildParamTexts empties the slots first and fills them only for the noise logger type, so a
 * blank text means the row has nothing to show. ParamRowsOf supplies the display order and
 * ParamRowTitle the captions, both from constant tables here. A new row therefore needs an entry
 * in both tables and a value in BuildParamTexts.
 */
#include "ParamTexts.h"

#include "CTestCtrl.h"
#include "DeviceTime.h"

namespace {

struct RowTitle {
    int row;
    const char *title;
};

const RowTitle kRowTitles[] = {
    {RowAddress, "Address"},
    {RowSerialNumber, "Serial Number"},
    {RowTestName, "Test Name"},
    {RowSettingTime, "Setting Time"},
    {RowTotalRecords, "Total Records"},
    {RowRecordInterval, "Record Interval"},
    {RowStartMode, "Immediately/Manual"},
    {RowNoiseAlarm, "Noise Alarm"},
    {RowNoiseSampleLevel, "Noise Sample Level"},
    {RowNoiseLevel, "Noise Level"},
    {RowStartTime, "Start Time"},
    {RowTestRecords, "Test Records"},
    {RowIsNoiseAlarm, "Is Noise Alarm"},
};

const int kNoiseLoggerRows[] = {RowAddress, RowSerialNumber, RowTestName, RowSettingTime, RowTotalRecords,
                                RowRecordInterval, RowStartMode, RowNoiseAlarm, RowNoiseSampleLevel,
                                RowNoiseLevel, RowStartTime, RowTestRecords, RowIsNoiseAlarm};

// Indexed by intervalUnit % 3, so an out-of-range unit stays inside the table: 4 reads as "Min".
const char *const kIntervalUnits[] = {"Sec", "Min", "Hour"};

// Ends at the first zero byte or at the end of the array, so a serial number that fills its field
// needs no terminator.
QString SerialText(const ParamBlock &block)
{
    QString text;
    for (std::uint8_t byte : block.serialNumber) {
        if (byte == 0)
            break;
        text.append(QChar(byte)); // byte value as the character code (Latin-1)
    }
    return text;
}

QString TestNameText(const ParamBlock &block)
{
    QString text;
    for (int i = 0; i < ParamLimits::kTestNameChars; ++i) {
        const std::uint16_t unit = block.testName[i];
        if (unit == 0)
            break;
        text.append(QChar(unit));
    }
    return text;
}

} // namespace

QString ParamRowTitle(int row)
{
    for (const RowTitle &t : kRowTitles)
        if (t.row == row)
            return QString::fromLatin1(t.title);
    return QString();
}

std::span<const int> ParamRowsOf(int deviceType)
{
    if (deviceType == kNoiseLoggerType)
        return kNoiseLoggerRows;
    // An empty span lets a caller loop over the rows without testing the type first.
    return {};
}

int RoundLimit(std::uint16_t tenths)
{
    // Adding a half before the cast truncates rounds halves up: 299 becomes 29.9, then 30.4, then
    // 30.
    return static_cast<int>(static_cast<float>(tenths) / 10.0f + 0.5f);
}

void BuildParamTexts(ParamTexts &texts, const ParamBlock *block, int deviceType)
{
    // Clearing comes before the early return, so a null block or another device type cannot leave
    // the previous texts showing.
    texts.Clear();
    if (block == nullptr || deviceType != kNoiseLoggerType)
        return;
    const ParamBlock &b = *block;
    // The index is unchecked here, unlike in ParamTexts::operator[], so row ids must stay below
    // kParamRowCount.
    auto set = [&texts](int row, QString value) { texts.text[static_cast<std::size_t>(row)] = std::move(value); };

    if (b.address != ParamLimits::kNoAddress)
        set(RowAddress, QString::number(b.address));
    set(RowSerialNumber, SerialText(b));
    set(RowTestName, TestNameText(b));
    set(RowSettingTime, DeviceTimeText(b.settingTime));
    set(RowTotalRecords, QString::number(b.totalRecords));
    set(RowRecordInterval, QStringLiteral("%1 %2").arg(b.intervalValue).arg(QLatin1String(kIntervalUnits[b.intervalUnit % 3])));
    set(RowStartMode, b.startMode ? QStringLiteral("Immediately") : QStringLiteral("Manual"));
    set(RowNoiseAlarm, QStringLiteral("L:%1 H:%2 dB").arg(RoundLimit(b.alarmLow)).arg(RoundLimit(b.alarmHigh)));
    set(RowNoiseSampleLevel, b.sampleSpeed == 0 ? QStringLiteral("FAST") : QStringLiteral("SLOW"));
    set(RowNoiseLevel, b.weighting == 0 ? QStringLiteral("A") : QStringLiteral("C"));
    // A start time of 0 leaves the row blank instead of being formatted as a date.
    if (b.startTime != 0)
        set(RowStartTime, DeviceTimeText(b.startTime));
    set(RowTestRecords, QString::number(b.testRecords));
    // Both flags may be set, giving "Low(dB) High(dB) " with its trailing space; with neither set
    // the text is empty.
    QString alarms;
    if (b.lowAlarmSeen)
        alarms += QStringLiteral("Low(dB) ");
    if (b.highAlarmSeen)
        alarms += QStringLiteral("High(dB) ");
    set(RowIsNoiseAlarm, alarms);
}
