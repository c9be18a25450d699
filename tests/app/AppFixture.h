#pragma once
// A whole program started on the simulated instrument, with its settings and program folder in
// a temporary folder, messages answered by a RecordingPrompts, and the frame's clock and
// connect pauses in the test's hands.

#include "CLumoApp.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "RecordingPrompts.h"
#include "BridgeFactory.h"
#include "SimulatedBridge.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// Messages compare by icon and text.
inline bool operator==(const RecordingPrompts::Shown &a, const RecordingPrompts::Shown &b)
{
    return a.icon == b.icon && a.text == b.text;
}

inline void PrintTo(const RecordingPrompts::Shown &s, std::ostream *os)
{
    *os << int(s.icon) << ':' << s.text.toStdString();
}

class AppFixture : public ::testing::Test
{
protected:
    // Quick simulated instrument: no line time.
    static SimOptions QuickSim(int records = 100)
    {
        SimOptions o;
        o.records = records;
        o.lineLatency = false;
        return o;
    }

    void TearDown() override { m_app.reset(); }

    // Starts the program; false when it did not start.
    bool Start(const SimOptions &sim = QuickSim(), QStringList arguments = {})
    {
        auto bridge = CreateSimulatedBridge(m_simKind, sim);
        m_sim = bridge.get();
        return StartOn(std::move(bridge), std::move(arguments));
    }

    // Starts the program on a bridge of the test's own (which sets m_sim to its simulator).
    bool StartOn(std::unique_ptr<Bridge> bridge, QStringList arguments = {})
    {
        QDir(m_dir.path()).mkpath(QStringLiteral("bin"));
        AppStartOptions options;
        options.arguments = std::move(arguments);
        options.settingsFile = SettingsPath();
        options.programPath = ProgramFolder() + QStringLiteral("/orvelin");
        options.bridge = std::move(bridge);
        m_app = std::make_unique<CLumoApp>(std::move(options));
        if (!m_app->InitInstance())
            return false;
        m_frame = m_app->MainFrame();
        m_frame->SetTickClock([this] { return m_now; });
        m_frame->SetRetryWait([this](int ms) { m_waits.push_back(ms); });
        return true;
    }

    bool Connect()
    {
        m_frame->OnCommand(CmdConnect);
        return m_frame->m_bConnected != 0;
    }

    // Lets queued notices (the simulated cable's) arrive.
    static void Deliver()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
    }

    QString SettingsPath() const { return m_dir.filePath(QStringLiteral("settings.ini")); }
    QString ProgramFolder() const { return m_dir.filePath(QStringLiteral("bin")); }
    QStringList Texts() const { return m_prompts.Texts(); }

    QTemporaryDir m_dir;
    RecordingPrompts m_prompts;
    ScopedPrompts m_scope{&m_prompts};
    std::unique_ptr<CLumoApp> m_app;
    CMainFrame *m_frame = nullptr;
    SimKind m_simKind = SimKind::Instrument; // the simulator Start uses
    SimulatedBridge *m_sim = nullptr;
    std::int64_t m_now = 1'000'000;
    std::vector<int> m_waits;
};
