#pragma once
// The Set Parameters dialog as a template: control ids, the place of every visible control in
// dialog units, and the fixed lists of the three list controls. The dialog is built from these
// tables alone, so the numbers live here and nowhere else.

#include <cstdint>
#include <span>

namespace SetParamId {
enum : int {
    None = -1, // labels and frames the code never addresses
    Ok = 1,
    Cancel = 2,
    Address = 1022,
    Serial = 1023,
    IntervalUnit = 1024,
    Interval = 1035,
    Duration = 1046,
    TestName = 1047,
    StartManual = 1054,
    StartImmediately = 1055,
    Total = 1116,
    WorkLed = 1117,
    CurrentTime = 1225,
    Default = 1233,
    NoiseAlarmLabel = 1999,
    NoiseLow = 2001,
    NoiseHigh = 2002,
    NoiseLowUnit = 2003,
    NoiseHighUnit = 2004,
    SampleLevelLabel = 2010,
    SpeedFast = 2011,
    SpeedSlow = 2012,
    NoiseLevelLabel = 2013,
    WeightingA = 2014,
    WeightingC = 2015,
};
} // namespace SetParamId

enum class ControlKind {
    GroupBox,      // an untitled frame
    Label,         // left-aligned static text
    RightLabel,    // right-aligned static text
    CentredLabel,  // centred static text
    Edit,
    ReadOnlyEdit,
    EditCombo,     // drop-down list with an editable field; height is that of the open list
    DropDownList,  // drop-down list without an editable field; height is that of the open list
    Radio,
    Button,
    DefaultButton,
};

// A closed drop-down list stands as tall as an edit; the template gives the open list's height.
inline constexpr int kClosedComboHeight = 13; // dialog units

struct ControlTemplate {
    int id;
    ControlKind kind;
    const char *text;
    int x, y, width, height; // dialog units
};

struct DialogTemplate {
    const char *caption;
    const char *fontFamily;
    int fontPoints;
    int width, height; // dialog units, client area
    std::span<const ControlTemplate> controls; // in creation (and tab) order
};

// The visible controls of the noise logger's Set Parameters dialog.
const DialogTemplate &SetParamTemplate();

// Totals offered by the total-records list; the last is the largest total accepted.
std::span<const int> TotalRecordChoices();

// Entries of the interval unit list, in the order of the block's unit numbers.
std::span<const char *const> IntervalUnitNames();

// The work LED list (kept hidden for the noise logger): entry names and the periods in seconds
// they stand for, position by position.
std::span<const char *const> WorkLedNames();
std::span<const std::uint8_t> WorkLedPeriods();
