// The record download through the whole program on the simulated instrument, when it runs to
// its end: the worker, the progress dialog, the busy state, saving and showing the records, and
// real message boxes answered while busy. Label "threads": also run under ThreadSanitizer.

#include "BusyInputFilter.h"
#include "CDataView.h"
#include "CDlgWaitInfo.h"
#include "CTrendWave.h"
#include "DeviceTime.h"
#include "RecordListModel.h"
#include "RecordSet.h"
#include "CMyListCtrl.h"
#include "DownloadFixture.h"
#include "LiveMonitor.h"
#include "SimKinds.h"
#include "MeterForm.h"
#include "QtUserPrompts.h"
#include "RecordFile.h"
#include "SystemReasons.h"
#include "WaitInfoLayout.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QTest>
#include <QTimer>
#include <cerrno>
#include <ctime>

namespace {

using Icon = UserPrompts::Icon;

// Over both simulated bridges: the instrument alone, and the CH9326 backend over the chip.
class DownloadTest : public DownloadFixture, public ::testing::WithParamInterface<SimKind>
{
protected:
    void SetUp() override { m_simKind = GetParam(); }
};

TEST_P(DownloadTest, ACompleteDownloadIsSavedDecodedAndShown)
{
    ASSERT_TRUE(StartConnected(100));
    const QString path = RecordPath("first.WRec");
    m_prompts.QueueFile(path);
    const auto before = std::time(nullptr);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitForEnd());
    const auto after = std::time(nullptr);

    EXPECT_EQ(m_prompts.Texts(), QStringList{kAskDownload});
    ExpectIdleAgain();
    // 100 readings in 8 blocks: the waits share 3000 ms, the last one is 100 ms.
    EXPECT_EQ(m_gate.Waits(), (std::vector<int>{375, 375, 375, 375, 375, 375, 375, 100}));

    // The save dialog as the program asks it.
    ASSERT_EQ(m_prompts.FileRequests().size(), 1u);
    const FileDialogRequest request = m_prompts.FileRequests().front();
    EXPECT_EQ(request.title, "Save Record File");
    EXPECT_EQ(request.proposedPath, m_app->m_strRecordFolder + "/Untitled");
    EXPECT_EQ(request.defaultExtension, "WRec");
    EXPECT_EQ(request.filter, "Record File (*.WRec)");

    // The file holds what the instrument holds.
    const QByteArray file = FileBytes(path);
    ASSERT_EQ(file.size(), 88 + 200);
    EXPECT_EQ(file.left(4), QByteArray("5!!0"));
    const std::uint32_t stamp = BufferDownloadTime(m_frame->m_pDownloadBuf);
    EXPECT_GE(stamp, std::uint32_t(before));
    EXPECT_LE(stamp, std::uint32_t(after));
    EXPECT_EQ(file.mid(8, 80), SimRecordingBlock());
    EXPECT_EQ(file.mid(88), SimReadingBytes());

    // Saved: the current record file, its setting and the recent-file list.
    EXPECT_EQ(m_frame->m_strRecordFile, path);
    EXPECT_EQ(m_app->m_settings.m_strDatRecFile, path);
    ASSERT_FALSE(m_app->m_recentFiles.Entries().isEmpty());
    EXPECT_EQ(m_app->m_recentFiles.Entries().first(), path);

    // Decoded and shown: the record store, the recording's block and list 703.
    EXPECT_EQ(m_frame->m_bRecordLoaded, 1);
    EXPECT_EQ(m_frame->m_nActiveView, 1);
    EXPECT_EQ(m_frame->m_recordSet.Count(), 100);
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(m_frame->m_recordSet.header.data()), 88), file.left(88));
    const ParamBlock &rec = m_app->m_testCtrl.g_RecParamSet;
    EXPECT_EQ(QByteArray(reinterpret_cast<const char *>(&rec), sizeof rec), SimRecordingBlock());
    const CMyListCtrl *list = m_frame->m_pMeterView->ParamList(IdcRecordList);
    ASSERT_NE(list->item(1, 1), nullptr);
    EXPECT_EQ(list->item(1, 1)->text(), "SIM0504");
    // The record view shows every reading as the file holds it.
    const CDataView *view = m_frame->m_pRecordView;
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->windowTitle(), "Record[first]");
    ASSERT_EQ(view->ShownCount(), 100);
    for (int i : {0, 57, 99}) {
        const RecordEntry &reading = m_frame->m_recordSet.readings[std::size_t(i)];
        EXPECT_EQ(view->RecordRows().CellText(i, 0), QString::number(i + 1));
        EXPECT_EQ(view->RecordRows().CellText(i, 2), QString::asprintf("%.1f", double(reading.Level())));
        EXPECT_EQ(view->RecordRows().CellText(i, 1),
                  FormatLocalTime(TimeFromCount(ReadingTime(m_frame->m_recordSet.header, std::uint32_t(i))),
                                  "%d/%m/%y %H:%M:%S"));
    }
    EXPECT_EQ(view->Chart()->State().pointCount, 100);
    EXPECT_TRUE(view->SummaryText().startsWith("SN:SIM0504 "));
    // The link stays open for the next command.
    EXPECT_TRUE(m_frame->Link().IsOpen());
}

TEST_P(DownloadTest, TheProgressDialogFollowsTheWorkerWhileTheProgramIsBusy)
{
    ASSERT_TRUE(StartConnected(100));
    m_gate.HoldAt(3); // before block 3: 52 of 100 readings
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitUntilHeld());
    CDlgWaitInfo *dlg = m_frame->WaitDialog();
    ASSERT_NE(dlg, nullptr);
    ASSERT_TRUE(RunUntil([dlg] { return dlg->ProgressBar()->value() == 4; }));
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->Prompt(), "Downloading, please wait...");
    EXPECT_EQ(dlg->ProgressText(), "52%(52/100)");
    EXPECT_EQ(dlg->ProgressBar()->minimum(), 1);
    EXPECT_EQ(dlg->ProgressBar()->maximum(), 8);
    EXPECT_EQ(dlg->pos(), WaitInfoLayout::CentredTopLeft(m_frame->frameGeometry(), dlg->frameGeometry().size()));
    EXPECT_TRUE(RunUntil([dlg] { return dlg->isActiveWindow(); }));

    // Busy: commands disabled, views disabled, polling off.
    EXPECT_EQ(m_app->g_bBusy, 1);
    EXPECT_EQ(m_frame->m_bPollEnabled, 0);
    EXPECT_FALSE(m_frame->m_pMeterView->isEnabled());
    for (int id : {CmdConnect, CmdDisconnect, CmdReadParameters, CmdSetTime, CmdDataDownload, CmdRefreshQuery,
                   CmdSetParameters, CmdMeterView, CmdRecordView, CmdHelp})
        EXPECT_FALSE(m_frame->Action(id)->isEnabled()) << id;

    // No poll reaches the instrument, input and timers outside the dialog are held, and the
    // window refuses to close.
    const int exchanges = m_sim->Exchanges();
    m_frame->OnTimer(CMainFrame::kPollTimer);
    KeyCounter keys;
    m_frame->installEventFilter(&keys);
    QTest::keyClick(m_frame, Qt::Key_A);
    int ticks = 0;
    QTimer probe(m_frame);
    QObject::connect(&probe, &QTimer::timeout, [&ticks] { ++ticks; });
    probe.start(5);
    RunFor(100);
    EXPECT_EQ(m_sim->Exchanges(), exchanges);
    EXPECT_EQ(keys.presses, 0);
    EXPECT_EQ(ticks, 0);
    EXPECT_FALSE(m_frame->close());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(m_prompts.Texts(), QStringList{kAskDownload}); // no "Are you sure to exit?"

    m_gate.Release();
    ASSERT_TRUE(WaitForEnd());
    ExpectIdleAgain();
    RunFor(50);
    EXPECT_GT(ticks, 0);
    QTest::keyClick(m_frame, Qt::Key_A);
    EXPECT_EQ(keys.presses, 1);
    m_frame->removeEventFilter(&keys);
}

TEST_P(DownloadTest, SavingCancelledShowsNothingAndKeepsTheBuffer)
{
    ASSERT_TRUE(StartConnected(100));
    ASSERT_TRUE(BeginDownload()); // no file queued: the save dialog is cancelled
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(m_prompts.Texts(), QStringList{kAskDownload});
    EXPECT_EQ(m_prompts.FileRequests().size(), 1u);
    ExpectIdleAgain();
    ExpectNothingShown();
    EXPECT_TRUE(m_frame->m_strRecordFile.isEmpty());
    EXPECT_TRUE(m_app->m_recentFiles.Entries().isEmpty());
    EXPECT_EQ(BufferBytes(88, 200), SimReadingBytes());
    EXPECT_EQ(BufferBytes(8, 80), SimRecordingBlock());
}

TEST_P(DownloadTest, SavingThatFailsSaysSoAndShowsNothing)
{
    ASSERT_TRUE(StartConnected(100));
    const QString previous = RecordPath("earlier.WRec");
    m_frame->m_strRecordFile = previous;
    const QString bad = RecordPath("no-such-folder/rec.WRec");
    m_prompts.QueueFile(bad);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitForEnd());

    ASSERT_EQ(m_prompts.FileRequests().size(), 1u);
    EXPECT_EQ(m_prompts.FileRequests().front().proposedPath, previous);
    EXPECT_EQ(m_prompts.Messages(),
              (std::vector<RecordingPrompts::Shown>{{Icon::Warning, "Could not write " + QDir::toNativeSeparators(bad) + ":\n" + MissingFolderReason()},
                                                    {Icon::Warning, "File:" + QDir::toNativeSeparators(bad) + "\nCan not be saved!"}}));
    ExpectNothingShown();
    EXPECT_EQ(m_frame->m_strRecordFile, previous);
    EXPECT_TRUE(m_app->m_recentFiles.Entries().isEmpty());
}

// Real message boxes (file dialogs are answered "cancel"), and a user who answers every box
// from the keyboard: Enter on the download question and the warnings, Esc on the stop question.
class KeyboardUser : public QObject
{
public:
    class Prompts : public QtUserPrompts
    {
    public:
        QString SaveFile(QWidget *, const FileDialogRequest &) override
        {
            ++saveRequests;
            return QString();
        }
        int saveRequests = 0;
    };

    KeyboardUser() { Next(); }
    QStringList seen;

private:
    // Looks for a box at every turn of whichever event loop runs; a queued call passes the
    // busy state's filter.
    void Next() { QMetaObject::invokeMethod(this, &KeyboardUser::Look, Qt::QueuedConnection); }
    void Look()
    {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget()); box && box->isVisible()) {
            if (box == m_answered) {
                // The key did not reach it: close it by hand so the test ends and says so.
                seen << QStringLiteral("(deaf box)");
                box->done(QMessageBox::Cancel);
            } else {
                seen << box->text();
                m_answered = box;
                QTest::keyClick(box, box->text() == kAskStop ? Qt::Key_Escape : Qt::Key_Return);
            }
        }
        Next();
    }
    QPointer<QMessageBox> m_answered;
};

TEST_P(DownloadTest, RealMessageBoxesTakeTheKeyboardWhileTheProgramIsBusy)
{
    ASSERT_TRUE(StartConnected(100));
    KeyboardUser::Prompts prompts;
    ScopedPrompts scope(&prompts);
    KeyboardUser user;
    m_gate.HoldAt(2);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitUntilHeld());
    QTest::keyClick(m_frame->WaitDialog(), Qt::Key_Escape);
    m_gate.Release();
    ASSERT_TRUE(WaitForEnd());

    // The stop question was answered Cancel from the keyboard, so the download completed.
    EXPECT_EQ(user.seen, (QStringList{kAskDownload, kAskStop}));
    EXPECT_EQ(prompts.saveRequests, 1);
    ExpectIdleAgain();
}

TEST(BusyInputFilter, HoldsInputAndTimersOnly)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease, QEvent::MouseButtonDblClick,
                              QEvent::MouseMove, QEvent::Wheel, QEvent::KeyPress, QEvent::KeyRelease,
                              QEvent::Shortcut, QEvent::ContextMenu, QEvent::DragEnter, QEvent::Drop, QEvent::Timer})
        EXPECT_TRUE(BusyInputFilter::IsHeld(type)) << type;
    for (QEvent::Type type : {QEvent::Paint, QEvent::MetaCall, QEvent::Resize, QEvent::SockAct, QEvent::UpdateRequest,
                              QEvent::DeferredDelete, QEvent::Show, QEvent::WindowActivate})
        EXPECT_FALSE(BusyInputFilter::IsHeld(type)) << type;
}

// A download holds the line: a monitoring session running takes no reading meanwhile, and says
// so with a gap that the first poll after the download ends.
TEST_P(DownloadTest, ADownloadIsAGapInAMonitoringSession)
{
    ASSERT_TRUE(StartConnected(100));
    const QString session = RecordPath("live.WMon");
    m_prompts.QueueFile(session);
    m_frame->OnCommand(CmdStartMonitoring);
    ASSERT_TRUE(m_frame->IsMonitoring());
    m_frame->OnTimer(CMainFrame::kPollTimer);
    ASSERT_EQ(m_frame->Monitor()->ReadingCount(), 1);

    m_prompts.QueueFile(RecordPath("first.WRec"));
    ASSERT_TRUE(BeginDownload());
    EXPECT_TRUE(m_frame->Monitor()->InGap());
    EXPECT_FALSE(m_frame->Action(CmdStopMonitoring)->isEnabled()); // busy
    ASSERT_TRUE(WaitForEnd());
    EXPECT_TRUE(m_frame->IsMonitoring());
    EXPECT_TRUE(m_frame->Action(CmdStopMonitoring)->isEnabled());

    m_now += 1000;
    m_frame->OnTimer(CMainFrame::kPollTimer);
    EXPECT_FALSE(m_frame->Monitor()->InGap());
    EXPECT_EQ(m_frame->Monitor()->ReadingCount(), 2);
    ASSERT_EQ(m_frame->Monitor()->Records().Gaps().size(), 1u);
    EXPECT_EQ(m_frame->Monitor()->Records().Gaps()[0].readingsBefore, 1);
}

INSTANTIATE_TEST_SUITE_P(Bridges, DownloadTest, kBothSimKinds, SimKindName);

} // namespace
