#pragma once
// The survey report as a PDF file's bytes, made in memory so that nothing reaches the disk
// before it is whole: the caller writes them through the writing rule.

#include "SurveyReport.h"
#include "SurveyReportLayout.h"

#include <QByteArray>
#include <QPageLayout>
#include <QPageSize>

// Margins of every page.
inline constexpr double kReportMarginMm = 15.0;

// The PDF of the report on the given paper, fonts embedded; empty when it could not be made.
// layout (when given) tells where things went.
QByteArray SurveyReportPdf(const SurveyReport &report, QPageSize::PageSizeId paper, ReportLayout *layout = nullptr);

// The same on pages laid out as given (a printer's, printing to a file), with only the pages of
// range.
QByteArray SurveyReportPdf(const SurveyReport &report, const QPageLayout &pages, ReportPageRange range,
                           ReportLayout *layout = nullptr);
