// The record view's export of the readings its date filter keeps (a workbook or a text file,
// by the name chosen) and its copy of the trend to the clipboard.

#include "CTrendWave.h"
#include "CommandIds.h"
#include "RecordViewFixture.h"
#include "SystemReasons.h"
#include "TextExport.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

class RecordExportTest : public RecordViewFixture
{
protected:
    // A file that can't be opened reads as empty, so a missing export fails the comparisons below
    // instead of stopping the test.
    static QByteArray Bytes(const QString &path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Each test gets its own fixture and so its own folder, which is deleted with its files when
    // the fixture goes.
    QTemporaryDir dir;
};

TEST_F(RecordExportTest, TheDialogProposesAWorkbookNamedAfterTheRecordFile)
{
    // The folder and the inner dot differ on purpose from the proposal: the folder comes from the
    // host's RecordFolder, /rec, and only the last suffix is replaced, so site.b stays whole.
    host.recordFile = "/data/site.b.WRec";
    LoadFiltered();
    view->OnCommand(CmdExport); // cancelled
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    const FileDialogRequest request = prompts.FileRequests().front();
    EXPECT_EQ(request.proposedPath, "/rec/site.b.xls");
    EXPECT_EQ(request.defaultExtension, "xls");
    EXPECT_EQ(request.filter, "Excel File(*.xls);;Excel Workbook(*.xlsx);;Text File(*.txt)");
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_TRUE(view->ExportPath().isEmpty());

    // Once chosen, the path is proposed again; cancelling keeps it.
    const QString path = dir.filePath("kept.txt");
    // The blanks around the name check that the path is trimmed before it is kept.
    prompts.QueueFile("  " + path + " ");
    view->OnCommand(CmdExport);
    EXPECT_EQ(view->ExportPath(), path);
    // The queued answer was used up by the export before, so this dialog is cancelled again.
    view->OnCommand(CmdExport);
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, path);
    EXPECT_EQ(view->ExportPath(), path);
}

TEST_F(RecordExportTest, TheShownRowsGoToTheFileTheNameAsksFor)
{
    LoadFiltered();
    // Taken before the exports so that the text file can be compared with the same tables at the
    // end.
    const ExportTables tables = view->BuildExportTables();
    ASSERT_EQ(tables.records.rows.size(), 3u);
    EXPECT_EQ(tables.records.rows[0], QStringList({"1", "02/03/26 00:00:00", "55.0"}));
    EXPECT_EQ(tables.records.rows[2].at(0), "3");
    ASSERT_EQ(tables.parameters.rows.size(), 13u);
    EXPECT_EQ(tables.parameters.rows[2], QStringList({"Test Name", "Site A"}));

    struct Case { const char *name; const char *start; };
    // The opening bytes show which format was written: .txt and .csv share one, .xls and .xlsx
    // each have their own, and a.XLS checks that the extension's case doesn't matter.
    const Case cases[] = {
        {"a.txt", "\xFF\xFE"}, {"a.csv", "\xFF\xFE"}, {"a.XLS", "\xD0\xCF\x11\xE0"}, {"b.xls", "\xD0\xCF\x11\xE0"},
        {"c.xlsx", "PK"},
    };
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        // Clearing drops the previous round's message; otherwise the comparison with a list of
        // exactly one text would fail from the second case on.
        prompts.Clear();
        prompts.QueueFile(path);
        view->OnCommand(CmdExport);
        EXPECT_EQ(prompts.Texts(), QStringList{"File:" + QDir::toNativeSeparators(path) + "\nSuccessfully Exported."}) << c.name;
        EXPECT_TRUE(Bytes(path).startsWith(QByteArray(c.start))) << c.name;
    }
    // The loop checks only how a file starts; this compares the whole text export byte for byte.
    EXPECT_EQ(Bytes(dir.filePath("a.txt")), BuildTextExport(tables));
}

TEST_F(RecordExportTest, NamesWithoutAnExtensionAndFailuresAreHandled)
{
    LoadFiltered();
    const QString bare = dir.filePath("noextension");
    prompts.QueueFile(bare);
    view->OnCommand(CmdExport);
    // A name without an extension ends the export quietly: no message is shown and no file
    // appears.
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(bare));

    // The extension is a valid one here, so the failure comes from the folder, which doesn't
    // exist.
    const QString nowhere = dir.filePath("missing/folder/a.txt");
    prompts.QueueFile(nowhere);
    view->OnCommand(CmdExport);
    // The system's reason first, saying which file could not be written, then the export's own
    // message.
    ASSERT_EQ(prompts.Messages().size(), 2u);
    EXPECT_EQ(prompts.Messages()[0].icon, UserPrompts::Icon::Warning);
    EXPECT_EQ(prompts.Messages()[1].icon, UserPrompts::Icon::Warning);
    // The reason's wording depends on the system, so it comes from a helper instead of being
    // spelled out.
    EXPECT_EQ(prompts.Texts(), (QStringList{"Could not write " + QDir::toNativeSeparators(nowhere) + ":\n" + MissingFolderReason(),
                                          "File:" + QDir::toNativeSeparators(nowhere) + "\nExport Failed!"}));

    // The record file on show is the export's input: exporting over it is refused, whatever
    // the form its name asks for.
    host.recordFile = dir.filePath("site.WRec");
    {
        // The inner block closes the file before the export runs, so its text is on disk for the
        // later comparison.
        QFile record(host.recordFile);
        ASSERT_TRUE(record.open(QIODevice::WriteOnly));
        record.write("the recording");
    }
    prompts.Clear();
    prompts.QueueFile(host.recordFile);
    view->OnCommand(CmdExport);
    EXPECT_EQ(prompts.Texts(),
              (QStringList{"Could not write " + QDir::toNativeSeparators(host.recordFile) + ":\nIt is the file the data come from",
                           "File:" + QDir::toNativeSeparators(host.recordFile) + "\nExport Failed!"}));
    // Besides the refusal being reported, the recording must still hold its old bytes, not an
    // emptied or half-written file.
    EXPECT_EQ(Bytes(host.recordFile), "the recording");

    // A new load forgets the path.
    Load(MakeRecordSet({50.0f}, kMarch1, 60));
    // The next export must not propose a path that was chosen for other readings.
    EXPECT_TRUE(view->ExportPath().isEmpty());
}

TEST_F(RecordExportTest, NothingIsExportedBeforeRecordsAreLoaded)
{
    view->OnCommand(CmdExport);
    // The command stops before the file dialog, so no request is recorded at all.
    EXPECT_TRUE(prompts.FileRequests().empty());
}

TEST_F(RecordExportTest, TheTrendGoesToTheClipboardAsAPicture)
{
    LoadFiltered();
    view->show();
    // Emptied first, so a picture left by something else can't make the test pass.
    QGuiApplication::clipboard()->clear();
    view->OnCommand(CmdCopyTrend);
    const QImage image = QGuiApplication::clipboard()->image();
    ASSERT_FALSE(image.isNull());
    // The picture is in device pixels: a chart 400 wide at a ratio of 2 must give 800.
    EXPECT_EQ(image.size(), view->Chart()->size() * view->Chart()->devicePixelRatioF());
    // The plot's black background, as the chart draws it.
    const TrendRect plot = view->Chart()->GetPlotRect();
    // Sampled five pixels in from the plot's corner, so the plot's edge itself is not what is
    // tested.
    EXPECT_EQ(image.pixelColor(plot.left + 5, plot.top + 5), QColor(Qt::black));
}

} // namespace
