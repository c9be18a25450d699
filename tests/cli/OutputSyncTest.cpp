// The companion's plot and report in this process, their files counted through the writing
// rule's seam: each makes one temporary, writes it, syncs it, closes it and only then renames it
// over the target and syncs the folder; a refused input begins no file at all.
#include "CliCommand.h"

#include "MonitorSession.h"
#include "WriteSteps.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");

class OutputSyncTest : public ::testing::Test
{
protected:
    OutputSyncTest()
    {
        m_out.open(QIODevice::ReadWrite);
        m_err.open(QIODevice::ReadWrite);
        Out().setDevice(&m_out);
        Err().setDevice(&m_err);
    }
    ~OutputSyncTest() override
    {
        Out().setDevice(nullptr);
        Err().setDevice(nullptr);
    }

    // A short session of its own: ten readings, the limits changed in the middle.
    QString Session()
    {
        const QString path = dir.filePath(QStringLiteral("site.WMon"));
        MonitorStart start;
        start.params = DefaultParamBlock();
        start.startMs = 1'797'213'600'000;
        start.pollInterval = 1;
        QString why;
        auto session = MonitorSession::Create(path, start, {}, &why);
        EXPECT_TRUE(session) << why.toStdString();
        if (!session)
            return path;
        for (int i = 0; i < 10; ++i) {
            MonitorReading r;
            r.pcMs = start.startMs + i * 1000;
            r.level = std::uint16_t(550 + 10 * i);
            r.lowLimit = i < 5 ? 300 : 400;
            r.highLimit = i < 5 ? 850 : 600;
            EXPECT_TRUE(session->Append(r));
        }
        EXPECT_TRUE(session->Close(start.startMs + 10'000));
        return path;
    }

    QString ErrText() const { return QString::fromUtf8(m_err.data()); }

    QTemporaryDir dir;
    QBuffer m_out;
    QBuffer m_err;
};

TEST_F(OutputSyncTest, PlotAndReportSyncTheirFileBeforeItReplacesTheTarget)
{
    const QString session = Session();
    struct Row {
        const char *what;
        int (*run)(const QStringList &);
        QStringList args; // the output's name is added
        const char *out;
    };
    const Row rows[] = {
        {"plot of a record file", &RunPlot, {kSample}, "trend.png"},
        {"plot of a session, every reading", &RunPlot, {session, QStringLiteral("--all")}, "session.png"},
        {"report of a record file", &RunReport, {kSample}, "report.pdf"},
        {"report of a session", &RunReport, {session}, "session.pdf"},
    };
    for (const Row &r : rows) {
        SCOPED_TRACE(r.what);
        const QString out = dir.filePath(QLatin1String(r.out));
        for (const bool replacing : {false, true}) { // a new file, then over the one it made
            WriteSteps steps;
            ASSERT_EQ(r.run(QStringList(r.args) << QStringLiteral("-o") << out), CliStatus::kOk)
                << ErrText().toStdString();
            EXPECT_EQ(steps.FilesBegun(), 1) << replacing;
            EXPECT_EQ(steps.SyncedFiles(), 1) << replacing;
            EXPECT_GT(QFileInfo(out).size(), 0);
        }
    }

    // An input that is no record file: nothing begun, nothing replaced.
    const QString junk = dir.filePath(QStringLiteral("junk.WRec"));
    ASSERT_TRUE(WriteFileSafely(junk, "not a record file"));
    for (int (*run)(const QStringList &) : {&RunPlot, &RunReport}) {
        WriteSteps steps;
        EXPECT_EQ(run({junk, QStringLiteral("-o"), dir.filePath(QStringLiteral("trend.png"))}), CliStatus::kFailed);
        EXPECT_EQ(steps.FilesBegun(), 0);
    }
}

} // namespace
