#include "RecordPanes.h"

#include <algorithm>

namespace {

// Below this many pixels the split is worked out as if the client had them: the panes then run
// off the client rather than shrink to nothing.
constexpr int kMinSplitSpan = 120;

// A client smaller than the reference frame leaves some spans negative; Qt has no use for a
// negative size, so such a pane gets none.
QRect Pane(int left, int top, int width, int height)
{
    return QRect(left, top, std::max(width, 0), std::max(height, 0));
}

// The edge the lists meet at, 3/5 of the way from start to end.
int SplitAt(int start, int end) { return end - (2 * (end - start)) / 5; }

// Right end of the side-by-side lists.
int ListsRight(const PaneEdges &K, const PaneEdges &S)
{
    return K.right - S.left < kMinSplitSpan ? S.left + kMinSplitSpan : K.right;
}

} // namespace

std::optional<RecordPaneLayout> LayOutRecordPanes(const PaneEdges &K, const PaneEdges &S, bool listOn, bool trendOn,
                                                  PaneOrientation orientation, QSize chartMin)
{
    if (!listOn && !trendOn)
        return std::nullopt;

    chartMin = chartMin.expandedTo(QSize(0, 0));
    RecordPaneLayout layout;
    layout.listsShown = listOn;
    layout.chartShown = trendOn;

    if (!listOn) {
        layout.chart = Pane(S.left, K.top, K.right - S.left, K.bottom - K.top);
        return layout;
    }

    if (trendOn && orientation == PaneOrientation::Horizontal) {
        const int bottom = K.bottom - K.top < kMinSplitSpan ? K.top + kMinSplitSpan : K.bottom;
        const int split = SplitAt(K.top, bottom);
        // The lists keep the frame's width while the chart beside them has its least width.
        const int chartLeft = std::max(S.left, std::min(S.right, K.right - chartMin.width()));
        layout.recordList = Pane(S.left, K.top, chartLeft - S.left, split - K.top);
        layout.paramList = Pane(S.left, split + 1, chartLeft - S.left, bottom - split - 1);
        layout.chart = Pane(chartLeft, K.top, K.right - chartLeft, bottom - K.top);
        return layout;
    }

    // Side by side: above the chart when it is on, else down to the client's bottom.
    const int right = ListsRight(K, S);
    const int split = SplitAt(S.left, right);
    // Above the chart the lists end at the frame's bottom while the chart below has its least
    // height.
    const int listsBottom = trendOn ? std::max(K.top, std::min(S.bottom, K.bottom - chartMin.height())) : K.bottom;
    layout.recordList = Pane(S.left, K.top, split - S.left, listsBottom - K.top);
    layout.paramList = Pane(split + 1, K.top, right - split - 1, listsBottom - K.top);
    if (trendOn)
        layout.chart = Pane(S.left, listsBottom, right - S.left, K.bottom - listsBottom);
    return layout;
}

int LegendPitch(const PaneEdges &box1071, const PaneEdges &box1073)
{
    return (box1071.top * 2 + box1073.bottom - box1071.bottom * 3) / 2 + box1071.bottom - box1071.top;
}
