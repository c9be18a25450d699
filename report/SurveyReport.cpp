#include "SurveyReport.h"

#include "CTestCtrl.h"
#include "ParamTexts.h"

SurveyReport MakeSurveyReport(SurveyReadings survey, const QString &title, const AssessmentPeriods &periods,
                              std::int64_t now)
{
    SurveyReport report;
    report.program = ReportProgramText();
    report.madeAt = now;
    report.periods = periods;
    report.lowLimit = float(survey.params.alarmLow) / 10.0f;
    report.highLimit = float(survey.params.alarmHigh) / 10.0f;
    // The figures count readings: a session's gaps hold none.
    const KeptReadings readings = SurveyReadingsOnly(survey);
    report.stats = ComputeNoiseStats(readings.times, readings.levels, survey.interval, report.lowLimit,
                                     report.highLimit, periods, survey.base);
    report.title = title;
    if (report.title.isEmpty() && !survey.sources.empty()) {
        ParamTexts texts;
        BuildParamTexts(texts, &survey.sources.front().params, kNoiseLoggerType);
        report.title = texts[RowTestName];
    }
    if (report.title.isEmpty())
        report.title = QLatin1String(ReportTexts::kUntitled);
    report.survey = std::move(survey);
    return report;
}

QString ReportProgramText() { return QLatin1String(ReportTexts::kProgram) + QLatin1Char(' ') + QLatin1String(ORV_VERSION); }
