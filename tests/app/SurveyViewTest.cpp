// A survey in the desktop program: opened in the record view over its sources' readings, a span
// dragged out with Shift held and marked, the band and the Statistics dock following, Undo and
// Redo, the Marks dock's edit, delete and go-to, a recording offered to become a survey, and
// every change found in the file when it is read again.

#include "AppFixture.h"
#include "CDataView.h"
#include "CMarksPanel.h"
#include "CStatsPanel.h"
#include "CTrendWave.h"
#include "MonitorSession.h"
#include "RecordListModel.h"
#include "RecordFile.h"
#include "RecordSet.h"
#include "SurveyAssessmentStore.h"
#include "SurveyFile.h"
#include "SurveyReport.h"
#include "SurveyWriter.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>
#include <cstring>

namespace {

// A recording of levels (tenths of a dB) from start (the instrument's count) every
// intervalValue of intervalUnit (0 seconds, 1 minutes).
void WriteRecording(const QString &path, std::uint32_t start, int intervalValue, int intervalUnit,
                    const std::vector<std::uint16_t> &tenths)
{
    std::vector<std::uint8_t> buffer(RecordLayout::kDownloadBufferSize, 0);
    ParamBlock b = DefaultParamBlock();
    b.startTime = start;
    b.intervalValue = std::uint8_t(intervalValue);
    b.intervalUnit = std::uint8_t(intervalUnit);
    b.testRecords = std::uint16_t(tenths.size());
    std::memcpy(buffer.data() + RecordLayout::kParamOffset, &b, sizeof b);
    std::memcpy(buffer.data() + RecordLayout::kHeaderSize, tenths.data(), tenths.size() * 2);
    ASSERT_TRUE(WriteRecordFile(kNoiseLoggerType, path, buffer));
}

const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
constexpr int kSampleReadings = 720; // every 5 s for an hour

class SurveyViewTest : public AppFixture
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        m_frame->resize(1400, 800);
        m_frame->show();
        Deliver();
    }

    QString MakeSurvey(const QString &name = QStringLiteral("Mill.WSur"))
    {
        const QString path = m_dir.filePath(name);
        SurveyFacts facts;
        facts.title = QStringLiteral("Mill Lane");
        EXPECT_EQ(SurveyWriter::Create(path, facts, {kSample}), QString());
        return path;
    }

    CDataView &View() const { return *m_frame->m_pRecordView; }
    CTrendWave &Chart() const { return *View().Chart(); }

    void Mouse(QEvent::Type type, QPoint p, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
    {
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, QPointF(p), QPointF(Chart().mapToGlobal(p)), button, buttons, modifiers);
        QApplication::sendEvent(&Chart(), &event);
    }

    // Drags from one share of the plot's width to another with Shift held, the span shown while
    // the button is down; the rows chosen.
    std::pair<int, int> ShiftDrag(double from, double to)
    {
        const TrendRect plot = Chart().GetPlotRect();
        const int y = (plot.top + plot.bottom) / 2;
        const auto x = [&plot](double share) { return plot.left + int(share * plot.Width()); };
        Mouse(QEvent::MouseButtonPress, {x(from), y}, Qt::LeftButton, Qt::ShiftModifier);
        Mouse(QEvent::MouseMove, {x((from + to) / 2), y}, Qt::LeftButton, Qt::ShiftModifier);
        const auto [first, end] = Chart().SpanSelection();
        EXPECT_LT(first, end); // shown while dragging
        EXPECT_EQ(View().ChosenRows(), std::make_pair(0, 0)); // chosen when let go
        Mouse(QEvent::MouseMove, {x(to), y}, Qt::LeftButton, Qt::ShiftModifier);
        Mouse(QEvent::MouseButtonRelease, {x(to), y}, Qt::NoButton, Qt::ShiftModifier);
        return View().ChosenRows();
    }

    static std::vector<SurveyMark> MarksInFile(const QString &path)
    {
        SurveyFile file;
        EXPECT_TRUE(file.Open(path)) << file.ErrorText().toStdString();
        return file.Contents().marks;
    }

    QStringList StatsTitles() const
    {
        QStringList titles;
        const QTableWidget *table = m_frame->StatsPanel()->Table();
        for (int r = 0; r < table->rowCount(); ++r)
            titles << table->item(r, 0)->text();
        return titles;
    }
    QString StatsText(const QString &title) const
    {
        const QTableWidget *table = m_frame->StatsPanel()->Table();
        for (int r = 0; r < table->rowCount(); ++r)
            if (table->item(r, 0)->text() == title)
                return table->item(r, 1)->text();
        return {};
    }
};

TEST_F(SurveyViewTest, AMarkedSpanIsBandedAndExcludedAndUndoAndRedoFollow)
{
    const QString path = MakeSurvey();
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    ASSERT_NE(m_frame->Survey(), nullptr);
    EXPECT_TRUE(View().ShowsSurvey());
    EXPECT_EQ(View().ShownCount(), kSampleReadings);
    ASSERT_TRUE(View().Statistics());
    EXPECT_EQ(View().Statistics()->count, kSampleReadings);
    EXPECT_EQ(StatsText(QStringLiteral("Excluded")), QStringLiteral("0 readings, 00:00:00"));
    EXPECT_TRUE(Chart().Bands().empty());

    const auto [first, end] = ShiftDrag(0.25, 0.5);
    ASSERT_LT(first, end);
    const int chosen = end - first;

    // The span's menu, as the right button brings it.
    QMenu menu;
    View().FillSpanMenu(menu);
    QStringList items;
    for (const QAction *a : menu.actions())
        items << a->text();
    EXPECT_EQ(items, QStringList({"Exclude...", "Residual", "Specific", "Note..."}));
    m_prompts.QueueText(QStringLiteral("generator"));
    menu.actions().first()->trigger();

    // Written to the file, banded, and left out of every figure.
    std::vector<SurveyMark> marks = MarksInFile(path);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].kind, SurveyMarkKind::Excluded);
    EXPECT_EQ(marks[0].reason, QStringLiteral("generator"));
    EXPECT_EQ(marks[0].n, 1);
    ASSERT_EQ(Chart().Bands().size(), 1u);
    EXPECT_EQ(Chart().Bands()[0], (TrendPlaceBand{first, end, TrendBandKind::Excluded}));
    EXPECT_EQ(View().Statistics()->count, kSampleReadings - chosen);
    EXPECT_EQ(View().ShownSurveyFigures()->excludedCount, chosen);
    EXPECT_EQ(StatsText(QStringLiteral("Excluded")),
              QStringLiteral("%1 readings, %2").arg(chosen).arg(StatsDurationText(chosen * 5)));
    EXPECT_EQ(StatsTitles().first(), QStringLiteral("Counted"));
    EXPECT_EQ(m_frame->MarksPanel()->Table()->rowCount(), 1);
    // Export and Report take the survey as the companion does: the readings outside exclusions,
    // the marks beside them, the survey's facts.
    const ExportTables tables = View().BuildExportTables();
    EXPECT_EQ(tables.records.rows.size(), std::size_t(kSampleReadings - chosen));
    EXPECT_EQ(tables.records.rows.back().first(), QString::number(kSampleReadings - chosen));
    ASSERT_TRUE(tables.marks);
    ASSERT_EQ(tables.marks->rows.size(), 1u);
    EXPECT_EQ(tables.marks->rows[0].at(5), QStringLiteral("generator"));
    EXPECT_EQ(tables.parameters.rows.front(), QStringList({"Survey", "Mill Lane"}));
    EXPECT_TRUE(View().BuildExportReadings().marks);
    const SurveyReport report = View().BuildReport();
    ASSERT_TRUE(report.contents && report.figures && report.stats);
    EXPECT_EQ(report.contents->facts.title, QStringLiteral("Mill Lane"));
    EXPECT_EQ(report.figures->excludedCount, chosen);
    EXPECT_EQ(report.stats->count, kSampleReadings - chosen);

    // Undo takes the mark out of the file, the band and the figures.
    ASSERT_TRUE(m_frame->Action(CmdEditUndo)->isEnabled());
    m_frame->Action(CmdEditUndo)->trigger();
    EXPECT_TRUE(MarksInFile(path).empty());
    EXPECT_TRUE(Chart().Bands().empty());
    EXPECT_EQ(View().Statistics()->count, kSampleReadings);
    EXPECT_EQ(m_frame->MarksPanel()->Table()->rowCount(), 0);
    EXPECT_FALSE(m_frame->Action(CmdEditUndo)->isEnabled());

    // Redo adds it back as a new mark: a number is never given twice.
    ASSERT_TRUE(m_frame->Action(CmdEditRedo)->isEnabled());
    m_frame->Action(CmdEditRedo)->trigger();
    marks = MarksInFile(path);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].n, 2);
    EXPECT_EQ(marks[0].reason, QStringLiteral("generator"));
    EXPECT_EQ(View().Statistics()->count, kSampleReadings - chosen);
    EXPECT_EQ(Chart().Bands().size(), 1u);
    // And undone again, by the number it has now.
    m_frame->Action(CmdEditUndo)->trigger();
    EXPECT_TRUE(MarksInFile(path).empty());
}

TEST_F(SurveyViewTest, ResidualAndSpecificGetTheirOwnFiguresAndMayNotOverlap)
{
    const QString path = MakeSurvey();
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    ShiftDrag(0.1, 0.3);
    View().MarkChosenSpan(SurveyMarkKind::Residual);
    EXPECT_EQ(StatsText(QStringLiteral("Residual")).isEmpty(), false);
    EXPECT_FALSE(StatsText(QStringLiteral("Residual Leq")).isEmpty());
    EXPECT_TRUE(StatsText(QStringLiteral("Specific")).isEmpty()); // no specific marks yet
    ShiftDrag(0.2, 0.4);
    View().MarkChosenSpan(SurveyMarkKind::Specific);
    // Refused with the reason, and not on the undo stack.
    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_TRUE(Texts().last().contains(QStringLiteral("may not overlap"))) << Texts().last().toStdString();
    EXPECT_EQ(MarksInFile(path).size(), 1u);
    EXPECT_EQ(m_frame->UndoStack()->count(), 1);
    ASSERT_EQ(Chart().Bands().size(), 1u);
    EXPECT_EQ(Chart().Bands()[0].kind, TrendBandKind::Residual);
}

TEST_F(SurveyViewTest, TheMarksDockEditsDeletesAndGoesToAMark)
{
    const QString path = MakeSurvey();
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    const auto [first, end] = ShiftDrag(0.6, 0.7);
    m_prompts.QueueText(QStringLiteral("wind"));
    View().MarkChosenSpan(SurveyMarkKind::Excluded);
    CMarksPanel &panel = *m_frame->MarksPanel();
    ASSERT_EQ(panel.Table()->rowCount(), 1);
    EXPECT_EQ(panel.Table()->item(0, 1)->text(), QStringLiteral("excluded"));
    EXPECT_EQ(panel.Table()->item(0, 5)->text(), QStringLiteral("wind"));
    EXPECT_FALSE(panel.GoToButton()->isEnabled()); // nothing chosen yet

    // Go To: the trend scrolls to the mark's first reading and selects it, the list too.
    ASSERT_TRUE(panel.ChooseMark(1));
    panel.GoToButton()->click();
    EXPECT_EQ(Chart().State().selected, first);
    EXPECT_EQ(View().RecordList()->currentIndex().row(), first);
    EXPECT_GE(first, Chart().State().firstVisible);
    EXPECT_LT(first, Chart().State().firstVisible + Chart().State().visibleCount);

    // Edit: the reason and the note; one undo step.
    m_prompts.QueueText(QStringLiteral("gusts"));
    m_prompts.QueueText(QStringLiteral("over 6 m/s"));
    panel.EditButton()->click();
    std::vector<SurveyMark> marks = MarksInFile(path);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].reason, QStringLiteral("gusts"));
    EXPECT_EQ(marks[0].text, QStringLiteral("over 6 m/s"));
    EXPECT_EQ(marks[0].fromMs, View().RecordRows().Time(first) * 1000);
    EXPECT_EQ(panel.Table()->item(0, 5)->text(), QStringLiteral("gusts"));
    m_frame->Action(CmdEditUndo)->trigger();
    marks = MarksInFile(path);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].reason, QStringLiteral("wind"));

    // Delete, and undo brings the mark and its band back.
    ASSERT_TRUE(panel.ChooseMark(marks[0].n));
    panel.DeleteButton()->click();
    EXPECT_TRUE(MarksInFile(path).empty());
    EXPECT_TRUE(Chart().Bands().empty());
    EXPECT_EQ(View().Statistics()->count, kSampleReadings);
    m_frame->Action(CmdEditUndo)->trigger();
    EXPECT_EQ(MarksInFile(path).size(), 1u);
    EXPECT_EQ(Chart().Bands().size(), 1u);
    EXPECT_EQ(View().Statistics()->count, kSampleReadings - (end - first));
}

// A span of conditions marked invalid is listed in the Marks dock after the marks, as an
// exclusion with its conditions as the reason; it is no mark to edit, delete or go to there.
TEST_F(SurveyViewTest, TheMarksDockListsInvalidConditionsWithTheirReason)
{
    const QString path = MakeSurvey();
    {
        SurveyWriter writer;
        ASSERT_TRUE(writer.Open(path)) << writer.ErrorText().toStdString();
        SurveyMark mark;
        mark.kind = SurveyMarkKind::Residual;
        mark.fromMs = 1'797'213'600'000; // 14/12/26 08:00:00 in Shanghai
        mark.toMs = mark.fromMs + 60'000;
        ASSERT_TRUE(writer.AddMark(mark));
        SurveyCondition wet;
        wet.fromMs = mark.fromMs + 120'000;
        wet.toMs = wet.fromMs + 30'000;
        wet.rain = true;
        wet.invalid = true;
        ASSERT_TRUE(writer.AddCondition(wet));
        SurveyCondition calm = wet;
        calm.invalid = false;
        ASSERT_TRUE(writer.AddCondition(calm));
    }
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    CMarksPanel &panel = *m_frame->MarksPanel();
    ASSERT_EQ(panel.Table()->rowCount(), 2);
    EXPECT_EQ(panel.Table()->item(0, 1)->text(), QStringLiteral("residual"));
    EXPECT_EQ(panel.Table()->item(1, 0)->text(), QStringLiteral("-"));
    EXPECT_EQ(panel.Table()->item(1, 1)->text(), QStringLiteral("excluded (conditions)"));
    EXPECT_EQ(panel.Table()->item(1, 5)->text(), QStringLiteral("invalid conditions: rain"));
    panel.Table()->selectRow(1);
    EXPECT_FALSE(panel.ChosenMark().has_value());
    EXPECT_FALSE(panel.EditButton()->isEnabled());
    EXPECT_FALSE(panel.DeleteButton()->isEnabled());
    panel.Table()->selectRow(0);
    EXPECT_TRUE(panel.DeleteButton()->isEnabled());
}

TEST_F(SurveyViewTest, ARecordingMarkedIsOfferedToBecomeASurvey)
{
    const QString recording = m_dir.filePath(QStringLiteral("Main.WRec"));
    ASSERT_TRUE(QFile::copy(kSample, recording));
    ASSERT_TRUE(m_frame->LoadRecordFile(recording));
    EXPECT_EQ(m_frame->Survey(), nullptr);
    const auto [first, end] = ShiftDrag(0.3, 0.4);
    const QString path = m_dir.filePath(QStringLiteral("Main.WSur"));
    m_prompts.QueueText(QStringLiteral("operator"));
    m_prompts.QueueAnswer(true);
    m_prompts.QueueFile(path);
    View().MarkChosenSpan(SurveyMarkKind::Excluded);

    ASSERT_NE(m_frame->Survey(), nullptr);
    EXPECT_EQ(m_frame->Survey()->Path(), path);
    EXPECT_EQ(m_frame->m_strRecordFile, path);
    ASSERT_FALSE(m_prompts.FileRequests().empty());
    EXPECT_EQ(m_prompts.FileRequests().back().filter, QStringLiteral("Survey (*.WSur)"));
    SurveyFile file;
    ASSERT_TRUE(file.Open(path));
    ASSERT_EQ(file.Contents().sources.size(), 1u);
    EXPECT_EQ(file.Contents().sources[0].name, QStringLiteral("Main.WRec"));
    ASSERT_EQ(file.Contents().marks.size(), 1u);
    EXPECT_EQ(file.Contents().marks[0].reason, QStringLiteral("operator"));
    // The same readings are marked, now on the survey's clock.
    EXPECT_EQ(View().ShownSurveyFigures()->excludedCount, end - first);
    EXPECT_EQ(Chart().Bands().size(), 1u);
    EXPECT_EQ(m_app->m_recentFiles.Entries().first(), path);

    // Declined: nothing is made, nothing marked.
    ASSERT_TRUE(m_frame->LoadRecordFile(recording));
    ShiftDrag(0.3, 0.4);
    m_prompts.QueueAnswer(false);
    View().MarkChosenSpan(SurveyMarkKind::Residual);
    EXPECT_EQ(m_frame->Survey(), nullptr);
    EXPECT_EQ(MarksInFile(path).size(), 1u);
}

TEST_F(SurveyViewTest, ASessionMarkedBecomesASurveyMarkedAtTheSameTimes)
{
    // A session of 200 readings a second apart that paused for a minute after the 100th (the
    // program closed and resumed it): its times are the PC's already, and the break the survey
    // puts in the pause shifts the places after it.
    constexpr std::int64_t kStartMs = 1'797'213'600'000;
    const QString session = m_dir.filePath(QStringLiteral("Yard.WMon"));
    {
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.startMs = kStartMs;
        QString why;
        auto s = MonitorSession::Create(session, start, {}, &why);
        ASSERT_TRUE(s) << why.toStdString();
        MonitorReading r;
        for (int i = 0; i < 200; ++i) {
            r.pcMs = kStartMs + (i < 100 ? i : i + 60) * 1000;
            r.level = std::uint16_t(500 + i % 50);
            ASSERT_TRUE(s->Append(r));
        }
        ASSERT_TRUE(s->Close(kStartMs + 261'000));
    }
    ASSERT_TRUE(m_frame->LoadRecordFile(session));
    View().ChooseRows(120, 150);
    const std::optional<std::pair<std::int64_t, std::int64_t>> span = View().ChosenSpanMs();
    ASSERT_TRUE(span);
    const QString path = m_dir.filePath(QStringLiteral("Yard.WSur"));
    m_prompts.QueueAnswer(true);
    m_prompts.QueueFile(path);
    View().MarkChosenSpan(SurveyMarkKind::Residual);
    ASSERT_NE(m_frame->Survey(), nullptr);
    const std::vector<SurveyMark> marks = MarksInFile(path);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].fromMs, span->first);
    EXPECT_EQ(marks[0].toMs, span->second);
    EXPECT_EQ(View().ShownSurveyFigures()->residual.count, 30);
}

TEST_F(SurveyViewTest, FileOpenDropsRecentFilesAndTheCommandLineOpenASurvey)
{
    const QString path = MakeSurvey();
    m_prompts.QueueFile(path);
    m_frame->OnCommand(CmdFileOpen);
    ASSERT_NE(m_frame->Survey(), nullptr);
    EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record[Mill]");

    // Dropped, in any case of the suffix; told by its contents, not its name.
    const QString dropped = m_dir.filePath(QStringLiteral("DROPPED.WSUR"));
    ASSERT_TRUE(QFile::copy(path, dropped));
    m_frame->OnDropFiles({dropped});
    ASSERT_NE(m_frame->Survey(), nullptr);
    EXPECT_EQ(m_frame->Survey()->Path(), dropped);
    const QString recording = m_dir.filePath(QStringLiteral("named.WSur"));
    ASSERT_TRUE(QFile::copy(kSample, recording));
    ASSERT_TRUE(m_frame->LoadRecordFile(recording));
    EXPECT_EQ(m_frame->Survey(), nullptr); // a recording, whatever its name
    EXPECT_FALSE(View().ShowsSurvey());
    EXPECT_EQ(m_frame->MarksPanel()->Table()->rowCount(), 0);

    // The recent files: the dropped one is the newest.
    EXPECT_EQ(m_app->m_recentFiles.Entries(), QStringList({dropped, path}));
    m_frame->OnCommand(CmdRecentFileFirst);
    ASSERT_NE(m_frame->Survey(), nullptr);
    EXPECT_EQ(m_frame->Survey()->Path(), dropped);

    // The command line.
    m_app.reset();
    ASSERT_TRUE(Start(QuickSim(), {path}));
    ASSERT_NE(m_frame->Survey(), nullptr);
    EXPECT_EQ(m_frame->Survey()->Path(), path);
    EXPECT_EQ(View().ShownCount(), kSampleReadings);
}

TEST_F(SurveyViewTest, EditMarkTakesLocalTimesAndSaveAsCopiesTheSurvey)
{
    const QString path = MakeSurvey();
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    const std::int64_t t0 = View().RecordRows().Time(100);
    const QString from = QDateTime::fromSecsSinceEpoch(t0).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    const QString to = QDateTime::fromSecsSinceEpoch(t0 + 50).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    for (const QString &answer : {from, to, QStringLiteral("Exclude"), QStringLiteral("rain")})
        m_prompts.QueueText(answer);
    m_frame->OnCommand(CmdEditMark);
    std::vector<SurveyMark> marks = MarksInFile(path);
    ASSERT_EQ(marks.size(), 1u);
    EXPECT_EQ(marks[0].fromMs, t0 * 1000);
    EXPECT_EQ(marks[0].toMs, (t0 + 50) * 1000);
    EXPECT_EQ(View().ShownSurveyFigures()->excludedCount, 10); // 100 .. 109, every 5 s

    // A time that is none is refused with the rule.
    m_prompts.QueueText(QStringLiteral("yesterday"));
    m_frame->OnCommand(CmdEditMark);
    EXPECT_TRUE(Texts().last().contains(QStringLiteral("YYYY-MM-DD HH:MM:SS"))) << Texts().last().toStdString();
    EXPECT_EQ(MarksInFile(path).size(), 1u);

    // Save Survey As: a whole copy, which the view then shows and marks.
    const QString copy = m_dir.filePath(QStringLiteral("Copy.WSur"));
    m_prompts.QueueFile(copy);
    m_frame->OnCommand(CmdSaveSurveyAs);
    ASSERT_NE(m_frame->Survey(), nullptr);
    EXPECT_EQ(m_frame->Survey()->Path(), copy);
    EXPECT_EQ(MarksInFile(copy).size(), 1u);
    ShiftDrag(0.8, 0.9);
    View().MarkChosenSpan(SurveyMarkKind::Specific);
    EXPECT_EQ(MarksInFile(copy).size(), 2u);
    EXPECT_EQ(MarksInFile(path).size(), 1u);
}

// Sources at different intervals: A sixty readings of 60 dB a second apart, then B two of 70 dB a
// minute apart. Each counts for its own interval (Leq by hand 10 lg((60 10^6 + 120 10^7) / 180)
// = 68.45 dB over 180 s), and the trend breaks once, where the interval changes, not between
// B's readings a minute apart.
TEST_F(SurveyViewTest, SourcesAtDifferentIntervalsCountEachReadingForItsOwn)
{
    const QString a = m_dir.filePath(QStringLiteral("a.WRec")), b = m_dir.filePath(QStringLiteral("b.WRec"));
    const std::uint32_t at = 800'000'000;
    WriteRecording(a, at, 1, 0, std::vector<std::uint16_t>(60, 600));
    WriteRecording(b, at + 60, 1, 1, {700, 700});
    const QString path = m_dir.filePath(QStringLiteral("Mixed.WSur"));
    ASSERT_EQ(SurveyWriter::Create(path, SurveyFacts{}, {a, b}), QString());
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    ASSERT_NE(View().Records(), nullptr);
    EXPECT_EQ(View().Records()->gaps.size(), 1u);
    EXPECT_EQ(View().Records()->Count(), 63);
    ASSERT_TRUE(View().Statistics());
    EXPECT_EQ(View().Statistics()->count, 62);
    EXPECT_EQ(View().Statistics()->coveredSeconds, 180);
    EXPECT_NEAR(View().Statistics()->leq, 68.45, 0.005);
}

// Two recordings back to back at one interval: the trend breaks between them, at a break that
// is no time without readings (the report lists no gap), and every reading still counts.
TEST_F(SurveyViewTest, SourcesBackToBackBreakTheTrendWithoutAGap)
{
    const QString a = m_dir.filePath(QStringLiteral("a.WRec")), b = m_dir.filePath(QStringLiteral("b.WRec"));
    const std::uint32_t at = 800'000'000;
    WriteRecording(a, at, 1, 0, std::vector<std::uint16_t>(30, 600));
    WriteRecording(b, at + 30, 1, 0, std::vector<std::uint16_t>(30, 700));
    const QString path = m_dir.filePath(QStringLiteral("Joined.WSur"));
    ASSERT_EQ(SurveyWriter::Create(path, SurveyFacts{}, {a, b}), QString());
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    ASSERT_NE(View().Records(), nullptr);
    EXPECT_EQ(View().Records()->Count(), 61);
    EXPECT_EQ(View().Records()->gaps, std::vector<int>{30});
    EXPECT_EQ(View().Records()->breaks, std::vector<int>{30});
    ASSERT_TRUE(View().Statistics());
    EXPECT_EQ(View().Statistics()->count, 60);
    const SurveyReport report = View().BuildReport();
    EXPECT_EQ(report.digest.gapCount, 0);
    EXPECT_EQ(report.digest.gapSeconds, 0);
}

// A span chosen in a survey of a 1 min and a 1 s recording ends where its last reading's own
// interval ends: one ending on a 1 s reading takes in a second after it, not a minute.
TEST_F(SurveyViewTest, AChosenSpanEndsWithItsLastReadingsOwnInterval)
{
    const QString m = m_dir.filePath(QStringLiteral("m.WRec")), s = m_dir.filePath(QStringLiteral("s.WRec"));
    const std::uint32_t at = 800'000'000;
    WriteRecording(m, at, 1, 1, {700, 700});
    WriteRecording(s, at + 120, 1, 0, std::vector<std::uint16_t>(60, 600));
    const QString path = m_dir.filePath(QStringLiteral("Mixed.WSur"));
    ASSERT_EQ(SurveyWriter::Create(path, SurveyFacts{}, {m, s}), QString());
    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    const RecordListModel &rows = View().RecordRows();
    ASSERT_EQ(rows.rowCount(), 63); // two minutes, a break, sixty seconds
    struct Case {
        int first, end;
        std::int64_t seconds; // the last chosen reading's own length
    };
    for (const Case &c : {Case{0, 2, 60}, Case{0, 13, 1}, Case{3, 4, 1}, Case{1, 63, 1}}) {
        SCOPED_TRACE(c.end);
        View().ChooseRows(c.first, c.end);
        const std::optional<std::pair<std::int64_t, std::int64_t>> span = View().ChosenSpanMs();
        ASSERT_TRUE(span);
        EXPECT_EQ(span->first, rows.Time(c.first) * 1000);
        EXPECT_EQ(span->second, (rows.Time(c.end - 1) + c.seconds) * 1000);
    }
    // A Shift-drag from the minutes into the seconds: its span ends a second after its last reading.
    View().ChooseRows(0, 0);
    const auto [first, end] = ShiftDrag(0.01, 0.5);
    ASSERT_LT(first, 2);
    ASSERT_GT(end, 4);
    const std::optional<std::pair<std::int64_t, std::int64_t>> dragged = View().ChosenSpanMs();
    ASSERT_TRUE(dragged);
    EXPECT_EQ(dragged->second, (rows.Time(end - 1) + 1) * 1000);
}

// A survey keeps its own assessment settings: those stored in it reach the Statistics dock when
// it opens, and the program's own come back when a recording follows.
TEST_F(SurveyViewTest, ASurveysStoredLimitsReachTheDockAndGoWithIt)
{
    const QString path = MakeSurvey();
    AssessmentSettings stored;
    stored.limits = ParsePeriodLimits(QStringLiteral("day=55"));
    ASSERT_TRUE(stored.limits);
    SurveyAssessmentStore store(path);
    QString why;
    ASSERT_TRUE(store.Store(stored, &why)) << why.toStdString();

    ASSERT_TRUE(m_frame->LoadRecordFile(path));
    EXPECT_EQ(View().AssessmentSettingsInUse().limits, stored.limits);
    EXPECT_FALSE(View().Assessments().empty());
    EXPECT_TRUE(m_frame->Action(CmdSurveyDetails)->isEnabled());

    ASSERT_TRUE(m_frame->LoadRecordFile(kSample));
    EXPECT_FALSE(View().AssessmentSettingsInUse().limits);
    EXPECT_TRUE(View().Assessments().empty());
    EXPECT_FALSE(m_frame->Action(CmdSurveyDetails)->isEnabled());
}

TEST_F(SurveyViewTest, AnXlsOfASurveyIsRefusedOnlyWhenTheReadingsItWritesDoNotFit)
{
    // A session of 65,600 readings a second apart: more rows than a .xls sheet holds, but a
    // survey writes only the readings outside its exclusions.
    constexpr std::int64_t kStartMs = 1'797'213'600'000;
    constexpr int kReadings = 65'600;
    const QString session = m_dir.filePath(QStringLiteral("Quarry.WMon"));
    {
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.startMs = kStartMs;
        QString why;
        auto s = MonitorSession::Create(session, start, {}, &why);
        ASSERT_TRUE(s) << why.toStdString();
        MonitorReading r;
        for (int i = 0; i < kReadings; ++i) {
            r.pcMs = kStartMs + std::int64_t(i) * 1000;
            r.level = std::uint16_t(500 + i % 50);
            ASSERT_TRUE(s->Append(r));
        }
        ASSERT_TRUE(s->Close(kStartMs + std::int64_t(kReadings) * 1000));
    }
    // Readings excluded (0: no mark), and whether the rest fit.
    struct Case { int excluded; bool written; };
    const Case cases[] = {{0, false}, {64, false}, {65, true}, {1000, true}};
    int made = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.excluded);
        const QString path = m_dir.filePath(QStringLiteral("Quarry%1.WSur").arg(++made));
        ASSERT_EQ(SurveyWriter::Create(path, SurveyFacts{}, {session}), QString());
        if (c.excluded > 0) {
            SurveyWriter writer;
            ASSERT_TRUE(writer.Open(path));
            SurveyMark mark;
            mark.kind = SurveyMarkKind::Excluded;
            mark.fromMs = kStartMs + 1000 * 1000;
            mark.toMs = mark.fromMs + std::int64_t(c.excluded) * 1000;
            mark.reason = QStringLiteral("blasting");
            ASSERT_TRUE(writer.AddMark(mark)) << writer.ErrorText().toStdString();
        }
        ASSERT_TRUE(m_frame->LoadRecordFile(path));
        ASSERT_EQ(View().ShownCount(), kReadings);
        ASSERT_EQ(View().ShownSurveyFigures()->excludedCount, c.excluded);

        const QString xls = m_dir.filePath(QStringLiteral("Quarry%1.xls").arg(made));
        const qsizetype told = Texts().size();
        m_prompts.QueueFile(xls);
        View().OnCommand(CmdExport);
        ASSERT_EQ(Texts().size(), told + (c.written ? 1 : 2));
        EXPECT_EQ(QFile::exists(xls), c.written);
        if (c.written) {
            EXPECT_EQ(Texts().last(), QStringLiteral("File:%1\nSuccessfully Exported.").arg(QDir::toNativeSeparators(xls)));
            continue;
        }
        const QString counted = QLocale(QLocale::English).toString(kReadings - c.excluded);
        EXPECT_TRUE(Texts().at(told).contains(QStringLiteral("this export has %1.").arg(counted)))
            << Texts().at(told).toStdString();
    }
}

} // namespace
