/*
 * Passes each call on to the model, then brings up to date what hangs on it: the scroll bar, the
 * visible records and the picture. Sizing moves the bar but draws nothing, and values, stamps,
 * gaps, pen and font wait for the next render. The axis and appearance setters end in
 * ApplyChanges, some only when the model's state really changed, and ApplyChanges does nothing
 * while auto redraw is off. Selecting a record may also scroll to it and shift the Y ranges. Pixel
 * conversions use m_geometry, so they answer for the last layout.
 */
#include "TrendChart.h"

#include "TrendDefaults.h"
#include "TrendScale.h"

#include <cstdlib>

namespace {

// The label font keeps the face and pixel height the chart asks for; the
// character width enters only the layout arithmetic, the face's own widths stay.
QFont MakeLabelFont(int charHeight)
{
    QFont font(QString::fromUtf8(TrendDefaults::kFontFace));
    font.setStyleHint(QFont::SansSerif);
    // The sign of the height is dropped and 0 becomes 1, since Qt takes only pixel sizes above
    // zero: -13 gives 13.
    font.setPixelSize(std::max(std::abs(charHeight), 1));
    font.setWeight(QFont::Weight(TrendDefaults::kFontWeight));
    // Whole-pixel advances, which the labels' cells are counted in: what Linux's fonts are set
    // up to give by default, and what a platform without such a setting (Windows drawing off
    // screen) would otherwise give as the face's fractional widths.
    font.setHintingPreference(QFont::PreferVerticalHinting);
    return font;
}

} // namespace

TrendChart::TrendChart() : m_font(MakeLabelFont(TrendDefaults::kFontHeight)) {}

TrendChart::~TrendChart() = default;

int TrendChart::SetDataSize(int seriesCount, int pointCount)
{
    // A size the model refuses returns 0 before the scroll bar is touched, so the bar still
    // matches the data.
    if (!m_model.SetDataSize(seriesCount, pointCount))
        return 0;
    UpdateScrollBar(m_model, m_bar);
    ScrollBarChanged();
    return 1;
}

int TrendChart::SetLongDataSize(int seriesCount, int pointCount)
{
    if (!m_model.SetLongDataSize(seriesCount, pointCount))
        return 0;
    UpdateScrollBar(m_model, m_bar);
    ScrollBarChanged();
    return 1;
}

int TrendChart::SetDataSource(const TrendSource* source, int seriesCount, int pointCount)
{
    // The values stay with the caller: source must remain valid for as long as the chart may read
    // from it.
    if (!m_model.SetDataSource(source, seriesCount, pointCount))
        return 0;
    UpdateScrollBar(m_model, m_bar);
    ScrollBarChanged();
    return 1;
}

int TrendChart::SetCurrentSeries(int series) { return m_model.SetCurrentSeries(series); }
void TrendChart::SetValue(int index, float value) { m_model.SetValue(index, value); }
void TrendChart::SetStamp(int index, std::int64_t stamp) { m_model.SetStamp(index, stamp); }

void TrendChart::SetStampClock(TrendStampClock clock) { m_model.SetStampClock(clock); }
void TrendChart::SetGap(int index, bool gap) { m_model.SetGap(index, gap); }
void TrendChart::SetPen(int width, int style) { m_model.SetPen(width, style); }
void TrendChart::SetTimeFormat(const QString& format) { m_model.SetTimeFormat(format); }

void TrendChart::SetFont(int charWidth, int charHeight)
{
    // No layout here: the side margins, which depend on the character width, are corrected by the
    // next RenderScene.
    m_model.SetCharSize(charWidth, charHeight);
    m_font = MakeLabelFont(charHeight);
}

void TrendChart::ApplyIf(bool changed)
{
    if (changed)
        ApplyChanges();
}

void TrendChart::AfterRangeChange()
{
    // The bar and the visible records come before the redraw, because the curves are computed from
    // firstVisible and visibleCount.
    UpdateScrollBar(m_model, m_bar);
    ScrollBarChanged();
    m_model.UpdateVisibleRecords();
    ApplyChanges();
}

void TrendChart::SetXRange(double min, double max)
{
    if (m_model.SetXRange(min, max))
        AfterRangeChange();
}

void TrendChart::SetVisibleWidth(int width)
{
    m_model.SetVisibleWidth(width);
    AfterRangeChange();
}

double TrendChart::SetXTickStep(double step)
{
    const double previous = m_model.SetXTickStep(step);
    ApplyChanges();
    return previous;
}

void TrendChart::SetYRange(int series, float min, float max)
{
    ApplyIf(m_model.SetYRange(series, min, max));
}

float TrendChart::SetTickStep(int series, float step)
{
    const float previous = m_model.SetTickStep(series, step);
    // A series that is not allocated has nothing on screen to change, so it causes no redraw.
    ApplyIf(m_model.IsAllocated(series));
    return previous;
}

int TrendChart::SetAxisSeries(int side, int series)
{
    const int previous = m_model.SetAxisSeries(side, series);
    ApplyIf(previous != series);
    return previous;
}

TrendColor TrendChart::SetSeriesColor(int series, TrendColor color)
{
    // Keeps the index into State().series below within bounds. The 0 returned here is also the
    // value of black.
    if (series < 0 || series >= TrendLimits::kMaxSeries)
        return 0;
    const TrendColor previous = m_model.SetSeriesColor(series, color);
    // Compared with the colour now stored, not with the argument, so a call that leaves the model
    // as it was draws nothing.
    ApplyIf(previous != State().series[std::size_t(series)].color);
    return previous;
}

int TrendChart::SetSeriesVisible(int series, int visible)
{
    if (!m_model.IsAllocated(series))
        return 0;
    const int previous = m_model.SetSeriesVisible(series, visible);
    ApplyChanges();
    return previous;
}

void TrendChart::SetNames(int series, const std::optional<QString>& name,
                          const std::optional<QString>& unit)
{
    ApplyIf(m_model.SetNames(series, name, unit));
}

void TrendChart::SetReadoutDecimals(int series, int decimals)
{
    m_model.SetReadoutDecimals(series, decimals);
    ApplyChanges();
}

void TrendChart::SetLabelDecimals(int series, int decimals)
{
    m_model.SetLabelDecimals(series, decimals);
    ApplyChanges();
}

void TrendChart::EnableLimitLines(int series, int firstOn, int secondOn)
{
    ApplyIf(m_model.EnableLimitLines(series, firstOn, secondOn));
}

void TrendChart::SetLimitLines(int series, const std::array<float, 2>& values,
                               const std::array<TrendColor, 2>& colors,
                               const std::array<int, 2>& penStyles)
{
    ApplyIf(m_model.SetLimitLines(series, values, colors, penStyles));
}

void TrendChart::SetLimitSteps(int series, std::vector<TrendLimitStep> steps)
{
    ApplyIf(m_model.SetLimitSteps(series, std::move(steps)));
}

int TrendChart::SetMarkerRadius(int radius)
{
    const int previous = m_model.SetMarkerRadius(radius);
    ApplyIf(previous != State().markerRadius);
    return previous;
}

TrendColor TrendChart::SetBackColor(TrendColor color)
{
    const TrendColor previous = m_model.SetBackColor(color);
    ApplyIf(previous != State().plotBack);
    return previous;
}

void TrendChart::SetReadoutWidths(std::span<const int> widths)
{
    m_model.SetReadoutWidths(widths);
    ApplyChanges();
}

void TrendChart::SetBottomMargin(int pixels)
{
    m_model.SetBottomMargin(pixels);
    ApplyChanges();
}

void TrendChart::SetPaperLook(const TrendPaperLook& look)
{
    m_model.SetPaperLook(look);
    ApplyChanges();
}

int TrendChart::SetAutoRedraw(int on)
{
    const bool previous = m_model.SetAutoRedraw(on != 0);
    // Switching on draws at once whatever was changed while redraw was off; after switching off
    // this call returns without drawing.
    ApplyChanges();
    return previous ? 1 : 0;
}

// Selects a record, scrolls it into view, moves Y ranges that miss its value and returns the
// previous selection. A negative index clears the selection; one past the end takes the last
// record. With no records that last one is -1, which clears as well.
int TrendChart::SelectRecord(int index)
{
    const TrendState& s = State();
    // Copied before the model changes, as s refers to the live state.
    const int previous = s.selected;
    if (index < 0)
        index = -1;
    else if (index >= s.pointCount)
        index = s.pointCount - 1;
    m_model.SetSelected(index);
    if (index == -1) {
        ApplyChanges();
        return previous;
    }

    // Bring the record into view, a tenth of the width inside the nearer edge.
    const int oldPos = s.scrollPos;
    // With a width of 100 and a lead of 10, from position 200: record 50 scrolls to 40 and record
    // 500 to 410, each 10 inside its edge. Record 250 is already in view and leaves pos empty. The
    // sums are in long long, so records near the int limit do not overflow.
    const int width = s.visibleWidth;
    const int lead = width / TrendSizes::kSelectLeadDivisor;
    std::optional<long long> pos;
    if (index < oldPos)
        pos = (long long)index - lead;
    else if ((long long)index >= (long long)oldPos + width)
        pos = (long long)index - width + lead;
    if (pos) {
        // The lead must not scroll to before the start of the axis: record 3 with lead 10 would
        // give -7, and xMin 0 makes it 0.
        if (double(s.xMin) > double(*pos))
            pos = TruncToInt(s.xMin);
        m_model.SetScrollPos(ClampToInt(*pos));
        if (m_bar.Shown()) {
            // The bar counts in steps of scrollScale records: position 5000 at scale 10 is 500 on
            // the bar. The model has scrolled even when the bar is hidden.
            m_bar.SetPos(TruncToInt(double(s.scrollPos) / double(s.scrollScale)));
            ScrollBarChanged();
        }
    }

    // A record without a reading has no value to bring into the Y range.
    for (int i = 0; i < s.seriesCount && !m_model.IsGap(index); ++i)
        if (s.series[std::size_t(i)].allocated && s.series[std::size_t(i)].visible)
            RecentreSeries(i, index);

    // The read-out follows the selection.
    m_model.SetCursorRecord(index);
    // The visible records depend on the scroll position, so they are worked out again only when
    // the stored position moved, and before the redraw.
    if (s.scrollPos != oldPos)
        m_model.UpdateVisibleRecords();
    ApplyChanges();
    return previous;
}

bool TrendChart::RecentreSeries(int series, int record)
{
    // A value off the curve area moves the series' Y range, span unchanged, so
    // that the value sits in the middle row.
    const TrendSeries& s = State().series[std::size_t(series)];
    // The area comes from the last layout; ApplyChanges in SelectRecord lays out only after this.
    const TrendRect& area = m_geometry.curve;
    const TrendYMap map(area.top, area.bottom, s.yMin, s.yMax);
    const double ppu = map.PixelsPerUnit();
    const float value = State().ValueAt(series, record);
    const int y = map.Row(value);
    // A scale of 0 leaves here because ppu divides below; a value already inside the area keeps
    // its range.
    if (ppu == 0.0 || (y >= area.top && y < area.bottom))
        return false;
    const int middle = (area.top + area.bottom) / 2;
    // With rows 0 to 99 the middle is 50 and 49 rows lie below it; at 2 pixels per unit, value 80
    // gives a minimum of 80 - 24.5 = 55.5.
    const float min = float(double(value) - double(area.bottom - middle - 1) / ppu);
    const float max = s.yMax - s.yMin + min;
    return m_model.SetYRange(series, min, max);
}

double TrendChart::XPixelsPerUnit() const
{
    const TrendState& s = State();
    return TrendXMap(m_geometry.plot.left, m_geometry.plotWidth, s.scrollPos, s.visibleWidth)
        .PixelsPerUnit();
}

double TrendChart::YPixelsPerUnit(int series) const
{
    if (!m_model.IsAllocated(series))
        return 0.0;
    const TrendSeries& s = State().series[std::size_t(series)];
    return TrendYMap(m_geometry.curve.top, m_geometry.curve.bottom, s.yMin, s.yMax)
        .PixelsPerUnit();
}

int TrendChart::ValueToY(int series, int record) const
{
    // -1 stands for no row. The record is checked against the capacity, not against pointCount.
    if (!m_model.IsAllocated(series) || record < 0 || record >= State().capacity)
        return -1;
    const TrendSeries& s = State().series[std::size_t(series)];
    return TrendYMap(m_geometry.curve.top, m_geometry.curve.bottom, s.yMin, s.yMax)
        .ClampedRow(State().ValueAt(series, record));
}

// Redraw has already put the frame into m_image when it calls this, so without a window nothing is
// left to do.
void TrendChart::Invalidate(const QRect&) {}

void TrendChart::NotifyDoubleClick(int, int) {}
