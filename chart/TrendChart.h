#pragma once
// The trend chart without its window: every operation of the chart's interface
// with the redraw that follows it, the layout, the off-screen image, scrolling,
// mouse tracking, selection and focus. CTrendWave puts it on screen; on its own
// it renders into an image of a size set with SetClientSize.

#include "TrendBands.h"
#include "TrendColor.h"
#include "TrendLayout.h"
#include "TrendModel.h"
#include "TrendReadout.h"
#include "TrendRect.h"
#include "TrendScrollBar.h"
#include "TrendScrolling.h"

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>
#include <array>
#include <optional>
#include <span>
#include <utility>

class QPainter;

class TrendChart {
public:
    TrendChart();
    virtual ~TrendChart();
    TrendChart(const TrendChart&) = delete;
    TrendChart& operator=(const TrendChart&) = delete;

    // Sizing and data; none of these redraws.
    int SetDataSize(int seriesCount, int pointCount);
    // As SetDataSize, for sessions beyond 65536 records (TrendLimits::kMaxLongPoints).
    int SetLongDataSize(int seriesCount, int pointCount);
    // As SetLongDataSize with the values and stamps read from source instead of kept here: the
    // chart keeps only its envelope of them (TrendModel::SetDataSource).
    int SetDataSource(const TrendSource* source, int seriesCount, int pointCount);
    int SetCurrentSeries(int series);
    void SetValue(int index, float value);
    void SetStamp(int index, std::int64_t stamp);
    // How the stamps are read (local by default); kept through sizing, as the time format is.
    // Like the other data calls, it does not redraw.
    void SetStampClock(TrendStampClock clock);
    // Record index has no reading (gap on) or has one again: the curves break
    // there, the read-out shows no value for it. Sizing clears every gap.
    void SetGap(int index, bool gap);
    void SetPen(int width, int style);
    void SetTimeFormat(const QString& format);
    void SetFont(int charWidth, int charHeight);

    // Axis and appearance; each applies the change (redraws when auto redraw is on).
    void SetXRange(double min, double max);
    void SetVisibleWidth(int width);
    double SetXTickStep(double step);
    void SetYRange(int series, float min, float max);
    float SetTickStep(int series, float step);
    int SetAxisSeries(int side, int series);
    TrendColor SetSeriesColor(int series, TrendColor color);
    int SetSeriesVisible(int series, int visible);
    void SetNames(int series, const std::optional<QString>& name,
                  const std::optional<QString>& unit);
    void SetReadoutDecimals(int series, int decimals);
    void SetLabelDecimals(int series, int decimals);
    void EnableLimitLines(int series, int firstOn, int secondOn);
    void SetLimitLines(int series, const std::array<float, 2>& values,
                       const std::array<TrendColor, 2>& colors, const std::array<int, 2>& penStyles);
    // Both limit lines of a series stepping at the given X coordinates (a session whose limits
    // changed); none: straight lines at SetLimitLines' values.
    void SetLimitSteps(int series, std::vector<TrendLimitStep> steps);
    int SetMarkerRadius(int radius);
    TrendColor SetBackColor(TrendColor color);
    void SetReadoutWidths(std::span<const int> widths);
    void SetBottomMargin(int pixels);
    // The look for paper; set after the bottom margin, which holds the gap.
    void SetPaperLook(const TrendPaperLook& look);
    int SelectRecord(int index);
    // The record the read-out shows until the pointer tracks another (limited into the
    // visible records); taken at the next render. A live trend keeps it on its newest reading.
    void SetCursorRecord(int record) { m_model.SetCursorRecord(record); }
    int SetAutoRedraw(int on);
    // Spans drawn behind the curve (a survey's marks) by record places, and the records being
    // chosen (end <= first: none); each applies the change.
    void SetBands(std::vector<TrendPlaceBand> bands);
    void SetSpanSelection(int first, int end);
    const std::vector<TrendPlaceBand>& Bands() const { return m_bands; }
    std::pair<int, int> SpanSelection() const { return {m_selectionFirst, m_selectionEnd}; }

    // Queries.
    TrendRect GetPlotRect() const { return m_geometry.plot; }
    float GetValue(int series, int index) const { return m_model.GetValue(series, index); }
    std::int64_t GetVisibleStamp(int index) const { return m_model.GetVisibleStamp(index); }
    double XPixelsPerUnit() const;
    double YPixelsPerUnit(int series) const;
    int ValueToY(int series, int record) const;
    void UpdateVisibleRecords() { m_model.UpdateVisibleRecords(); }

    // Layout and drawing.
    void ApplyChanges();
    void Layout();
    void Layout(const TrendRect& rect);
    void Redraw();
    void Redraw(const QRect& invalidate);
    void Render(QPainter& painter);
    // As Render, without the read-out row: a chart on paper has no cursor to read out.
    void RenderWithoutReadout(QPainter& painter);
    bool CanPaint() const;
    const QImage& Image() const { return m_image; }
    const QFont& LabelFont() const { return m_font; }

    // Reactions to the window and the user.
    void OnSize();
    void OnHScroll(TrendScrollAction action, int thumb);
    bool OnMouseMove(int x, int y);      // false: dropped, the plot is too small or empty
    void TrackMouse(int x, int y);
    int HitTestRecord(int x) const;
    void OnLeftDoubleClick(int x);
    void OnSetFocus();
    void OnKillFocus();

    // A chart without a window renders at this size.
    void SetClientSize(QSize size);

    // State for the client, tests and benchmarks.
    const TrendModel& Model() const { return m_model; }
    const TrendState& State() const { return m_model.State(); }
    const TrendGeometry& Geometry() const { return m_geometry; }
    const TrendScrollBar& ScrollBarState() const { return m_bar; }
    const TrendReadout& Readout() const { return m_readout; }
    QPoint CrossHair() const { return m_crossHair; }
    std::pair<int, int> LastDoubleClick() const { return m_lastDoubleClick; }
    int RenderCount() const { return m_renderCount; }

protected:
    // What the window provides; without one: the size given, no focus, nothing to
    // repaint or notify.
    virtual QSize ClientSize() const { return m_clientSize; }
    virtual bool HasFocus() const { return false; }
    virtual void Invalidate(const QRect& rect);   // a null rect: the whole client area
    virtual void ScrollBarChanged() {}
    virtual void NotifyDoubleClick(int series, int record);

private:
    TrendRect ClientRect() const;
    void RenderScene(QPainter& painter, bool withReadout);
    void ApplyIf(bool changed);
    void AfterRangeChange();
    bool RecentreSeries(int series, int record);
    void RefreshReadout(QPainter& painter, int record);
    void EraseCrossHair(QPainter& painter);
    QRect CrossHairRect(int column) const;

    TrendModel m_model;
    TrendGeometry m_geometry;
    TrendScrollBar m_bar;
    TrendReadout m_readout;
    QFont m_font;
    QImage m_image;
    QSize m_clientSize;
    QPoint m_crossHair{-1, -1};
    std::pair<int, int> m_lastDoubleClick{-1, -1};
    int m_renderCount = 0;
    std::vector<TrendPlaceBand> m_bands;
    int m_selectionFirst = 0;
    int m_selectionEnd = 0;
};
