#pragma once
// The pages of a report as it is laid out: a cursor running down the body of the page, a new
// page when a block does not fit, and on every page a header (the title on the left, the
// program and the report's date on the right) and the footer "Page i of n". Measures are in the
// device's own units, its resolution turning points into them.
//
// A report is laid out twice with the same code: once without a painter, which only counts the
// pages, then with one, which draws them knowing n.

#include <QColor>
#include <QFont>
#include <QFontMetricsF>
#include <QRectF>
#include <QString>
#include <array>
#include <vector>

class QPagedPaintDevice;
class QPainter;

enum class ReportFont { Body, Bold, Small, Heading, Title, Count };

// The pages to draw, from 1; 0 for no bound (a printer's "all pages" is 0 to 0). Pages outside
// are laid out but not drawn, and take no sheet of the device.
struct ReportPageRange {
    int first = 0;
    int last = 0;
    bool Holds(int page) const { return (first <= 0 || page >= first) && (last <= 0 || page <= last); }
};

struct ReportFurniture {
    QString title;
    QString program; // name and version
    QString madeAt;  // the report's date as text
};

class ReportPage
{
public:
    // painter: null to count only. pageCount: the n of the footer (0 while counting). range: the
    // pages painter draws.
    ReportPage(QPagedPaintDevice &device, QPainter *painter, ReportFurniture furniture, int pageCount,
               ReportPageRange range = {});
    ReportPage(const ReportPage &) = delete;
    ReportPage &operator=(const ReportPage &) = delete;

    // Device units of a length in points.
    double Pt(double points) const { return points * m_dot; }
    const QFont &Font(ReportFont role) const { return m_fonts[std::size_t(role)]; }
    const QFontMetricsF &Metrics(ReportFont role) const { return m_metrics[std::size_t(role)]; }
    // The height of one line of a table or list.
    double RowHeight() const;

    double Left() const { return 0.0; }
    double Width() const { return m_width; }
    double Y() const { return m_y; }
    // Room left on this page below the cursor.
    double Room() const { return m_bodyBottom - m_y; }
    // Whether the cursor stands at the top of a page's body.
    bool AtTop() const { return m_y <= m_bodyTop; }

    // A new page unless height fits below the cursor (a block taller than a page starts one
    // page and runs over its end).
    void Keep(double height);
    // The next height units below the cursor, which moves past them.
    QRectF Take(double height);
    void Skip(double height) { m_y += height; }
    void NewPage();

    int Page() const { return m_page; }
    // Null while counting, and on a page outside the range.
    QPainter *Painter() const { return m_range.Holds(m_page) ? m_painter : nullptr; }

    // Text in rect (device units) in a font, cut short with "…" when it is wider; nothing while
    // counting.
    void Text(const QRectF &rect, ReportFont role, int flags, const QString &text,
              const QColor &color = Qt::black) const;
    // A horizontal rule at y across the body.
    void Rule(double y, double widthPt, const QColor &color = Qt::black) const;

private:
    void DrawFurniture() const;

    QPagedPaintDevice &m_device;
    QPainter *m_painter;
    ReportFurniture m_furniture;
    int m_pageCount;
    ReportPageRange m_range;
    double m_dot;
    double m_width;
    double m_height;
    double m_bodyTop;
    double m_bodyBottom;
    double m_y;
    int m_page = 1;
    std::array<QFont, std::size_t(ReportFont::Count)> m_fonts;
    std::vector<QFontMetricsF> m_metrics; // one a font, for the device
};
