// The record view's assessments and the Statistics dock's sections: made when the settings ask
// for them and the readings allow, the same rows as the report's verdict page, a section the
// user closed kept closed, and the figures following the readings shown.

#include "AssessmentReportRows.h"
#include "CAssessmentPane.h"
#include "CStatsPanel.h"
#include "RecordViewFixture.h"
#include "TzGuard.h"

#include <QSignalSpy>
#include <QLabel>
#include <QTableWidget>
#include <QToolButton>

namespace {

class AssessmentDockTest : public RecordViewFixture
{
protected:
    // A day at one reading a minute from 1 March 08:00: 50 dB to 12:00, then 70 dB.
    void LoadDay()
    {
        std::vector<float> levels(1440, 70.0f);
        std::fill(levels.begin(), levels.begin() + 240, 50.0f);
        Load(MakeRecordSet(levels, kMarch1, 60));
        ASSERT_EQ(view->ShownCount(), 1440);
    }

    static AssessmentSettings Limits(const char *text)
    {
        AssessmentSettings a;
        a.limits = ParsePeriodLimits(QString::fromLatin1(text));
        return a;
    }

    // Every line the pane shows: "# title" for a section, a table's titles and rows with their
    // cells joined by '|', and the lines under them.
    static QStringList Lines(const CAssessmentPane *pane)
    {
        QStringList lines;
        for (int s = 0; s < pane->SectionCount(); ++s) {
            lines << QStringLiteral("# ") + pane->SectionButton(s)->text();
            for (const QTableWidget *table : pane->SectionTables(s)) {
                QStringList titles;
                for (int c = 0; c < table->columnCount(); ++c)
                    titles << table->horizontalHeaderItem(c)->text();
                lines << titles.join(QLatin1Char('|'));
                for (int r = 0; r < table->rowCount(); ++r) {
                    QStringList cells;
                    for (int c = 0; c < table->columnCount(); ++c)
                        cells << (table->item(r, c) ? table->item(r, c)->text() : QString());
                    while (!cells.isEmpty() && cells.back().isEmpty())
                        cells.removeLast();
                    lines << cells.join(QLatin1Char('|'));
                }
            }
            for (const QLabel *line : pane->SectionLines(s))
                lines << line->text();
        }
        return lines;
    }

    TzGuard zone{"Europe/London"};
};

TEST_F(AssessmentDockTest, ASectionOnlyWhereTheSettingsAskAndTheReadingsAllow)
{
    QSignalSpy changed(view.get(), &CDataView::statisticsChanged);
    // Settings before any reading: kept, nothing made.
    view->SetAssessmentSettings(Limits("day=60"));
    EXPECT_TRUE(view->Assessments().empty());
    LoadDay();
    ASSERT_EQ(view->Assessments().size(), 1u);
    EXPECT_EQ(view->Assessments()[0].title, "Limits per period (LAeq)");
    // The same settings again change nothing; other ones are made at once.
    const int before = changed.count();
    view->SetAssessmentSettings(Limits("day=60"));
    EXPECT_EQ(changed.count(), before);
    AssessmentSettings occupational;
    occupational.occupational = OccupationalRuleSet{false, false, true, false};
    view->SetAssessmentSettings(occupational);
    EXPECT_EQ(changed.count(), before + 1);
    ASSERT_EQ(view->Assessments().size(), 1u);
    EXPECT_EQ(view->Assessments()[0].title, "Occupational noise");
    // The report's verdict page judges by the same settings and shows the rules chosen.
    const SurveyReport report = view->BuildReport();
    EXPECT_TRUE(report.occupational);
    EXPECT_FALSE(report.assessment);
    EXPECT_EQ(report.occupationalRules, *occupational.occupational);
    // A recording has no residual and specific spans: no rating, whatever the corrections.
    occupational.corrections = RatingCorrections{6, 9, 3, 3};
    view->SetAssessmentSettings(occupational);
    EXPECT_EQ(view->Assessments().size(), 1u);
    // A survey's spans of both kinds bring it.
    RatingSpans spans;
    const std::int64_t start = kMarch1;
    spans.residual = {{start, start + 4 * 3600}};
    spans.specific = {{start + 4 * 3600, start + 8 * 3600}};
    view->SetRatingSpans(spans);
    ASSERT_EQ(view->Assessments().size(), 2u);
    EXPECT_EQ(view->Assessments()[0].title, "Rating against background");
    // Nothing asked: nothing made.
    view->SetRatingSpans({});
    view->SetAssessmentSettings({});
    EXPECT_TRUE(view->Assessments().empty());
}

TEST_F(AssessmentDockTest, TheDockShowsTheReportPagesRowsAndFollowsTheFilter)
{
    LoadDay();
    AssessmentSettings a = Limits("day=60,evening=55,night=50,nightmax=69.9");
    a.occupational = OccupationalRuleSet::All();
    view->SetAssessmentSettings(a);
    const SurveyReport report = view->BuildReport(); // the report page, under the same settings
    ASSERT_TRUE(report.assessment);
    ASSERT_EQ(view->Assessments().size(), 2u);
    const AssessmentSection &limits = view->Assessments()[0];
    EXPECT_EQ(limits.tables[0].rows, AssessmentPeriodTable(report).rows);
    EXPECT_EQ(limits.tables[1].rows, AssessmentSummaryTable(report).rows);
    EXPECT_EQ(view->Assessments()[1].tables[0].rows, OccupationalTable(report).rows);

    CStatsPanel panel;
    CAssessmentPane *pane = panel.Assessments();
    EXPECT_TRUE(pane->isHidden());
    panel.ShowAssessments(view->Assessments());
    EXPECT_FALSE(pane->isHidden());
    const QStringList lines = Lines(pane);
    // By hand: the day 08:00-19:00 of 1 March is 4 h at 50 dB and 7 h at 70 dB of the 12 h
    // period (11 h covered): 10 log10((4 x 10^5 + 7 x 10^7) / 11) = 68.06 dB, 8.1 above 60.
    EXPECT_TRUE(lines.contains("01/03/2026|Day 07-19|68.1|60.0|8.1|Exceeds")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("Night readings above|480|69.9||Exceeds")) << lines.join('\n').toStdString();
    EXPECT_TRUE(lines.contains("A logged reading is a sample, not the true maximum between samples."));
    EXPECT_TRUE(lines.contains("# Occupational noise"));
    EXPECT_TRUE(lines.contains("These readings were taken with Fast; the occupational rules expect Slow."));

    // A section closed stays closed when the figures change.
    ASSERT_EQ(pane->SectionCount(), 2);
    EXPECT_TRUE(pane->SectionOpen(0));
    pane->SectionButton(0)->click();
    EXPECT_FALSE(pane->SectionOpen(0));
    panel.ShowAssessments(view->Assessments());
    EXPECT_FALSE(pane->SectionOpen(0));
    EXPECT_TRUE(pane->SectionOpen(1));
    pane->SectionButton(0)->click();
    panel.ShowAssessments(view->Assessments());
    EXPECT_TRUE(pane->SectionOpen(0));

    // The date filter narrows what is assessed: 2 March alone holds 7 h of 70 dB.
    Ctl<QRadioButton>(IdcFrom)->click();
    Ctl<QDateEdit>(IdcFromDate)->setDate(QDate(2026, 3, 2));
    Ctl<QDateEdit>(IdcToDate)->setDate(QDate(2026, 3, 2));
    Ctl<QPushButton>(IdcBrowse)->click();
    ASSERT_EQ(view->ShownCount(), 480);
    ASSERT_FALSE(view->Assessments().empty());
    EXPECT_EQ(view->Assessments()[0].tables[0].rows.front()[0], "01/03/2026"); // the night it began in
    panel.ShowAssessments({});
    EXPECT_TRUE(pane->isHidden());
    EXPECT_EQ(pane->SectionCount(), 0);
}

} // namespace
