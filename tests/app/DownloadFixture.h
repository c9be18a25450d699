#pragma once
// A program started on the simulated instrument (behind a BlockFaultBridge), connected, with
// the download's pacing waits replaced by a gate the test can close at a chosen block, and
// helpers that run the event loop through a download.

#include "AppFixture.h"
#include "BlockFaultBridge.h"
#include "CLumoView.h"
#include "DownloadLoop.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFile>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

inline const QString kAskDownload = QStringLiteral("Are you sure to download data?");
inline const QString kAskStop = QStringLiteral("Do you want to stop downloading records?");
inline const QString kUserBreak = QStringLiteral("User Break!");
inline const QString kDownloadError = QStringLiteral("Download Error!");

inline QByteArray FileBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Counts the key presses that reach an object.
class KeyCounter : public QObject
{
public:
    int presses = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            ++presses;
        return false;
    }
};

// Pacing waits that take no time, except the one before block request `call` (0 = the first
// wait), where the worker stops until the test releases it.
class PacingGate
{
public:
    void HoldAt(int call)
    {
        std::lock_guard lock(m_mutex);
        m_holdAt = call;
    }
    DownloadLoop::PacingWait Wait()
    {
        return [this](ManualResetEvent &, int milliseconds) {
            std::unique_lock lock(m_mutex);
            m_waits.push_back(milliseconds);
            if (m_calls++ == m_holdAt) {
                m_held = true;
                m_released.wait(lock, [this] { return m_open; });
            }
        };
    }
    bool Held() const
    {
        std::lock_guard lock(m_mutex);
        return m_held;
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_open = true;
        }
        m_released.notify_all();
    }
    std::vector<int> Waits() const
    {
        std::lock_guard lock(m_mutex);
        return m_waits;
    }

private:
    mutable std::mutex m_mutex;
    std::condition_variable m_released;
    int m_holdAt = -1;
    int m_calls = 0;
    bool m_held = false;
    bool m_open = false;
    std::vector<int> m_waits;
};

class DownloadFixture : public AppFixture
{
protected:
    void TearDown() override
    {
        m_gate.Release(); // a failed test must not leave the worker waiting
        AppFixture::TearDown();
    }

    // Starts the program on `records` readings and connects; false when either failed.
    bool StartConnected(int records = 100)
    {
        auto bridge = std::make_unique<BlockFaultBridge>(QuickSim(records), m_simKind);
        m_bridge = bridge.get();
        m_sim = &bridge->Sim();
        if (!StartOn(std::move(bridge)))
            return false;
        m_frame->SetDownloadPacing(m_gate.Wait());
        const bool connected = Connect();
        m_prompts.Clear();
        return connected;
    }

    // Runs the event loop until done() or 20 seconds have passed; the final done().
    static bool RunUntil(const std::function<bool()> &done)
    {
        QElapsedTimer clock;
        clock.start();
        while (!done() && clock.elapsed() < 20'000) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // Runs the event loop for a while (timers that are due get their chance).
    static void RunFor(int milliseconds)
    {
        QElapsedTimer clock;
        clock.start();
        while (clock.elapsed() < milliseconds) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    bool Busy() const { return m_app->g_bBusy != 0; }
    // Data Download (the confirmation answered by whatever the test queued), until the worker
    // runs.
    bool BeginDownload()
    {
        m_frame->OnCommand(CmdDataDownload);
        return RunUntil([this] { return Busy(); });
    }
    bool WaitForEnd() { return RunUntil([this] { return !Busy(); }); }
    bool WaitUntilHeld() { return RunUntil([this] { return m_gate.Held(); }); }

    QString RecordPath(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // What the instrument holds: its readings as the record file stores them, and the block of
    // its recording.
    QByteArray SimReadingBytes()
    {
        const std::vector<std::uint16_t> readings = m_sim->Memory().readings;
        QByteArray bytes;
        for (std::uint16_t r : readings) {
            bytes.append(char(r & 0xFF));
            bytes.append(char(r >> 8));
        }
        return bytes;
    }
    QByteArray SimRecordingBlock()
    {
        const ParamBlock block = m_sim->WithInstrument([](SimInstrument &i) { return i.RecordingBlock(); });
        return QByteArray(reinterpret_cast<const char *>(&block), sizeof block);
    }
    QByteArray BufferBytes(std::size_t offset, std::size_t size) const
    {
        return QByteArray(reinterpret_cast<const char *>(m_frame->m_pDownloadBuf.data() + offset), qsizetype(size));
    }

    // After a download: not busy, dialog gone, views, commands and polling back.
    void ExpectIdleAgain()
    {
        EXPECT_EQ(m_app->g_bBusy, 0);
        EXPECT_EQ(m_frame->WaitDialog(), nullptr);
        EXPECT_EQ(m_frame->m_bPollEnabled, 1);
        EXPECT_TRUE(m_frame->m_pMeterView->isEnabled());
        EXPECT_TRUE(m_frame->Action(CmdDataDownload)->isEnabled());
    }
    // The records were neither decoded nor shown.
    void ExpectNothingShown()
    {
        EXPECT_EQ(m_frame->m_bRecordLoaded, 0);
        EXPECT_EQ(m_frame->m_recordSet.Count(), 0);
    }

    PacingGate m_gate;
    BlockFaultBridge *m_bridge = nullptr;
};
