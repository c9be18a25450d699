#include "ReportPage.h"

#include "IsolatedText.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <QPen>

namespace {

// The report's faces: Liberation Sans has Arial's widths; DejaVu Sans stands in where it is
// missing.
const QStringList kFamilies = {QStringLiteral("Liberation Sans"), QStringLiteral("DejaVu Sans")};

struct FontLook {
    double points;
    bool bold;
};
// The order must follow ReportFont, since the constructor fills the fonts by index.
constexpr FontLook kLooks[] = {
    {8.5, false}, // Body
    {8.5, true},  // Bold
    {7.0, false}, // Small
    {11.0, true}, // Heading
    {16.0, true}, // Title
};
// Catches a role added without a look, but not two looks in the wrong order.
static_assert(std::size(kLooks) == std::size_t(ReportFont::Count));

constexpr double kRowSpacing = 1.3;   // a table row: the body line and a little air
constexpr double kHeaderGapPt = 10.0; // below the header's rule
constexpr double kFooterGapPt = 8.0;  // above the footer

QFont MakeFont(const FontLook &look)
{
    QFont font;
    font.setFamilies(kFamilies);
    // Steers Qt's choice if neither family is installed.
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(look.points);
    font.setBold(look.bold);
    // Outlines as designed: the same widths whatever the device's resolution.
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

} // namespace

// Resolution and page size are read once here, so the device must be set up beforehand. m_dot is
// device units per point: at 1200 dpi, about 16.7. A painter passed in must already be active, as
// the first page's furniture is drawn at once.
ReportPage::ReportPage(QPagedPaintDevice &device, QPainter *painter, ReportFurniture furniture, int pageCount,
                       ReportPageRange range)
    : m_device(device), m_painter(painter), m_furniture(std::move(furniture)), m_pageCount(pageCount), m_range(range),
      m_dot(device.logicalDpiY() / 72.0), m_width(device.width()), m_height(device.height())
{
    for (std::size_t i = 0; i < m_fonts.size(); ++i) {
        m_fonts[i] = MakeFont(kLooks[i]);
        // Measured against the device, so text widths come out in the same units as m_width.
        m_metrics.emplace_back(m_fonts[i], &device);
    }
    const QFontMetricsF &small = Metrics(ReportFont::Small);
    m_bodyTop = small.height() + Pt(kHeaderGapPt);
    m_bodyBottom = m_height - small.height() - Pt(kFooterGapPt);
    m_y = m_bodyTop;
    DrawFurniture();
}

double ReportPage::RowHeight() const { return Metrics(ReportFont::Body).height() * kRowSpacing; }

// Call before Take, which does not test for room itself. A block taller than the whole body stays
// where it is when already at the top, since a new page would offer no more space and leave a
// blank one behind.
void ReportPage::Keep(double height)
{
    if (height > Room() && m_y > m_bodyTop)
        NewPage();
}

QRectF ReportPage::Take(double height)
{
    const QRectF rect(Left(), m_y, m_width, height);
    m_y += height;
    return rect;
}

void ReportPage::NewPage()
{
    // A sheet ends only between two pages that are drawn: the first drawn page takes the
    // device's first sheet, the last drawn one its last.
    if (m_painter && m_range.Holds(m_page) && m_range.Holds(m_page + 1))
        m_device.newPage();
    // Advanced before DrawFurniture, which prints the number. With pages 2 to 4 drawn, the device
    // gets a new sheet going from 2 to 3 and from 3 to 4, not from 1 to 2 or 4 to 5.
    ++m_page;
    m_y = m_bodyTop;
    DrawFurniture();
}

void ReportPage::Text(const QRectF &rect, ReportFont role, int flags, const QString &text, const QColor &color) const
{
    QPainter *painter = Painter();
    if (!painter)
        return;
    const QFontMetricsF &metrics = Metrics(role);
    QString shown = text;
    if (metrics.horizontalAdvance(text) > rect.width()) {
        // The cut may fall inside an isolated outside text: what it opened is closed before the
        // ellipsis, which is the report's own and stays at the end.
        shown = metrics.elidedText(text, Qt::ElideRight, rect.width());
        const QChar ellipsis(0x2026);
        if (shown.endsWith(ellipsis))
            shown = BidiClosed(shown.chopped(1)) + ellipsis;
    }
    painter->setFont(Font(role));
    painter->setPen(color);
    painter->drawText(rect, flags | Qt::TextSingleLine, shown);
}

void ReportPage::Rule(double y, double widthPt, const QColor &color) const
{
    QPainter *painter = Painter();
    if (!painter)
        return;
    QPen pen(color);
    pen.setWidthF(Pt(widthPt));
    painter->setPen(pen);
    painter->drawLine(QPointF(Left(), y), QPointF(Left() + m_width, y));
}

void ReportPage::DrawFurniture() const
{
    if (!Painter())
        return;
    const double line = Metrics(ReportFont::Small).height();
    const QString right = m_furniture.program + QStringLiteral(" \u00B7 ") + m_furniture.madeAt;
    // The right-hand text gets exactly its measured width and is shown whole; the title takes the
    // rest less a 12-point gap, and is shortened if need be.
    const double rightWidth = Metrics(ReportFont::Small).horizontalAdvance(right);
    Text(QRectF(Left(), 0.0, m_width - rightWidth - Pt(12.0), line), ReportFont::Small, Qt::AlignLeft | Qt::AlignVCenter,
         m_furniture.title);
    Text(QRectF(Left() + m_width - rightWidth, 0.0, rightWidth, line), ReportFont::Small,
         Qt::AlignRight | Qt::AlignVCenter, right);
    // Two points below the header line, inside the 10-point gap the constructor left above the
    // body.
    Rule(line + Pt(2.0), 0.5, Qt::gray);
    // The total is the count given to the constructor, so it must be known before drawing starts.
    Text(QRectF(Left(), m_height - line, m_width, line), ReportFont::Small, Qt::AlignHCenter | Qt::AlignVCenter,
         QStringLiteral("Page %1 of %2").arg(m_page).arg(m_pageCount));
}
