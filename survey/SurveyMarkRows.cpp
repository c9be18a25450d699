#include "SurveyMarkRows.h"

#include "DeviceTime.h"
#include "RecordRowTexts.h"
#include "StatsRows.h"
#include "SurveyExclusion.h"

#include <algorithm>

namespace {

// Floor division: a time before 1970 still names the second it falls in.
std::int64_t Seconds(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

// A mark's end as the report's times read, with its offset where the local reading repeats
// (the autumn hour): the text alone would name two times.
QString SpanEndText(std::int64_t ms)
{
    const std::int64_t t = Seconds(ms);
    const QString text = RecordTimeText(t, TimeBase::Pc);
    return LocalReadingRepeats(t) ? text + QLatin1Char(' ') + ZoneOffsetText(t) : text;
}

} // namespace

QString SurveySpanLengthText(std::int64_t fromMs, std::int64_t toMs)
{
    return StatsDurationText(toMs > fromMs ? (toMs - fromMs) / 1000 : 0);
}

std::size_t SurveyMarkRowCount(const std::vector<SurveyMark> &marks, const std::vector<SurveyCondition> &conditions)
{
    return marks.size()
           + std::size_t(std::count_if(conditions.begin(), conditions.end(), [](const SurveyCondition &c) { return c.invalid; }));
}

SurveyMarkRows MakeSurveyMarkRows(const std::vector<SurveyMark> &marks, int limit,
                                  const std::vector<SurveyCondition> &conditions)
{
    SurveyMarkRows table;
    table.titles = {QStringLiteral("Mark"), QStringLiteral("Kind"),   QStringLiteral("From"), QStringLiteral("To"),
                    QStringLiteral("Length"), QStringLiteral("Reason"), QStringLiteral("Note")};
    const std::size_t all = SurveyMarkRowCount(marks, conditions);
    const std::size_t count = limit < 0 ? all : std::min(all, std::size_t(limit));
    table.rows.reserve(count);
    for (std::size_t i = 0; i < marks.size() && table.rows.size() < count; ++i) {
        const SurveyMark &m = marks[i];
        table.rows.push_back({QString::number(m.n), QString::fromLatin1(SurveyMarkKindName(m.kind)),
                              SpanEndText(m.fromMs), SpanEndText(m.toMs),
                              SurveySpanLengthText(m.fromMs, m.toMs), m.reason, m.text});
    }
    // An invalid span of conditions excludes as a mark does, with its conditions as the reason
    // (its note is part of them); it has no mark's number to edit or take away.
    for (std::size_t i = 0; i < conditions.size() && table.rows.size() < count; ++i) {
        const SurveyCondition &c = conditions[i];
        if (!c.invalid)
            continue;
        table.rows.push_back({QStringLiteral("-"), QString::fromLatin1(kConditionsExcludedKind),
                              RecordTimeText(Seconds(c.fromMs), TimeBase::Pc), RecordTimeText(Seconds(c.toMs), TimeBase::Pc),
                              SurveySpanLengthText(c.fromMs, c.toMs), SurveyConditionsReason(c), QString()});
    }
    return table;
}
