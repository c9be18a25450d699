// The bridge pulled out and plugged in again many times while the program polls (label "long"):
// the process must not grow and the connection state must end as the cable does.

#include "AppFixture.h"
#include "LongRun.h"
#include "StatusPanes.h"

#include <QAction>
#include <set>

namespace {

using Icon = UserPrompts::Icon;

class LongCablePullTest : public AppFixture
{
protected:
    void Poll(int ticks)
    {
        for (int t = 0; t < ticks; ++t, m_now += 500)
            m_frame->OnTimer(CMainFrame::kPollTimer);
    }
    void Blink(int ticks)
    {
        for (int t = 0; t < ticks; ++t, m_now += 100)
            m_frame->OnTimer(CMainFrame::kStatusTimer);
    }

    // One pull and plug, in one of four orders: with polls while the bridge is out, a poll that
    // fails before the removal notice arrives, both notices in one turn of the event loop, and
    // the lamp blinking in between. The plug must reconnect once, with its message.
    void Round(int round)
    {
        switch (round % 4) {
        case 0:
            m_sim->PullCable();
            Deliver();
            Poll(1);
            m_sim->PlugCable();
            Deliver();
            Poll(2);
            break;
        case 1:
            Poll(1);
            m_sim->PullCable();
            Poll(1);
            Deliver();
            m_sim->PlugCable();
            Deliver();
            Poll(1);
            break;
        case 2:
            m_sim->PullCable();
            m_sim->PlugCable();
            Deliver();
            Poll(1);
            break;
        default:
            m_sim->PullCable();
            Deliver();
            Poll(1);
            Blink(3);
            m_sim->PlugCable();
            Deliver();
            Blink(3);
            break;
        }
        EXPECT_TRUE(m_frame->Link().IsOpen());
        EXPECT_EQ(m_prompts.Messages(),
                  (std::vector<RecordingPrompts::Shown>{{Icon::Information, QStringLiteral("Connected to the device: OK")}}));
        m_prompts.Clear();
        m_waits.clear();
    }

    // What the window shows for a connection whose bridge is in (or out).
    void ExpectShown(bool plugged)
    {
        m_frame->UpdateCommandUI();
        m_frame->UpdateStatusImage();
        EXPECT_EQ(m_frame->m_bConnected, 1);
        EXPECT_EQ(m_frame->Link().IsOpen(), plugged);
        EXPECT_EQ(m_app->g_bLiveValid, plugged ? 1 : 0);
        EXPECT_EQ(m_frame->Panes().ConnectionText(),
                  plugged ? QStringLiteral("Meter:Connected<Connected>") : QStringLiteral("Meter:Connected<Disconnected>"));
        // The lamp blinks green while the instrument answers and stays dark grey while it
        // does not.
        std::set<int> images;
        for (int t = 0; t < 20; ++t, m_now += 100) {
            m_frame->OnTimer(CMainFrame::kStatusTimer);
            images.insert(m_frame->StatusImage());
        }
        EXPECT_EQ(images, (plugged ? std::set<int>{1, 7} : std::set<int>{7}));
        EXPECT_TRUE(m_frame->Action(CmdDisconnect)->isEnabled());
        EXPECT_FALSE(m_frame->Action(CmdConnect)->isEnabled());
        EXPECT_EQ(m_frame->Action(CmdSetParameters)->isEnabled(), plugged);
    }
};

TEST_F(LongCablePullTest, PullsAndPlugsWhilePolling)
{
    ASSERT_TRUE(Start());
    ASSERT_TRUE(Connect());
    m_frame->RestartPolling();
    m_prompts.Clear();
    const int rounds = LongRun::Rounds(100, 1000);
    for (int round = 0; round < 4; ++round) // warm-up: each order once
        Round(round);
    const LongRun::Figures before = LongRun::Take();
    for (int round = 0; round < rounds; ++round) {
        SCOPED_TRACE(round);
        Round(round);
        if (::testing::Test::HasFailure())
            break; // one broken round says it; a thousand copies do not
    }
    const LongRun::Figures after = LongRun::Take();
    LongRun::Judge("cable pulls", rounds, before, after);

    const int exchanges = m_sim->Exchanges();
    Poll(2);
    EXPECT_EQ(m_sim->Exchanges(), exchanges + 2); // still polling, once a second
    ExpectShown(true);

    m_sim->PullCable();
    Deliver();
    Poll(1);
    ExpectShown(false);
    EXPECT_TRUE(m_prompts.Messages().empty());
}

} // namespace
