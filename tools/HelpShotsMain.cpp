// orv_helpshots OUTDIR SAMPLE.WRec: takes the user's guide's pictures from the running program
// on the simulated instrument, with settings of its own: the meter while connected, the Set
// Parameters dialog, a download in progress, the record view with the sample recording (whole
// and zoomed) and the statistics beside it, the New Survey dialog and the details of a survey. Run it on a display with a window manager
// (scripts/help-screenshots starts Xvfb and openbox) for the fonts and frames of a desktop.

#include "CAssessmentDlg.h"
#include "CDataView.h"
#include "CDlgWaitInfo.h"
#include "CNewSurveyDlg.h"
#include "CSurveyDetailsDlg.h"
#include "CLumoApp.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "RecordTrend.h"
#include "RecordingPrompts.h"
#include "SimBridge.h"
#include "SurveyTime.h"
#include "SurveyWriter.h"

#include <QApplication>
#include <QComboBox>
#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QDir>
#include <QDockWidget>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>
#include <QTimer>

namespace {

constexpr QSize kFrameSize(1000, 700);
constexpr int kPollMs = 2000;       // the meter shows a few live readings
constexpr int kSettleMs = 500;      // layouts and repaints after a command
constexpr int kAssessmentDockWidth = 700;
const QSize kAssessmentFrameSize(1400, 990);
constexpr int kDownloadShotMs = 1500; // into the download, the bar part way
constexpr int kDownloadEndMs = 120000;
constexpr int kSimRecords = 6000;   // a download that lasts a few seconds on the line model
constexpr int kExposeMs = 60000;    // a busy machine's X server and window manager are slow

QTextStream &Log()
{
    static QTextStream s(stderr);
    return s;
}

bool Save(const QPixmap &picture, const QString &folder, const char *name)
{
    const QString path = QDir(folder).filePath(QLatin1String(name));
    const bool saved = picture.save(path);
    Log() << (saved ? "wrote " : "could not write ") << path << Qt::endl;
    return saved;
}

CDlgWaitInfo *ShownProgressDialog()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *dlg = qobject_cast<CDlgWaitInfo *>(w); dlg != nullptr && dlg->isVisible())
            return dlg;
    return nullptr;
}

// The chart's X zoom: the list shows the entry, the view applies it as on a user's choice.
void ZoomIn(CDataView &view, int entry)
{
    for (QComboBox *box : view.findChildren<QComboBox *>())
        if (box->count() == int(std::size(kRecordXZoomEntries)) && box->itemText(0) == QLatin1String(kRecordXZoomEntries[0]))
            box->setCurrentIndex(entry);
    view.OnXZoom(entry);
}

// The checks and conditions of a survey of the sample (14 December 2026, 08:00 to 09:00): a
// calibrator that read 0.7 dB higher after than before, and ten minutes of wind and rain.
bool AddFieldNotes(const QString &survey)
{
    SurveyWriter writer;
    if (!writer.Open(survey))
        return false;
    QString why;
    const auto at = [&why](const char *text) { return ParseSurveyTime(QString::fromLatin1(text), why).value_or(0); };
    SurveyCheck before{0, at("2026-12-14 07:55:00"), QStringLiteral("CAL-200 #31"), 940, 939};
    SurveyCheck after{0, at("2026-12-14 09:05:00"), QStringLiteral("CAL-200 #31"), 940, 946};
    SurveyCondition gusts{0, at("2026-12-14 08:20:00"), at("2026-12-14 08:30:00"), 65, true, 45, true,
                          QStringLiteral("gusts over 6 m/s")};
    return writer.AddCheck(before) && writer.AddCheck(after) && writer.AddCondition(gusts);
}

} // namespace

int main(int argc, char *argv[])
{
    // The same pictures on every machine: the user a survey names as its operator too.
    qputenv("USER", "surveyor");
    QApplication qt(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() != 3) {
        QTextStream(stderr) << "usage: orv_helpshots OUTDIR SAMPLE.WRec\n";
        return 2;
    }
    const QString out = args.at(1);
    QDir().mkpath(out);
    QTemporaryDir dir;
    RecordingPrompts prompts; // questions answer OK, messages do not wait for a click
    ScopedPrompts scope(&prompts);

    SimOptions sim;
    sim.records = kSimRecords;
    AppStartOptions options;
    options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    options.programPath = dir.filePath(QStringLiteral("orvelin"));
    options.bridge = std::make_unique<SimBridge>(sim);
    CLumoApp app(std::move(options));
    if (!app.InitInstance())
        return 1;
    CMainFrame &frame = *app.MainFrame();
    frame.resize(kFrameSize);
    bool ok = QTest::qWaitForWindowExposed(&frame, kExposeMs);
    if (!ok)
        Log() << "the main window was not shown" << Qt::endl;

    // The meter, connected and polling.
    frame.OnCommand(CmdConnect);
    QTest::qWait(kPollMs);
    ok = Save(frame.grab(), out, "meter.png") && ok;

    // Set Parameters: pictured once shown, then cancelled.
    QTimer::singleShot(kSettleMs, [&] {
        if (QWidget *dlg = QApplication::activeModalWidget()) {
            ok = Save(dlg->grab(), out, "set-parameters.png") && ok;
            dlg->close();
        } else {
            Log() << "the Set Parameters dialog was not shown" << Qt::endl;
            ok = false;
        }
    });
    frame.OnCommand(CmdSetParameters);

    // A download: the progress dialog part way, then the file saved where the test folder is.
    prompts.QueueFile(dir.filePath(QStringLiteral("download.WRec")));
    frame.OnCommand(CmdDataDownload);
    QTest::qWait(kDownloadShotMs);
    if (CDlgWaitInfo *dlg = ShownProgressDialog()) {
        ok = Save(dlg->grab(), out, "download.png") && ok;
    } else {
        Log() << "the download's progress dialog was not shown" << Qt::endl;
        ok = false;
    }
    for (int waited = 0; ShownProgressDialog() != nullptr && waited < kDownloadEndMs; waited += 100)
        QTest::qWait(100);

    // The record view with the sample recording, whole and zoomed in.
    frame.OnCommand(CmdRecordView);
    frame.LoadRecordFile(args.at(2));
    QTest::qWait(kSettleMs);
    ok = Save(frame.grab(), out, "record-view.png") && ok;
    if (frame.m_pRecordView != nullptr) {
        ZoomIn(*frame.m_pRecordView, kRecordXZoomRestore + 2);
        QTest::qWait(kSettleMs);
        ok = Save(frame.grab(), out, "record-zoom.png") && ok;
        ZoomIn(*frame.m_pRecordView, kRecordXZoomRestore);
    }

    // The statistics beside the record view.
    frame.OnCommand(CmdViewStatistics);
    QTest::qWait(kSettleMs);
    ok = Save(frame.grab(), out, "statistics.png") && ok;

    // View > Assessment...: limits and every occupational rule, pictured filled in, then taken;
    // the dock then lists its sections.
    QTimer::singleShot(kSettleMs, [&] {
        auto *dlg = qobject_cast<CAssessmentDlg *>(QApplication::activeModalWidget());
        if (dlg == nullptr) {
            Log() << "the Assessment dialog was not shown" << Qt::endl;
            ok = false;
            return;
        }
        const char *limits[] = {"55", "50", "45", "", "", "75"};
        for (int n = 0; n < 6; ++n)
            dlg->LimitEdit(n)->setText(QLatin1String(limits[n]));
        for (int n = 0; n < 4; ++n)
            dlg->RuleBox(n)->setChecked(true);
        QTest::qWait(kSettleMs);
        ok = Save(dlg->grab(), out, "assessment-dialog.png") && ok;
        dlg->accept();
    });
    frame.OnCommand(CmdAssessment);
    // The dock alone, wide and tall enough for its sections.
    frame.resize(kAssessmentFrameSize);
    QTest::qWait(kSettleMs);
    frame.resizeDocks({frame.StatsDock()}, {kAssessmentDockWidth}, Qt::Horizontal);
    QTest::qWait(kSettleMs);
    ok = Save(frame.StatsDock()->grab(), out, "assessment.png") && ok;
    // New Survey with the sample chosen and the facts typed; OK makes the survey.
    const QString survey = dir.filePath(QStringLiteral("East gate.WSur"));
    QTimer::singleShot(kSettleMs, [&] {
        auto *dlg = qobject_cast<CNewSurveyDlg *>(QApplication::activeModalWidget());
        if (dlg == nullptr) {
            Log() << "the New Survey dialog was not shown" << Qt::endl;
            ok = false;
            return;
        }
        prompts.QueueFile(args.at(2));
        dlg->AddButton()->click();
        prompts.QueueFile(survey);
        dlg->FileButton()->click();
        dlg->TitleEdit()->setText(QStringLiteral("East gate"));
        dlg->SiteEdit()->setPlainText(QStringLiteral("12 Mill Lane\nDorton DT4 2QS"));
        dlg->ClientEdit()->setText(QStringLiteral("Dorton Borough Council"));
        dlg->PurposeEdit()->setText(QStringLiteral("Plant noise at the nearest dwelling"));
        QTest::qWait(kSettleMs);
        ok = Save(dlg->grab(), out, "new-survey.png") && ok;
        dlg->OkButton()->click();
    });
    frame.OnCommand(CmdNewSurvey);

    // The survey's details, on its field checks: the drift beyond half a decibel is warned of.
    if (QFile::exists(survey) && AddFieldNotes(survey)) {
        CSurveyDetailsDlg details(survey, &frame);
        details.Tabs()->setCurrentIndex(2);
        details.show();
        if (QTest::qWaitForWindowExposed(&details, kExposeMs)) {
            QTest::qWait(kSettleMs);
            ok = Save(details.grab(), out, "survey-details.png") && ok;
        }
        details.reject();
    } else {
        Log() << "the survey was not made" << Qt::endl;
        ok = false;
    }

    Log() << "messages: " << prompts.Texts().join(QLatin1String(" | ")) << Qt::endl;
    prompts.QueueAnswer(true);
    frame.close();
    app.ExitInstance();
    return ok ? 0 : 1;
}
