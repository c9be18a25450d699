// Downloads that do not simply run through: the user cancelling and answering either way,
// blocks that fail once or twice, the cable pulled, a worker that cannot start, a failed
// preparation, and the program ending mid-download. Label "threads": also run under
// ThreadSanitizer.

#include "CDlgWaitInfo.h"
#include "DownloadFixture.h"
#include "SimKinds.h"

#include <QPushButton>
#include <QTest>

namespace {

using Icon = UserPrompts::Icon;

class InterruptFixture : public DownloadFixture {};

// Over both simulated bridges: the instrument alone, and the CH9326 backend over the chip.
class DownloadInterrupted : public InterruptFixture, public ::testing::WithParamInterface<SimKind>
{
protected:
    void SetUp() override { m_simKind = GetParam(); }
};

struct CancelWay {
    const char *name;
    void (*act)(CDlgWaitInfo &);
};

void PrintTo(const CancelWay &way, std::ostream *os) { *os << way.name; }

class DownloadCancel : public InterruptFixture, public ::testing::WithParamInterface<CancelWay> {};

TEST_P(DownloadCancel, AnsweredCancelTheDownloadGoesOn)
{
    ASSERT_TRUE(StartConnected(100));
    m_prompts.QueueAnswer(true);  // download
    m_prompts.QueueAnswer(false); // do not stop
    const QString path = RecordPath("kept.WRec");
    m_prompts.QueueFile(path);
    m_gate.HoldAt(2);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitUntilHeld());
    GetParam().act(*m_frame->WaitDialog()); // input to the dialog passes while busy
    m_gate.Release();
    ASSERT_TRUE(WaitForEnd());

    // Asked once: the flag was cleared with the answer.
    EXPECT_EQ(m_prompts.Texts(), (QStringList{kAskDownload, kAskStop}));
    ExpectIdleAgain();
    EXPECT_EQ(FileBytes(path).mid(88), SimReadingBytes());
    EXPECT_EQ(m_frame->m_recordSet.Count(), 100);
}

INSTANTIATE_TEST_SUITE_P(
    Ways, DownloadCancel,
    ::testing::Values(
        CancelWay{"Button", [](CDlgWaitInfo &d) { QTest::mouseClick(d.CancelButton(), Qt::LeftButton); }},
        CancelWay{"Enter", [](CDlgWaitInfo &d) { QTest::keyClick(&d, Qt::Key_Return); }},
        CancelWay{"Esc", [](CDlgWaitInfo &d) { QTest::keyClick(&d, Qt::Key_Escape); }}),
    [](const ::testing::TestParamInfo<CancelWay> &row) { return std::string(row.param.name); });

class DownloadStop : public InterruptFixture, public ::testing::WithParamInterface<int> {};

TEST_P(DownloadStop, AnsweredOkTheDownloadEndsWithUserBreakAndNothingSaved)
{
    ASSERT_TRUE(StartConnected(100));
    const ParamBlock recBefore = m_app->m_testCtrl.g_RecParamSet;
    m_prompts.QueueAnswer(true); // download
    m_prompts.QueueAnswer(true); // stop
    m_prompts.QueueFile(RecordPath("never.WRec"));
    m_gate.HoldAt(GetParam());
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitUntilHeld());
    QTest::mouseClick(m_frame->WaitDialog()->CancelButton(), Qt::LeftButton);
    m_gate.Release();
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(m_prompts.Texts(), (QStringList{kAskDownload, kAskStop, kUserBreak}));
    EXPECT_EQ(m_prompts.Messages().back().icon, Icon::Warning);
    EXPECT_TRUE(m_prompts.FileRequests().empty());
    EXPECT_FALSE(QFile::exists(RecordPath("never.WRec")));
    ExpectIdleAgain();
    ExpectNothingShown();
    EXPECT_EQ(std::memcmp(&m_app->m_testCtrl.g_RecParamSet, &recBefore, sizeof recBefore), 0);
    // The stop came after the held block was read; nothing after it was asked for.
    EXPECT_EQ(m_bridge->Requests(GetParam()), 1);
    EXPECT_EQ(m_bridge->Requests(GetParam() + 1), 0);
}

// Stopping on an early block and on the last one.
INSTANTIATE_TEST_SUITE_P(Blocks, DownloadStop, ::testing::Values(2, 7));

TEST_P(DownloadInterrupted, ABlockThatFailsOnceIsAskedForAgainAndTheDownloadCompletes)
{
    ASSERT_TRUE(StartConnected(100));
    m_bridge->LoseReplies(3, 2); // both attempts of the first call
    const QString path = RecordPath("retried.WRec");
    m_prompts.QueueFile(path);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(m_prompts.Texts(), QStringList{kAskDownload});
    EXPECT_EQ(m_bridge->Requests(3), 3);
    EXPECT_EQ(m_bridge->Requests(4), 1);
    EXPECT_EQ(FileBytes(path).mid(88), SimReadingBytes());
    EXPECT_EQ(m_frame->m_bRecordLoaded, 1);
}

TEST_P(DownloadInterrupted, ABlockThatFailsTwiceEndsWithDownloadErrorAndTheLinkReopensLater)
{
    ASSERT_TRUE(StartConnected(100));
    m_bridge->LoseReplies(3, 4);
    m_prompts.QueueFile(RecordPath("never.WRec"));
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(m_prompts.Messages(), (std::vector<RecordingPrompts::Shown>{{Icon::Warning, kDownloadError}}));
    EXPECT_EQ(m_bridge->Requests(3), 4);
    EXPECT_EQ(m_bridge->Requests(4), 0);
    EXPECT_TRUE(m_prompts.FileRequests().empty());
    ExpectIdleAgain();
    ExpectNothingShown();
    EXPECT_FALSE(m_frame->Link().IsOpen());
    EXPECT_EQ(m_frame->m_bConnected, 1);

    // The next command opens the bridge again by itself.
    m_frame->OnCommand(CmdRefreshQuery);
    EXPECT_EQ(m_app->g_bLiveValid, 1);
    EXPECT_TRUE(m_frame->Link().IsOpen());
}

TEST_P(DownloadInterrupted, PullingTheBridgeOutMidDownloadEndsWithDownloadError)
{
    ASSERT_TRUE(StartConnected(100));
    m_prompts.QueueFile(RecordPath("never.WRec"));
    m_gate.HoldAt(3);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitUntilHeld());
    m_sim->PullCable();
    // The removal notice reaches the frame through the busy state and closes the handle.
    ASSERT_TRUE(RunUntil([this] { return !m_frame->Link().IsOpen(); }));
    m_gate.Release();
    ASSERT_TRUE(WaitForEnd());

    EXPECT_EQ(m_prompts.Texts(), (QStringList{kAskDownload, kDownloadError}));
    EXPECT_TRUE(m_prompts.FileRequests().empty());
    ExpectIdleAgain();
    ExpectNothingShown();
    EXPECT_EQ(m_frame->m_bConnected, 1);

    // Plugging it back in connects again.
    m_sim->PlugCable();
    ASSERT_TRUE(RunUntil([this] { return m_prompts.Texts().size() == 3; }));
    EXPECT_EQ(m_prompts.Texts().back(), "Connected to the device: OK");
    EXPECT_TRUE(m_frame->Link().IsOpen());
}

TEST_P(DownloadInterrupted, ABridgeArrivingMidDownloadReconnectsOnlyAfterTheDownload)
{
    ASSERT_TRUE(StartConnected(100));
    m_prompts.QueueFile(RecordPath("never.WRec"));
    m_gate.HoldAt(3);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitUntilHeld());
    m_sim->PullCable();
    ASSERT_TRUE(RunUntil([this] { return !m_frame->Link().IsOpen(); }));
    // Back in before the worker notices: a connect now would close and re-open the handle
    // under the running download, so it waits for the download to end.
    m_sim->PlugCable();
    RunFor(200);
    EXPECT_EQ(m_app->g_bBusy, 1);
    EXPECT_EQ(m_prompts.Texts(), (QStringList{kAskDownload}));
    m_gate.Release();
    ASSERT_TRUE(WaitForEnd());
    ASSERT_TRUE(RunUntil([this] { return m_prompts.Texts().size() == 3; }));
    EXPECT_EQ(m_prompts.Texts().back(), "Connected to the device: OK");
    EXPECT_TRUE(m_frame->Link().IsOpen());
    ExpectIdleAgain();
}

TEST_P(DownloadInterrupted, AWorkerThatCannotStartStillEndsTheBusyState)
{
    ASSERT_TRUE(StartConnected(100));
    m_frame->SetDownloadThreadStarter([](std::function<void()>) { return std::thread(); });
    m_frame->OnCommand(CmdDataDownload);
    ASSERT_TRUE(RunUntil([this] { return m_prompts.Texts().size() == 2; }));

    EXPECT_EQ(m_prompts.Texts(), (QStringList{kAskDownload, kDownloadError}));
    EXPECT_TRUE(m_prompts.FileRequests().empty());
    ExpectIdleAgain();
    ExpectNothingShown();
    // Input reaches the frame again.
    KeyCounter keys;
    m_frame->installEventFilter(&keys);
    QTest::keyClick(m_frame, Qt::Key_A);
    EXPECT_EQ(keys.presses, 1);
    m_frame->removeEventFilter(&keys);
}

TEST_P(DownloadInterrupted, AFailedPreparationStartsNothingAndSaysNothing)
{
    ASSERT_TRUE(StartConnected(100));
    m_frame->OnCommand(CmdDataDownload);
    m_sim->PullCable(); // before timer 3 posts the start
    RunFor(300);

    EXPECT_EQ(m_prompts.Texts(), QStringList{kAskDownload});
    EXPECT_EQ(m_bridge->Requests(0), 0);
    EXPECT_EQ(m_frame->WaitDialog(), nullptr);
    ExpectIdleAgain();
}

TEST_P(DownloadInterrupted, EndingTheProgramDuringADownloadStopsTheWorkerQuietly)
{
    ASSERT_TRUE(StartConnected(5000)); // 385 blocks: the worker is still busy when the frame goes
    m_gate.HoldAt(2);
    ASSERT_TRUE(BeginDownload());
    ASSERT_TRUE(WaitUntilHeld());
    m_gate.Release();
    m_app.reset(); // the frame goes with the worker still running
    m_frame = nullptr;
    // No question and no warning: the worker was abandoned, not stopped by the user.
    EXPECT_EQ(m_prompts.Texts(), QStringList{kAskDownload});
}

INSTANTIATE_TEST_SUITE_P(Bridges, DownloadInterrupted, kBothSimKinds, SimKindName);

} // namespace
