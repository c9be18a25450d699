// The record view's report of the readings its date filter keeps: saved as a PDF in the folder
// last saved into, or printed; and its statistics over the periods the dock sets.

#include "CStatsPanel.h"
#include "CommandIds.h"
#include "CPeriodsDlg.h"
#include "PdfReadBack.h"
#include "RecordListModel.h"
#include "RecordViewFixture.h"
#include "SurveyReport.h"
#include "SystemReasons.h"
#include "TzGuard.h"
#include "WriteSteps.h"

#include <QApplication>
#include <cmath>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QAction>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>

namespace {

class RecordReportTest : public RecordViewFixture
{
protected:
    // Three readings kept out of twelve: 2 March 00:00 (61 dB), 08:00 (72.5 dB) and 16:00 (55 dB).
    void LoadFiltered()
    {
        std::vector<float> levels(12, 55.0f);
        levels[2] = 61.0f;
        levels[3] = 72.5f;
        RecordViewFixture::LoadFiltered(levels);
    }

    // Accepts the next modal dialog once it is up (after changing it through act).
    static void WhenModal(std::function<void(QDialog *)> act)
    {
        QTimer::singleShot(0, [act] {
            auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
            if (dialog == nullptr) {
                WhenModal(act); // not up yet
                return;
            }
            act(dialog);
        });
    }

    TzGuard zone{"Asia/Shanghai"};
    QTemporaryDir dir;
};

TEST_F(RecordReportTest, ProposesAPdfNamedAfterTheRecordFileInTheFolderLastSavedInto)
{
    host.recordFile = "/data/site.b.WRec";
    LoadFiltered();
    view->OnCommand(CmdReport); // cancelled
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    const FileDialogRequest request = prompts.FileRequests().front();
    // Nothing saved yet: the record folder, as the export proposes.
    EXPECT_EQ(request.proposedPath, "/rec/site.b.pdf");
    EXPECT_EQ(request.defaultExtension, "pdf");
    EXPECT_EQ(request.filter, "PDF File(*.pdf)");
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_TRUE(view->ReportPath().isEmpty());

    // Readings that come from no file: the record folder.
    host.recordFile.clear();
    view->OnCommand(CmdReport);
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, "/rec/Report.pdf");

    // Once chosen, the path is proposed again.
    const QString path = dir.filePath("kept.pdf");
    prompts.QueueFile("  " + path + " ");
    view->OnCommand(CmdReport);
    EXPECT_EQ(view->ReportPath(), path);
    view->OnCommand(CmdReport);
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, path);

    // Another recording loaded: named after its own file, never the last one's report, in the
    // folder the last report went to.
    host.recordFile = "/data/other.WRec";
    LoadFiltered();
    view->OnCommand(CmdReport);
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, dir.filePath("other.pdf"));
}

TEST_F(RecordReportTest, ExportAndReportProposeTheFolderEitherSavedIntoLast)
{
    host.recordFile = "/data/site.WRec";
    LoadFiltered();
    QTemporaryDir exports;
    prompts.QueueFile(exports.filePath("table.xlsx"));
    view->OnCommand(CmdExport);
    view->OnCommand(CmdReport); // cancelled
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, exports.filePath("site.pdf"));

    prompts.QueueFile(dir.filePath("site.pdf"));
    view->OnCommand(CmdReport);
    EXPECT_EQ(prompts.Texts().back(), "File:" + QDir::toNativeSeparators(dir.filePath("site.pdf")) + "\nReport Saved.");
    view->OnCommand(CmdExport); // cancelled
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, dir.filePath("table.xlsx"));

    // A save that failed moves nothing: the folder that does not exist is not proposed.
    prompts.QueueFile(dir.filePath("missing/site.pdf"));
    view->OnCommand(CmdReport);
    view->OnCommand(CmdExport); // cancelled
    EXPECT_EQ(prompts.FileRequests().back().proposedPath, dir.filePath("table.xlsx"));
}

TEST_F(RecordReportTest, TheReportHoldsTheShownReadings)
{
    host.recordFile = dir.filePath("site.WRec");
    LoadFiltered();
    const QString path = dir.filePath("site.pdf");
    prompts.QueueFile(path);
    view->OnCommand(CmdReport);
    EXPECT_EQ(prompts.Texts(), QStringList{"File:" + QDir::toNativeSeparators(path) + "\nReport Saved."});
    const QString text = PdfText(path);
    EXPECT_TRUE(text.contains(QRegularExpression("Readings +3\\b")));
    EXPECT_TRUE(text.contains(QRegularExpression("Lmax +72.5 dB at 02/03/26 08:00:00")));
    EXPECT_TRUE(text.contains(QRegularExpression("site.WRec +SN0042 +Site A")));
    EXPECT_TRUE(text.contains("Site A"));
    EXPECT_FALSE(text.contains("01/03/26")); // the filter keeps 2 March only
    EXPECT_GE(PdfPages(path), 1);
    const SurveyReport report = view->BuildReport();
    EXPECT_EQ(report.survey.times.size(), 3u);
    EXPECT_EQ(report.title, "Site A");
}

TEST_F(RecordReportTest, FailuresAreToldAndTheRecordFileIsNeverReplaced)
{
    LoadFiltered();
    const QString nowhere = dir.filePath("missing/folder/a.pdf");
    prompts.QueueFile(nowhere);
    view->OnCommand(CmdReport);
    EXPECT_EQ(prompts.Texts(), (QStringList{"Could not write " + QDir::toNativeSeparators(nowhere) + ":\n" + MissingFolderReason(),
                                          "File:" + QDir::toNativeSeparators(nowhere) + "\nReport Failed!"}));
    EXPECT_FALSE(QFileInfo::exists(nowhere));

    host.recordFile = dir.filePath("site.WRec");
    {
        QFile f(host.recordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("record");
    }
    prompts.Clear();
    prompts.QueueFile(host.recordFile);
    view->OnCommand(CmdReport);
    ASSERT_EQ(prompts.Texts().size(), 2);
    EXPECT_EQ(prompts.Texts()[1], "File:" + QDir::toNativeSeparators(host.recordFile) + "\nReport Failed!");
    QFile f(host.recordFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "record");
}

TEST_F(RecordReportTest, PrintsThroughTheDialogOntoAPdfPrinter)
{
    LoadFiltered();
    // Straight onto a PDF printer.
    const QString direct = dir.filePath("direct.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(direct);
        EXPECT_TRUE(view->PrintReportTo(printer));
    }
    EXPECT_TRUE(PdfText(direct).contains(QRegularExpression("Readings +3\\b")));

    // Through the print dialog: cancelled prints nothing, accepted prints.
    const QString printed = dir.filePath("printed.pdf");
    for (bool accept : {false, true}) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        bool shown = false;
        WhenModal([&shown, accept](QDialog *dialog) {
            shown = qobject_cast<QPrintDialog *>(dialog) != nullptr;
            if (accept)
                dialog->accept();
            else
                dialog->reject();
        });
        view->OnPrintReport(printer);
        EXPECT_TRUE(shown);
        EXPECT_EQ(QFileInfo::exists(printed), accept);
        EXPECT_EQ(printer.docName(), "Site A");
    }
    const QString text = PdfText(printed);
    EXPECT_TRUE(text.contains(QRegularExpression("Readings +3\\b")));
    EXPECT_TRUE(text.contains("Page 1 of"));
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

// A page range chosen in the dialog prints those pages only, numbered as in the whole report;
// printed to a file, the report is written as every file is: never over its record file.
TEST_F(RecordReportTest, PrintsThePagesAskedForAndAFileByTheWritingRule)
{
    host.recordFile = dir.filePath("long.WRec");
    Load(MakeRecordSet(std::vector<float>(400, 58.0f), kMarch1, 3600)); // an hours table of pages
    const int pages = PdfPages([&] {
        const QString whole = dir.filePath("whole.pdf");
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(whole);
        EXPECT_TRUE(view->PrintReportTo(printer));
        return whole;
    }());
    ASSERT_GE(pages, 4);

    struct Case {
        int from, to;
        int sheets;
        int first; // the page the first sheet holds
    };
    const Case cases[] = {{0, 0, pages, 1}, {2, 3, 2, 2}, {pages, pages, 1, pages}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from);
        const QString out = dir.filePath(QStringLiteral("range-%1.pdf").arg(c.from));
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(out);
        if (c.from > 0) {
            printer.setPrintRange(QPrinter::PageRange);
            printer.setFromTo(c.from, c.to);
        }
        WhenModal([](QDialog *dialog) { dialog->accept(); });
        view->OnPrintReport(printer);
        ASSERT_EQ(PdfPages(out), c.sheets);
        const QString text = PdfText(out);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1 of %2").arg(c.first).arg(pages)));
        EXPECT_EQ(text.count(QStringLiteral(" of %1").arg(pages)), c.sheets);
        if (c.from > 1) {
            EXPECT_FALSE(text.contains(QStringLiteral("Page 1 of")));
        }
    }
    EXPECT_TRUE(prompts.Texts().isEmpty());

    // Printed to a file that is the record file itself: refused, told, the record file kept.
    {
        QFile f(host.recordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("record");
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(host.recordFile);
    WhenModal([](QDialog *dialog) { dialog->accept(); });
    view->OnPrintReport(printer);
    ASSERT_EQ(prompts.Texts().size(), 2);
    EXPECT_EQ(prompts.Texts()[1], "Print Report Failed!");
    QFile f(host.recordFile);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), "record");
}

// Print Preview: every page of the report on the printer's paper; its Print button is Print
// Report's dialog, with the report's pages to choose from, and prints by the writing rule.
TEST_F(RecordReportTest, PreviewsThePagesAndPrintsThroughThePrintDialog)
{
    host.recordFile = dir.filePath("long.WRec");
    Load(MakeRecordSet(std::vector<float>(400, 58.0f), kMarch1, 3600)); // several pages
    const QString whole = dir.filePath("whole.pdf");
    {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(whole);
        ASSERT_TRUE(view->PrintReportTo(printer));
    }
    const int pages = PdfPages(whole);
    ASSERT_GE(pages, 4);

    struct Case {
        const char *what;
        QString file;
        int from, to; // chosen in the print dialog; 0: all
        bool print;   // the preview's Print pressed and its dialog accepted
        int sheets;
    };
    const Case cases[] = {
        {"closed", dir.filePath("closed.pdf"), 0, 0, false, 0},
        {"all pages", dir.filePath("all.pdf"), 0, 0, true, pages},
        {"pages 2 to 3", dir.filePath("some.pdf"), 2, 3, true, 2},
        {"onto the record file", host.recordFile, 0, 0, true, 0},
    };
    {
        QFile f(host.recordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("record");
    }
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prompts.Clear();
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(c.file);
        int previewed = -1, minPage = -1, maxPage = -1;
        WhenModal([&](QDialog *dialog) {
            auto *preview = qobject_cast<QPrintPreviewDialog *>(dialog);
            ASSERT_NE(preview, nullptr);
            auto *pagesShown = preview->findChild<QPrintPreviewWidget *>();
            ASSERT_NE(pagesShown, nullptr);
            pagesShown->updatePreview();
            previewed = pagesShown->pageCount();
            if (!c.print) {
                dialog->reject();
                return;
            }
            QAction *print = nullptr;
            for (QAction *action : preview->findChildren<QAction *>())
                if (action->text() == QPrintPreviewDialog::tr("Print"))
                    print = action;
            ASSERT_NE(print, nullptr);
            WhenModal([&](QDialog *inner) {
                auto *asked = qobject_cast<QPrintDialog *>(inner);
                if (asked == nullptr) {
                    inner->reject(); // never left open
                    return;
                }
                minPage = asked->minPage();
                maxPage = asked->maxPage();
                inner->accept();
            });
            if (c.from > 0) { // what the dialog shows, and keeps when accepted
                printer.setPrintRange(QPrinter::PageRange);
                printer.setFromTo(c.from, c.to);
            }
            print->trigger();
            if (preview->isVisible())
                preview->reject(); // it was to close after printing
        });
        view->OnPrintPreview(printer);
        EXPECT_EQ(previewed, pages);
        EXPECT_EQ(printer.pageLayout().pageSize().id(), QPageSize::A4);
        if (!c.print) {
            EXPECT_FALSE(QFileInfo::exists(c.file));
            continue;
        }
        EXPECT_EQ(minPage, 1);
        EXPECT_EQ(maxPage, pages);
        if (c.sheets == 0) {
            // Refused by the writing rule, told, the record file kept.
            ASSERT_FALSE(prompts.Texts().isEmpty());
            EXPECT_EQ(prompts.Texts().back(), "Print Report Failed!");
            QFile f(c.file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), "record");
            continue;
        }
        EXPECT_EQ(PdfPages(c.file), c.sheets);
        EXPECT_TRUE(PdfText(c.file).contains(QStringLiteral("Page %1 of %2").arg(c.from > 0 ? c.from : 1).arg(pages)));
        EXPECT_TRUE(prompts.Texts().isEmpty());
    }
}

TEST_F(RecordReportTest, TheSavedAndThePrintedFileAreSyncedThenTheirFolder)
{
    host.recordFile = dir.filePath("site.WRec");
    LoadFiltered();
    {
        WriteSteps steps;
        prompts.QueueFile(dir.filePath("saved.pdf"));
        view->OnCommand(CmdReport);
        ASSERT_TRUE(QFile::exists(dir.filePath("saved.pdf")));
        EXPECT_EQ(steps.FilesBegun(), 1);
        EXPECT_EQ(steps.SyncedFiles(), 1);
    }
    {
        WriteSteps steps;
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(dir.filePath("printed.pdf"));
        WhenModal([](QDialog *dialog) { dialog->accept(); });
        view->OnPrintReport(printer);
        ASSERT_TRUE(QFile::exists(dir.filePath("printed.pdf")));
        EXPECT_EQ(steps.FilesBegun(), 1);
        EXPECT_EQ(steps.SyncedFiles(), 1);
    }
    EXPECT_EQ(prompts.Texts(), QStringList{"File:" + QDir::toNativeSeparators(dir.filePath("saved.pdf")) + "\nReport Saved."});
}

TEST_F(RecordReportTest, StatisticsFollowTheDocksPeriods)
{
    LoadFiltered(); // 2 March 00:00 (61 dB), 08:00 (72.5 dB), 16:00 (55 dB)
    QSignalSpy changed(view.get(), &CDataView::statisticsChanged);
    ASSERT_TRUE(view->Statistics());
    EXPECT_EQ(view->Statistics()->periods, AssessmentPeriods{});
    ASSERT_TRUE(view->Statistics()->lday);
    EXPECT_NEAR(*view->Statistics()->lday, 10.0 * std::log10((std::pow(10.0, 7.25) + std::pow(10.0, 5.5)) / 2), 1e-4);
    EXPECT_NEAR(*view->Statistics()->lnight, 61.0, 1e-4);

    // 06-08-16: 08:00 in the evening, 16:00 at night with 00:00.
    view->SetAssessmentPeriods({6, 8, 16});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view->Periods(), (AssessmentPeriods{6, 8, 16}));
    EXPECT_FALSE(view->Statistics()->lday);
    EXPECT_NEAR(*view->Statistics()->levening, 72.5, 1e-4);
    EXPECT_NEAR(*view->Statistics()->lnight, 10.0 * std::log10((std::pow(10.0, 6.1) + std::pow(10.0, 5.5)) / 2), 1e-4);
    // Periods that are not valid, or the same ones, change nothing.
    view->SetAssessmentPeriods({7, 7, 23});
    view->SetAssessmentPeriods({6, 8, 16});
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(view->Periods(), (AssessmentPeriods{6, 8, 16}));
    // The report sums up over them too.
    EXPECT_EQ(view->BuildReport().periods, (AssessmentPeriods{6, 8, 16}));
}

TEST_F(RecordReportTest, TheDocksOptionsButtonAsksForThePeriods)
{
    CStatsPanel panel;
    EXPECT_EQ(panel.PeriodsLabel()->text(), "Day 07-19, evening 19-23, night 23-07");
    QSignalSpy changed(&panel, &CStatsPanel::periodsChanged);
    // Cancelled, or OK with the same hours: nothing changes.
    WhenModal([](QDialog *dialog) {
        static_cast<CPeriodsDlg *>(dialog)->DayBox()->setValue(6);
        dialog->reject();
    });
    panel.OptionsButton()->click();
    WhenModal([](QDialog *dialog) { dialog->accept(); });
    panel.OptionsButton()->click();
    EXPECT_EQ(changed.count(), 0);
    // 06-18-22 taken.
    WhenModal([](QDialog *dialog) {
        static_cast<CPeriodsDlg *>(dialog)->SetPeriods({6, 18, 22});
        dialog->accept();
    });
    panel.OptionsButton()->click();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed.front().front().value<AssessmentPeriods>(), (AssessmentPeriods{6, 18, 22}));
    EXPECT_EQ(panel.Periods(), (AssessmentPeriods{6, 18, 22}));
    EXPECT_EQ(panel.PeriodsLabel()->text(), "Day 06-18, evening 18-22, night 22-06");

    // The table titles the levels with the periods the figures were summed over.
    LoadFiltered();
    view->SetAssessmentPeriods({6, 18, 22});
    panel.ShowStats(view->Statistics(), view->LowLimit(), view->HighLimit());
    QStringList titles;
    for (int r = 0; r < panel.Table()->rowCount(); ++r)
        titles << panel.Table()->item(r, 0)->text();
    EXPECT_TRUE(titles.contains("Lday (06-18)"));
    EXPECT_TRUE(titles.contains("Levening (18-22)"));
    EXPECT_TRUE(titles.contains("Lnight (22-06)"));
}

} // namespace
