// The New Survey and Survey Details dialogs on screen (offscreen): OK makes or changes the
// survey file, Cancel leaves it as it was, a refused file or entry is said and changes nothing,
// and every change the details dialog makes is in the file when it says so.

#include "CNewSurveyDlg.h"
#include "CSurveyDetailsDlg.h"

#include "RecordingPrompts.h"
#include "SurveyFile.h"
#include "SurveyWriter.h"
#include "TzGuard.h"

#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The build has to define ORV_SAMPLES_DIR as a string literal, since it is joined to the file name
// at compile time. The tests just read this recording; changed copies go into the temporary
// folder.
const QString kSample = QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec");

// Gives each test its own folder and its own scripted answers. Files are named relative to that
// folder through Path, so the tests can reuse names such as s.WSur.
class SurveyDialogsTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    RecordingPrompts prompts;
    // Declared after prompts, so it is destroyed before the object it points to.
    ScopedPrompts scoped{&prompts};
    QString Path(const char *name) const { return dir.filePath(QLatin1String(name)); }

    // Makes a second recording that the survey accepts beside the sample. A plain copy would not
    // do, because a source with the same bytes is refused as already present.
    QString OtherRecording()
    {
        QFile in(kSample);
        EXPECT_TRUE(in.open(QIODevice::ReadOnly));
        QByteArray other = in.readAll();
        // Flips the lowest bit of the last byte: the size stays the same and the content differs.
        // The sample must not be empty, or the index would be -1.
        other[other.size() - 1] = char(other[other.size() - 1] ^ 1);
        QFile out(Path("Other.WRec"));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly) && out.write(other) == other.size());
        // The name is taken while the file object still exists; its destructor then closes the
        // file, so the caller finds the bytes written.
        return out.fileName();
    }

    // Create answers with an error text, and an empty one means that the file was made. The title
    // set here is what later tests compare with to see whether the facts were changed.
    QString MakeSurvey(const QStringList &sources)
    {
        SurveyFacts facts;
        facts.title = QStringLiteral("Mill Lane");
        EXPECT_EQ(SurveyWriter::Create(Path("s.WSur"), facts, sources), QString());
        return Path("s.WSur");
    }

    // Opens the file anew on each call, so the tests see what was written and not what a dialog
    // holds in memory. The contents are returned by value and outlive the local SurveyFile.
    static SurveyContents Read(const QString &path)
    {
        SurveyFile survey;
        EXPECT_TRUE(survey.Open(path)) << survey.ErrorText().toStdString();
        return survey.Contents();
    }

    // Makes the row both current and selected. The row must exist, since topLevelItem gives null
    // for one that does not.
    static void Select(QTreeWidget *table, int row)
    {
        table->setCurrentItem(table->topLevelItem(row));
        table->topLevelItem(row)->setSelected(true);
    }
};

} // namespace

TEST_F(SurveyDialogsTest, NewSurveyOkMakesTheFileAndARefusedFileIsNamed)
{
    CNewSurveyDlg dialog(dir.path());
    // OK needs both a source and a file for the survey. At this point there is neither; further
    // down there is a source but no file yet.
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    EXPECT_EQ(dialog.OperatorEdit()->text(), SurveyWriter::UserName());

    // The answer has to be queued before the click, because click() runs the whole handler, file
    // prompt included, before it returns.
    prompts.QueueFile(kSample);
    dialog.AddButton()->click();
    ASSERT_EQ(dialog.SourceList()->count(), 1);
    EXPECT_TRUE(dialog.SourceList()->item(0)->text().startsWith(QStringLiteral("Sample.WRec: recording")));
    ASSERT_EQ(prompts.FileRequests().size(), 1u);
    EXPECT_EQ(prompts.FileRequests()[0].filter,
              QStringLiteral("Record Files (*.WRec *.WMon);;Record File (*.WRec);;Monitoring Session (*.WMon)"));

    // A refused file stays out of the list, named with its reason.
    QFile text(Path("notes.WRec"));
    ASSERT_TRUE(text.open(QIODevice::WriteOnly) && text.write("hello") == 5);
    // Closed before the dialog reads it, so that the five bytes are in the file and not in the
    // buffer.
    text.close();
    prompts.QueueFile(text.fileName());
    dialog.AddButton()->click();
    EXPECT_EQ(dialog.SourceList()->count(), 1);
    EXPECT_EQ(dialog.NoteLabel()->text(),
              QStringLiteral("File:%1: it is neither a recording nor a monitoring session").arg(text.fileName()));
    EXPECT_FALSE(dialog.OkButton()->isEnabled()); // no file for the survey yet

    // The sample is removed from row 0 and the second recording stays. The form's path list is
    // checked as well as the widget, because the survey is to be made from what remains.
    prompts.QueueFile(OtherRecording());
    dialog.AddButton()->click();
    ASSERT_EQ(dialog.SourceList()->count(), 2);
    dialog.SourceList()->item(0)->setSelected(true);
    ASSERT_TRUE(dialog.RemoveButton()->isEnabled());
    dialog.RemoveButton()->click();
    ASSERT_EQ(dialog.SourceList()->count(), 1);
    EXPECT_EQ(dialog.Form().SourcePaths(), QStringList{Path("Other.WRec")});

    // A name without an extension is chosen, and the field shows it with .WSur added. The space in
    // the name stays.
    prompts.QueueFile(Path("Mill Lane"));
    dialog.FileButton()->click();
    EXPECT_EQ(dialog.FileEdit()->text(), Path("Mill Lane.WSur"));
    EXPECT_EQ(prompts.FileRequests().back().defaultExtension, QStringLiteral("WSur"));
    ASSERT_TRUE(dialog.OkButton()->isEnabled());
    // The blanks around the title are there to be trimmed: the file is expected to hold "Mill
    // Lane" without them.
    dialog.TitleEdit()->setText(QStringLiteral("  Mill Lane  "));
    dialog.OperatorEdit()->setText(QStringLiteral("ann"));
    dialog.OkButton()->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.SurveyPath(), Path("Mill Lane.WSur"));
    // Read back from disk: the one source must be the recording that was left in the list.
    const SurveyContents made = Read(Path("Mill Lane.WSur"));
    EXPECT_EQ(made.facts.title, QStringLiteral("Mill Lane"));
    EXPECT_EQ(made.facts.operatorName, QStringLiteral("ann"));
    ASSERT_EQ(made.sources.size(), 1u);
    EXPECT_EQ(made.sources[0].name, QStringLiteral("Other.WRec"));
}

TEST_F(SurveyDialogsTest, NewSurveyThatCannotBeMadeStaysOpenAndCancelMakesNothing)
{
    {
        CNewSurveyDlg dialog(dir.path());
        prompts.QueueFile(kSample);
        dialog.AddButton()->click();
        // The folder "gone" does not exist. Choosing the path is accepted, and the failure comes
        // when OK tries to make the file.
        prompts.QueueFile(Path("gone/x.WSur"));
        dialog.FileButton()->click();
        dialog.OkButton()->click();
        // Compared with Accepted and not with Rejected, since a dialog that is still open has no
        // outcome of its own.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        ASSERT_EQ(prompts.Messages().size(), 1u);
        EXPECT_TRUE(prompts.Messages()[0].text.startsWith(QStringLiteral("The survey could not be made:")));
        EXPECT_FALSE(QFile::exists(Path("gone/x.WSur")));
    }
    {
        CNewSurveyDlg dialog(dir.path());
        prompts.QueueFile(kSample);
        dialog.AddButton()->click();
        // This dialog has all it needs for OK, so it is the cancelling alone that keeps the file
        // from being made. Choosing a name must not create it.
        prompts.QueueFile(Path("kept.WSur"));
        dialog.FileButton()->click();
        dialog.reject();
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_FALSE(QFile::exists(Path("kept.WSur")));
    }
}

TEST_F(SurveyDialogsTest, DetailsAddAndRemoveInTheFileAtOnceAndAMarkOutlivesItsSource)
{
    // The zone decides which local times exist once, twice or not at all. The check time refused
    // below is ambiguous in Berlin but would be ordinary in UTC, so the test is skipped where the
    // zone can not be set.
    TzGuard zone("Europe/Berlin");
    ORV_SKIP_UNLESS_ZONE_SET(zone);
    const QString path = MakeSurvey({kSample});
    SurveyMark mark;
    mark.kind = SurveyMarkKind::Excluded;
    mark.reason = QStringLiteral("wind");
    // A mark of one minute, 60,000 ms, made to see whether it is still there after the first
    // source is removed.
    mark.fromMs = 1'000'000'000'000;
    mark.toMs = 1'000'000'060'000;
    {
        // The block ends the writer's life before the dialog opens the same file.
        SurveyWriter writer;
        ASSERT_TRUE(writer.Open(path));
        ASSERT_TRUE(writer.AddMark(mark));
    }
    CSurveyDetailsDlg dialog(path);
    ASSERT_TRUE(dialog.IsReady()) << dialog.ErrorText().toStdString();
    // Connected before the first edit. From here the count goes up by one for each change that
    // reached the file, and refusals and a "no" leave it alone.
    QSignalSpy changed(&dialog, &CSurveyDetailsDlg::SurveyChanged);
    EXPECT_EQ(dialog.TitleEdit()->text(), QStringLiteral("Mill Lane"));
    EXPECT_EQ(dialog.SourceTable()->topLevelItemCount(), 1);
    EXPECT_FALSE(dialog.RemoveSourceButton()->isEnabled());

    prompts.QueueFile(OtherRecording());
    dialog.AddSourceButton()->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(Read(path).sources.size(), 2u);
    ASSERT_EQ(dialog.SourceTable()->topLevelItemCount(), 2);
    EXPECT_EQ(dialog.SourceTable()->topLevelItem(1)->text(1), QStringLiteral("Other.WRec"));
    // The same bytes again: the writer's refusal is said and nothing changes.
    prompts.QueueFile(kSample);
    dialog.AddSourceButton()->click();
    EXPECT_EQ(changed.count(), 1);
    EXPECT_TRUE(dialog.NoteLabel()->text().contains(QStringLiteral("already in the survey as source 1")));

    // Removing asks first; no is no.
    Select(dialog.SourceTable(), 0);
    ASSERT_TRUE(dialog.RemoveSourceButton()->isEnabled());
    // The answer is queued before the click that asks for it. After the "no" the row is selected
    // again, so the second attempt does not depend on the selection having survived.
    prompts.QueueAnswer(false);
    dialog.RemoveSourceButton()->click();
    EXPECT_EQ(Read(path).sources.size(), 2u);
    ASSERT_FALSE(prompts.Questions().isEmpty());
    EXPECT_TRUE(prompts.Questions().back().contains(QStringLiteral("the marks made on its readings stay")));
    Select(dialog.SourceTable(), 0);
    prompts.QueueAnswer(true);
    dialog.RemoveSourceButton()->click();
    EXPECT_EQ(changed.count(), 2);
    const SurveyContents after = Read(path);
    ASSERT_EQ(after.sources.size(), 1u);
    // The remaining source keeps its number 2; numbers are not moved up when an earlier source
    // goes.
    EXPECT_EQ(after.sources[0].n, 2);
    ASSERT_EQ(after.marks.size(), 1u);
    EXPECT_EQ(after.marks[0].reason, QStringLiteral("wind"));

    // A refused check is said on the note line and writes nothing.
    dialog.CheckTimeEdit()->setText(QStringLiteral("2026-10-25 02:30:00"));
    dialog.ReferenceEdit()->setText(QStringLiteral("94.0"));
    dialog.ReadingEdit()->setText(QStringLiteral("93.8"));
    dialog.AddCheckButton()->click();
    EXPECT_TRUE(dialog.NoteLabel()->text().contains(QStringLiteral("happens twice")));
    EXPECT_TRUE(Read(path).checks.empty());
    EXPECT_EQ(changed.count(), 2);
    dialog.CheckTimeEdit()->setText(QStringLiteral("2026-06-01 09:00:00"));
    dialog.CalibratorEdit()->setText(QStringLiteral("CAL-200 #31"));
    dialog.AddCheckButton()->click();
    // After a stored check the time is emptied and the calibrator stays, ready for the next check
    // with the same device.
    EXPECT_EQ(dialog.CheckTimeEdit()->text(), QString());
    EXPECT_EQ(dialog.CalibratorEdit()->text(), QStringLiteral("CAL-200 #31"));
    EXPECT_EQ(dialog.DriftLabel()->text(), QStringLiteral("Drift: - (it takes two checks)"));
    // The reference of 94.0 is still in its field, so the drift is the difference of the readings:
    // 94.5 - 93.8 = +0.7 dB, which is over the 0.5 dB named in the text.
    dialog.CheckTimeEdit()->setText(QStringLiteral("2026-06-01 17:00:00"));
    dialog.ReadingEdit()->setText(QStringLiteral("94.5"));
    dialog.AddCheckButton()->click();
    EXPECT_EQ(dialog.DriftLabel()->text(), QStringLiteral("Drift: +0.7 dB: more than 0.5 dB, the report warns of it"));
    ASSERT_EQ(Read(path).checks.size(), 2u);
    EXPECT_EQ(Read(path).checks[0].calibrator, QStringLiteral("CAL-200 #31"));
    // Row 1 is the later check. The reading left in the file, 938 tenths, is the 93.8 dB of the
    // first one, so the right row was removed.
    Select(dialog.CheckTable(), 1);
    dialog.RemoveCheckButton()->click();
    ASSERT_EQ(Read(path).checks.size(), 1u);
    EXPECT_EQ(Read(path).checks[0].readingTenths, 938);

    dialog.FromEdit()->setText(QStringLiteral("2026-06-01 12:00:00"));
    dialog.ToEdit()->setText(QStringLiteral("2026-06-01 12:30:00"));
    dialog.WindEdit()->setText(QStringLiteral("7.5"));
    dialog.RainBox()->setChecked(true);
    dialog.InvalidBox()->setChecked(true);
    dialog.ConditionNoteEdit()->setText(QStringLiteral("squall"));
    dialog.AddConditionButton()->click();
    ASSERT_EQ(Read(path).conditions.size(), 1u);
    // Copied out, because the contents returned by Read are gone at the end of this statement and
    // a pointer into them would dangle.
    const SurveyCondition c = Read(path).conditions[0];
    EXPECT_EQ(c.windTenths, 75);
    EXPECT_TRUE(c.rain);
    EXPECT_TRUE(c.invalid);
    // A temperature left blank is stored as absent, not as 0 degrees.
    EXPECT_FALSE(c.temperatureTenths);
    EXPECT_EQ(c.text, QStringLiteral("squall"));
    // Half an hour, 30 x 60 x 1000 ms.
    EXPECT_EQ(c.toMs - c.fromMs, 1'800'000);
    EXPECT_FALSE(dialog.RainBox()->isChecked());
    ASSERT_EQ(dialog.ConditionTable()->topLevelItemCount(), 1);
    Select(dialog.ConditionTable(), 0);
    dialog.RemoveConditionButton()->click();
    EXPECT_TRUE(Read(path).conditions.empty());
    // The seven changes are one source added and one removed, two checks added and one removed,
    // and one condition added and one removed.
    EXPECT_EQ(changed.count(), 7);
    EXPECT_TRUE(dialog.Changed());
}

TEST_F(SurveyDialogsTest, DetailsOkWritesTheFactsAndCancelKeepsThem)
{
    const QString path = MakeSurvey({kSample});
    {
        CSurveyDetailsDlg dialog(path);
        ASSERT_TRUE(dialog.IsReady());
        // Unlike sources, checks and conditions, the title is not written as it is edited; it
        // waits for OK, so reject can still drop it.
        dialog.TitleEdit()->setText(QStringLiteral("Not this"));
        dialog.reject();
        EXPECT_FALSE(dialog.Changed());
        EXPECT_EQ(Read(path).facts.title, QStringLiteral("Mill Lane"));
    }
    {
        CSurveyDetailsDlg dialog(path);
        dialog.OkButton()->click(); // nothing edited: nothing written
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_FALSE(dialog.Changed());
    }
    // Taken before the edit, to compare the time of change afterwards.
    const std::int64_t before = Read(path).facts.changedMs;
    {
        CSurveyDetailsDlg dialog(path);
        QSignalSpy changed(&dialog, &CSurveyDetailsDlg::SurveyChanged);
        dialog.TitleEdit()->setText(QStringLiteral("Mill Lane, second visit"));
        dialog.OkButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.Changed());
        EXPECT_EQ(changed.count(), 1);
    }
    const SurveyContents after = Read(path);
    EXPECT_EQ(after.facts.title, QStringLiteral("Mill Lane, second visit"));
    // Not strictly greater, because both writes can fall into the same millisecond.
    EXPECT_GE(after.facts.changedMs, before);
    // A title too long for a survey is refused by the writer; the dialog stays with the edit.
    {
        CSurveyDetailsDlg dialog(path);
        dialog.TitleEdit()->setText(QString(20000, QLatin1Char('x')));
        dialog.OkButton()->click();
        // The dialog must not close on a refusal, or the typed title would be lost. The title in
        // the file is still the one from the previous step.
        EXPECT_NE(dialog.result(), QDialog::Accepted);
        EXPECT_TRUE(dialog.NoteLabel()->text().contains(QStringLiteral("at most")));
        EXPECT_EQ(Read(path).facts.title, QStringLiteral("Mill Lane, second visit"));
    }
}

TEST_F(SurveyDialogsTest, DetailsOfAFileThatIsNoSurveyAreNotShown)
{
    // These 15 characters are how an SQLite database begins, but nothing follows them, so a check
    // of the opening text alone would be fooled.
    QFile f(Path("x.WSur"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("SQLite format 3") == 15);
    f.close();
    // The function answers false for a file it can not show, and says so once through the prompts.
    EXPECT_FALSE(EditSurveyDetails(nullptr, f.fileName()));
    ASSERT_EQ(prompts.Messages().size(), 1u);
    EXPECT_TRUE(prompts.Messages()[0].text.startsWith(QStringLiteral("File:%1\nCan not be opened!").arg(f.fileName())));
}
