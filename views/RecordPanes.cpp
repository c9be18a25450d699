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
                                                  PaneOrientation orientation)
{
    if (!listOn && !trendOn)
        return std::nullopt;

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
        layout.recordList = Pane(S.left, K.top, S.right - S.left, split - K.top);
        layout.paramList = Pane(S.left, split + 1, S.right - S.left, bottom - split - 1);
        layout.chart = Pane(S.right, K.top, K.right - S.right, bottom - K.top);
        return layout;
    }

    // Side by side: above the chart when it is on, else down to the client's bottom.
    const int right = ListsRight(K, S);
    const int split = SplitAt(S.left, right);
    const int listsBottom = trendOn ? S.bottom : K.bottom;
    layout.recordList = Pane(S.left, K.top, split - S.left, listsBottom - K.top);
    layout.paramList = Pane(split + 1, K.top, right - split - 1, listsBottom - K.top);
    if (trendOn)
        layout.chart = Pane(S.left, S.bottom, right - S.left, K.bottom - S.bottom);
    return layout;
}

int LegendPitch(const PaneEdges &box1071, const PaneEdges &box1073)
{
    return (box1071.top * 2 + box1073.bottom - box1071.bottom * 3) / 2 + box1071.bottom - box1071.top;
}
