// Connecting, the enable rules and the status bar in each connection state, polling, and the
// bridge being pulled out and plugged in.

#include "AppFixture.h"
#include "CLumoView.h"
#include "CMyListCtrl.h"
#include "MeterForm.h"
#include "StatusPanes.h"

#include <QAction>
#include <map>

namespace {

// Leaves starting and connecting to each test, because several need other simulator options or
// check the state before a connection.
class ConnectionTest : public AppFixture
{
protected:
    // Polls made by timer 1 ticking every 500 ms for `seconds`.
    int CountPolls(int seconds)
    {
        // Counts exchanges, so the result equals the number of polls as long as one poll costs one
        // exchange. Time is moved by hand: 5 seconds are 10 ticks, at 0 to 4500 ms, and m_now then
        // stands at the next tick for the following call.
        const int before = m_sim->Exchanges();
        for (int t = 0; t < seconds * 1000; t += 500, m_now += 500)
            m_frame->OnTimer(CMainFrame::kPollTimer);
        return m_sim->Exchanges() - before;
    }
};
using Icon = UserPrompts::Icon;

// Builds the complete expected message list, so comparing with it also fails on any extra message.
std::vector<RecordingPrompts::Shown> Only(Icon icon, const char *text) { return {{icon, QString::fromUtf8(text)}}; }

TEST_F(ConnectionTest, ConnectOnTheSimulatorReadsParametersAndSaysOk)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Connect());
    EXPECT_EQ(m_prompts.Messages(), Only(Icon::Information, "Connected to the device: OK"));
    // No pause means that the first attempt succeeded.
    EXPECT_TRUE(m_waits.empty());
    EXPECT_EQ(m_app->g_bLiveValid, 1);
    EXPECT_TRUE(m_frame->Link().IsOpen());
    // Settings and recording were read into the meter view's lists.
    const CLumoView *meter = m_frame->m_pMeterView;
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->ParamList(IdcSettingList)->rowCount(), 10);
    EXPECT_EQ(meter->ParamList(IdcRecordList)->rowCount(), 13);
    EXPECT_EQ(meter->ParamList(IdcSettingList)->item(1, 1)->text(), "SIM0504");
    // 100 is the default record count of QuickSim.
    EXPECT_EQ(m_app->m_testCtrl.g_RecParamSet.testRecords, 100);
    EXPECT_TRUE(meter->Control(IdcRefresh)->isEnabled());
    EXPECT_TRUE(meter->IsMeterDrawn());
}

TEST_F(ConnectionTest, WrongIdentificationFailsAfterSixAttemptsHalfASecondApart)
{
    SimOptions sim = QuickSim();
    // At rate 1 each identification reply names another model, so no attempt can succeed.
    sim.faults.ident = 1.0;
    ASSERT_TRUE(Start(sim));
    const int before = m_sim->Exchanges();
    EXPECT_FALSE(Connect());
    // There are as many pauses as attempts, so the sixth failure is followed by a pause too. The
    // hook from StartOn only notes the lengths, and the test does not wait.
    EXPECT_EQ(m_waits, std::vector<int>(6, 500));
    EXPECT_EQ(m_sim->Exchanges() - before, 6); // one identification per attempt
    EXPECT_EQ(m_prompts.Messages(), Only(Icon::Warning, "Not found a valid device!"));
    EXPECT_EQ(m_frame->StatusPaneText(), "No device");
    EXPECT_FALSE(m_frame->m_pMeterView->Control(IdcRefresh)->isEnabled());
}

TEST_F(ConnectionTest, PausesBetweenAttemptsKeepTheTimersGoing)
{
    SimOptions sim = QuickSim();
    sim.faults.ident = 1.0;
    ASSERT_TRUE(Start(sim));
    // An empty function removes the recording hook, so the pauses take real time in this test.
    m_frame->SetRetryWait({}); // the program's own pause
    int lampTicks = 0;
    // The clock serves as a probe here: each time the frame asks for the time, the count goes up.
    m_frame->SetTickClock([&] { return ++lampTicks; });
    EXPECT_FALSE(Connect());
    EXPECT_GT(lampTicks, 1); // timer 2 ran during the pauses
    EXPECT_EQ(m_prompts.Messages(), Only(Icon::Warning, "Not found a valid device!"));
}

TEST_F(ConnectionTest, MissingBridgeFailsTheSameWay)
{
    ASSERT_TRUE(Start());
    // With the cable out before connecting, the attempts and the final message must be the same as
    // for a wrong model.
    m_sim->PullCable();
    Deliver();
    EXPECT_FALSE(Connect());
    EXPECT_EQ(m_waits.size(), 6u);
    EXPECT_EQ(m_prompts.Messages(), Only(Icon::Warning, "Not found a valid device!"));
}

// Enabled commands, pane text and lamp image of each connection state.
struct StateRow {
    // Shown by SCOPED_TRACE, so a failure inside the shared check names its row.
    const char *state;
    std::vector<int> enabled;
    std::vector<int> disabled;
    const char *pane;
    // Image number expected from StatusImage(): 1 while the instrument answers, 7 when connected
    // without an answer, 8 without a connection.
    int lamp;
};

TEST_F(ConnectionTest, EnableRulesPaneAndLampInEachState)
{
    ASSERT_TRUE(Start());
    // The commands that go on and off with the connection. The lists below are built from it by
    // adding what else differs in each state.
    const std::vector<int> instrument{CmdDisconnect, CmdReadParameters, CmdSetTime, CmdDataDownload, CmdRefreshQuery};
    auto check = [&](const StateRow &row) {
        SCOPED_TRACE(row.state);
        // Both updates are called directly, so a row does not depend on a timer having run since
        // the state changed.
        m_frame->UpdateCommandUI();
        m_frame->UpdateStatusImage();
        for (int id : row.enabled)
            EXPECT_TRUE(m_frame->Action(id)->isEnabled()) << id;
        for (int id : row.disabled)
            EXPECT_FALSE(m_frame->Action(id)->isEnabled()) << id;
        EXPECT_EQ(m_frame->Panes().ConnectionText(), QString::fromLatin1(row.pane));
        EXPECT_EQ(m_frame->StatusImage(), row.lamp);
    };
    std::vector<int> off = instrument;
    off.insert(off.end(), {CmdSetParameters, CmdExport, CmdCopyTrend});
    check({"no device", {CmdConnect, CmdMeterView, CmdRecordView, CmdHelp, CmdFileOpen, CmdAbout}, off, "No device", 8});

    ASSERT_TRUE(Connect());
    std::vector<int> on = instrument;
    on.insert(on.end(), {CmdSetParameters, CmdMeterView, CmdHelp, CmdFileOpen});
    check({"answering", on, {CmdConnect, CmdExport}, "Meter:Connected<Connected>", 1});

    // Losing the bridge does not end the connected state: the instrument commands stay enabled and
    // Connect stays disabled, but Set Parameters goes off and the pane reports the instrument as
    // disconnected.
    m_sim->PullCable();
    Deliver();
    m_frame->OnTimer(CMainFrame::kPollTimer); // the poll fails
    check({"bridge pulled out", instrument, {CmdConnect, CmdSetParameters}, "Meter:Connected<Disconnected>", 7});

    // The busy flag is set by hand in place of a real download. Pane and lamp keep the values of
    // the row before, because the last poll failed and nothing has answered since.
    m_app->g_bBusy = 1;
    std::vector<int> busyOff = instrument;
    busyOff.insert(busyOff.end(), {CmdConnect, CmdSetParameters, CmdMeterView, CmdRecordView, CmdHelp});
    check({"downloading", {CmdFileOpen, CmdAbout}, busyOff, "Meter:Connected<Disconnected>", 7});
    // No download is running that would clear the flag, so it must be reset before the
    // disconnected state is checked.
    m_app->g_bBusy = 0;

    m_frame->OnCommand(CmdDisconnect);
    // Disconnecting must lead back to the same disabled commands, pane and lamp as before the
    // first connection.
    check({"disconnected", {CmdConnect}, off, "No device", 8});
    EXPECT_FALSE(m_frame->Link().IsOpen());
}

TEST_F(ConnectionTest, LampBlinksWhileTheInstrumentAnswers)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Connect());
    std::vector<int> images;
    // Steps the clock through 1000 ms: the ticks at 0 to 500 ms show image 1, those at 600 to 900
    // ms image 7.
    for (int i = 0; i < 10; ++i, m_now += 100) {
        m_frame->OnTimer(CMainFrame::kStatusTimer);
        images.push_back(m_frame->StatusImage());
    }
    EXPECT_EQ(images, (std::vector<int>{1, 1, 1, 1, 1, 1, 7, 7, 7, 7}));

    // Polling off: the timer leaves the lamp alone.
    m_app->m_settings.m_nEnAutoReadParam = 0;
    const int shown = m_frame->StatusImage();
    // These ticks cover another 1000 ms, in which a lamp that still blinked would have changed its
    // image.
    for (int i = 0; i < 10; ++i, m_now += 100)
        m_frame->OnTimer(CMainFrame::kStatusTimer);
    EXPECT_EQ(m_frame->StatusImage(), shown);
    m_frame->UpdateStatusImage(); // as the meter view's Auto Refresh box does
    EXPECT_EQ(m_frame->StatusImage(), 7);
}

TEST_F(ConnectionTest, PollingFollowsTheConfiguredInterval)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Connect());
    // Starts the interval afresh, so the counts below do not depend on when connecting last read
    // the instrument.
    m_frame->RestartPolling();
    EXPECT_EQ(CountPolls(5), 10); // interval 1: every tick

    m_app->m_settings.m_nReadParamInterval = 5;
    m_frame->RestartPolling();
    // The 32 ticks run from 0 to 15.5 s, so a fifth poll, due at 20 s, is out of reach.
    EXPECT_EQ(CountPolls(16), 4); // at 0, 5, 10 and 15 s

    m_app->m_settings.m_nEnAutoReadParam = 0;
    m_frame->RestartPolling();
    EXPECT_EQ(CountPolls(5), 0);
    m_frame->OnCommand(CmdRefreshQuery); // the commands still read
    EXPECT_EQ(m_app->g_bLiveValid, 1);

    // Automatic reading is on again, so only m_bPollEnabled can be holding the polls back.
    m_app->m_settings.m_nEnAutoReadParam = 1;
    m_frame->m_bPollEnabled = 0; // a download runs
    EXPECT_EQ(CountPolls(5), 0);
}

TEST_F(ConnectionTest, PullingAndPluggingTheBridge)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Connect());
    m_prompts.Clear();

    m_sim->PullCable();
    Deliver();
    EXPECT_FALSE(m_frame->Link().IsOpen());
    // The program still counts as connected although the link is closed. This is what lets the
    // later arrival reopen it, as an arrival while disconnected is ignored.
    EXPECT_EQ(m_frame->m_bConnected, 1);
    // The poll on the closed link marks the live values invalid without showing a message.
    m_frame->OnTimer(CMainFrame::kPollTimer);
    EXPECT_EQ(m_app->g_bLiveValid, 0);
    EXPECT_TRUE(m_frame->Action(CmdDisconnect)->isEnabled());
    EXPECT_FALSE(m_frame->Action(CmdConnect)->isEnabled());
    EXPECT_TRUE(Texts().isEmpty());

    // Plugging in reconnects without a command and shows the same message as a connect by hand.
    m_sim->PlugCable();
    Deliver();
    EXPECT_EQ(m_prompts.Messages(), Only(Icon::Information, "Connected to the device: OK"));
    EXPECT_EQ(m_app->g_bLiveValid, 1);
    EXPECT_TRUE(m_frame->Link().IsOpen());
}

TEST_F(ConnectionTest, NoticesOfOtherDevicesOrWhileDisconnectedAreIgnored)
{
    ASSERT_TRUE(Start());
    const QString ours = "\\\\?\\HID#VID_1A86&PID_E010#SIM";
    // The path is the right one, so it is only the missing connection that makes the frame ignore
    // it.
    m_frame->OnDeviceChange(DeviceWatcher::Change::Arrival, ours); // not connected
    EXPECT_TRUE(Texts().isEmpty());

    ASSERT_TRUE(Connect());
    m_prompts.Clear();
    // The first path has other vendor and product ids. The second has the right ids but lacks the
    // leading \\?\, so the ids alone are not enough for a match.
    for (const char *path : {"\\\\?\\HID#VID_046D&PID_C52B#X", "HID#VID_1A86&PID_E010#AT-START"}) {
        m_frame->OnDeviceChange(DeviceWatcher::Change::Removal, QString::fromLatin1(path));
        EXPECT_TRUE(m_frame->Link().IsOpen()) << path;
        m_frame->OnDeviceChange(DeviceWatcher::Change::Arrival, QString::fromLatin1(path));
    }
    EXPECT_TRUE(Texts().isEmpty());
    // The same path in lower case must still close the link.
    m_frame->OnDeviceChange(DeviceWatcher::Change::Removal, ours.toLower()); // matched upper-cased
    EXPECT_FALSE(m_frame->Link().IsOpen());
}

} // namespace
