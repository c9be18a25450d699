/*
 * Builds the title and text rows of a record set's parameter list. A recording gets the rows its
 * device type lists, while a session is first boiled down to a few facts, which SessionParamRows
 * turns into rows; a caller holding such facts can use that function directly.
 */
#include "RecordParamRows.h"

#include "DeviceTime.h"
#include "ParamTexts.h"
#include "RecordSet.h"
#include "StatsRows.h"
#include "CTestCtrl.h"

namespace {

constexpr const char *kDateTimeFormat = "%d/%m/%Y %H:%M:%S";

std::vector<ParamListRow> SessionRows(const RecordSet &set)
{
    const AlarmLimitSteps limits = set.LimitSteps();
    SessionListFacts facts;
    facts.params = set.Params();
    facts.startTime = set.DownloadTime();
    facts.pollInterval = set.pollInterval;
    facts.firstLimits = LimitsAt(limits, 0);
    // back() needs a non-empty list, so without any limits the last pair is taken to be the first.
    facts.lastLimits = limits.empty() ? facts.firstLimits : limits.back().limits;
    facts.limitsChange = LimitsChange(limits);
    // RecordCount includes the gaps: 3600 records with 12 gaps give 3588 readings.
    facts.readings = set.RecordCount() - std::int64_t(set.gaps.size());
    facts.gaps = std::int64_t(set.gaps.size());
    return SessionParamRows(facts);
}

} // namespace

std::vector<ParamListRow> RecordParamRows(const RecordSet &set)
{
    ParamTexts texts;
    const ParamBlock params = set.Params();
    BuildParamTexts(texts, &params, set.deviceType);
    if (set.IsSession())
        return SessionRows(set);
    std::vector<ParamListRow> rows;
    // The same row number picks both title and text, which keeps them paired.
    for (int row : ParamRowsOf(set.deviceType))
        rows.push_back({ParamRowTitle(row), texts[row]});
    return rows;
}

std::vector<ParamListRow> SessionParamRows(const SessionListFacts &facts)
{
    ParamTexts texts;
    BuildParamTexts(texts, &facts.params, kNoiseLoggerType);
    std::vector<ParamListRow> rows = {
        {QStringLiteral("Monitoring Start"), FormatLocalTime(facts.startTime, kDateTimeFormat)},
        {QStringLiteral("Poll Interval"), QStringLiteral("%1 s").arg(facts.pollInterval)},
        {ParamRowTitle(RowSerialNumber), texts[RowSerialNumber]},
        {ParamRowTitle(RowTestName), texts[RowTestName]},
    };
    // Limits that changed and later returned still get two rows, even though both then read the
    // same.
    if (facts.limitsChange) {
        rows.push_back({QStringLiteral("Alarm Limits at Start"), AlarmLimitsText(facts.firstLimits)});
        rows.push_back({QStringLiteral("Alarm Limits at End"), AlarmLimitsText(facts.lastLimits)});
    } else {
        rows.push_back({QStringLiteral("Alarm Limits"), AlarmLimitsText(facts.firstLimits)});
    }
    rows.push_back({QStringLiteral("Readings"), QString::number(facts.readings)});
    rows.push_back({QStringLiteral("Gaps"), QString::number(facts.gaps)});
    return rows;
}
