// The instrument commands: Read Parameters, Set Parameters, Set Time, Stop Recording and Data
// Download, with their questions and warnings.

#include "AppFixture.h"
#include "CLumoView.h"
#include "CivilTime.h"
#include "CMyListCtrl.h"
#include "CSetParamDlg.h"
#include "MeterForm.h"
#include "SetParamTemplate.h"
#include "TzGuard.h"

#include <QApplication>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

namespace {

using Icon = UserPrompts::Icon;

// Each test starts with the program connected and the message list empty, so Texts() holds only
// what the command under test showed. Expected states are read from the simulator itself and
// compared with what the program believes.
class CommandsTest : public AppFixture
{
protected:
    // A failed ASSERT here makes googletest skip the test body, so the tests may use m_frame and
    // m_sim without checking them.
    void SetUp() override
    {
        ASSERT_TRUE(Start());
        ASSERT_TRUE(Connect());
        // Connecting shows messages of its own, which would otherwise turn up in each test's
        // Texts().
        m_prompts.Clear();
    }

    // Asks the simulated instrument directly rather than over the link, so the look does not count
    // in Exchanges().
    LiveValues SimLive()
    {
        return m_sim->WithInstrument([](SimInstrument &i) { return i.Live(); });
    }

    // Takes a copy of the memory, changes the two flags and puts it back; the readings and blocks
    // stay as they were.
    void SetSimMemory(bool hasSettings, bool hasRecording)
    {
        m_sim->WithInstrument([&](SimInstrument &i) {
            SimMemory m = i.Memory();
            m.hasSettings = hasSettings;
            m.hasRecording = hasRecording;
            i.Restore(m);
        });
    }

    // Answers the next modal Set Parameters dialog: OK with the start mode chosen, or Cancel.
    void AnswerSetParam(bool ok, bool startImmediately = false)
    {
        // Call this before the command: OnCommand blocks in the dialog's own event loop, and the
        // zero timer fires inside it. The flags are captured by value because this function has
        // returned by then. There is no second try, so a dialog that is not up at that moment
        // fails the test.
        QTimer::singleShot(0, [=] {
            auto *dlg = qobject_cast<CSetParamDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(dlg, nullptr);
            if (!ok) {
                dlg->reject();
                return;
            }
            const int mode = startImmediately ? SetParamId::StartImmediately : SetParamId::StartManual;
            // If the control is not a radio button, the dialog keeps the start mode it opened
            // with.
            if (auto *radio = qobject_cast<QRadioButton *>(dlg->Control(mode)))
                radio->setChecked(true);
            dlg->accept();
        });
    }

    const CMyListCtrl &List(int id) const { return *m_frame->m_pMeterView->ParamList(id); }
};

TEST_F(CommandsTest, ReadParametersOfANewInstrumentWarns)
{
    SetSimMemory(false, false);
    m_frame->OnCommand(CmdReadParameters);
    EXPECT_EQ(Texts(), QStringList{"Instrument has no parameters, \nit may be a new device!"});
    // The warning concerns the stored parameters only; the live values were read and count as
    // valid.
    EXPECT_EQ(m_app->g_bLiveValid, 1);
}

TEST_F(CommandsTest, ReadParametersBlanksTheListOfABlockTheInstrumentLacks)
{
    SetSimMemory(true, false);
    m_frame->OnCommand(CmdReadParameters);
    EXPECT_TRUE(Texts().isEmpty());
    ASSERT_EQ(List(IdcRecordList).rowCount(), 13);
    // The rows stay and only their value column is blank; a cell never created and one with empty
    // text both pass.
    for (int row = 0; row < 13; ++row)
        EXPECT_TRUE(List(IdcRecordList).item(row, 1) == nullptr || List(IdcRecordList).item(row, 1)->text().isEmpty());
    // The block the instrument does have is still listed, so one missing block does not blank the
    // other list.
    EXPECT_EQ(List(IdcSettingList).item(1, 1)->text(), "SIM0504");
}

TEST_F(CommandsTest, SetParametersCancelledWritesNothing)
{
    const int before = m_sim->Exchanges();
    AnswerSetParam(false);
    m_frame->OnCommand(CmdSetParameters);
    EXPECT_EQ(m_sim->Exchanges(), before);
    EXPECT_TRUE(Texts().isEmpty());
    EXPECT_EQ(m_frame->m_bPollEnabled, 1);
}

TEST_F(CommandsTest, SetParametersWritesAndTellsHowRecordingStarts)
{
    AnswerSetParam(true, false);
    m_frame->OnCommand(CmdSetParameters);
    EXPECT_EQ(Texts(), QStringList{"To recording data,you must press the button on the meter."});
    EXPECT_NE(m_app->m_testCtrl.g_ParamSet.settingTime, 0u);
    EXPECT_EQ(SimLive().recordingFlag, 0);

    m_prompts.Clear();
    AnswerSetParam(true, true);
    m_frame->OnCommand(CmdSetParameters);
    EXPECT_EQ(Texts(), QStringList{"The meter is recording data..."});
    const CTestCtrl &data = m_app->m_testCtrl;
    // With an immediate start the recording's block must match the block just set byte for byte,
    // its setting time included.
    EXPECT_EQ(std::memcmp(&data.g_RecParamSet, &data.g_ParamSet, sizeof(ParamBlock)), 0);
    EXPECT_NE(data.g_ParamSet.startMode, 0);
    EXPECT_EQ(SimLive().recordingFlag, 1);
}

TEST_F(CommandsTest, SetTimeIsRefusedWhileRecording)
{
    m_sim->PressButton();
    const int before = m_sim->Exchanges();
    m_frame->OnCommand(CmdSetTime);
    EXPECT_EQ(Texts(), QStringList{"The instrument is doing sampling work,\ncan not set the time!"});
    EXPECT_EQ(m_sim->Exchanges() - before, 1); // the live values only, no clock request
}

TEST_F(CommandsTest, SetTimeSetsTheClockWhenIdle)
{
    // Starting at 1000, the clock could not pass 1'000'000'000 by running on, so the last check
    // can hold only if the command set it.
    m_sim->WithInstrument([](SimInstrument &i) { i.Clock().Set(1000); });
    m_frame->OnCommand(CmdSetTime);
    EXPECT_EQ(m_prompts.Messages().size(), 1u);
    EXPECT_EQ(Texts(), QStringList{"Set the time OK"});
    EXPECT_GT(m_sim->WithInstrument([](SimInstrument &i) { return i.Clock().Now(); }), 1'000'000'000u);
}

// The PC's clock at the last second the instrument's count holds (2106-02-07 06:28:15 on the
// local wall clock) and one past it: Set Time and Set Parameters go ahead at the first and are
// refused at the second, with the reason, nothing sent to the instrument.
struct PastTheCount {
    const char *name;
    std::int64_t pc; // seconds since 1970 UTC; Berlin is an hour ahead in February
    // True where the local wall clock, counted in seconds since 1970, no longer fits in 32 bits.
    bool refused;
};
// First row: 05:28:15 UTC is 4294963695, and Berlin's 3600 seconds make it 4294967295, or
// 0xFFFFFFFF, the largest 32-bit count. The second row gives 4294967296, one too many.
const PastTheCount kPastTheCount[] = {
    {"the last second", CivilUtcSeconds(2106, 2, 7, 5, 28, 15), false},
    {"one second more", CivilUtcSeconds(2106, 2, 7, 5, 28, 16), true},
    {"2200", CivilUtcSeconds(2200, 1, 1, 0, 0, 0), true},
};

TEST_F(CommandsTest, SetTimeIsRefusedPastTheInstrumentsLastSecond)
{
    // The rows depend on this zone: without the added hour, the second row would still fit the
    // count.
    TzGuard zone("Europe/Berlin");
    for (const PastTheCount &c : kPastTheCount) {
        SCOPED_TRACE(c.name);
        m_frame->Link().SetClock([&c] { return c.pc; });
        // Set anew for each row, since the accepted row leaves the clock at its top value. A
        // refused row must then find it just above 1000.
        m_sim->WithInstrument([](SimInstrument &i) { i.Clock().Set(1000); });
        m_prompts.Clear();
        const int before = m_sim->Exchanges();
        m_frame->OnCommand(CmdSetTime);
        const std::uint32_t clock = m_sim->WithInstrument([](SimInstrument &i) { return i.Clock().Now(); });
        if (!c.refused) {
            EXPECT_EQ(Texts(), QStringList{"Set the time OK"});
            EXPECT_EQ(clock, 0xFFFFFFFFu);
            continue;
        }
        // An ASSERT, because the next check indexes the first message.
        ASSERT_EQ(m_prompts.Messages().size(), 1u);
        EXPECT_EQ(m_prompts.Messages()[0].icon, Icon::Warning);
        EXPECT_EQ(Texts(), QStringList{PcClockBeyondCountText(c.pc) + QStringLiteral(":\nthe time was not set.")});
        // The check above builds its text with the program's own function; this one row spells the
        // wording out, so a change in that function shows too.
        if (c.pc == CivilUtcSeconds(2106, 2, 7, 5, 28, 16)) {
            EXPECT_EQ(Texts()[0], QStringLiteral("This computer's clock reads 07/02/2106 06:28:16, outside what the "
                                                 "instrument's clock holds (01/01/1970 00:00:00 to 07/02/2106 "
                                                 "06:28:15):\nthe time was not set."));
        }
        EXPECT_EQ(m_sim->Exchanges() - before, 1); // the live values only, no clock request
        EXPECT_LT(clock, 1100u);                   // the instrument's clock runs on where it was
    }
}

TEST_F(CommandsTest, SetParametersIsRefusedPastTheInstrumentsLastSecond)
{
    TzGuard zone("Europe/Berlin");
    for (const PastTheCount &c : kPastTheCount) {
        SCOPED_TRACE(c.name);
        m_frame->Link().SetClock([&c] { return c.pc; });
        m_prompts.Clear();
        // Both copies, the program's and the instrument's, are taken anew for each row, because
        // the accepted row changes them.
        const ParamBlock shown = m_app->m_testCtrl.g_ParamSet;
        const ParamBlock stored = m_sim->WithInstrument([](SimInstrument &i) { return i.ProgrammedBlock(); });
        AnswerSetParam(true, false);
        const int before = m_sim->Exchanges();
        m_frame->OnCommand(CmdSetParameters);
        const ParamBlock after = m_sim->WithInstrument([](SimInstrument &i) { return i.ProgrammedBlock(); });
        if (!c.refused) {
            EXPECT_EQ(Texts(), QStringList{"To recording data,you must press the button on the meter."});
            // The unary plus hands the macro a copied value instead of a reference to the block's
            // field.
            EXPECT_EQ(+after.settingTime, 0xFFFFFFFFu);
            EXPECT_EQ(+m_app->m_testCtrl.g_ParamSet.settingTime, 0xFFFFFFFFu);
            continue;
        }
        ASSERT_EQ(m_prompts.Messages().size(), 1u);
        EXPECT_EQ(m_prompts.Messages()[0].icon, Icon::Warning);
        EXPECT_EQ(Texts(), QStringList{PcClockBeyondCountText(c.pc) + QStringLiteral(":\nthe parameters were not written.")});
        // Set Time reads the live values before it refuses; here the refusal comes with no
        // exchange at all.
        EXPECT_EQ(m_sim->Exchanges(), before); // nothing sent after the dialog
        EXPECT_EQ(std::memcmp(&after, &stored, sizeof after), 0);
        EXPECT_EQ(std::memcmp(&m_app->m_testCtrl.g_ParamSet, &shown, sizeof shown), 0);
    }
}

TEST_F(CommandsTest, StopRecordingAsksAndStops)
{
    // No answer is queued: an idle instrument gets the notice and no question.
    m_frame->OnCommand(CmdStopRecord);
    EXPECT_EQ(Texts(), QStringList{"The instrument is not recording,\nyou do not need to stop!"});

    m_sim->PressButton();
    m_prompts.Clear();
    // Declining must leave the recording running.
    m_prompts.QueueAnswer(false);
    m_frame->OnCommand(CmdStopRecord);
    EXPECT_EQ(Texts(), QStringList{"Are you sure to stop recording?"});
    EXPECT_EQ(SimLive().recordingFlag, 1);

    m_prompts.Clear();
    m_prompts.QueueAnswer(true);
    // Switched off by hand, so that the 1 at the end shows the command itself turned polling on
    // again.
    m_frame->m_bPollEnabled = 0;
    m_frame->OnCommand(CmdStopRecord);
    EXPECT_EQ(Texts(), QStringList{"Are you sure to stop recording?"});
    EXPECT_EQ(SimLive().recordingFlag, 0);
    EXPECT_EQ(m_frame->m_bPollEnabled, 1);
}

TEST_F(CommandsTest, DataDownloadAsksThenTimerThreePostsRecvTestData)
{
    // A declined question must leave no request behind for the timer to take.
    m_prompts.QueueAnswer(false);
    m_frame->OnCommand(CmdDataDownload);
    EXPECT_EQ(Texts(), QStringList{"Are you sure to download data?"});
    EXPECT_EQ(m_frame->m_bDownloadRequested, 0);

    m_prompts.QueueAnswer(true);
    m_frame->OnCommand(CmdDataDownload);
    EXPECT_EQ(m_frame->m_bDownloadRequested, 1);
    // 50 ms later timer 3 posts RecvTestData, which takes the request.
    EXPECT_TRUE(QTest::qWaitFor([&] { return m_frame->m_bDownloadRequested == 0; }, 2000));
}

TEST_F(CommandsTest, DataDownloadWithoutRecordsWarns)
{
    // Settings without a recording: the command warns before it gets to the question, so no answer
    // is queued.
    SetSimMemory(true, false);
    m_frame->OnCommand(CmdDataDownload);
    EXPECT_EQ(Texts(), QStringList{"No data record,you cannot download!"});
    EXPECT_EQ(m_frame->m_bDownloadRequested, 0);
}

TEST_F(CommandsTest, CommandsOfASilentInstrumentEndWithoutAMessage)
{
    m_sim->PullCable();
    // The removal notice is queued; it has to reach the frame before the commands run.
    Deliver();
    for (int id : {CmdReadParameters, CmdSetTime, CmdStopRecord, CmdDataDownload, CmdRefreshQuery}) {
        m_frame->OnCommand(id);
        EXPECT_TRUE(Texts().isEmpty()) << id;
    }
    EXPECT_EQ(m_app->g_bLiveValid, 0);
}

using SetTimeFailureTest = AppFixture;

TEST_F(SetTimeFailureTest, AnUnansweredClockRequestIsReported)
{
    // The bridge goes away right after the live values of Set Time: count the exchanges up to
    // there on a first run, then pull the cable at that point on a second.
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Connect());
    // Read before the reset, because m_sim points into the bridge handed to this first program.
    const int connectExchanges = m_sim->Exchanges();
    m_app.reset();
    SimOptions sim = QuickSim();
    // If connecting took 5 exchanges, the limit is 6: the sixth brings the live values of Set
    // Time, and the clock request after it goes unanswered. This relies on both starts connecting
    // with the same number of exchanges.
    sim.unplugAfter = connectExchanges + 1;
    ASSERT_TRUE(Start(sim));
    ASSERT_TRUE(Connect());
    // The recorder belongs to the fixture and outlives the first program, so it still holds
    // messages from both starts.
    m_prompts.Clear();
    m_frame->OnCommand(CmdSetTime);
    EXPECT_EQ(Texts(), QStringList{"Communication failure,can not set the time!"});
}

} // namespace
