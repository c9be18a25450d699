#pragma once
// The survey report as a PDF file's bytes, made in memory so that nothing reaches the disk
// before it is whole: the caller writes them through the writing rule.

#include "SurveyReport.h"
#include "SurveyReportLayout.h"

#include <QByteArray>
#include <QPageSize>

// Margins of every page.
inline constexpr double kReportMarginMm = 15.0;

// The PDF of the report on the given paper, fonts embedded; empty when it could not be made.
// layout (when given) tells where things went.
QByteArray SurveyReportPdf(const SurveyReport &report, QPageSize::PageSizeId paper, ReportLayout *layout = nullptr);
