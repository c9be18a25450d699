/*
 * Holds the meter form's control table and turns a client size into pixel rectangles.
 * LayOutMeterBar wraps the button bar into rows and reports the height this adds; LayOutMeterForm
 * divides the area from the setting list's corner on. Both work from their arguments alone and
 * share no state.
 */
#include "MeterForm.h"

#include <algorithm>

// The two list rectangles overlap here (23 + 141 = 164, past 134); LayOutMeterForm takes just the
// top-left corner of settingList and works out both heights itself.
const std::array<MeterFormControl, 12> kMeterFormControls{{
    {IdcAutoRefresh, MeterFormControl::CheckBox, "Auto Refresh", QRect(4, 5, 50, 13), 0},
    {IdcIntervalLabel, MeterFormControl::Label, "Interval:", QRect(58, 5, 25, 13), 0},
    {IdcInterval, MeterFormControl::DropList, "", QRect(85, 5, 23, 109), 0},
    {IdcRefresh, MeterFormControl::Button, "Refresh", QRect(109, 3, 32, 16), CmdRefreshQuery},
    {IdcSetTime, MeterFormControl::Button, "Set Time", QRect(149, 3, 46, 16), CmdSetTime},
    {IdcReadParam, MeterFormControl::Button, "Read Param", QRect(200, 3, 46, 16), CmdReadParameters},
    {IdcSetParam, MeterFormControl::Button, "Set Param", QRect(251, 3, 46, 16), CmdSetParameters},
    {IdcDataDownload, MeterFormControl::Button, "Data Download", QRect(302, 3, 57, 16), CmdDataDownload},
    {IdcStopRecording, MeterFormControl::Button, "Stop Recording", QRect(367, 3, 59, 16), CmdStopRecord},
    {IdcMeterFrame, MeterFormControl::Frame, "", QRect(0, 23, 247, 253), 0},
    {IdcSettingList, MeterFormControl::List, "", QRect(248, 23, 168, 141), 0},
    {IdcRecordList, MeterFormControl::List, "", QRect(248, 134, 168, 141), 0},
}};

MeterFormLayout LayOutMeterForm(QSize client, const QRect &settingList, const QRect &meterFrame)
{
    // Edges as right/bottom exclusive coordinates.
    const int kRight = client.width(), kBottom = client.height();
    const int pLeft = settingList.x(), pTop = settingList.y();
    // An odd pixel goes to the record list: height 600 and top 39 give 280 above and 281 below.
    const int half = (kBottom - pTop) / 2;

    MeterFormLayout layout;
    layout.settingList = QRect(pLeft, pTop, kRight - pLeft, half);
    layout.recordList = QRect(pLeft, pTop + half, kRight - pLeft, kBottom - (pTop + half));
    layout.meterFrame = QRect(0, meterFrame.y(), pLeft, kBottom - meterFrame.y());
    layout.meterArea = layout.meterFrame;
    return layout;
}

MeterBarLayout LayOutMeterBar(int clientWidth, std::span<const QRect> places, const std::vector<bool> &joinNext,
                              int rowPitch)
{
    MeterBarLayout layout;
    layout.places.assign(places.begin(), places.end());
    // Only the last control is tested, so places must run from left to right.
    if (places.empty() || places.back().x() + places.back().width() <= clientWidth)
        return layout;

    // Units: runs of controls that stay together.
    const int left = places.front().x();
    int x = left, row = 0;
    for (std::size_t first = 0; first < places.size();) {
        std::size_t last = first;
        // A joinNext shorter than places joins nothing beyond its end.
        while (last + 1 < places.size() && last < joinNext.size() && joinNext[last])
            ++last;
        const int gap = first == 0 ? 0 : places[first].x() - (places[first - 1].x() + places[first - 1].width());
        const int unitWidth = places[last].x() + places[last].width() - places[first].x();
        int start = x + std::max(gap, 0);
        // For width 100, a control at 4 (width 50) and a joined pair at 58 (25) and 85 (23): the
        // pair would end at 108, so it moves down and starts at 4 and 31.
        if (first > 0 && start + unitWidth > clientWidth && x > left) {
            ++row;
            start = left;
        }
        const int shift = start - places[first].x();
        for (std::size_t i = first; i <= last; ++i)
            layout.places[i] = places[i].translated(shift, row * rowPitch);
        x = start + unitWidth;
        first = last + 1;
    }
    layout.extraHeight = row * rowPitch;
    return layout;
}
