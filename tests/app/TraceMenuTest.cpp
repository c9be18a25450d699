// Help > Record a Cable Trace...: the user is told what a trace holds before choosing its
// file, the status bar shows the trace while it is recorded, choosing again puts it in place;
// ORVELIN_TRACE=FILE records one from start-up to the end.

#include "AppFixture.h"
#include "AppTexts.h"
#include "StatusPanes.h"
#include "TraceReader.h"

#include <QFileInfo>

namespace {

class TraceMenuTest : public AppFixture
{
protected:
    std::int64_t Writes(const QString &path, bool *ended = nullptr)
    {
        TraceReader reader;
        std::int64_t writes = 0;
        QString error;
        EXPECT_TRUE(reader.Read(path, [&writes](const TraceEvent &e, int, QString *) {
            writes += e.kind == TraceKind::Write;
            return true;
        }, &error)) << error.toStdString();
        if (ended != nullptr)
            *ended = reader.Ended();
        return writes;
    }
};

} // namespace

TEST_F(TraceMenuTest, RecordsFromTheMenuUntilChosenAgain)
{
    ASSERT_TRUE(Start());
    const QString path = m_dir.filePath(QStringLiteral("cable.trace"));
    m_prompts.QueueAnswer(true);
    m_prompts.QueueFile(path);
    m_frame->OnCommand(CmdRecordTrace);
    ASSERT_EQ(m_prompts.Questions().size(), 1);
    EXPECT_TRUE(m_prompts.Questions()[0].contains(QLatin1String("serial number")));
    EXPECT_EQ(m_prompts.FileRequests().back().defaultExtension, QStringLiteral("trace"));
    EXPECT_EQ(m_frame->Panes().TraceText(), QStringLiteral("Recording trace: cable.trace"));
    EXPECT_FALSE(QFileInfo::exists(path)); // growing beside it, hidden

    ASSERT_TRUE(Connect());
    m_frame->OnCommand(CmdRecordTrace);
    EXPECT_TRUE(m_frame->Panes().TraceText().isEmpty());
    bool ended = false;
    EXPECT_GT(Writes(path, &ended), 0); // the connect's identify at least
    EXPECT_TRUE(ended);
    EXPECT_TRUE(m_prompts.Texts().back().contains(QLatin1String("The cable trace was saved")));
}

TEST_F(TraceMenuTest, CancellingTheNoteStartsNothing)
{
    ASSERT_TRUE(Start());
    m_prompts.QueueAnswer(false);
    m_frame->OnCommand(CmdRecordTrace);
    EXPECT_TRUE(m_prompts.FileRequests().empty());
    EXPECT_TRUE(m_frame->Panes().TraceText().isEmpty());
    EXPECT_FALSE(m_app->Tracing()->Tracing());
}

TEST_F(TraceMenuTest, TheEnvironmentVariableRecordsFromStartToEnd)
{
    const QString path = m_dir.filePath(QStringLiteral("env.trace"));
    qputenv(AppTexts::kTraceVariable, path.toUtf8());
    const bool started = Start();
    qunsetenv(AppTexts::kTraceVariable);
    ASSERT_TRUE(started);
    EXPECT_FALSE(m_frame->Panes().TraceText().isEmpty());
    ASSERT_TRUE(Connect());
    m_app->ExitInstance();
    EXPECT_GT(Writes(path), 0);
}
