/*
 * Supplies the dialog's layout and list contents as constant tables, handed out by reference or
 * span without copying, so results stay valid for the whole run. SetParamForm also takes rules
 * from the lists: the last total limits a typed one, the number of unit names bounds the units it
 * recognises, and a work LED selection becomes a period by its position. Editing a table therefore
 * changes what the form accepts and stores.
 */
#include "SetParamTemplate.h"

#include "ParamBlock.h"

#include <iterator>

namespace {

using K = ControlKind;
namespace Id = SetParamId;

// Frames first, so that the controls drawn over them lie on top.
const ControlTemplate kControls[] = {
    {Id::None, K::GroupBox, "", 7, 4, 269, 175},
    {Id::None, K::GroupBox, "", 7, 41, 269, 138},
    {Id::None, K::GroupBox, "", 7, 77, 269, 102},
    {Id::None, K::GroupBox, "", 221, 77, 55, 75},
    {Id::None, K::GroupBox, "", 7, 147, 269, 32},
    {Id::None, K::GroupBox, "", 165, 147, 110, 32},

    {Id::None, K::Label, "Address(1-254):", 10, 13, 50, 11},
    {Id::Address, K::Edit, "", 62, 11, 29, 13},
    {Id::None, K::Label, "Serial Number:", 136, 13, 49, 11},
    {Id::Serial, K::Edit, "", 187, 11, 80, 13},
    {Id::None, K::Label, "Test Name:", 11, 30, 41, 10},
    {Id::TestName, K::Edit, "", 62, 28, 205, 13},

    {Id::None, K::Label, "Total Records:", 11, 52, 49, 11},
    {Id::Total, K::EditCombo, "", 62, 50, 54, 104},
    {Id::None, K::Label, "Interval:", 145, 52, 36, 11},
    {Id::Interval, K::Edit, "", 187, 49, 42, 13},
    {Id::IntervalUnit, K::DropDownList, "", 230, 49, 37, 58},
    {Id::Duration, K::CentredLabel, "", 144, 65, 124, 12},

    {Id::NoiseAlarmLabel, K::Label, "Noise Alarm:", 11, 102, 53, 11},
    {Id::None, K::RightLabel, "Low", 77, 102, 15, 11},
    {Id::NoiseLow, K::Edit, "", 95, 100, 33, 13},
    {Id::NoiseLowUnit, K::Label, "dB", 130, 102, 10, 11},
    {Id::None, K::RightLabel, "High", 148, 102, 17, 11},
    {Id::NoiseHigh, K::Edit, "", 166, 100, 33, 13},
    {Id::NoiseHighUnit, K::Label, "dB", 202, 102, 10, 11},

    {Id::SampleLevelLabel, K::Label, "SampleLevel:", 217, 86, 53, 10},
    {Id::SpeedFast, K::Radio, "Fast", 216, 99, 26, 16},
    {Id::SpeedSlow, K::Radio, "Slow", 246, 99, 26, 16},
    {Id::NoiseLevelLabel, K::Label, "NoiseLevel:", 217, 119, 53, 9},
    {Id::WeightingA, K::Radio, "A", 216, 131, 26, 16},
    {Id::WeightingC, K::Radio, "C", 246, 131, 26, 16},

    {Id::None, K::Label, "Current Time:", 11, 160, 60, 11},
    {Id::CurrentTime, K::ReadOnlyEdit, "", 76, 158, 82, 13},
    {Id::StartManual, K::Radio, "Manual", 174, 157, 44, 14},
    {Id::StartImmediately, K::Radio, "Immediately", 224, 157, 50, 14},

    {Id::Default, K::Button, "Default", 7, 197, 40, 18},
    {Id::Ok, K::DefaultButton, "&OK", 149, 197, 56, 18},
    {Id::Cancel, K::Button, "&Cancel", 220, 197, 56, 18},
};

// Past the Cancel button the client area leaves 7 units each way: 220 + 56 + 7 = 283 and 197 + 18
// + 7 = 222.
const DialogTemplate kTemplate = {"Set Parameters", "Microsoft Sans Serif", 9, 283, 222, kControls};

// The largest total must stay last, because the form takes back() as its limit; values between
// entries, such as 300, pass its check too.
constexpr int kTotals[] = {20, 50, 100, 200, 500, 1000, 2000, 5000, 10000, 20000, 32512};
static_assert(kTotals[std::size(kTotals) - 1] == ParamLimits::kMaxTotalRecords);

// SetParamForm scales position 1 by 60 and position 2 by 3600, so reordering would change what
// stored blocks mean.
const char *const kUnitNames[] = {"Sec", "Min", "Hour"};

const char *const kLedNames[] = {"No flash", "Testing", "Every 5s", "Every 10s",
                                 "Every 20s", "Every 30s", "Every 60s"};
// A block holding 10 selects position 3, "Every 10s", and OK writes 10 back; an unlisted period
// selects position 0.
const std::uint8_t kLedPeriods[] = {0, 1, 5, 10, 20, 30, 60};
// This catches a missing entry, but not two entries in swapped order.
static_assert(std::size(kLedNames) == std::size(kLedPeriods));

} // namespace

const DialogTemplate &SetParamTemplate() { return kTemplate; }

std::span<const int> TotalRecordChoices() { return kTotals; }

std::span<const char *const> IntervalUnitNames() { return kUnitNames; }

std::span<const char *const> WorkLedNames() { return kLedNames; }

std::span<const std::uint8_t> WorkLedPeriods() { return kLedPeriods; }
