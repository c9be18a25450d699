#pragma once
// The survey report laid out on the pages of any paged device (a PDF writer, a printer): the
// title, the facts of the recordings and the recordings one by one, the Statistics dock's
// figures, the trend of every kept reading through the chart's own renderer, the hourly Leq as
// bars, a table of days, the hourly series and the episodes above the high limit. Text, lines
// and curves stay vectors.

#include "ReportPage.h"
#include "SurveyReport.h"

#include <QRectF>
#include <QString>

class QPagedPaintDevice;
class QPainter;

struct ReportLayout {
    int pages = 0;
    // Where the trend and the hourly bars went: the page (from 1) and the rectangle in points
    // from the top left of the paper.
    int trendPage = 0;
    QRectF trendRect;
    QString trendLegend; // the line under the trend naming its bands' kinds, empty without bands
    int barsPage = 0;
    QRectF barsRect;
};

// Lays the report out; with a painter (begun on device) it draws the pages of range too, the
// footers saying "of pageCount" pages. Without one it only measures.
ReportLayout LayOutSurveyReport(QPagedPaintDevice &device, QPainter *painter, const SurveyReport &report,
                                int pageCount, ReportPageRange range = {});

// Measures, then draws the report's pages of range onto device (a printer's page range: the
// pages keep their numbers). False when the device would not be painted on.
bool RenderSurveyReport(QPagedPaintDevice &device, const SurveyReport &report, ReportLayout *layout = nullptr,
                        ReportPageRange range = {});
