/*
 * Renders a report through a PDF writer into a memory buffer and returns the bytes, or none on
 * failure. The overload taking a paper size only builds a portrait layout with equal margins and
 * passes an unbounded range to the other.
 */
#include "SurveyReportPdf.h"

#include <QBuffer>
#include <QMarginsF>
#include <QPdfWriter>

QByteArray SurveyReportPdf(const SurveyReport &report, QPageSize::PageSizeId paper, ReportLayout *layout)
{
    return SurveyReportPdf(report,
                           QPageLayout(QPageSize(paper), QPageLayout::Portrait,
                                       QMarginsF(kReportMarginMm, kReportMarginMm, kReportMarginMm, kReportMarginMm),
                                       QPageLayout::Millimeter),
                           {}, layout);
}

QByteArray SurveyReportPdf(const SurveyReport &report, const QPageLayout &pages, ReportPageRange range,
                           ReportLayout *layout)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return QByteArray();
    bool drawn = false;
    {
        // The inner scope destroys the writer before the buffer is closed and the bytes are read.
        QPdfWriter writer(&buffer);
        writer.setTitle(report.title);
        writer.setCreator(report.program);
        writer.setPageLayout(pages);
        drawn = RenderSurveyReport(writer, report, layout, range);
    } // the writer finishes the file as it goes
    buffer.close();
    // A failed drawing may have left a partial file in bytes, so it is dropped.
    return drawn ? bytes : QByteArray();
}
