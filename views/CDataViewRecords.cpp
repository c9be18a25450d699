// The record view's records: loading a record set, the date filter, Browse, the zoom lists and
// the selection shared by list and chart.

#include "CDataView.h"

#include "CMyListCtrl.h"
#include "CTrendWave.h"
#include "ListHelpers.h"
#include "NoiseStatsAccumulator.h"
#include "RecordForm.h"
#include "RecordListModel.h"
#include "RecordStatsSum.h"
#include "StampClock.h"
#include "RecordSet.h"
#include "RecordTrend.h"
#include "RecordViewHost.h"
#include "SurveyExclusion.h"
#include "TrendLimits.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTime>
#include <QTableView>
#include <QTimer>
#include <algorithm>
#include <iterator>

namespace {
constexpr int kNoiseChannels = 1;
// Rows whose statistics are summed at once (about a month's at a second, some tens of ms), and
// those summed in each slice after.
constexpr int kStatisticsAtOnce = 1 << 22;
constexpr int kStatisticsSlice = 1 << 19;
} // namespace

void CDataView::DropStatisticsSum()
{
    // It reads the rows, which are about to change.
    m_pStatsTimer->stop();
    m_pStatsSum.reset();
}

void CDataView::LoadRecords(const RecordSet *records)
{
    if (records == nullptr)
        return;
    // The list and the trend lend their rows from the frame's record set, which was just read
    // anew in place: both let go of it before anything is drawn again.
    DropStatisticsSum();
    m_pRows->Clear();
    const int redraw = m_pChart->SetAutoRedraw(0);
    m_pChart->SetLongDataSize(1, 0);
    m_pChart->SetAutoRedraw(redraw);
    const int oldDevType = m_nDevType;
    m_nDevType = records->deviceType;
    m_nChannels = kNoiseChannels;
    m_strExportPath.clear();
    m_strReportPath.clear(); // another recording's report is not this one's
    // A survey's marks come after its load (SetSurvey); another file has none.
    m_surveyContents.reset();
    m_surveySpans.reset();
    m_surveyFigures.reset();
    if (m_pHost->RecordsLoaded())
        ShowSeries();

    SetRecordColumns();

    const ParamBlock params = records->Params();
    BuildParamTexts(m_paramTexts, &params, m_nDevType);
    // A session lists itself, not the recording the instrument was programmed for.
    if (records->IsSession())
        FillParamList(*m_pParamList, RecordParamRows(*records));
    else
        FillParamList(*m_pParamList, m_nDevType, 1, &m_paramTexts);

    m_pRecords = records;
    // A recording's first testRecords readings at its own clock's times; a session's records,
    // gaps among them, at the PC's.
    m_nRecordCount = records->RecordCount();

    m_pDateGroup->button(IdcAll)->setChecked(true);
    m_strBrowse = QString::fromLatin1(BrowseTexts::kAll);
    m_strIdent = QStringLiteral("SN:") + m_paramTexts[RowSerialNumber] + QStringLiteral(" Test Name:")
                 + m_paramTexts[RowTestName] + QLatin1Char(' ');

    ApplyFilter(-1, -1);
    UpdateSummary();
    if (m_nDevType != oldDevType) {
        LayOutPanes();
        FitLegendFrame(); // the legend
    }
    ShowChannelBoxes();
    // With "All" chosen the other date inputs have nothing to say.
    ApplyDateRadioRule();
}

void CDataView::ApplyFilter(std::int64_t from, std::int64_t to)
{
    m_pXZoom->setCurrentIndex(kRecordXZoomRestore);
    m_pYZoom->setCurrentIndex(kRecordYZoomRestore);
    m_nShownCount = 0;
    DropStatisticsSum();
    m_stats.reset();
    m_shownLimits.clear();
    m_statsLimits.clear();
    m_surveyFigures.reset();
    m_chosen = {0, 0};
    m_pChart->SetSpanSelection(0, 0);
    if (m_nRecordCount == 0 || m_pRecords == nullptr) {
        m_pChart->SetBands({});
        m_pRows->Clear();
        Q_EMIT statisticsChanged();
        m_pChart->SetAutoRedraw(0);
        m_pChart->SetDataSize(1, 0);
        m_pChart->SetAutoRedraw(1);
        ApplyEnableRule();
        return;
    }
    const TimeBase base = m_pRecords->Base();
    from = BoundOnClock(from, base);
    to = BoundOnClock(to, base);

    // The list and the chart read the kept records from the set: what is kept here is the runs
    // of records the range keeps (one for a session whose clock only went forward).
    std::vector<RecordRowRun> runs;
    std::vector<int> gaps; // rows without a reading (a session's), kept as rows of their own
    AlarmLimitSteps limits; // of the rows kept
    const AlarmLimitSteps all = m_pRecords->LimitSteps();
    AlarmLimitCursor limit(all);
    auto gap = m_pRecords->gaps.begin();
    int rows = 0;
    float smallest = 0.0f, largest = 0.0f;
    if (from == -1 && to == -1) {
        // Every record kept (a file just opened): one run, the set's gaps and limits as they
        // are, without a look at each record's time (a year holds 31.5 million).
        rows = m_nRecordCount;
        runs.push_back({0, 0, rows});
        std::copy_if(m_pRecords->gaps.begin(), m_pRecords->gaps.end(), std::back_inserter(gaps),
                     [rows](int g) { return g < rows; });
        limits = LimitsFrom(all, 0);
        std::erase_if(limits, [rows](const AlarmLimitStep &step) { return step.from >= rows; });
        const auto first = m_pRecords->readings.begin();
        const auto [least, most] = std::minmax_element(
            first, first + rows, [](const RecordEntry &a, const RecordEntry &b) { return a.tenths < b.tenths; });
        smallest = least->Level();
        largest = most->Level();
    }
    for (int i = rows; i < m_nRecordCount; ++i) {
        const std::int64_t t = m_pRecords->RecordTime(i);
        while (gap != m_pRecords->gaps.end() && *gap < i)
            ++gap;
        if (!InBrowseRange(t, from, to))
            continue;
        const bool isGap = gap != m_pRecords->gaps.end() && *gap == i;
        if (isGap)
            gaps.push_back(rows);
        AppendLimits(limits, rows, limit.At(i));
        if (!runs.empty() && runs.back().firstRecord + runs.back().count == i)
            ++runs.back().count;
        else
            runs.push_back({i, rows, 1});
        // A gap's level is its neighbour's copy and leaves the range alone.
        const float level = m_pRecords->readings[std::size_t(i)].Level();
        if (rows == 0)
            smallest = largest = level;
        smallest = std::min(smallest, level);
        largest = std::max(largest, level);
        ++rows;
    }
    m_pRows->SetRows(m_pRecords, std::move(runs), std::move(gaps));
    m_pRecordList->scrollToBottom();
    m_nShownCount = m_pRows->rowCount();
    ApplyEnableRule();

    // A recording's one pair, or the pairs in force with a session's rows (the first one's when
    // nothing is kept).
    m_shownLimits = limits.empty() ? SteadyLimits(LimitsAt(all, 0)) : std::move(limits);
    m_fLowLimit = m_shownLimits.front().limits.LowDb();
    m_fHighLimit = m_shownLimits.front().limits.HighDb();
    ComputeStatistics();
    Q_EMIT statisticsChanged();

    // One batch: sizing, X set-up, data, limit lines and Y ticks are drawn once. The load
    // leaves series 0 visible (sizing shows every series it allocates). The curve breaks at
    // the gaps; the limit lines step where a session's limits changed.
    const RecordTrendLoad load = LoadRecordTrend(*m_pChart, *m_pRows, m_nShownCount, smallest, largest,
                                                 TrendLimitsOf(m_shownLimits), m_pRows->Gaps(), StampClockOf(base));
    ShowSurveyBands();
    if (m_nShownCount == 0)
        return;
    m_fYMax = load.yMax;
    m_fYMin = load.yMin;
    m_nWidthBase = load.visibleWidthBase;
    PutValues();
}

void CDataView::ComputeStatistics()
{
    // The figures count readings: a session's gaps hold none. They are summed a reading at a
    // time straight from the record set, so a year of readings costs them no copy; so many
    // that the window would stop answering are summed a slice at a time between its events.
    m_pStatsTimer->stop();
    if (m_surveySpans) {
        m_pStatsSum.reset();
        ComputeSurveyStatistics();
        return;
    }
    m_stats.reset();
    m_statsLimits.clear();
    m_pStatsSum = std::make_unique<RecordStatsSum>(*m_pRows, m_shownLimits, m_pRecords->Interval(), m_periods);
    if (m_pRows->rowCount() > kStatisticsAtOnce)
        m_pStatsTimer->start();
    else
        OnStatisticsSlice();
}

void CDataView::OnStatisticsSlice()
{
    if (!m_pStatsSum) {
        m_pStatsTimer->stop();
        return;
    }
    const bool sliced = m_pStatsTimer->isActive();
    if (!m_pStatsSum->Step(sliced ? kStatisticsSlice : m_pRows->rowCount()))
        return;
    m_pStatsTimer->stop();
    m_statsLimits = m_pStatsSum->Limits();
    m_stats = m_pStatsSum->Result();
    m_pStatsSum.reset();
    ComputeAssessments();
    // Summed at once, the caller tells of the figures with the rest of what changed.
    if (sliced)
        Q_EMIT statisticsChanged();
}

void CDataView::ComputeAssessments()
{
    const AssessmentSettings &a = m_assessmentSettings;
    const RatingSpans rating = AssessedRatingSpans();
    const bool asked = (a.limits && a.limits->Any()) || (a.occupational && a.occupational->Any()) || rating.Any();
    if (!asked || m_pRecords == nullptr || m_nShownCount == 0) {
        m_assessments.clear();
        return;
    }
    // The report's own way there: the same readings, rules and rows as its verdict page.
    const std::vector<TimeSpan> excluded = AssessedExclusions();
    const SurveyReport assessed = AssessShownReadings(ShownSurvey(), m_periods, a, excluded, rating);
    m_assessments = AssessmentSections(assessed, a.occupational.value_or(OccupationalRuleSet{}));
}

std::vector<TimeSpan> CDataView::AssessedExclusions() const
{
    if (!m_surveySpans)
        return {};
    return SurveyTimeSpansOf(*m_surveySpans, SurveyMarkKind::Excluded);
}

RatingSpans CDataView::AssessedRatingSpans() const
{
    if (!m_surveySpans)
        return m_ratingSpans;
    RatingSpans rating;
    rating.residual = SurveyTimeSpansOf(*m_surveySpans, SurveyMarkKind::Residual);
    rating.specific = SurveyTimeSpansOf(*m_surveySpans, SurveyMarkKind::Specific);
    return rating;
}

void CDataView::SetAssessmentSettings(const AssessmentSettings &settings)
{
    if (settings == m_assessmentSettings)
        return;
    m_assessmentSettings = settings;
    ComputeAssessments();
    Q_EMIT statisticsChanged();
}

void CDataView::SetRatingSpans(const RatingSpans &spans)
{
    m_ratingSpans = spans;
    ComputeAssessments();
    Q_EMIT statisticsChanged();
}

void CDataView::SetAssessmentPeriods(const AssessmentPeriods &periods)
{
    if (periods == m_periods || !ValidPeriods(periods))
        return;
    m_periods = periods;
    // Nothing is summed up before readings are shown.
    if (m_pRecords == nullptr || m_nShownCount == 0)
        return;
    ComputeStatistics();
    Q_EMIT statisticsChanged();
}

void CDataView::UpdateSummary()
{
    // Readings, not records: a session's gaps are no readings.
    const int total = m_nRecordCount - (m_pRecords != nullptr ? int(m_pRecords->gaps.size()) : 0);
    m_strSummary = m_strIdent + QStringLiteral(" Total Records:") + QString::number(total)
                   + QStringLiteral(" Browse:") + m_strBrowse + QStringLiteral(" Records:")
                   + QString::number(m_pRows->ReadingCount());
    setAccessibleDescription(m_strSummary);
    Q_EMIT summaryChanged(m_strSummary);
    m_pHost->UpdateViewTitle();
}

void CDataView::OnBrowse()
{
    TakeValues(true);
    const std::int64_t now = QDateTime::currentSecsSinceEpoch();
    const BrowseOption option = DateOption();
    const BrowseRange range = BrowseRangeOf(option, m_nDays, m_nMonths, m_fromDate, m_toDate, now);
    if (option == BrowseOption::Days || option == BrowseOption::Months) {
        m_fromDate = QDateTime::fromSecsSinceEpoch(range.from).date();
        m_toDate = QDateTime::fromSecsSinceEpoch(range.to).date();
        m_pFromDate->setDate(m_fromDate);
        m_pToDate->setDate(m_toDate);
    }
    m_strBrowse = range.text;
    ApplyFilter(range.from, range.to);
    UpdateSummary();
}

void CDataView::OnXZoom(int entry)
{
    if (m_nShownCount == 0)
        return;
    ApplyRecordXZoom(*m_pChart, m_nWidthBase, entry);
}

void CDataView::OnYZoom(int entry)
{
    if (m_nShownCount == 0)
        return;
    ApplyRecordYZoom(*m_pChart, m_fYMin, m_fYMax, entry);
}

void CDataView::OnRecordListDoubleClick(int row)
{
    if (m_nShownCount > 0 && row >= 0)
        m_pChart->SelectRecord(row);
}

void CDataView::OnChartDoubleClick(int series, int record)
{
    // The chart reports series -1 (its one plot is shared by all series); the record view's
    // plot holds series 0 alone, so any record under the pointer is a row of the list.
    Q_UNUSED(series);
    if (record < 0 || record >= m_pRows->rowCount())
        return;
    const QModelIndex index = m_pRows->index(record, 0);
    m_pRecordList->scrollTo(index);
    m_pRecordList->setCurrentIndex(index);
    m_pRecordList->selectRow(record);
}
