// The Statistics dock's assessments over a week's session at one reading a second (604,800
// readings and a gap) in the record view: what a change of the settings costs (the shown
// readings assessed once, through the report's rules, into the dock's sections, and the
// sections put into the dock), and what a repaint of the dock costs afterwards (nothing is
// worked out again there).

#include "BenchRecordViewHost.h"
#include "BenchWeekSession.h"
#include "CDataView.h"
#include "CStatsPanel.h"
#include "RecordSet.h"
#include "RecordsFile.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace {

const QSize kScreen(1920, 1080);
const QSize kDock(560, 900);

struct WeekInView {
    RecordSet records;
    BenchRecordViewHost host;
    CDataView view{&host};
    CStatsPanel panel;
    bool ok = false;
    WeekInView()
    {
        ok = LoadRecordsFile(BenchWeekSession::Path(), records);
        view.resize(kScreen);
        panel.resize(kDock);
        panel.show();
        view.LoadRecords(&records);
        QApplication::processEvents();
    }
};

AssessmentSettings Settings(double day)
{
    AssessmentSettings a;
    a.limits = PeriodLimitSet{day, 50.0, 45.0, 55.0, 45.0, 60.0};
    a.corrections = RatingCorrections{2, 3, 0, 0};
    a.occupational = OccupationalRuleSet::All();
    return a;
}

// A change of the settings (two that differ, in turn): the assessments made and shown.
void BM_WeekSettingsChangedToDock(benchmark::State &state)
{
    WeekInView week;
    if (!week.ok) {
        state.SkipWithError("the session was not read");
        return;
    }
    int turn = 0;
    for (auto _ : state) {
        week.view.SetAssessmentSettings(Settings(turn++ % 2 ? 55.0 : 60.0));
        week.panel.ShowAssessments(week.view.Assessments());
        week.panel.repaint();
    }
    state.counters["sections"] = double(week.view.Assessments().size());
}
BENCHMARK(BM_WeekSettingsChangedToDock)->Unit(benchmark::kMillisecond);

// A repaint of the dock with the week's sections shown: no figure is worked out again.
void BM_WeekDockRepaint(benchmark::State &state)
{
    WeekInView week;
    if (!week.ok) {
        state.SkipWithError("the session was not read");
        return;
    }
    week.view.SetAssessmentSettings(Settings(55.0));
    week.panel.ShowAssessments(week.view.Assessments());
    for (auto _ : state)
        week.panel.repaint();
}
BENCHMARK(BM_WeekDockRepaint)->Unit(benchmark::kMillisecond);

} // namespace
