// A session read in the background: the worker's progress, end, cancel and stop-and-wait, and
// the frame that opens a large session without waiting for it, shows its progress, cancels a
// read when the next file is opened or when the dialog says so, and tells a failure at the end.

#include "AppFixture.h"
#include "CDataView.h"
#include "MonitorFile.h"
#include "MonitorSession.h"
#include "RecordSet.h"
#include "RecordsFile.h"
#include "RecordsLoadWorker.h"
#include "SessionTestSupport.h"
#include "SpinUntil.h"

#include <QDir>
#include <QFile>
#include <QProgressDialog>
#include <QPushButton>

namespace {

// More than one progress step of the reader, so a read reports and can be stopped midway.
constexpr std::int64_t kReadings = MonitorFile::kProgressStep + 4464;

// Writes a session of count readings a second apart at path; empty when it could not.
QString WriteSession(const QString &path, std::int64_t count, std::uint16_t level = 0)
{
    QString why;
    auto session = MonitorSession::Create(path, SessionStart(), {}, &why);
    if (!session)
        return {};
    for (std::int64_t i = 0; i < count; ++i) {
        MonitorReading reading = SessionReading(i);
        if (level != 0)
            reading.level = level;
        if (!session->Append(reading))
            return {};
    }
    return session->Close(kSessionStartMs + count * 1000) ? path : QString();
}

// Lets the worker's queued announcements arrive until done holds.
template <class Done>
bool DeliverUntil(Done &&done)
{
    return SpinUntil(done, [] { QCoreApplication::processEvents(QEventLoop::AllEvents, 10); });
}

class RecordsLoadTest : public AppFixture
{
protected:
    static void SetUpTestSuite()
    {
        s_dir = new QTemporaryDir;
        s_big = WriteSession(s_dir->filePath(QStringLiteral("big.WMon")), kReadings);
        s_other = WriteSession(s_dir->filePath(QStringLiteral("other.WMon")), kReadings + 1, 555);
    }
    static void TearDownTestSuite()
    {
        delete s_dir;
        s_dir = nullptr;
    }
    void SetUp() override
    {
        ASSERT_FALSE(s_big.isEmpty());
        ASSERT_FALSE(s_other.isEmpty());
    }

    // The program started, its record view made, and every session read in the background.
    void StartFrame()
    {
        ASSERT_TRUE(Start());
        m_frame->SetBackgroundLoadBytes(0);
        m_frame->OnCommand(CmdRecordView);
        ASSERT_NE(m_frame->m_pRecordView, nullptr);
    }

    bool LoadEnded() const { return m_frame->RecordsLoad() == nullptr; }

    static QTemporaryDir *s_dir;
    static QString s_big;
    static QString s_other;
};

QTemporaryDir *RecordsLoadTest::s_dir = nullptr;
QString RecordsLoadTest::s_big;
QString RecordsLoadTest::s_other;

TEST_F(RecordsLoadTest, TheWorkerReadsTheSessionAsTheForegroundReadDoesAndSaysHowFarItHasCome)
{
    RecordSet expected;
    ASSERT_TRUE(LoadRecordsFile(s_big, expected));
    RecordsLoadWorker worker(s_big);
    // Received on this thread: the announcements are queued to it.
    QObject receiver;
    int announced = 0;
    QObject::connect(&worker, &RecordsLoadWorker::Progressed, &receiver, [&announced] { ++announced; });
    bool finished = false;
    QObject::connect(&worker, &RecordsLoadWorker::Finished, &receiver, [&finished] { finished = true; });
    ASSERT_TRUE(worker.Start());
    EXPECT_FALSE(worker.Start()); // one read a worker
    ASSERT_TRUE(DeliverUntil([&finished] { return finished; }));
    ASSERT_TRUE(worker.IsDone());
    worker.Join();
    EXPECT_TRUE(worker.Succeeded());
    EXPECT_FALSE(worker.Cancelled());
    EXPECT_TRUE(worker.Reason().isEmpty());
    EXPECT_GE(announced, 2); // midway and at the end
    EXPECT_EQ(worker.Done(), kReadings);
    EXPECT_EQ(worker.Total(), kReadings);
    EXPECT_TRUE(worker.RecordingBytes().empty()); // a session keeps no record file's bytes
    const RecordSet read = worker.TakeRecords();
    ASSERT_EQ(read.RecordCount(), int(kReadings));
    EXPECT_EQ(read.RecordTime(int(kReadings) - 1), expected.RecordTime(int(kReadings) - 1));
    for (int i : {0, 1, int(kReadings) / 2, int(kReadings) - 1})
        EXPECT_EQ(read.readings[std::size_t(i)].tenths, expected.readings[std::size_t(i)].tenths) << i;
}

TEST_F(RecordsLoadTest, ACancelledWorkerStopsAtItsNextStepWithNoRecordsAndNoReason)
{
    RecordsLoadWorker worker(s_big);
    worker.RequestCancel(); // seen at the first step, before the read's end
    ASSERT_TRUE(worker.Start());
    ASSERT_TRUE(SpinUntil([&worker] { return worker.IsDone(); }));
    worker.Join();
    EXPECT_FALSE(worker.Succeeded());
    EXPECT_TRUE(worker.Cancelled());
    EXPECT_TRUE(worker.Reason().isEmpty());
    EXPECT_EQ(worker.Done(), MonitorFile::kProgressStep);
    EXPECT_EQ(worker.TakeRecords().RecordCount(), 0);
}

TEST_F(RecordsLoadTest, AWorkerDestroyedWhileItReadsStopsAndWaitsForItsThread)
{
    for (int i = 0; i < 3; ++i) {
        auto worker = std::make_unique<RecordsLoadWorker>(s_big);
        ASSERT_TRUE(worker->Start());
        worker.reset(); // cancels and joins; the thread touches nothing of it afterwards
    }
    RecordsLoadWorker unstarted(s_big); // never started: nothing to wait for
}

TEST_F(RecordsLoadTest, AWorkerWhoseThreadCannotStartSaysSo)
{
    RecordsLoadWorker worker(s_big);
    EXPECT_FALSE(worker.Start([](std::function<void()>) { return std::thread(); }));
    EXPECT_FALSE(worker.IsDone());
}

TEST_F(RecordsLoadTest, TheFrameOpensALargeSessionWithoutWaitingAndShowsItWhenRead)
{
    StartFrame();
    ASSERT_TRUE(m_frame->LoadRecordFile(s_big));
    // The open has returned with the read under way: the window goes on, the dialog shows it.
    ASSERT_NE(m_frame->RecordsLoad(), nullptr);
    ASSERT_NE(m_frame->RecordsLoadDialog(), nullptr);
    EXPECT_TRUE(m_frame->RecordsLoadDialog()->isVisible());
    EXPECT_FALSE(m_frame->RecordsLoadDialog()->isModal());
    EXPECT_TRUE(m_frame->RecordsLoadDialog()->labelText().contains(QStringLiteral("big.WMon")));
    ASSERT_TRUE(DeliverUntil([this] { return LoadEnded(); }));
    EXPECT_EQ(m_frame->RecordsLoadDialog(), nullptr);
    EXPECT_EQ(m_frame->m_recordSet.RecordCount(), int(kReadings));
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), int(kReadings));
    EXPECT_EQ(m_frame->RecordFile(), s_big);
    EXPECT_TRUE(m_frame->RecordsLoaded());
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(RecordsLoadTest, ASecondOpenWhileOneReadsCancelsTheFirst)
{
    StartFrame();
    ASSERT_TRUE(m_frame->LoadRecordFile(s_big));
    ASSERT_TRUE(m_frame->LoadRecordFile(s_other));
    ASSERT_NE(m_frame->RecordsLoad(), nullptr);
    EXPECT_EQ(m_frame->RecordsLoad()->Path(), s_other);
    ASSERT_TRUE(DeliverUntil([this] { return LoadEnded(); }));
    QCoreApplication::processEvents(); // whatever the first read still had queued
    EXPECT_EQ(m_frame->RecordFile(), s_other);
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), int(kReadings) + 1);
    EXPECT_EQ(m_frame->m_recordSet.readings.front().tenths, 555);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(RecordsLoadTest, CancelInTheDialogKeepsTheRecordsShown)
{
    StartFrame();
    m_frame->SetBackgroundLoadBytes(MonitorFile::kProgressStep * 1000); // the first read in the foreground
    ASSERT_TRUE(m_frame->LoadRecordFile(s_other));
    ASSERT_EQ(m_frame->RecordsLoad(), nullptr);
    m_frame->SetBackgroundLoadBytes(0);
    ASSERT_TRUE(m_frame->LoadRecordFile(s_big));
    ASSERT_NE(m_frame->RecordsLoadDialog(), nullptr);
    auto *cancel = m_frame->RecordsLoadDialog()->findChild<QPushButton *>();
    ASSERT_NE(cancel, nullptr);
    cancel->click();
    EXPECT_EQ(m_frame->RecordsLoad(), nullptr); // stopped and waited for
    QCoreApplication::processEvents();
    EXPECT_EQ(m_frame->RecordFile(), s_other);
    EXPECT_EQ(m_frame->m_pRecordView->ShownCount(), int(kReadings) + 1);
    EXPECT_TRUE(Texts().isEmpty()) << Texts().join(QLatin1Char('|')).toStdString();
}

TEST_F(RecordsLoadTest, ADamagedLargeSessionIsToldWhenItsReadEnds)
{
    StartFrame();
    // The readings' table cut off the end of the file: SQLite finds its pages missing.
    const QString damaged = m_dir.filePath(QStringLiteral("damaged.WMon"));
    ASSERT_TRUE(QFile::copy(s_big, damaged));
    QFile file(damaged);
    ASSERT_TRUE(file.resize(file.size() / 2));
    ASSERT_TRUE(m_frame->LoadRecordFile(damaged));
    ASSERT_TRUE(DeliverUntil([this] { return LoadEnded(); }));
    ASSERT_EQ(Texts().size(), 1);
    EXPECT_TRUE(Texts().front().contains(QDir::toNativeSeparators(damaged))) << Texts().front().toStdString();
    EXPECT_FALSE(m_frame->RecordsLoaded());
}

} // namespace
