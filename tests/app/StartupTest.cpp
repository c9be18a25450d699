// Start-up, window, menus, toolbar, exit.

#include "AppFixture.h"
#include "CaptionRoom.h"
#include "CDataView.h"
#include "IdlePipe.h"
#include "CLumoView.h"
#include "CNewSurveyDlg.h"
#include "RecordListModel.h"
#include "StatusPanes.h"
#include "CStatsPanel.h"
#include "CTrendWave.h"
#include "RecordForm.h"
#include <QComboBox>
#include <QDir>
#include <QDockWidget>
#include <QTableWidget>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QTimer>
#include <QToolBar>
#include <sys/stat.h>

namespace {

using StartupTest = AppFixture;

// Drives the whole program through its main frame, from start to exit, and compares what the user
// would see with what is kept. Tests queue answers to prompts first, then run a command or call
// the frame, and then look at the views, the recorded messages and the recent file list. The first
// group covers start, menus, the About box and closing; the second covers opening record files and
// the views and docks that show them. Settings take the same path in both: read at Start, changed
// in memory, written by ExitInstance. A modal dialog is handled by a timer set before the command
// that opens it.
TEST_F(StartupTest, FirstStartUsesDefaultsAndExitWritesThem)
{
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_frame->frameGeometry().size(), QSize(1000, 700));
    EXPECT_EQ(m_app->m_strProgramFolder, ProgramFolder());
    // The start itself has made the record folder beside the program.
    EXPECT_TRUE(QFileInfo(ProgramFolder() + "/REC").isDir());
    EXPECT_EQ(m_app->m_strRecordFolder, ProgramFolder() + "/REC");
    ASSERT_NE(m_frame->m_pMeterView, nullptr);
    // The active view is 0 for the meter and 1 for the record view, as the later tests show.
    EXPECT_EQ(m_frame->m_nActiveView, 0);
    EXPECT_EQ(m_frame->windowTitle(), "Orvelin Communication Tool - Meter");
    EXPECT_EQ(m_frame->m_strDevicePattern, "HID#VID_1A86&PID_E010");
    EXPECT_EQ(m_frame->m_pDownloadBuf.size(), 131070u);
    EXPECT_EQ(m_frame->MdiArea()->viewMode(), QMdiArea::TabbedView);
    EXPECT_TRUE(Texts().isEmpty());

    // The settings are written here, so the file is opened for checking only afterwards.
    m_app->ExitInstance();
    QSettings back(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(back.value("WINSIZE/Cx").toInt(), 1000);
    EXPECT_EQ(back.value("WINSIZE/Cy").toInt(), 700);
    EXPECT_EQ(back.value("READPARAM/DevType").toInt(), 10);
    EXPECT_EQ(back.value("READPARAM/ReadParamInterval").toInt(), 1);
    EXPECT_EQ(back.value("READPARAM/EnAutoReadParam").toInt(), 1);
    EXPECT_EQ(back.value("SELCOMM/Comm").toInt(), 0);
    EXPECT_EQ(back.value("RECORD/MaxN").toInt(), 432000);
    EXPECT_EQ(back.value("TREND/TrendPos").toInt(), 1);
    EXPECT_EQ(back.value("Workspace/ApplicationLook").toInt(), 215);
}

TEST_F(StartupTest, StoredSizeAndRecordFileAreTakenUp)
{
    {
        QSettings seed(SettingsPath(), QSettings::IniFormat);
        seed.setValue("WINSIZE/Cx", 820);
        seed.setValue("WINSIZE/Cy", 610);
        seed.setValue("RECORD/DatRecFile", "/somewhere/last.WRec");
        // The recent files are stored under keys counted from 1.
        seed.setValue("Recent File List/File1", "/somewhere/last.WRec");
    }
    ASSERT_TRUE(Start());
    // The stored size is that of the outer frame, title bar and borders included, not of the
    // client area.
    EXPECT_EQ(m_frame->frameGeometry().size(), QSize(820, 610));
    EXPECT_EQ(m_frame->m_strRecordFile, "/somewhere/last.WRec");
    EXPECT_EQ(m_app->m_recentFiles.Entries(), QStringList{"/somewhere/last.WRec"});
}

TEST_F(StartupTest, CloseAsksAndStoresTheFrameSizeOnlyOnOk)
{
    ASSERT_TRUE(Start());
    m_frame->resize(900, 650);
    const QSize outer = m_frame->frameGeometry().size(); // the stored size is the outer one
    // The answer must be queued before close, which asks its question at once.
    m_prompts.QueueAnswer(false);
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    // The refused close has not touched the settings, although the window is no longer 1000 wide.
    EXPECT_EQ(m_app->m_settings.m_nCx, 1000);

    // With a connection open, the accepted close also has to shut the link.
    ASSERT_TRUE(Connect());
    m_prompts.QueueAnswer(true);
    EXPECT_TRUE(m_frame->close());
    // Two attempts to close, so two questions: the refused one and the accepted one.
    EXPECT_EQ(Texts().count("Are you sure to exit?"), 2);
    EXPECT_FALSE(m_frame->Link().IsOpen());
    // The size was taken when the frame closed; this call puts it into the file.
    m_app->ExitInstance();
    QSettings back(SettingsPath(), QSettings::IniFormat);
    EXPECT_EQ(back.value("WINSIZE/Cx").toInt(), outer.width());
    EXPECT_EQ(back.value("WINSIZE/Cy").toInt(), outer.height());
}

TEST_F(StartupTest, RecordFileOnTheCommandLineOpensInTheRecordView)
{
    // A name relative to the folder the program was started in is kept with its whole path.
    const QString before = QDir::currentPath();
    QDir::setCurrent(QStringLiteral(ORV_SAMPLES_DIR));
    const bool started = Start(QuickSim(), {"Sample.WRec"});
    // Restored before the assertion, so that a failed start does not leave later tests in the
    // samples folder.
    QDir::setCurrent(before);
    ASSERT_TRUE(started);
    // Its whole path as the system gives it (on Windows with its drive).
    const QString sample = QFileInfo(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")).absoluteFilePath();
    EXPECT_EQ(m_app->CommandLineFile(), sample);
    ASSERT_NE(m_frame->m_pRecordView, nullptr);
    EXPECT_EQ(m_frame->m_bRecordLoaded, 1);
    EXPECT_EQ(m_frame->m_strRecordFile, sample);
    EXPECT_EQ(m_app->m_recentFiles.Entries(), QStringList{sample});
    EXPECT_EQ(m_frame->m_nActiveView, 1);
    EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record[Sample]");
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), m_frame->m_recordSet.Count());
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(StartupTest, OtherFilesOnTheCommandLineOpenTheRecordViewOnly)
{
    ASSERT_TRUE(Start(QuickSim(), {"/data/notes.txt"}));
    // The record view is there, yet nothing is loaded and no message appears: a name of another
    // kind is passed over silently.
    ASSERT_NE(m_frame->m_pRecordView, nullptr);
    EXPECT_EQ(m_frame->m_bRecordLoaded, 0);
    EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record");
    EXPECT_TRUE(Texts().isEmpty());
}

// Lists a menu as the user sees it: hidden actions are left out and separators become "-". Where
// the actions between two separators are hidden, two "-" may follow each other.
QStringList MenuTexts(const QMenu *menu)
{
    QStringList texts;
    for (const QAction *a : menu->actions())
        if (a->isVisible())
            texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

TEST_F(StartupTest, MenusAndToolbarInTheirOrder)
{
    ASSERT_TRUE(Start());
    QStringList titles;
    std::vector<QStringList> items;
    for (QAction *a : m_frame->menuBar()->actions()) {
        titles << a->text();
        // The texts are copied while the meter view is in front. They do not change when the
        // record view shows more commands later, which is why the File menu is read again below.
        items.push_back(MenuTexts(a->menu()));
    }
    EXPECT_EQ(titles, QStringList({"&File", "&Edit", "&Communication", "&View", "&Help"}));
    // With the meter view in front the record view's two commands are not offered.
    EXPECT_EQ(items[0], QStringList({"&New Survey...", "&Open...", "Save Surve&y As...", "Survey &Details...", "-", "-", "Recent File", "-", "E&xit"}));
    EXPECT_EQ(items[1], QStringList({"&Undo", "&Redo", "-", "&Mark..."}));
    EXPECT_EQ(items[2], QStringList({"&Connect", "&Disconnect", "-", "&Read Parameters", "&Set Parameters", "-",
                                     "Set &Time", "D&ata Download", "St&op Recording", "-", "Start &Monitoring...",
                                     "Sto&p Monitoring"}));
    EXPECT_EQ(items[3], QStringList({"&Meter View", "&Record View", "-", "&Tool Bar", "&Status Bar", "-", "St&atistics",
                                     "Ass&essment...", "&Live Trend", "Mar&ks"}));
    EXPECT_EQ(items[4], QStringList({"&Help", "Record a &Cable Trace...", "-", "&About..."}));
    EXPECT_EQ(m_frame->Action(CmdFileOpen)->shortcut(), QKeySequence("Ctrl+O"));
    EXPECT_EQ(m_frame->Action(CmdEditUndo)->shortcut(), QKeySequence("Ctrl+Z"));
    EXPECT_EQ(m_frame->Action(CmdEditRedo)->shortcut(), QKeySequence("Ctrl+Y"));
    // Nothing to undo before a survey was marked.
    EXPECT_FALSE(m_frame->Action(CmdEditUndo)->isEnabled());

    const auto *bar = m_frame->findChild<QToolBar *>("ToolBar128");
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->windowTitle(), "Standard");
    // A lambda, because the bar is read twice: Export appears in it only with the record view in
    // front.
    const auto buttons = [bar] {
        QStringList texts;
        for (const QAction *a : bar->actions())
            if (a->isVisible())
                texts << (a->isSeparator() ? QStringLiteral("-") : a->toolTip());
        return texts;
    };
    EXPECT_EQ(buttons(), QStringList({"Connect", "Disconnect", "-", "Open", "-", "Data Download", "Set Parameters",
                                      "-", "Set Time", "Query Refresh", "-", "About"}));
    // Goes through hidden buttons too, so Export needs its icon even while it is not offered.
    for (const QAction *a : bar->actions())
        EXPECT_TRUE(a->isSeparator() || !a->icon().isNull()) << a->toolTip().toStdString();

    // The record view in front brings them, disabled until their actions exist.
    m_frame->OnCommand(CmdRecordView);
    EXPECT_EQ(MenuTexts(m_frame->menuBar()->actions().first()->menu()),
              QStringList({"&New Survey...", "&Open...", "Save Surve&y As...", "Survey &Details...", "-", "&Export...", "&Report...", "&Print Report...",
                           "Print Pre&view...",
                           "&Copy Trend To Clipboard", "-", "Recent File", "-", "E&xit"}));
    EXPECT_EQ(buttons(), QStringList({"Connect", "Disconnect", "-", "Open", "Export", "-", "Data Download",
                                      "Set Parameters", "-", "Set Time", "Query Refresh", "-", "About"}));
    // Shown but not usable, since no record file has been loaded.
    for (int id : {CmdExport, CmdReport, CmdPrintReport, CmdPrintPreview, CmdCopyTrend})
        EXPECT_FALSE(m_frame->Action(id)->isEnabled()) << id;
    m_frame->OnCommand(CmdMeterView);
    // Back in the meter view they are hidden, not merely disabled.
    for (int id : {CmdExport, CmdReport, CmdPrintReport, CmdPrintPreview, CmdCopyTrend})
        EXPECT_FALSE(m_frame->Action(id)->isVisible()) << id;
}

TEST_F(StartupTest, RecentFilesAppearInTheFileMenu)
{
    ASSERT_TRUE(Start());
    m_app->AddToRecentFileList("/r/one.WRec");
    m_app->AddToRecentFileList("/r/two.WRec");
    QMenu *file = m_frame->menuBar()->actions().first()->menu();
    // The menu is not really opened here, so the signal that precedes showing it is sent by hand.
    Q_EMIT file->aboutToShow();
    const QStringList texts = MenuTexts(file);
    // Four commands and two separators take places 0 to 5, so the recent entries begin at 6, where
    // "Recent File" stands when there are none.
    EXPECT_EQ(texts.mid(6, 3), QStringList({"&1 " + QDir::toNativeSeparators("/r/two.WRec"),
                                           "&2 " + QDir::toNativeSeparators("/r/one.WRec"), "-"}));
    ASSERT_NE(m_frame->Action(CmdRecentFileFirst + 1), nullptr);
    // An entry that cannot be opened says so and leaves the list.
    m_frame->Action(CmdRecentFileFirst + 1)->trigger();
    EXPECT_EQ(Texts(), QStringList{"File:" + QDir::toNativeSeparators("/r/one.WRec") + "\nCan not be opened!"});
    EXPECT_EQ(m_app->m_recentFiles.Entries(), QStringList{"/r/two.WRec"});
}

TEST_F(StartupTest, AboutBoxShowsNameAndVersion)
{
    ASSERT_TRUE(Start());
    QString caption, text;
    Qt::WindowFlags flags;
    int width = 0, room = 0;
    // OnCommand does not return while the modal box is open. The timer set beforehand fires in the
    // box's own event loop and finds it as the active modal widget. What is to be checked is
    // copied out, because the box may be gone once the command returns.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        caption = dlg->windowTitle();
        width = dlg->width();
        room = CaptionRoomWidth(dlg->font(), caption);
        flags = dlg->windowFlags();
        if (auto *label = dlg->findChild<QLabel *>("AboutText"))
            text = label->text();
        // Without this the box would stay open and the command below would never return.
        dlg->accept();
    });
    m_frame->OnCommand(CmdAbout);
    EXPECT_EQ(caption, "About");
    EXPECT_EQ(text, QString::fromUtf8("Orvelin，V2.1"));
    EXPECT_GE(width, room); // the caption whole beside the title bar's buttons
    // A fixed-size box: the close button only.
    EXPECT_FALSE(flags & (Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
}

TEST_F(StartupTest, HelpOpensTheHelpFileBesideTheProgram)
{
    ASSERT_TRUE(Start());
    m_frame->OnCommand(CmdHelp);
    // The prompts record the document asked for, so the test can compare its path.
    EXPECT_EQ(m_prompts.OpenedDocuments(), QStringList{ProgramFolder() + "/Help.mht"});
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(StartupTest, MeterViewComesBackAndItsTitleStays)
{
    ASSERT_TRUE(Start());
    QMdiSubWindow *child = m_frame->MdiArea()->subWindowList().first();
    child->close(); // refused for the meter view
    EXPECT_TRUE(Texts().contains("Cannot close this window!"));
    EXPECT_TRUE(child->isVisible());
    // Hiding goes past the refusal that close meets, which leaves a hidden window for the command
    // to bring back.
    child->hide();
    m_frame->OnCommand(CmdMeterView);
    EXPECT_TRUE(child->isVisible());
    EXPECT_EQ(m_frame->MdiArea()->activeSubWindow(), child);
    // Refreshing the title must not add a file name to the meter view, as it does for the record
    // view.
    m_frame->UpdateViewTitle();
    EXPECT_EQ(m_frame->m_pMeterView->windowTitle(), "Meter");
    EXPECT_EQ(m_frame->windowTitle(), "Orvelin Communication Tool - Meter");
}

} // namespace

namespace {

using RecordFileTest = AppFixture;

TEST_F(RecordFileTest, LoadingARecordFileKeepsItsPathAndDecodesIt)
{
    ASSERT_TRUE(Start());
    const QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    ASSERT_TRUE(m_frame->LoadRecordFile(sample));
    EXPECT_EQ(m_frame->m_bRecordLoaded, 1);
    EXPECT_EQ(m_frame->m_strRecordFile, sample);
    // Loading also changes the setting, so the next exit stores this path.
    EXPECT_EQ(m_app->m_settings.m_strDatRecFile, sample);
    EXPECT_GT(m_frame->m_recordSet.Count(), 0);
    ASSERT_NE(m_frame->m_pRecordView, nullptr);
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), m_frame->m_recordSet.Count());
    EXPECT_TRUE(Texts().isEmpty());

    const QString bad = m_dir.filePath("bad.WRec");
    QFile file(bad);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 200 bytes of "x", so the file exists and can be read but holds no recording.
    file.write(QByteArray(200, 'x'));
    file.close();
    EXPECT_FALSE(m_frame->LoadRecordFile(bad));
    EXPECT_EQ(Texts(), QStringList{"File:" + QDir::toNativeSeparators(bad) + "\nCan not be opened!"});
    // The refused file leaves the path, the readings and the title of the earlier one in place.
    EXPECT_EQ(m_frame->m_strRecordFile, sample);
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), m_frame->m_recordSet.Count());
    EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record[Sample]");
}

TEST_F(RecordFileTest, AFileCutShortOpensWithWhatItHoldsAndAWarning)
{
    // The sample's first 1000 bytes: 456 of the readings its header names.
    ASSERT_TRUE(Start());
    QFile sample(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"));
    ASSERT_TRUE(sample.open(QIODevice::ReadOnly));
    const QByteArray bytes = sample.readAll();
    const QString cut = m_dir.filePath("cut.WRec");
    QFile file(cut);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Readings take two bytes each: 456 of them are 912 bytes, which leaves 88 of the 1000 for the
    // header.
    file.write(bytes.left(1000));
    file.close();
    // The count is stored low byte first. For 720 the bytes are 0xD0 and 0x02: 208 + 2 * 256. The
    // casts matter where char is signed, since 0xD0 would otherwise be widened to a negative
    // number and spoil the result.
    const int named = static_cast<unsigned char>(bytes[81]) | static_cast<unsigned char>(bytes[82]) << 8;
    // If the header named no more than 456, the cut file would not be short and no warning would
    // be due.
    ASSERT_GT(named, 456);

    ASSERT_TRUE(m_frame->LoadRecordFile(cut));
    ASSERT_EQ(Texts(), QStringList{QStringLiteral("File:%1\nIt holds 456 of the %2 readings it names; only those are shown.")
                                       .arg(cut)
                                       .arg(named)});
    // A warning, not a refusal: the load has returned true and the file becomes the current one.
    EXPECT_EQ(m_prompts.Messages()[0].icon, UserPrompts::Icon::Warning);
    EXPECT_EQ(m_frame->m_strRecordFile, cut);
    EXPECT_EQ(m_frame->m_recordSet.Count(), 456);
    ASSERT_NE(m_frame->m_pRecordView, nullptr);
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), 456);

    // A whole file says nothing.
    m_prompts.Clear();
    ASSERT_TRUE(m_frame->LoadRecordFile(sample.fileName()));
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(RecordFileTest, WhatIsNoRecordFileSaysSoAndKeepsTheLoadedRecords)
{
    // Named in the open dialog: a folder, a FIFO nobody writes to (must not hang the program),
    // and a file that went away between the dialog and the read.
    ASSERT_TRUE(Start());
    const QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    ASSERT_TRUE(m_frame->LoadRecordFile(sample));
    // Remembered so that each refused file can be shown to leave the loaded readings alone.
    const int shown = m_frame->m_pRecordView->ShownCount();
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("folder.WRec")));
    const IdlePipe pipe(m_dir.filePath("fifo.WRec"), 0644);
    ASSERT_TRUE(pipe.Made());
    const QString gone = m_dir.filePath("gone.WRec");
    ASSERT_TRUE(QFile::copy(sample, gone));
    for (const QString &path : {m_dir.filePath("folder.WRec"), pipe.Path(), gone}) {
        SCOPED_TRACE(path.toStdString());
        m_prompts.QueueFile(path);
        // The queued answer stands for the user's choice, so the file is gone before the command
        // reads it. The first round already removes it; later calls find nothing to remove.
        QFile::remove(gone); // after the dialog chose it
        m_frame->OnCommand(CmdFileOpen);
        EXPECT_EQ(Texts(), QStringList{"File:" + QDir::toNativeSeparators(path) + "\nCan not be opened!"});
        EXPECT_EQ(m_frame->m_strRecordFile, sample);
        EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), shown);
        // A file that failed to open must not be offered again in the File menu.
        EXPECT_FALSE(m_app->m_recentFiles.Entries().contains(path));
        // Clears the messages, since the next round expects exactly one.
        m_prompts.Clear();
    }
}

TEST_F(RecordFileTest, OnlyTheFirstDroppedRecordFileIsOpened)
{
    ASSERT_TRUE(Start());
    // Another kind of file: nothing happens, not even the record view.
    m_frame->OnDropFiles({"/x/notes.txt"});
    EXPECT_EQ(m_frame->m_pRecordView, nullptr);

    // The suffix in any case; the second file is never looked at.
    const QString upper = m_dir.filePath("a.b.WREC");
    ASSERT_TRUE(QFile::copy(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"), upper));
    // /x/other.WRec would give a message if it were tried and could not be opened, so the empty
    // message list at the end shows that it was not.
    m_frame->OnDropFiles({upper, "/x/other.WRec"});
    ASSERT_NE(m_frame->m_pRecordView, nullptr);
    EXPECT_EQ(m_frame->m_strRecordFile, upper);
    // Only the last suffix is cut from the title: "a.b.WREC" becomes "a.b".
    EXPECT_EQ(m_frame->m_pRecordView->windowTitle(), "Record[a.b]");
    EXPECT_EQ(m_frame->windowTitle(), "Orvelin Communication Tool - Record[a.b]");
    EXPECT_EQ(m_app->m_recentFiles.Entries(), QStringList{upper});
    EXPECT_TRUE(Texts().isEmpty());
}

TEST_F(RecordFileTest, NewSurveyMakesTheFileAndHandsItToTheOpenRoutine)
{
    ASSERT_TRUE(Start());
    ASSERT_EQ(m_frame->Action(CmdNewSurvey)->text(), QStringLiteral("&New Survey..."));
    EXPECT_EQ(m_frame->menuBar()->actions().first()->menu()->actions().value(0), m_frame->Action(CmdNewSurvey));
    const QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    const QString survey = m_dir.filePath(QStringLiteral("Mill Lane.WSur"));
    QString proposed;
    // Works the modal dialog from inside its event loop: adds a recording, chooses the survey's
    // file and accepts. Each file button asks the prompts for a name, so one is queued just before
    // each click.
    QTimer::singleShot(0, [&] {
        auto *dlg = qobject_cast<CNewSurveyDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        m_prompts.QueueFile(sample);
        dlg->AddButton()->click();
        m_prompts.QueueFile(survey);
        dlg->FileButton()->click();
        // The first request came from the Add button, so this is the folder proposed for
        // recordings, not for the survey file.
        proposed = m_prompts.FileRequests().front().proposedPath;
        dlg->OkButton()->click();
    });
    m_frame->OnCommand(CmdNewSurvey);
    EXPECT_EQ(proposed, ProgramFolder() + "/REC/");
    ASSERT_TRUE(QFile::exists(survey));
    // The frame's routine for a chosen file had the survey: opened, or refused by name by a
    // routine that does not know surveys.
    EXPECT_TRUE(m_frame->m_strRecordFile == survey || Texts().value(0).startsWith("File:" + survey)) << Texts().join('|').toStdString();

    // Cancelled: nothing opened, nothing said.
    m_prompts.Clear();
    const QString before = m_frame->m_strRecordFile;
    // The second dialog is rejected, which also lets the command below return.
    QTimer::singleShot(0, [] {
        if (auto *dlg = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            dlg->reject();
    });
    m_frame->OnCommand(CmdNewSurvey);
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_EQ(m_frame->m_strRecordFile, before);
}

TEST_F(RecordFileTest, OpenProposesTheFolderOrTheLastFile)
{
    ASSERT_TRUE(Start());
    // No file is queued, which the prompts answer as a cancelled dialog.
    m_frame->OnCommand(CmdFileOpen); // cancelled
    // Asserted, because front on an empty list would be undefined.
    ASSERT_EQ(m_prompts.FileRequests().size(), 1u);
    const FileDialogRequest first = m_prompts.FileRequests().front();
    EXPECT_EQ(first.title, "Open Record File");
    EXPECT_EQ(first.proposedPath, ProgramFolder() + "/REC/");
    EXPECT_EQ(first.defaultExtension, "WRec");
    // The command brings the record view to the front even when the dialog is cancelled.
    EXPECT_EQ(m_frame->m_nActiveView, 1);
    EXPECT_EQ(m_frame->m_bRecordLoaded, 0);

    const QString sample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");
    m_prompts.QueueFile(sample);
    m_frame->OnCommand(CmdFileOpen);
    EXPECT_EQ(m_frame->m_bRecordLoaded, 1);
    EXPECT_EQ(m_app->m_recentFiles.Entries(), QStringList{sample});
    // Cancelled again, but the request is still recorded, and it now proposes the loaded file
    // instead of the folder.
    m_frame->OnCommand(CmdFileOpen);
    EXPECT_EQ(m_prompts.FileRequests().back().proposedPath, sample);
}

TEST_F(RecordFileTest, ClosedRecordTabComesBackWithItsData)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    CDataView *view = m_frame->m_pRecordView;
    const int shown = view->ShownCount();
    QMdiSubWindow *child = m_frame->MdiArea()->activeSubWindow();
    // Makes sure that the window closed below is the record view's own tab.
    ASSERT_EQ(child->widget(), view);
    // The view's summary rests in the message pane while it is in front.
    EXPECT_EQ(m_frame->Panes().MessageText(), view->SummaryText());
    EXPECT_TRUE(view->SummaryText().startsWith("SN:ZN504-0001 Test Name:Main Street  Total Records:720 Browse:All"));
    // The view is hidden and not destroyed, so the pointer taken above stays valid for the checks
    // that follow.
    child->close(); // hides
    EXPECT_NE(m_frame->Panes().MessageText(), view->SummaryText());
    EXPECT_TRUE(child->isHidden());
    EXPECT_EQ(m_frame->m_nActiveView, 0); // the meter's tab is in front again
    EXPECT_FALSE(m_frame->Action(CmdExport)->isVisible());

    m_frame->OnCommand(CmdRecordView);
    EXPECT_FALSE(child->isHidden());
    // The same object comes back, with its readings, and not a new empty view.
    EXPECT_EQ(m_frame->m_pRecordView, view);
    EXPECT_EQ(view->ShownCount(), shown);
    EXPECT_EQ(view->RecordRows().CellText(0, 0), "1");
    EXPECT_EQ(m_frame->windowTitle(), "Orvelin Communication Tool - Record[Sample]");
}

TEST_F(RecordFileTest, ARecordViewMadeOffScreenIsTheOnlyOne)
{
    ASSERT_TRUE(Start());
    m_frame->hide(); // its views get no show event until it is shown again
    m_frame->OnCommand(CmdRecordView);
    CDataView *view = m_frame->m_pRecordView;
    ASSERT_NE(view, nullptr);
    // A second command while the view has had no show event: the frame must find the view it
    // already made.
    m_frame->OnCommand(CmdRecordView);
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    EXPECT_EQ(m_frame->m_pRecordView, view);
    // Comparing the pointer alone would miss a second view that the frame made and did not keep.
    EXPECT_EQ(m_frame->findChildren<CDataView *>().size(), 1);
    EXPECT_GT(view->ShownCount(), 0);
}

TEST_F(RecordFileTest, TheStatisticsDockShowsTheRecordViewsFigures)
{
    ASSERT_TRUE(Start());
    QDockWidget *dock = m_frame->StatsDock();
    ASSERT_NE(dock, nullptr);
    EXPECT_TRUE(dock->isHidden());
    EXPECT_FALSE(m_frame->Action(CmdViewStatistics)->isChecked());
    // The command switches the dock on and off, and the check mark in the menu follows it.
    m_frame->OnCommand(CmdViewStatistics);
    EXPECT_FALSE(dock->isHidden());
    EXPECT_TRUE(m_frame->Action(CmdViewStatistics)->isChecked());

    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    const QTableWidget *table = m_frame->StatsPanel()->Table();
    ASSERT_GT(table->rowCount(), 1);
    // The first row holds the number of readings, 720 in the sample, as in the view's summary.
    EXPECT_EQ(table->item(0, 1)->text(), "720");
    m_frame->OnCommand(CmdViewStatistics);
    EXPECT_TRUE(dock->isHidden());
}

TEST_F(RecordFileTest, TheDocksPeriodsAreASettingTheRecordViewSumsUpOver)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    CStatsPanel *panel = m_frame->StatsPanel();
    CDataView *view = m_frame->m_pRecordView;
    ASSERT_NE(view, nullptr);
    // Equal to default periods: without a stored setting the dock and the view both start from
    // these.
    EXPECT_EQ(panel->Periods(), AssessmentPeriods{});
    EXPECT_EQ(view->Periods(), AssessmentPeriods{});
    // The sample runs from 08:00 to 09:00: day readings under 07-19-23, evening ones under
    // 05-07-09 (the periods the user chose in the dock's options).
    const AssessmentPeriods other{5, 7, 9};
    // Sent as if the user had chosen the periods in the dock. The frame has to pass them on to the
    // view and to the settings.
    Q_EMIT panel->periodsChanged(other);
    EXPECT_EQ(view->Periods(), other);
    EXPECT_EQ(m_app->m_settings.m_periods, other);
    // Asserted first, because the next lines reach through the result.
    ASSERT_TRUE(view->Statistics());
    // No reading falls into the day any more, so there is no day level at all, rather than a level
    // of zero.
    EXPECT_FALSE(view->Statistics()->lday);
    EXPECT_TRUE(view->Statistics()->levening);
    const QTableWidget *table = panel->Table();
    QStringList titles;
    for (int r = 0; r < table->rowCount(); ++r)
        titles << table->item(r, 0)->text();
    EXPECT_TRUE(titles.contains("Levening (07-09)")) << titles.join(',').toStdString();
    // Kept at exit, and the next start's dock and record view use it.
    m_app->ExitInstance();
    EXPECT_EQ(QSettings(SettingsPath(), QSettings::IniFormat).value("STATS/Periods").toString(), "05,07,09");
    // The first program goes before the second starts on the same settings file. The panel, view
    // and table pointers above belong to the first and are not used after this; what follows goes
    // through the frame again.
    m_app.reset();
    ASSERT_TRUE(Start());
    EXPECT_EQ(m_frame->StatsPanel()->Periods(), other);
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    EXPECT_EQ(m_frame->m_pRecordView->Periods(), other);
    EXPECT_TRUE(m_frame->m_pRecordView->Statistics()->levening);
}

TEST_F(RecordFileTest, AYZoomOutlivesShowingTheStatisticsDock)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(m_frame->LoadRecordFile(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")));
    Deliver();
    CDataView *view = m_frame->m_pRecordView;
    auto *yZoom = static_cast<QComboBox *>(view->Control(IdcYZoom));
    yZoom->setCurrentIndex(3); // "Zoom In 2X", as a click in the list
    // Setting the index from code does not emit activated, which a QComboBox sends for a choice
    // made by the user, so the signal is sent by hand.
    Q_EMIT yZoom->activated(3);
    const TrendState &chart = view->Chart()->State();
    // Zooming in twice keeps the bottom and halves the range. With limits of 30 and 130, for
    // example, the top would be 30 + 100 / 2 = 80.
    const float top = view->YMinimum() + (view->YMaximum() - view->YMinimum()) / 2.0f;
    ASSERT_FLOAT_EQ(chart.series[0].yMax, top);

    const QSize before = view->size();
    m_frame->OnCommand(CmdViewStatistics);
    Deliver();
    // Confirms that the view really was resized; otherwise the zoom checks below would prove
    // nothing.
    ASSERT_NE(view->size(), before); // the dock took its room from the view
    EXPECT_EQ(yZoom->currentIndex(), 3);
    EXPECT_FLOAT_EQ(chart.series[0].yMin, view->YMinimum());
    // The axis still ends at the halved range after the resize, in agreement with the choice shown
    // in the list.
    EXPECT_FLOAT_EQ(chart.series[0].yMax, top);
}

TEST_F(RecordFileTest, TheActiveViewFollowsTheTabInFront)
{
    ASSERT_TRUE(Start());
    m_frame->OnCommand(CmdRecordView);
    ASSERT_EQ(m_frame->m_nActiveView, 1);
    // A click on the meter's tab activates its frame without a View command.
    m_frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_frame->m_pMeterView->parentWidget()));
    EXPECT_EQ(m_frame->m_nActiveView, 0);
    // The commands in the menu follow the tab as well, not just the number of the active view.
    EXPECT_FALSE(m_frame->Action(CmdExport)->isVisible());
    m_frame->MdiArea()->setActiveSubWindow(qobject_cast<QMdiSubWindow *>(m_frame->m_pRecordView->parentWidget()));
    EXPECT_EQ(m_frame->m_nActiveView, 1);
    EXPECT_TRUE(m_frame->Action(CmdExport)->isVisible());
}

} // namespace
