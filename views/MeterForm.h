#pragma once
// The meter view's form: its controls in dialog units, the commands its buttons send, and the
// rule that stretches the two parameter lists and the meter area over the client area.

#include "CommandIds.h"

#include <QRect>
#include <QSize>
#include <array>
#include <optional>
#include <span>
#include <vector>

enum MeterControlId : int {
    IdcAutoRefresh = 1021,
    IdcIntervalLabel = -1, // a static text without an id
    IdcInterval = 1222,
    IdcRefresh = 1121,
    IdcSetTime = 1013,
    IdcReadParam = 1120,
    IdcSetParam = 1012,
    IdcDataDownload = 1030,
    IdcStopRecording = 1031,
    IdcMeterFrame = 1223,
    IdcSettingList = 702,
    IdcRecordList = 703,
};

struct MeterFormControl {
    enum Kind { CheckBox, Label, DropList, Button, Frame, List };
    int id;
    Kind kind;
    const char *text;
    QRect du;    // x, y, width, height in dialog units
    int command; // command sent to the main frame by a button, else 0
};

inline constexpr int kMeterFormWidthDu = 442;
inline constexpr int kMeterFormHeightDu = 282;
inline constexpr int kMeterFormFontPixels = 12; // "Microsoft Sans Serif" 9 pt at 96 dpi
extern const std::array<MeterFormControl, 12> kMeterFormControls;

// The list font of both parameter lists.
inline constexpr int kListFontHeight = 14, kListFontWidth = 6;
// Columns of the parameter lists: title and value.
inline constexpr int kParamColumnWidths[2] = {160, 200};

// Refresh intervals offered: 1 to 10 seconds, shown as "%ds".
inline constexpr int kMinRefreshInterval = 1, kMaxRefreshInterval = 10;

struct MeterFormLayout {
    QRect settingList; // 702
    QRect recordList;  // 703
    QRect meterFrame;  // 1223
    QRect meterArea;   // from the frame's top-left to the lists' left edge and the client bottom
};

// The button bar in a client area of the given width. places are the bar's controls in form
// order as the template puts them in pixels; joinNext[i] keeps control i on the row of the one
// after it (a caption and its list). While the last control ends inside the width the bar stays
// as placed. Otherwise the controls run on in rows: each keeps its size and the gap before it,
// and one that would pass the right edge starts a new row at the bar's left edge, rowPitch
// lower. extraHeight is what the rows beyond the first take, by which the rest of the form moves
// down: so every button stays on screen however narrow the view (a control wider than the
// client alone still starts at the left edge).
struct MeterBarLayout {
    std::vector<QRect> places;
    int extraHeight = 0;
};
MeterBarLayout LayOutMeterBar(int clientWidth, std::span<const QRect> places, const std::vector<bool> &joinNext,
                              int rowPitch);

// Lays the form out in a client area of the given size, from the current places of list 702
// and frame 1223: the lists share the height below the top of list 702 and reach the right
// edge, the meter area takes everything left of them.
MeterFormLayout LayOutMeterForm(QSize client, const QRect &settingList, const QRect &meterFrame);
