/*
 * Keeps the chart's settings, series arrays and window of visible records in one state object,
 * clamping or refusing many arguments on the way in. The sizing calls meet in Size, which
 * allocates arrays or attaches a source and drops gaps and selection. Setters then write into that
 * state; SetValue also tells the series' envelope, which RefreshEnvelopes later brings up to date.
 * A new scroll position or width reaches the visible records only through UpdateVisibleRecords,
 * and the reading methods clamp their index to the window it leaves.
 */
#include "TrendModel.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace {

QString Cut(const QString& text, int length) { return text.left(length); }

} // namespace

int TrendModel::SetDataSize(int seriesCount, int pointCount)
{
    return Size(seriesCount, pointCount, TrendLimits::kMaxPoints);
}

int TrendModel::SetLongDataSize(int seriesCount, int pointCount)
{
    return Size(seriesCount, pointCount, TrendLimits::kMaxLongPoints);
}

int TrendModel::SetDataSource(const TrendSource* source, int seriesCount, int pointCount)
{
    // Refused before Size runs, because Size takes a null source to mean that the model holds its
    // own arrays.
    if (source == nullptr)
        return 0;
    return Size(seriesCount, pointCount, TrendLimits::kMaxLongPoints, source);
}

// Shared by the three sizing calls. Bad counts return 0 before anything changes; too many points
// are not refused but cut to maxPoints. Zero points is valid and leaves only the spare entries.
int TrendModel::Size(int seriesCount, int pointCount, int maxPoints, const TrendSource* source)
{
    if (seriesCount < 1 || seriesCount > TrendLimits::kMaxSeries || pointCount < 0)
        return 0;
    const int capacity = std::min(pointCount, maxPoints);
    // True only when arrays of this size are already held and no source is involved before or
    // after. The test for empty stamps forces an allocation when none are held, even if the
    // capacity matches.
    const bool sameCapacity =
        capacity == m_state.capacity && !m_state.stamps.empty() && source == nullptr && m_state.source == nullptr;
    const std::size_t entries = std::size_t(capacity + TrendLimits::kSpareEntries);

    // Swapping with an empty vector gives the memory back, which clear() alone would not. With
    // arrays, stamps are zeroed in both remaining branches; the last one just avoids reallocating.
    if (source != nullptr)
        std::vector<std::int64_t>().swap(m_state.stamps); // the source's are read
    else if (!sameCapacity)
        m_state.stamps.assign(entries, 0);
    else
        std::fill(m_state.stamps.begin(), m_state.stamps.end(), 0);
    // Only the pointer is kept, so the source must outlive its use by this model.
    m_state.source = source;
    m_state.gaps.clear();

    for (int i = 0; i < seriesCount; ++i) {
        TrendSeries& s = m_state.series[std::size_t(i)];
        // A series that was already allocated at the same capacity keeps its old values, although
        // its stamps were just zeroed. A caller wanting zeros there has to write them.
        if (source != nullptr)
            std::vector<float>().swap(s.values);
        else if (!(s.allocated && sameCapacity))
            s.values.assign(entries, 0.0f);
        // Set with a source too, where values stays empty: the flag says the series may be used,
        // not that it owns memory. Visibility is switched back on, so a series hidden earlier
        // shows again after sizing.
        s.allocated = true;
        s.visible = true;
        m_envelopes[std::size_t(i)].Invalidate();
    }
    // Releases the series beyond the new count. The loop runs up to the old seriesCount, so it
    // must come before that field is overwritten below.
    for (int i = seriesCount; i < m_state.seriesCount; ++i) {
        TrendSeries& s = m_state.series[std::size_t(i)];
        s.values.clear();
        s.values.shrink_to_fit();
        s.allocated = false;
        s.visible = false;
        m_envelopes[std::size_t(i)].Release();
    }

    m_state.pointCount = capacity;
    m_state.capacity = capacity;
    m_state.seriesCount = seriesCount;
    // A record selected in the old data must not carry over to the new. The cut that follows works
    // like this: firstVisible 50 and visibleCount 40 with a capacity of 60 leave 10 visible
    // records.
    m_state.selected = -1;

    // The visible records are only recomputed by the next range, width, scroll or
    // size change; until then they must not reach past the new arrays.
    if (m_state.firstVisible >= capacity)
        m_state.visibleCount = 0;
    else
        m_state.visibleCount = std::min(m_state.visibleCount, capacity - m_state.firstVisible);
    return 1;
}

// An unallocated index selects series 0 instead of being refused, so the current series stays a
// valid place in the series array.
int TrendModel::SetCurrentSeries(int series)
{
    const int previous = m_state.currentSeries;
    m_state.currentSeries = IsAllocated(series) ? series : 0;
    return previous;
}

void TrendModel::SetValue(int index, float value)
{
    // The current series may have been released by a later sizing to fewer series, hence the
    // allocated test. The bound is the array's size, so the spare entries past the capacity can be
    // written; with a source the array is empty and every index is ignored.
    TrendSeries& s = m_state.series[std::size_t(m_state.currentSeries)];
    if (!s.allocated || index < 0 || index >= int(s.values.size()))
        return;
    s.values[std::size_t(index)] = value;
    m_envelopes[std::size_t(m_state.currentSeries)].Touch(index);
}

void TrendModel::SetStamp(int index, std::int64_t stamp)
{
    if (index < 0 || index >= int(m_state.stamps.size()))
        return;
    m_state.stamps[std::size_t(index)] = stamp;
}

void TrendModel::SetGap(int index, bool gap)
{
    // The records sized for: the arrays' entries, or with a source its records and the spares.
    const int bound = m_state.source != nullptr ? m_state.capacity + TrendLimits::kSpareEntries : int(m_state.stamps.size());
    if (index < 0 || index >= bound)
        return;
    // The list is kept sorted and without duplicates, which IsGap's binary search depends on. With
    // gaps 3 and 7, marking 5 finds the place of 7 and inserts there; marking 7 again changes
    // nothing.
    std::vector<int>& gaps = m_state.gaps;
    // A session marks its gaps as they happen, at the end; that stays cheap.
    const auto at = std::lower_bound(gaps.begin(), gaps.end(), index);
    const bool marked = at != gaps.end() && *at == index;
    if (gap && !marked)
        gaps.insert(at, index);
    else if (!gap && marked)
        gaps.erase(at);
}

void TrendModel::SetPen(int width, int style)
{
    TrendSeries& s = m_state.series[std::size_t(m_state.currentSeries)];
    s.penWidth = width;
    s.penStyle = style;
}

void TrendModel::SetTimeFormat(const QString& format)
{
    m_state.timeFormat = Cut(format, TrendLimits::kTimeFormatLength);
}

void TrendModel::SetCharSize(int width, int height)
{
    m_state.charHeight = height;
    // A font asked for without a width is as wide as half its height.
    m_state.charWidth = width != 0 ? width : height / 2;
}

bool TrendModel::SetXRange(double min, double max)
{
    // Written as a negated comparison so that a NaN bound is refused as well as an empty or
    // reversed range. SetYRange does the same.
    if (!(max > min))
        return false;
    m_state.xMin = min;
    m_state.xMax = max;
    return true;
}

void TrendModel::SetVisibleWidth(int width) { m_state.visibleWidth = std::max(width, 1); }

double TrendModel::SetXTickStep(double step)
{
    // std::exchange stores the new value and returns the old one, the pattern used by the setters
    // that report the previous setting.
    return std::exchange(m_state.xTickStep, step);
}

bool TrendModel::SetYRange(int series, float min, float max)
{
    if (!(max > min) || !IsAllocated(series))
        return false;
    m_state.series[std::size_t(series)].yMin = min;
    m_state.series[std::size_t(series)].yMax = max;
    return true;
}

float TrendModel::SetTickStep(int series, float step)
{
    if (!IsAllocated(series))
        return -1.0f;
    return std::exchange(m_state.series[std::size_t(series)].yTickStep, step);
}

int TrendModel::SetAxisSeries(int side, int series)
{
    // An out-of-range side is moved to the nearer one, so 5 sets side 1; the series index is
    // stored as given.
    side = std::clamp(side, 0, 1);
    return std::exchange(m_state.axisSeries[std::size_t(side)], series);
}

TrendColor TrendModel::SetSeriesColor(int series, TrendColor color)
{
    // Checked against the fixed array, not against allocation, so colours can be set before
    // sizing. Size leaves them alone, and the mask drops whatever lies above the low 24 bits.
    if (series < 0 || series >= TrendLimits::kMaxSeries)
        return 0;
    return std::exchange(m_state.series[std::size_t(series)].color, color & 0xFFFFFFu);
}

int TrendModel::SetSeriesVisible(int series, int visible)
{
    if (!IsAllocated(series))
        return 0;
    TrendSeries& s = m_state.series[std::size_t(series)];
    const int previous = s.visible ? 1 : 0;
    s.visible = visible != 0;
    return previous;
}

bool TrendModel::SetNames(int series, const std::optional<QString>& name,
                          const std::optional<QString>& unit)
{
    // Index -1 addresses the X axis, which has only a name, so unit is ignored there. An absent
    // optional leaves the stored text as it is, while an empty string replaces it.
    if (series == -1) {
        if (name)
            m_state.xName = Cut(*name, TrendLimits::kNameLength);
        return true;
    }
    if (series < 0 || series >= m_state.seriesCount)
        return false;
    TrendSeries& s = m_state.series[std::size_t(series)];
    if (name)
        s.name = Cut(*name, TrendLimits::kNameLength);
    if (unit)
        s.unit = Cut(*unit, TrendLimits::kUnitLength);
    return true;
}

void TrendModel::SetReadoutDecimals(int series, int decimals)
{
    if (series >= 0 && series < m_state.seriesCount)
        m_state.series[std::size_t(series)].readoutDecimals =
            std::clamp(decimals, 0, TrendLimits::kMaxReadoutDecimals);
}

void TrendModel::SetLabelDecimals(int series, int decimals)
{
    if (series >= 0 && series < m_state.seriesCount)
        m_state.series[std::size_t(series)].labelDecimals =
            std::clamp(decimals, 0, TrendLimits::kMaxLabelDecimals);
}

bool TrendModel::EnableLimitLines(int series, int firstOn, int secondOn)
{
    if (!IsAllocated(series))
        return false;
    auto& limits = m_state.series[std::size_t(series)].limits;
    limits[0].enabled = firstOn != 0;
    limits[1].enabled = secondOn != 0;
    return true;
}

bool TrendModel::SetLimitLines(int series, const std::array<float, 2>& values,
                               const std::array<TrendColor, 2>& colors,
                               const std::array<int, 2>& penStyles)
{
    if (!IsAllocated(series))
        return false;
    auto& limits = m_state.series[std::size_t(series)].limits;
    for (std::size_t i = 0; i < limits.size(); ++i) {
        limits[i].value = values[i];
        limits[i].color = colors[i] & 0xFFFFFFu;
        limits[i].penStyle = penStyles[i];
    }
    return true;
}

bool TrendModel::SetLimitSteps(int series, std::vector<TrendLimitStep> steps)
{
    if (!IsAllocated(series))
        return false;
    // Replaces the whole list; an empty one removes the steps.
    m_state.series[std::size_t(series)].limitSteps = std::move(steps);
    return true;
}

int TrendModel::SetMarkerRadius(int radius)
{
    return std::exchange(m_state.markerRadius,
                         std::clamp(radius, 0, TrendLimits::kMaxMarkerRadius));
}

TrendColor TrendModel::SetBackColor(TrendColor color)
{
    return std::exchange(m_state.plotBack, color & 0xFFFFFFu);
}

void TrendModel::SetReadoutWidths(std::span<const int> widths)
{
    // Copies only as many widths as both sides have; entries beyond a shorter span keep their
    // earlier values.
    const std::size_t n = std::min(widths.size(), m_state.readoutWidths.size());
    std::copy_n(widths.begin(), n, m_state.readoutWidths.begin());
}

void TrendModel::SetBottomMargin(int pixels) { m_state.margins.bottom = pixels; }

void TrendModel::SetPaperLook(const TrendPaperLook& look)
{
    m_state.labelText = look.labelText & 0xFFFFFFu;
    m_state.frame = look.frame & 0xFFFFFFu;
    // The limit comes from the bottom margin in force now, so SetBottomMargin has to be called
    // first. A margin of 20 allows a gap of up to 18; a margin below 2 allows none.
    m_state.xLabelGap = std::clamp(look.xLabelGap, 0, std::max(0, m_state.margins.bottom - 2));
}

void TrendModel::SetSideMargins(int pixels)
{
    m_state.margins.left = pixels;
    m_state.margins.right = pixels;
}

bool TrendModel::SetAutoRedraw(bool on) { return std::exchange(m_state.autoRedraw, on); }

bool TrendModel::IsAllocated(int series) const
{
    return series >= 0 && series < m_state.seriesCount &&
           m_state.series[std::size_t(series)].allocated;
}

// Needs at least one visible record: with none, last falls below firstVisible and std::clamp's
// behaviour is undefined. Callers check HasVisibleRecords first.
int TrendModel::ClampToVisible(int index) const
{
    const int last = m_state.firstVisible + m_state.visibleCount - 1;
    return std::clamp(index, m_state.firstVisible, last);
}

float TrendModel::GetValue(int series, int index) const
{
    // A negative index gives 0, but one past or before the window reads the nearest visible
    // record: with records 10 to 19 visible, 3 reads 10 and 40 reads 19.
    if (series < 0 || series >= TrendLimits::kMaxSeries || index < 0 || !HasVisibleRecords())
        return 0.0f;
    const TrendSeries& s = m_state.series[std::size_t(series)];
    if (!s.allocated)
        return 0.0f;
    return m_state.ValueAt(series, ClampToVisible(index));
}

std::int64_t TrendModel::GetVisibleStamp(int index) const
{
    // Unlike GetValue, a negative index is not turned away here; it reads the first visible
    // record's stamp.
    if (!HasVisibleRecords())
        return 0;
    return m_state.StampAt(ClampToVisible(index));
}

void TrendModel::UpdateVisibleRecords()
{
    // Record i sits at X = i; the visible ones lie in [pos, pos + width], both ends
    // included. Without any, the first visible record keeps its old value.
    const std::int64_t first = std::max<std::int64_t>(m_state.scrollPos, 0);
    // Computed in 64 bits so that position plus width cannot overflow an int. With 100 points,
    // position 90 and width 20, last is min(99, 110) = 99, giving 10 visible records.
    const std::int64_t last = std::min<std::int64_t>(
        std::int64_t(m_state.pointCount) - 1,
        std::int64_t(m_state.scrollPos) + std::int64_t(m_state.visibleWidth));
    if (first > last) {
        m_state.visibleCount = 0;
        return;
    }
    m_state.firstVisible = int(first);
    m_state.visibleCount = int(last - first + 1);
}

int TrendModel::VisibleSeriesCount() const
{
    // Scans the whole array rather than seriesCount entries; released series have both flags
    // cleared and do not count.
    return int(std::count_if(m_state.series.begin(), m_state.series.end(),
                             [](const TrendSeries& s) { return s.allocated && s.visible; }));
}

bool TrendModel::IsGap(int index) const
{
    return std::binary_search(m_state.gaps.begin(), m_state.gaps.end(), index);
}

bool TrendModel::IsVisibleGap(int index) const
{
    // Applies GetValue's rules for negative and out-of-window indexes, so the answer concerns the
    // same record whose value is read.
    return index >= 0 && HasVisibleRecords() && IsGap(ClampToVisible(index));
}

void TrendModel::RefreshEnvelopes()
{
    for (int i = 0; i < m_state.seriesCount; ++i) {
        const TrendSeries& s = m_state.series[std::size_t(i)];
        if (s.allocated)
            m_envelopes[std::size_t(i)].Refresh(m_state.Values(i));
    }
}

void TrendModel::LimitCursorRecord()
{
    // The lower bound wins when no record is visible.
    const int last = m_state.firstVisible + m_state.visibleCount - 1;
    // Nested min and max rather than std::clamp, since without visible records last is
    // firstVisible - 1 and the bounds are reversed.
    m_state.cursorRecord = std::max(std::min(m_state.cursorRecord, last), m_state.firstVisible);
}
