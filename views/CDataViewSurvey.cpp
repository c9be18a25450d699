// The record view's survey: its figures after the marks' exclusions, the marks as bands behind
// the trend, and the span chosen on the trend with Shift held, marked from its context menu.

#include "CDataView.h"

#include "CMyListCtrl.h"
#include "CTrendWave.h"
#include "ListHelpers.h"
#include "RecordParamRows.h"
#include "RecordListModel.h"
#include "RecordSet.h"
#include "SurveyTrendBands.h"
#include "UserPrompts.h"

#include <QMenu>
#include <algorithm>

namespace {
const char kExcludeItem[] = "Exclude...";
const char kResidualItem[] = "Residual";
const char kSpecificItem[] = "Specific";
const char kNoteItem[] = "Note...";
const char kExcludeReason[] = "Why are these readings left out (a word or a line: wind, operator, passing event)?";
const char kNoteText[] = "Note:";

} // namespace

// Null contents take the survey off again. The spans are worked out before ComputeStatistics runs,
// and the old figures are dropped first so that none outlive their survey. With no records or no
// rows shown, the bands are brought up to date but statisticsChanged is not emitted.
void CDataView::SetSurvey(std::optional<SurveyContents> contents)
{
    m_surveyContents = std::move(contents);
    m_surveySpans.reset();
    m_surveyFigures.reset();
    if (m_surveyContents) {
        m_surveySpans = SurveySpansOf(m_surveyContents->marks, m_surveyContents->conditions);
        ShowSurveyFacts();
    }
    if (m_pRecords == nullptr || m_nShownCount == 0) {
        ShowSurveyBands();
        return;
    }
    ComputeStatistics();
    Q_EMIT statisticsChanged();
    ShowSurveyBands();
}

void CDataView::ShowSurveyFacts()
{
    // A survey lists itself: its facts and its sources, not the merged readings' first header.
    const SurveyContents &c = *m_surveyContents;
    std::vector<ParamListRow> rows{{QStringLiteral("Survey"), c.facts.title},
                                   {QStringLiteral("Site"), c.facts.site},
                                   {QStringLiteral("Client"), c.facts.client},
                                   {QStringLiteral("Operator"), c.facts.operatorName},
                                   {QStringLiteral("Purpose"), c.facts.purpose}};
    for (const SurveySourceInfo &source : c.sources)
        rows.push_back({QStringLiteral("Source %1").arg(source.n),
                        source.serialNumber.isEmpty() ? source.name
                                                      : QStringLiteral("%1 (SN:%2)").arg(source.name, source.serialNumber)});
    rows.push_back({QStringLiteral("Marks"), QString::number(c.marks.size())});
    FillParamList(*m_pParamList, rows);
}

// Gathers the readings row by row, has the survey's spans applied to them and computes the noise
// figures from what is left. The records and m_surveySpans must be set, as both are dereferenced
// here without a test.
void CDataView::ComputeSurveyStatistics()
{
    // The readings alone (gaps hold none), with their limits, on the rows' clock.
    KeptReadings shown;
    shown.base = m_pRows->Base();
    const int rows = m_pRows->rowCount();
    shown.times.reserve(std::size_t(rows));
    shown.levels.reserve(std::size_t(rows));
    AlarmLimitCursor limit(m_shownLimits);
    const std::span<const int> gaps = m_pRows->Gaps();
    auto gap = gaps.begin();
    for (int row = 0; row < rows; ++row) {
        // One pass over rows and gaps together, which relies on the gaps being in ascending row
        // order. With a gap at row 2 of five, rows 0, 1, 3 and 4 become readings 0 to 3.
        if (gap != gaps.end() && *gap == row) {
            ++gap;
            continue;
        }
        // The limit is looked up by row but stored under the reading's index, which is the size of
        // times before the push below: after a gap at row 2, row 3 is stored as reading 2.
        AppendLimits(shown.limits, int(shown.times.size()), limit.At(row));
        shown.times.push_back(m_pRows->Time(row));
        shown.levels.push_back(m_pRows->Level(row));
        // Sources at different intervals: each reading counts for its own.
        if (!m_pRecords->intervals.empty())
            shown.intervals.push_back(m_pRecords->RecordInterval(m_pRows->Record(row)));
    }
    const int interval = m_pRecords->Interval();
    m_surveyFigures = ComputeSurveyFigures(shown, interval, *m_surveySpans, m_periods);
    // A reference into m_surveyFigures, so that member must not be reset or assigned again before
    // the statistics below are done.
    const KeptReadings &counted = m_surveyFigures->counted;
    // If no limits came through with the counted readings, the limits of the shown rows serve
    // instead.
    m_statsLimits = counted.limits.empty() ? m_shownLimits : counted.limits;
    m_stats = ComputeNoiseStats(counted.times, counted.levels, interval, counted.limits, m_periods, counted.base,
                                counted.intervals);
    ComputeAssessments();
}

void CDataView::ShowSurveyBands()
{
    if (!m_surveySpans || m_nShownCount == 0) {
        m_pChart->SetBands({});
        return;
    }
    m_pChart->SetBands(TrendPlaceBandsOf(m_pRows->Times(), SurveyTrendBandsOf(*m_surveySpans)));
}

void CDataView::ChooseRows(int first, int end)
{
    // The choice is half open, from first up to but not including end. With 10 rows, (-2, 4)
    // becomes (0, 4), while (7, 3) is reversed and so becomes the empty (0, 0).
    first = std::clamp(first, 0, m_nShownCount);
    end = std::clamp(end, 0, m_nShownCount);
    if (end <= first)
        first = end = 0;
    m_chosen = {first, end};
    m_pChart->SetSpanSelection(first, end);
}

void CDataView::OnSpanChosen(int first, int end) { ChooseRows(first, end); }

std::optional<std::pair<std::int64_t, std::int64_t>> CDataView::ChosenSpanMs() const
{
    if (m_chosen.second <= m_chosen.first || m_pRecords == nullptr)
        return std::nullopt;
    // A reading stands for its own interval (a survey's sources may differ): the span ends where
    // the last chosen one's ends, so that the next reading stays outside it.
    const int last = m_chosen.second - 1;
    // Seconds become milliseconds. With readings at 100, 102 and 104 s chosen and an interval of 2
    // s, the span runs from 100000 to 106000. An interval of 0 counts as 1 s, so a single reading
    // still gives a span.
    const std::int64_t from = m_pRows->Time(m_chosen.first) * 1000;
    const int seconds = m_pRecords->RecordInterval(m_pRows->Record(last));
    const std::int64_t to = (m_pRows->Time(last) + std::max(seconds, 1)) * 1000;
    return std::make_pair(from, to);
}

void CDataView::FillSpanMenu(QMenu &menu)
{
    const bool chosen = ChosenSpanMs().has_value();
    const std::pair<const char *, SurveyMarkKind> items[] = {{kExcludeItem, SurveyMarkKind::Excluded},
                                                             {kResidualItem, SurveyMarkKind::Residual},
                                                             {kSpecificItem, SurveyMarkKind::Specific},
                                                             {kNoteItem, SurveyMarkKind::Note}};
    for (const auto &[text, kind] : items) {
        QAction *action = menu.addAction(QString::fromLatin1(text));
        action->setEnabled(chosen);
        // The action fires after this loop has ended, so the lambda holds its own copy of the
        // kind.
        const SurveyMarkKind k = kind;
        connect(action, &QAction::triggered, this, [this, k] { MarkChosenSpan(k); });
    }
}

void CDataView::OnChartContextMenu(const QPoint &globalPos)
{
    if (!ChosenSpanMs())
        return;
    QMenu menu(this);
    FillSpanMenu(menu);
    menu.exec(globalPos);
}

void CDataView::MarkChosenSpan(SurveyMarkKind kind)
{
    // Taken before any prompt opens, so the mark keeps this span whatever happens to the choice
    // meanwhile.
    const std::optional<std::pair<std::int64_t, std::int64_t>> span = ChosenSpanMs();
    if (!span)
        return;
    SurveyMark mark;
    mark.kind = kind;
    mark.fromMs = span->first;
    mark.toMs = span->second;
    if (kind == SurveyMarkKind::Excluded) {
        const std::optional<QString> reason = Prompts().AskText(this, QString::fromLatin1(kExcludeReason), {});
        // An exclusion needs a reason: a cancelled prompt or one holding just blanks ends here,
        // with the rows still chosen for another try.
        if (!reason || reason->trimmed().isEmpty())
            return;
        mark.reason = reason->trimmed();
    } else if (kind == SurveyMarkKind::Note) {
        const std::optional<QString> text = Prompts().AskText(this, QString::fromLatin1(kNoteText), {});
        if (!text)
            return;
        mark.text = text->trimmed();
    }
    Q_EMIT markAsked(mark);
    // Marked, the span shows as its band; the choice is done.
    ChooseRows(0, 0);
}

// Goes to the first row at or after the time, and returns false if no row is shown or the time
// lies after the last one. The binary search needs the rows' times in ascending order.
bool CDataView::GoToTime(std::int64_t ms)
{
    if (m_nShownCount == 0)
        return false;
    const std::vector<std::int64_t> times = m_pRows->Times();
    // Rounds up to whole seconds, so that a reading before the asked time is not taken: 5001 ms
    // gives 6 and 5000 gives 5. Below zero the division already rounds up, -1500 giving -1.
    const std::int64_t seconds = ms / 1000 + (ms % 1000 > 0 ? 1 : 0);
    const auto at = std::lower_bound(times.begin(), times.end(), seconds);
    if (at == times.end())
        return false;
    const int row = int(at - times.begin());
    m_pChart->SelectRecord(row);
    OnChartDoubleClick(-1, row);
    return true;
}
