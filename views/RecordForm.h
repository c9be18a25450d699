#pragma once
// The record view's form: its controls in dialog units, as the template lays them out, the
// texts of its lists and legend, and the look of the channel rows.

#include "RecordRowTexts.h"
#include "RecordTrend.h"
#include "TrendColor.h"
#include "TrendDefaults.h"

#include <QRect>
#include <array>

enum RecordControlId : int {
    IdcPanelGroup = 1010,
    IdcAll = 1038,
    IdcForwardDays = 1235,
    IdcDays = 1041,
    IdcDaysSpin = 1040,
    IdcForwardMonths = 1236,
    IdcMonths = 1042,
    IdcMonthsSpin = 1043,
    IdcFrom = 1034,
    IdcFromDate = 1213,
    IdcToDate = 1015,
    IdcBrowse = 1011,
    IdcArrangeGroup = 1212,
    IdcHorizontal = 1044,
    IdcVertical = 1045,
    IdcShowList = 1049,
    IdcShowTrend = 1050,
    IdcXZoom = 1027,
    IdcYZoom = 1028,
    IdcNodeTag = 1029,
    IdcLegendFrame = 1051,
    IdcChannelFirst = 1071, // 1071 .. 1078
    IdcPaneFrame = 1220,
    IdcRecordList = 710,
    IdcRecordParamList = 701,
    IdcTrend = 711,
    IdcNone = -1, // static texts, the unnamed group box and the etched line
};

struct RecordFormControl {
    enum Kind { GroupBox, Radio, Edit, Spin, Label, DatePicker, Button, CheckBox, EtchedLine, DropList, Frame, List, Chart };
    int id;
    Kind kind;
    const char *text;
    QRect du; // x, y, width, height in dialog units
};

inline constexpr int kRecordFormWidthDu = 484;
inline constexpr int kRecordFormHeightDu = 383;
extern const std::array<RecordFormControl, 32> kRecordFormControls;

// The eight channel boxes, top to bottom: 1071 .. 1076, then 1078 above 1077.
inline constexpr std::array<int, 8> kChannelBoxOrder{1071, 1072, 1073, 1074, 1075, 1076, 1078, 1077};
inline constexpr int kChannelBoxX = 7, kChannelBoxY = 209, kChannelBoxPitch = 11;
inline constexpr int kChannelBoxWidth = 9, kChannelBoxHeight = 11;

// The record list's column widths for the noise logger (titles in RecordRowTexts.h).
inline constexpr int kRecordColumnWidths[3] = {50, 145, 75};
// The parameter list's column widths.
inline constexpr int kRecordParamColumnWidths[2] = {125, 150};

// The legend: the channel, then the two alarm limits. Each row's line sample is drawn as the
// chart draws that line, so the channel's sample has the curve's colour beside its maroon text.
struct LegendRow {
    const char *text;
    TrendColor textColor;
    TrendColor lineColor;
    int penStyle;
};
inline constexpr std::array<LegendRow, 3> kLegendRows{{
    {"Noise", TrendRgb(128, 0, 0), RecordTrendLook::kCurve, kPenSolid},
    {"Low Alarm(dB)", RecordTrendLook::kLowAlarm, RecordTrendLook::kLowAlarm, RecordTrendLook::kLowAlarmStyle},
    {"High Alarm(dB)", RecordTrendLook::kHighAlarm, RecordTrendLook::kHighAlarm, RecordTrendLook::kHighAlarmStyle},
}};
inline constexpr TrendColor kLegendOddRow = TrendRgb(200, 200, 200);
inline constexpr TrendColor kLegendEvenRow = TrendRgb(220, 220, 220);
