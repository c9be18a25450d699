#pragma once
// How the record view shares its client area between the record list (710), the parameter list
// (701) and the trend chart (711), and the pitch of its legend rows. Pure geometry.
//
// Rectangles here are edge rectangles as the form measures them: right and bottom are exclusive
// (right = left + width), unlike QRect::right().

#include <QRect>
#include <QSize>
#include <optional>

struct PaneEdges {
    int left = 0, top = 0, right = 0, bottom = 0;
    static PaneEdges Of(const QRect &r) { return {r.x(), r.y(), r.x() + r.width(), r.y() + r.height()}; }
    QRect ToRect() const { return QRect(left, top, right - left, bottom - top); }
};

enum class PaneOrientation { Horizontal = 0, Vertical = 1 };

struct RecordPaneLayout {
    QRect recordList; // 710
    QRect paramList;  // 701
    QRect chart;      // 711
    bool listsShown = false; // 710 and 701 (always shown or hidden together)
    bool chartShown = false;
};

// The panes for client rectangle K and reference frame S (1220, in client coordinates):
//   list and trend, Horizontal: lists stacked on the left (710 above 701, split at 3/5), chart right
//   list and trend, Vertical:   lists side by side above S.bottom, chart below them
//   trend only: the chart fills from (S.left, K.top) to K's right and bottom; lists hidden
//   list only:  the two lists side by side down to K.bottom; chart hidden
// Nothing when both are off: the panes stay as they are.
// With both on, the chart keeps at least chartMin (a chart whose plot is still readable) where
// the client has it: the lists give way first, narrower beside the chart (horizontal) or lower
// above it (vertical), down to nothing.
std::optional<RecordPaneLayout> LayOutRecordPanes(const PaneEdges &K, const PaneEdges &S, bool listOn, bool trendOn,
                                                  PaneOrientation orientation, QSize chartMin = QSize(0, 0));

// The smallest plot the record view's chart is left: 240 x 120 pixels.
inline constexpr QSize kMinRecordPlot{240, 120};

// Vertical pitch of the channel boxes from the window rectangles of boxes 1071 and 1073 (half
// the distance between their tops), and the legend frame's height for three rows.
int LegendPitch(const PaneEdges &box1071, const PaneEdges &box1073);
inline int LegendFrameHeight(int pitch) { return 3 * pitch + 4; }
