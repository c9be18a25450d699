/*
 * Draws hourly Leq values as bars, with a scale at the left and hour labels below. SetHours takes
 * the hours, works out one label per hour and the common scale, and asks for a repaint; paintEvent
 * then works from those stored values. Bars and labels both get their place from BarRect, which
 * divides up PlotRect, so resizing the widget needs no new data.
 */
#include "CHourlyLeqChart.h"

#include "RecordRowTexts.h"
#include "HourlyLeqScale.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace {
constexpr int kMargin = 4;
constexpr int kLabelHeight = 14;
constexpr int kScaleWidth = 34;
const QColor kBar(128, 128, 0); // the trend's curve colour
} // namespace

CHourlyLeqChart::CHourlyLeqChart(QWidget *parent) : QWidget(parent)
{
    setMinimumHeight(90);
    // Qt then does not clear the background first, so paintEvent must fill the whole widget
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CHourlyLeqChart::SetHours(std::vector<HourlyLeq> hours, TimeBase base)
{
    m_hours = std::move(hours);
    m_labels.clear();
    m_labels.reserve(m_hours.size());
    for (const HourlyLeq &h : m_hours)
        m_labels.push_back(HourBarText(h.start, base));
    m_scale = HourlyLeqScaleOf(m_hours);
    update();
}

QRect CHourlyLeqChart::PlotRect() const
{
    return QRect(kMargin + kScaleWidth, kMargin, std::max(width() - 2 * kMargin - kScaleWidth, 0),
                 std::max(height() - 2 * kMargin - kLabelHeight, 0));
}

QRect CHourlyLeqChart::BarRect(int i) const
{
    if (i < 0 || i >= int(m_hours.size()))
        return QRect();
    const QRect plot = PlotRect();
    const int n = int(m_hours.size());
    // Both edges come from the full width, so rounding does not add up and neighbours share an
    // edge: 100 px over 3 hours gives edges at 0, 33, 66 and 100.
    const int left = plot.left() + plot.width() * i / n;
    const int right = plot.left() + plot.width() * (i + 1) / n;
    const double share = m_scale.Share(m_hours[std::size_t(i)].leq);
    const int height = int(std::lround(share * plot.height()));
    const int gap = right - left > 3 ? 1 : 0;
    // QRect's bottom() is the last pixel row inside, hence the + 1. A slot of 33 px gives a bar of
    // 31; one of 3 px or less has no gap, and the width does not fall below 1.
    return QRect(left + gap, plot.bottom() + 1 - height, std::max(right - left - 2 * gap, 1), height);
}

void CHourlyLeqChart::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Base));
    const QRect plot = PlotRect();
    painter.setPen(palette().color(QPalette::Text));
    if (m_hours.empty() || plot.isEmpty()) {
        painter.drawText(rect(), Qt::AlignCenter, QStringLiteral("No readings"));
        return;
    }
    const double bottom = m_scale.bottom, top = m_scale.top;
    painter.drawText(QRect(kMargin, plot.top(), kScaleWidth - 4, kLabelHeight), Qt::AlignRight | Qt::AlignTop,
                     QString::number(top, 'f', 0));
    painter.drawText(QRect(kMargin, plot.bottom() - kLabelHeight, kScaleWidth - 4, kLabelHeight),
                     Qt::AlignRight | Qt::AlignBottom, QString::number(bottom, 'f', 0));
    painter.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (int i = 0; i < int(m_hours.size()); ++i)
        painter.fillRect(BarRect(i), kBar);
    // Hour labels where they fit: every k-th bar. A repeated autumn hour carries its offset and
    // is wider.
    const int n = int(m_hours.size());
    int widest = painter.fontMetrics().horizontalAdvance(QStringLiteral("00h"));
    for (const QString &label : m_labels)
        widest = std::max(widest, painter.fontMetrics().horizontalAdvance(label));
    const int labelWidth = widest + 4;
    // Rounded up: 24 labels of 30 px need 720, so in a plot of 400 px (720 + 399) / 400 = 2 and
    // every second hour is labelled.
    const int every = std::max(1, (labelWidth * n + plot.width() - 1) / std::max(plot.width(), 1));
    for (int i = 0; i < n; i += every) {
        const QRect bar = BarRect(i);
        painter.drawText(QRect(bar.center().x() - labelWidth / 2, plot.bottom() + 2, labelWidth, kLabelHeight),
                         Qt::AlignCenter, m_labels[std::size_t(i)]);
    }
}
