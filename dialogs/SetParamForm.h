#pragma once
// The rules of the Set Parameters dialog without the window: what a parameter block shows as,
// the checks made while the user types, the checks made on OK and how the block is built from
// what was entered. The dialog only moves texts and selections between these and its controls.

#include "ParamBlock.h"
#include "UserPrompts.h"

#include <QString>
#include <optional>

// What the dialog's controls hold: the texts of the edits, of the total list's editable field
// and of the duration, and the selections of the lists and radio groups (-1 for none).
struct SetParamFields {
    QString address;
    QString serial;
    QString testName;
    QString total;
    QString interval;
    int intervalUnit = -1;
    int workLed = -1;
    QString duration;
    QString noiseLow;
    QString noiseHigh;
    int speed = -1;
    int weighting = -1;
    int startMode = -1;
};

// A message to show and the control that gets the focus back.
struct FieldMessage {
    int controlId;
    UserPrompts::Icon icon;
    QString text;
};

namespace NoiseLimits {
// Whole dB the two alarm fields accept.
inline constexpr int kMinDb = 0;
inline constexpr int kMaxDb = 150;
// A stored limit above this many tenths shows as kMaxDb, so every block opens with values the
// fields accept.
inline constexpr int kCeilingTenths = kMaxDb * 10;
} // namespace NoiseLimits

class SetParamForm
{
public:
    // The block the dialog opens on: the defaults when the block was never programmed
    // (settingTime 0), otherwise the block itself.
    static ParamBlock OpeningBlock(const ParamBlock &block);

    // Takes the members from the block and returns what the controls show, the duration
    // included.
    SetParamFields Show(const ParamBlock &block);

    // The duration text of a total text, an interval text and a unit selection.
    static QString DurationOf(const QString &totalText, const QString &intervalText, int unit);

    // Checks while typing: nothing when the value lies in its range (the duration is then
    // refreshed), else the information message for the field.
    static std::optional<FieldMessage> CheckIntervalTyped(const QString &intervalText, int unit);
    static std::optional<FieldMessage> CheckTotalTyped(const QString &totalText);

    // OK: reads the members from the controls with their checks and builds the block from the
    // one that was opened. On a failed check returns its message and leaves block unchanged.
    std::optional<FieldMessage> Accept(const SetParamFields &fields, ParamBlock &block);

    // The dialog's members, as constructed: all 0 or empty but the interval.
    unsigned m_nAddress = 0;
    QString m_strSerial;
    unsigned m_nInterval = 1;
    QString m_strTestName;
    QString m_strDuration;
    int m_nNoiseLow = 0;
    int m_nNoiseHigh = 0;
    int m_nSpeed = 0;
    int m_nWeighting = 0;
    int m_nStartMode = 0;

private:
    std::optional<FieldMessage> ReadMembers(const SetParamFields &fields);
    void BuildBlock(const SetParamFields &fields, ParamBlock &block) const;
};
