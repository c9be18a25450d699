#include "RecordParamRows.h"

#include "DeviceTime.h"
#include "ParamTexts.h"
#include "RecordSet.h"
#include "StatsRows.h"

namespace {

constexpr const char *kDateTimeFormat = "%d/%m/%Y %H:%M:%S";

std::vector<ParamListRow> SessionRows(const RecordSet &set, const ParamTexts &texts)
{
    const AlarmLimitSteps limits = set.LimitSteps();
    const int readings = set.RecordCount() - int(set.gaps.size());
    std::vector<ParamListRow> rows = {
        {QStringLiteral("Monitoring Start"), FormatLocalTime(set.DownloadTime(), kDateTimeFormat)},
        {QStringLiteral("Poll Interval"), QStringLiteral("%1 s").arg(set.pollInterval)},
        {ParamRowTitle(RowSerialNumber), texts[RowSerialNumber]},
        {ParamRowTitle(RowTestName), texts[RowTestName]},
    };
    if (LimitsChange(limits)) {
        rows.push_back({QStringLiteral("Alarm Limits at Start"), AlarmLimitsText(limits.front().limits)});
        rows.push_back({QStringLiteral("Alarm Limits at End"), AlarmLimitsText(limits.back().limits)});
    } else {
        rows.push_back({QStringLiteral("Alarm Limits"), AlarmLimitsText(LimitsAt(limits, 0))});
    }
    rows.push_back({QStringLiteral("Readings"), QString::number(readings)});
    rows.push_back({QStringLiteral("Gaps"), QString::number(set.gaps.size())});
    return rows;
}

} // namespace

std::vector<ParamListRow> RecordParamRows(const RecordSet &set)
{
    ParamTexts texts;
    const ParamBlock params = set.Params();
    BuildParamTexts(texts, &params, set.deviceType);
    if (set.IsSession())
        return SessionRows(set, texts);
    std::vector<ParamListRow> rows;
    for (int row : ParamRowsOf(set.deviceType))
        rows.push_back({ParamRowTitle(row), texts[row]});
    return rows;
}
