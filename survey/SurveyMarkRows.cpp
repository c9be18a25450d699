#include "SurveyMarkRows.h"

#include "RecordRowTexts.h"
#include "StatsRows.h"

namespace {

// Floor division: a time before 1970 still names the second it falls in.
std::int64_t Seconds(std::int64_t ms) { return ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000); }

} // namespace

QString SurveySpanLengthText(std::int64_t fromMs, std::int64_t toMs)
{
    return StatsDurationText(toMs > fromMs ? (toMs - fromMs) / 1000 : 0);
}

SurveyMarkRows MakeSurveyMarkRows(const std::vector<SurveyMark> &marks, int limit)
{
    SurveyMarkRows table;
    table.titles = {QStringLiteral("Mark"), QStringLiteral("Kind"),   QStringLiteral("From"), QStringLiteral("To"),
                    QStringLiteral("Length"), QStringLiteral("Reason"), QStringLiteral("Note")};
    const std::size_t count = limit < 0 ? marks.size() : std::min(marks.size(), std::size_t(limit));
    table.rows.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const SurveyMark &m = marks[i];
        table.rows.push_back({QString::number(m.n), QString::fromLatin1(SurveyMarkKindName(m.kind)),
                              RecordTimeText(Seconds(m.fromMs), TimeBase::Pc), RecordTimeText(Seconds(m.toMs), TimeBase::Pc),
                              SurveySpanLengthText(m.fromMs, m.toMs), m.reason, m.text});
    }
    return table;
}
