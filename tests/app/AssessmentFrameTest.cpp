// View > Assessment...: the dialog over the settings kept, cancelled or taken; the Statistics
// dock's verdicts following at once; the settings kept in the Assessment section at exit and
// used on the next start; and a store of another kind (a survey's) taken in their place.

#include "AppFixture.h"
#include "CAssessmentDlg.h"
#include "CAssessmentPane.h"
#include "CDataView.h"
#include "CStatsPanel.h"
#include "SurveyAssessmentStore.h"
#include "SurveyWriter.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QTableWidget>
#include <functional>

namespace {

class AssessmentFrameTest : public AppFixture
{
protected:
    // Acts on the next modal dialog once it is up.
    static void WhenModal(std::function<void(CAssessmentDlg *)> act)
    {
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<CAssessmentDlg *>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                WhenModal(act); // not up yet
                return;
            }
            act(dialog);
        });
    }

    // The verdicts the dock lists for the day periods.
    QStringList DockVerdicts() const
    {
        QStringList verdicts;
        const CAssessmentPane *pane = m_frame->StatsPanel()->Assessments();
        for (int s = 0; s < pane->SectionCount(); ++s)
            for (const QTableWidget *table : pane->SectionTables(s))
                for (int r = 0; r < table->rowCount(); ++r)
                    if (table->columnCount() == 6 && table->item(r, 1)->text().startsWith("Day "))
                        verdicts << table->item(r, 5)->text();
        return verdicts;
    }

    // The sample runs from 08:00 to 09:00: under periods 08-09-10 its day is covered whole.
    void LoadSample()
    {
        ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
        Q_EMIT m_frame->StatsPanel()->periodsChanged({8, 9, 10});
    }
};

TEST_F(AssessmentFrameTest, TheDialogsSettingsReachTheDockAndAreKept)
{
    ASSERT_TRUE(Start());
    LoadSample();
    EXPECT_TRUE(m_frame->Action(CmdAssessment)->isEnabled());
    EXPECT_TRUE(m_frame->StatsPanel()->Assessments()->isHidden());

    // Cancelled: nothing kept, nothing shown.
    WhenModal([](CAssessmentDlg *dialog) {
        dialog->LimitEdit(0)->setText("30");
        dialog->reject();
    });
    m_frame->OnCommand(CmdAssessment);
    EXPECT_FALSE(m_app->m_settings.m_assessment.limits);
    EXPECT_TRUE(m_frame->StatsPanel()->Assessments()->isHidden());

    // A limit the sample keeps.
    WhenModal([](CAssessmentDlg *dialog) {
        dialog->LimitEdit(0)->setText("120");
        dialog->OkButton()->click();
    });
    m_frame->OnCommand(CmdAssessment);
    ASSERT_TRUE(m_app->m_settings.m_assessment.limits);
    EXPECT_EQ(m_app->m_settings.m_assessment.limits->day, 120.0);
    EXPECT_FALSE(m_frame->StatsPanel()->Assessments()->isHidden());
    EXPECT_EQ(DockVerdicts(), QStringList({"Within"}));

    // A value refused keeps OK off; one below the sample's level turns the verdict.
    bool refused = false;
    WhenModal([&refused](CAssessmentDlg *dialog) {
        EXPECT_EQ(dialog->LimitEdit(0)->text(), "120.0"); // the settings kept
        dialog->LimitEdit(0)->setText("twenty");
        refused = !dialog->OkButton()->isEnabled();
        dialog->LimitEdit(0)->setText("20");
        dialog->OkButton()->click();
    });
    m_frame->OnCommand(CmdAssessment);
    EXPECT_TRUE(refused);
    EXPECT_EQ(DockVerdicts(), QStringList({"Exceeds"}));

    // Kept at exit in the Assessment section, and used by the next start's record view.
    m_app->ExitInstance();
    {
        QSettings ini(SettingsPath(), QSettings::IniFormat);
        EXPECT_EQ(ini.value("Assessment/limits").toString(), "day=20.0");
        EXPECT_EQ(ini.value("Assessment/corrections").toString(), "tonal=0,impulsive=0,intermittent=0,other=0");
        EXPECT_EQ(ini.value("Assessment/occupational").toString(), "");
    }
    m_app.reset();
    ASSERT_TRUE(Start());
    LoadSample();
    EXPECT_EQ(m_frame->m_pRecordView->AssessmentSettingsInUse(), m_app->m_settings.m_assessment);
    EXPECT_EQ(DockVerdicts(), QStringList({"Exceeds"}));
}

TEST_F(AssessmentFrameTest, ASurveysStoreTakesThePlaceOfTheProgramsSettings)
{
    ASSERT_TRUE(Start());
    LoadSample();
    const QString survey = m_dir.filePath(QStringLiteral("site.WSur"));
    ASSERT_EQ(SurveyWriter::Create(survey, {}, {QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")}), QString());
    SurveyAssessmentStore writer(survey);
    AssessmentSettings kept;
    kept.limits = ParsePeriodLimits(QStringLiteral("day=20"));
    QString why;
    ASSERT_TRUE(writer.Store(kept, &why));
    m_frame->SetAssessmentStore(std::make_unique<SurveyAssessmentStore>(survey));
    EXPECT_EQ(DockVerdicts(), QStringList({"Exceeds"}));
    // The dialog stores into the survey, not into the program's settings.
    WhenModal([](CAssessmentDlg *dialog) {
        dialog->LimitEdit(0)->setText("120");
        dialog->OkButton()->click();
    });
    m_frame->OnCommand(CmdAssessment);
    EXPECT_EQ(DockVerdicts(), QStringList({"Within"}));
    EXPECT_FALSE(m_app->m_settings.m_assessment.limits);
    AssessmentSettings read;
    ASSERT_TRUE(SurveyAssessmentStore(survey).Load(read, nullptr, &why));
    EXPECT_EQ(read.limits->day, 120.0);
    // Back to a recording: the program's settings again (none set here).
    m_frame->SetAssessmentStore(nullptr);
    EXPECT_TRUE(m_frame->StatsPanel()->Assessments()->isHidden());
    EXPECT_EQ(m_frame->m_pRecordView->AssessmentSettingsInUse(), AssessmentSettings{});
}

} // namespace
