// Text from files and the instrument shown by the program is shown as it is: markup in a file
// name or a test name is never taken for HTML.

#include "AppFixture.h"
#include "CDataView.h"
#include "MessageBoxSpy.h"
#include "ParamBlock.h"
#include "QtUserPrompts.h"
#include "RecordFile.h"
#include "StatusPanes.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QStatusBar>
#include <QTextDocument>
#include <cstddef>

namespace {

class OutsideTextTest : public AppFixture
{
protected:
    // The sample recording under another name, its test name changed to testName.
    QString WriteRecording(const QString &name, const QString &testName)
    {
        QFile sample(QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"));
        EXPECT_TRUE(sample.open(QIODevice::ReadOnly));
        QByteArray bytes = sample.readAll();
        for (qsizetype i = 0; i < ParamLimits::kTestNameChars; ++i) {
            const char16_t unit = i < testName.size() ? testName.at(i).unicode() : 0;
            const qsizetype at = qsizetype(RecordLayout::kParamOffset + offsetof(ParamBlock, testName)) + 2 * i;
            bytes[at] = char(unit & 0xff);
            bytes[at + 1] = char(unit >> 8);
        }
        const QString path = m_dir.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        EXPECT_EQ(out.write(bytes), bytes.size());
        return path;
    }

    const QLabel *MessagePane() const
    {
        return m_frame->statusBar()->findChild<QLabel *>(QStringLiteral("MessagePane"));
    }
};

TEST_F(OutsideTextTest, MarkupInARecordFileNameShowsAsText)
{
    ASSERT_TRUE(Start());
    QtUserPrompts real;
    ScopedPrompts boxes(&real);

#ifdef _WIN32
    // '<', '>' and ':' are no characters of a Windows name: markup there is its entities.
    const QString bigName = QStringLiteral("&lt;font color=red size=7&gt;BIG RED.WRec");
    const QString name = QStringLiteral("&lt;a href=example.invalid&gt;click");
#else
    const QString bigName = QStringLiteral("<font color=red size=7>BIG RED.WRec");
    const QString name = QStringLiteral("<a href=http:example.invalid>click");
#endif
    // A file that is no recording: its name in the warning box.
    const QString big = m_dir.filePath(bigName);
    QFile file(big);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(200, 'x'));
    file.close();
    {
        MessageBoxSpy spy;
        EXPECT_FALSE(m_frame->LoadRecordFile(big));
        ASSERT_EQ(spy.seen.size(), 1u);
        const QString text = QStringLiteral("File:%1\nCan not be opened!").arg(QDir::toNativeSeparators(big));
#ifndef _WIN32
        ASSERT_TRUE(Qt::mightBeRichText(text));
#endif
        EXPECT_EQ(spy.seen[0].text, text);
        EXPECT_EQ(spy.seen[0].format, Qt::PlainText);
    }

    // A recording: its name in the title.
    ASSERT_TRUE(m_frame->LoadRecordFile(WriteRecording(name + QStringLiteral(".WRec"), QStringLiteral("x"))));
    EXPECT_EQ(m_frame->windowTitle(), QStringLiteral("Orvelin Communication Tool - Record[%1]").arg(name));
}

TEST_F(OutsideTextTest, MarkupInATestNameShowsAsTextInTheStatusBar)
{
    ASSERT_TRUE(Start());
    const QString testName = QStringLiteral("<b>Main Street</b>"); // all 18 characters
    ASSERT_EQ(testName.size(), ParamLimits::kTestNameChars);
    ASSERT_TRUE(m_frame->LoadRecordFile(WriteRecording(QStringLiteral("bold.WRec"), testName)));
    const QLabel *pane = MessagePane();
    ASSERT_NE(pane, nullptr);
    EXPECT_TRUE(pane->text().contains(QStringLiteral(" Test Name:<b>Main Street</b> "))) << pane->text().toStdString();
    EXPECT_EQ(pane->text(), m_frame->m_pRecordView->SummaryText());
    ASSERT_TRUE(Qt::mightBeRichText(pane->text()));
    EXPECT_EQ(pane->textFormat(), Qt::PlainText);
}

} // namespace
