#pragma once
// The trend chart's state and the operations that change it, without any
// drawing: sizing, values and stamps, ranges, appearance, record access and the
// visible records. Every clamp and refusal of the chart's interface lives here;
// TrendChart adds the redraw that follows a change.

#include "TrendEnvelope.h"
#include "TrendState.h"

#include <QString>
#include <array>
#include <optional>
#include <span>

class TrendModel {
public:
    const TrendState& State() const { return m_state; }

    // Sizing and data. None of these asks for a redraw.
    int SetDataSize(int seriesCount, int pointCount);   // 1, or 0 when refused
    // The same for sessions beyond 65536 records: up to TrendLimits::kMaxLongPoints.
    int SetLongDataSize(int seriesCount, int pointCount);
    // The same with the values and stamps read from source, which the chart keeps no copy of
    // (SetValue and SetStamp then store nothing). Null refuses.
    int SetDataSource(const TrendSource* source, int seriesCount, int pointCount);
    int SetCurrentSeries(int series);                   // previous current series
    void SetValue(int index, float value);
    void SetStamp(int index, std::int64_t stamp);
    void SetStampClock(TrendStampClock clock) { m_state.stampClock = clock; }
    // Marks record index as having no reading (or as having one again); same
    // bound as SetStamp. Sizing clears every mark.
    void SetGap(int index, bool gap);
    void SetPen(int width, int style);
    void SetTimeFormat(const QString& format);
    void SetCharSize(int width, int height);

    // Axis and appearance. Results follow the chart's interface; a bool result
    // says whether anything was stored (false: the call was ignored).
    bool SetXRange(double min, double max);
    void SetVisibleWidth(int width);
    double SetXTickStep(double step);
    bool SetYRange(int series, float min, float max);
    float SetTickStep(int series, float step);          // previous, -1 for a bad index
    int SetAxisSeries(int side, int series);            // previous
    TrendColor SetSeriesColor(int series, TrendColor color);  // previous, 0 for a bad index
    int SetSeriesVisible(int series, int visible);      // previous, 0 for a bad index
    bool SetNames(int series, const std::optional<QString>& name, const std::optional<QString>& unit);
    void SetReadoutDecimals(int series, int decimals);
    void SetLabelDecimals(int series, int decimals);
    bool EnableLimitLines(int series, int firstOn, int secondOn);
    bool SetLimitLines(int series, const std::array<float, 2>& values,
                       const std::array<TrendColor, 2>& colors, const std::array<int, 2>& penStyles);
    // Limit lines that step (see TrendSeries::limitSteps); none: straight at SetLimitLines' values.
    bool SetLimitSteps(int series, std::vector<TrendLimitStep> steps);
    int SetMarkerRadius(int radius);                    // previous
    TrendColor SetBackColor(TrendColor color);          // previous
    void SetReadoutWidths(std::span<const int> widths);
    void SetBottomMargin(int pixels);
    void SetPaperLook(const TrendPaperLook& look);
    void SetSideMargins(int pixels);
    bool SetAutoRedraw(bool on);                        // previous

    // Scrolling, selection and cursor, set by the chart's own algorithms.
    void SetScrollPos(int pos) { m_state.scrollPos = pos; }
    void SetScrollLineStep(int step) { m_state.scrollLineStep = step; }
    void SetScrollScale(double scale) { m_state.scrollScale = scale; }
    void SetSelected(int record) { m_state.selected = record; }
    void SetCursorRecord(int record) { m_state.cursorRecord = record; }

    // Record access within the visible records.
    bool IsAllocated(int series) const;
    float GetValue(int series, int index) const;
    std::int64_t GetVisibleStamp(int index) const;
    void UpdateVisibleRecords();
    int VisibleSeriesCount() const;
    void LimitCursorRecord();
    bool IsGap(int index) const;          // record index is marked as having no reading
    bool IsVisibleGap(int index) const;   // the record GetValue reads for index is

    // The series' envelopes, brought up to date with the values before a frame.
    void RefreshEnvelopes();
    std::span<const TrendEnvelope> Envelopes() const { return m_envelopes; }

private:
    int Size(int seriesCount, int pointCount, int maxPoints, const TrendSource* source = nullptr);
    bool HasVisibleRecords() const { return m_state.visibleCount > 0; }
    int ClampToVisible(int index) const;

    TrendState m_state;
    std::array<TrendEnvelope, TrendLimits::kMaxSeries> m_envelopes;
};
