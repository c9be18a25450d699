/*
 * Drives the parameter dialog through its controls and compares the block it leaves in m_block
 * byte for byte, along with the messages it raises. The fixture sends those messages to a
 * RecordingPrompts, so a test reads them as a list instead of facing a message box. A test puts a
 * block into m_block, shows or runs the dialog, types and clicks, then looks at the controls, the
 * prompts and the block. Typed values stay in the controls until OK accepts all of them, so a
 * refused OK has to leave m_block as it was.
 */
#include "CSetParamDlg.h"
#include "DialogUnits.h"
#include "RecordingPrompts.h"
#include "SetParamTemplate.h"
#include "TestBlocks.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cstring>

namespace {

namespace Id = SetParamId;

// Members are destroyed in reverse order: the dialog goes first, while the prompts are still
// redirected, and the recorder goes last because scoped holds a pointer to it.
class SetParamDlgTest : public ::testing::Test
{
protected:
    // A wrong id or type is reported as a failure but still returns null, and the helpers below
    // dereference the result at once, so the id has to match the type asked for.
    template <typename T>
    T *Ctl(int id) const
    {
        T *widget = qobject_cast<T *>(dlg->Control(id));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return widget;
    }
    QLineEdit *Edit(int id) const { return Ctl<QLineEdit>(id); }
    QComboBox *Combo(int id) const { return Ctl<QComboBox>(id); }
    bool Checked(int id) const { return Ctl<QRadioButton>(id)->isChecked(); }

    // Replaces a field's text keystroke by keystroke, as the user would.
    static void Retype(QLineEdit *edit, const QString &text)
    {
        // The first key replaces the selected text, so the field is never empty in between, and
        // every intermediate text passes through the typing checks: "61" is checked as "6" and
        // then as "61". An empty text would send no key and leave the field unchanged.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    void Click(int id) const { QTest::mouseClick(Ctl<QAbstractButton>(id), Qt::LeftButton); }

    // The block has to be in place before the dialog is shown, since that is when the controls
    // take their values from it.
    void Open(const ParamBlock &block)
    {
        dlg->m_block = block;
        dlg->show();
    }

    RecordingPrompts prompts;
    ScopedPrompts scoped{&prompts};
    std::unique_ptr<CSetParamDlg> dlg = std::make_unique<CSetParamDlg>();
};

TEST_F(SetParamDlgTest, ControlsSitWhereTheTemplatePutsThem)
{
    const DialogTemplate &tpl = SetParamTemplate();
    const DialogUnits units = DialogUnits::OfFont(dlg->font());
    ASSERT_GT(units.BaseX(), 3);
    ASSERT_GT(units.BaseY(), 8);
    EXPECT_EQ(dlg->windowTitle(), "Set Parameters");
    EXPECT_EQ(dlg->size(), QSize(units.ToPixelsX(tpl.width), units.ToPixelsY(tpl.height)));

    int placed = 0;
    for (const ControlTemplate &c : tpl.controls) {
        // Controls without an id cannot be looked up, so they are neither checked nor counted.
        if (c.id == Id::None)
            continue;
        QWidget *widget = dlg->Control(c.id);
        ASSERT_NE(widget, nullptr) << c.id;
        const bool combo = c.kind == ControlKind::EditCombo || c.kind == ControlKind::DropDownList;
        // In a Windows dialog template the height of a combo box includes its dropped list, so the
        // closed height is expected for these instead.
        EXPECT_EQ(widget->geometry(), units.ToPixels(c.x, c.y, c.width, combo ? kClosedComboHeight : c.height)) << c.id;
        ++placed;
    }
    // Without the count, the loop would also pass on a template that had lost controls.
    EXPECT_EQ(placed, 24);
    // Template texts reach the controls, mnemonics included.
    EXPECT_EQ(Ctl<QPushButton>(Id::Ok)->text(), "&OK");
    EXPECT_TRUE(Ctl<QPushButton>(Id::Ok)->isDefault());
    EXPECT_EQ(Ctl<QPushButton>(Id::Default)->text(), "Default");
    EXPECT_EQ(Ctl<QRadioButton>(Id::StartImmediately)->text(), "Immediately");
    EXPECT_EQ(Ctl<QLabel>(Id::NoiseAlarmLabel)->text(), "Noise Alarm:");
    EXPECT_TRUE(Edit(Id::CurrentTime)->isReadOnly());
    EXPECT_TRUE(Combo(Id::Total)->isEditable());
    EXPECT_FALSE(Combo(Id::IntervalUnit)->isEditable());
}

TEST_F(SetParamDlgTest, NeverProgrammedBlockOpensAsTheDefaultsAndTheClockTicks)
{
    Open(ZeroParamBlock());
    // A block of zeros is replaced in m_block as soon as the dialog opens, before any edit or OK.
    EXPECT_EQ(Bytes(dlg->m_block), Bytes(DefaultParamBlock()));
    EXPECT_EQ(Edit(Id::Address)->text(), "1");
    EXPECT_EQ(Edit(Id::Serial)->text(), "");
    EXPECT_EQ(Edit(Id::TestName)->text(), "");
    EXPECT_EQ(Combo(Id::Total)->currentText(), "100");
    EXPECT_EQ(Edit(Id::Interval)->text(), "5");
    EXPECT_EQ(Combo(Id::IntervalUnit)->currentText(), "Sec");
    EXPECT_EQ(Edit(Id::NoiseLow)->text(), "30");
    EXPECT_EQ(Edit(Id::NoiseHigh)->text(), "130");
    EXPECT_TRUE(Checked(Id::SpeedFast));
    EXPECT_TRUE(Checked(Id::WeightingA));
    EXPECT_TRUE(Checked(Id::StartManual));
    // 100 records 5 seconds apart are 500 seconds.
    EXPECT_EQ(Ctl<QLabel>(Id::Duration)->text(), "8Minutes 20Seconds ");
    EXPECT_TRUE(prompts.Texts().isEmpty());

    QComboBox *total = Combo(Id::Total);
    ASSERT_EQ(total->count(), 11);
    EXPECT_EQ(total->itemText(0), "20");
    EXPECT_EQ(total->itemText(10), "32512");
    QComboBox *led = Combo(Id::WorkLed);
    // This box stays hidden but is still filled and set, so its contents are checked although the
    // user does not see them.
    EXPECT_FALSE(led->isVisible());
    EXPECT_EQ(led->count(), 7);
    EXPECT_EQ(led->currentText(), "Testing");

    QLineEdit *clock = Edit(Id::CurrentTime);
    EXPECT_TRUE(clock->text().isEmpty()) << "empty until the first tick";
    // qWaitFor keeps the event loop running, which the clock's tick needs; a plain sleep would
    // leave the field empty.
    ASSERT_TRUE(QTest::qWaitFor([clock] { return !clock->text().isEmpty(); }, 3000));
    // The time itself differs on each run, so the form alone is checked.
    EXPECT_TRUE(QRegularExpression("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d$").match(clock->text()).hasMatch())
        << clock->text().toStdString();
}

TEST_F(SetParamDlgTest, BlockWithThirtyHoursOpensWithTheIntervalMessage)
{
    ParamBlock block = ProgrammedBlock();
    // The dialog shows 0xFF as 254, the highest address it accepts. Unit 2 is Hour, where the
    // interval ends at 24, so 30 is out of range on opening.
    block.address = 0xFF;
    block.intervalUnit = 2;
    block.intervalValue = 30;
    Open(block);
    EXPECT_EQ(Edit(Id::Address)->text(), "254");
    // This has to stop the test on a mismatch, because the next line reads the first message.
    ASSERT_EQ(prompts.Texts(), QStringList{RangeText(1, "should be between 1-24!")});
    EXPECT_EQ(prompts.Messages()[0].icon, UserPrompts::Icon::Information);
    EXPECT_EQ(dlg->focusWidget(), Edit(Id::Interval));
}

TEST_F(SetParamDlgTest, EditsMadeThroughTheControlsBuildTheBlockByteForByte)
{
    const ParamBlock opened = ProgrammedBlock();
    Open(opened);
    ASSERT_TRUE(prompts.Texts().isEmpty());

    Retype(Edit(Id::Address), "17");
    Retype(Edit(Id::Serial), "ZX-9");
    Retype(Edit(Id::TestName), QStringLiteral("Night shift 2"));
    Retype(Combo(Id::Total)->lineEdit(), "2500");
    Retype(Edit(Id::Interval), "12");
    // The unit starts at Sec, so two steps down reach Hour. The 12 typed before is within the
    // range of each of the three units, and no message appears on the way.
    QTest::keyClick(Combo(Id::IntervalUnit), Qt::Key_Down); // Min
    QTest::keyClick(Combo(Id::IntervalUnit), Qt::Key_Down); // Hour
    Retype(Edit(Id::NoiseLow), "35");
    Retype(Edit(Id::NoiseHigh), "80");
    Click(Id::SpeedSlow);
    Click(Id::WeightingC);
    Click(Id::StartImmediately);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('|').toStdString();
    EXPECT_EQ(Ctl<QLabel>(Id::Duration)->text(), "1250Days "); // 2500 × 12 h

    Click(Id::Ok);
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_FALSE(dlg->isVisible());

    ParamBlock expected = opened;
    expected.address = 17;
    std::memcpy(expected.serialNumber, "ZX-9", 5); // its 0, then the old "12345" stays
    const QString name = QStringLiteral("Night shift 2");
    for (qsizetype i = 0; i < name.size(); ++i)
        expected.testName[i] = name.at(i).unicode();
    // The name gets one terminator and no padding, so units after it keep what the opened block
    // held; the comparison covers them too.
    expected.testName[name.size()] = 0;
    expected.totalRecords = 2500;
    expected.intervalValue = 12;
    expected.intervalUnit = 2;
    // Limits are typed in whole dB and stored in tenths.
    expected.alarmLow = 350;
    expected.alarmHigh = 800;
    expected.sampleSpeed = 1;
    expected.weighting = 1;
    expected.startMode = 1;
    // OK writes 0 here whatever the opened block held, so the expected block has to be cleared to
    // match.
    expected.spareWord = 0;
    EXPECT_EQ(Bytes(dlg->m_block), Bytes(expected));
}

TEST_F(SetParamDlgTest, TheTotalIsWhatWasTypedNotAListEntryBeginningWithIt)
{
    Open(ProgrammedBlock());
    QLineEdit *total = Combo(Id::Total)->lineEdit();
    // A completing combo box would turn "3" into "32512", an entry of the list, and the logger
    // would be set to a total nobody typed.
    for (const char *typed : {"5", "3", "10", "25"}) {
        Retype(total, typed);
        EXPECT_EQ(total->text(), typed);
    }
    EXPECT_EQ(Ctl<QLabel>(Id::Duration)->text().isEmpty(), false);
    prompts.Clear();
    Click(Id::Ok);
    EXPECT_TRUE(prompts.Texts().isEmpty()) << prompts.Texts().join('|').toStdString();
    EXPECT_EQ(int(dlg->m_block.totalRecords), 25);
}

TEST_F(SetParamDlgTest, AFixedSizeDialogOffersOnlyItsCloseButton)
{
    const Qt::WindowFlags flags = dlg->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(flags & Qt::CustomizeWindowHint); // without it the window manager adds its own
}

TEST_F(SetParamDlgTest, TypingChecksReportAndKeepTheTypedText)
{
    Open(ProgrammedBlock());
    Retype(Edit(Id::Interval), "61"); // "6" is fine, "61" is not
    ASSERT_EQ(prompts.Texts(), QStringList{RangeText(1, "should be between 1-60!")});
    EXPECT_EQ(Edit(Id::Interval)->text(), "61");
    EXPECT_EQ(dlg->focusWidget(), Edit(Id::Interval));
    // The 2000 records of the opened block times 6 seconds are 12000 seconds. The refused 61 stays
    // in the field but does not reach the duration.
    EXPECT_EQ(Ctl<QLabel>(Id::Duration)->text(), "3Hours 20Minutes ") << "from \"6\", the last accepted";

    prompts.Clear();
    QComboBox *total = Combo(Id::Total);
    // 4, 40, 400 and 4000 are all in range, so just the last key raises a message.
    Retype(total->lineEdit(), "40000");
    ASSERT_EQ(prompts.Texts(), QStringList{RangeText(2, "should be between 1-32512!")});
    EXPECT_EQ(total->currentText(), "40000");
    // In an editable combo box the focus may be reported on the box or on its inner line edit, so
    // either is accepted.
    EXPECT_TRUE(dlg->focusWidget() == total || dlg->focusWidget() == total->lineEdit())
        << dlg->focusWidget()->metaObject()->className();

    // Choosing an item of the list refreshes the duration from that item.
    prompts.Clear();
    // A valid interval has to be back first, so that the duration below, 20 records times 6
    // seconds, can be worked out again.
    Retype(Edit(Id::Interval), "6");
    total->setFocus();
    QTest::keyClick(total, Qt::Key_Down); // from no item chosen to the first, "20"
    EXPECT_EQ(total->currentText(), "20");
    EXPECT_EQ(Ctl<QLabel>(Id::Duration)->text(), "2Minutes ");
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(SetParamDlgTest, FailedCheckOnOkKeepsTheDialogOpen)
{
    const ParamBlock opened = ProgrammedBlock();
    Open(opened);
    // A valid edit made before the bad one: if OK stored fields one by one as it checked them,
    // this 35 would already be in the block when the address is refused.
    Retype(Edit(Id::NoiseLow), "35");
    Retype(Edit(Id::Address), "0");
    Click(Id::Ok);
    ASSERT_EQ(prompts.Texts(), QStringList{"Please enter an integer between 1 and 254."});
    EXPECT_EQ(prompts.Messages()[0].icon, UserPrompts::Icon::Warning);
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->focusWidget(), Edit(Id::Address));
    EXPECT_EQ(Bytes(dlg->m_block), Bytes(opened));

    // An interval out of range on OK is refused too, not cut to its low byte. 30 minutes
    // turned into 30 hours by a change of unit passes the typing check but not OK.
    Retype(Edit(Id::Address), "3");
    Retype(Edit(Id::Interval), "30");
    QTest::keyClick(Combo(Id::IntervalUnit), Qt::Key_Down);
    QTest::keyClick(Combo(Id::IntervalUnit), Qt::Key_Down);
    ASSERT_EQ(Combo(Id::IntervalUnit)->currentText(), "Hour");
    prompts.Clear();
    Click(Id::Ok);
    // The unit is now Hour, so OK measures the unchanged 30 against 24; the focus goes to the
    // interval, not to the unit that was changed.
    ASSERT_EQ(prompts.Texts(), QStringList{RangeText(1, "should be between 1-24!")});
    EXPECT_TRUE(dlg->isVisible());
    EXPECT_EQ(dlg->focusWidget(), Edit(Id::Interval));
    EXPECT_EQ(Bytes(dlg->m_block), Bytes(opened));
}

TEST_F(SetParamDlgTest, TextsAndLimitsTheInstrumentCannotHoldAreRefusedOnOk)
{
    const ParamBlock opened = ProgrammedBlock();
    Open(opened);
    struct Case {
        int field;
        QString typed;
        QString message;
    };
    const Case cases[] = {
        {Id::Serial, QStringLiteral("SN\u4E00"),
         "Please enter the serial number in characters U+0001 to U+00FF only: character 3, U+4E00, cannot be stored."},
        // 17 letters and a character beyond U+FFFF: the field's 18 units keep half of it.
        {Id::TestName, QString(17, u'n') + QStringLiteral("\U0001F600"),
         "Please enter the test name whole: unit 18, U+D83D, is half a character whose other half is missing."},
        {Id::NoiseLow, QStringLiteral("85"), "Please enter a low limit below the high limit: 85 dB is not below 40 dB."},
    };
    // Low limits are checked against this one: 85 fails against 40, and the 35 put in its place at
    // the end passes.
    Retype(Edit(Id::NoiseHigh), "40");
    for (const Case &c : cases) {
        Edit(c.field)->selectAll();
        Edit(c.field)->insert(c.typed); // as a paste: the field's length limit applies
        prompts.Clear();
        Click(Id::Ok);
        ASSERT_EQ(prompts.Texts(), QStringList{c.message}) << c.field;
        EXPECT_EQ(prompts.Messages()[0].icon, UserPrompts::Icon::Warning);
        EXPECT_TRUE(dlg->isVisible());
        EXPECT_EQ(dlg->focusWidget(), Edit(c.field));
        EXPECT_EQ(Bytes(dlg->m_block), Bytes(opened));
        // Puts an acceptable text back, so that the next round is refused for its own field and
        // the OK after the loop can succeed. The limit needs a number, the other two take any
        // short text.
        Retype(Edit(c.field), c.field == Id::NoiseLow ? QStringLiteral("35") : QStringLiteral("ok"));
    }
    prompts.Clear();
    Click(Id::Ok);
    EXPECT_TRUE(prompts.Texts().isEmpty());
    EXPECT_EQ(dlg->m_block.alarmLow, 350);
    EXPECT_EQ(dlg->m_block.alarmHigh, 400);
}

TEST_F(SetParamDlgTest, DefaultClearsSerialAndNameAndCancelLeavesTheCallersBlock)
{
    const ParamBlock callers = ProgrammedBlock();
    dlg->m_block = callers;
    // exec() blocks, so the steps are queued first and run once its event loop starts. The lambda
    // has to close the dialog itself, or exec() would not return.
    QTimer::singleShot(0, dlg.get(), [this] {
        Click(Id::Default);
        EXPECT_EQ(Edit(Id::Serial)->text(), "");
        EXPECT_EQ(Edit(Id::TestName)->text(), "");
        EXPECT_EQ(Edit(Id::Address)->text(), "1");
        EXPECT_EQ(Combo(Id::Total)->currentText(), "100");
        EXPECT_EQ(Edit(Id::NoiseHigh)->text(), "130");
        // Default writes to m_block at once, unlike typed edits, which wait for OK. After a Cancel
        // the block alone therefore does not tell whether the user accepted; the result of exec()
        // does.
        EXPECT_EQ(Bytes(dlg->m_block), Bytes(DefaultParamBlock()));
        Click(Id::Cancel);
    });
    EXPECT_EQ(dlg->exec(), QDialog::Rejected);
    EXPECT_EQ(Bytes(callers), Bytes(ProgrammedBlock()));
    EXPECT_TRUE(prompts.Texts().isEmpty());
}

TEST_F(SetParamDlgTest, ModalRunEndsWithOkAndTheBlockForTheCaller)
{
    dlg->m_block = ProgrammedBlock();
    QTimer::singleShot(0, dlg.get(), [this] {
        Retype(Edit(Id::NoiseHigh), "125");
        QTest::keyClick(Edit(Id::NoiseHigh), Qt::Key_Return); // Enter presses the default button
    });
    ASSERT_EQ(dlg->exec(), QDialog::Accepted);
    ParamBlock expected = ProgrammedBlock();
    expected.alarmHigh = 1250;
    // Even with a single field edited, OK clears this word as well, so the block that comes back
    // can differ from the opened one in more than the edit.
    expected.spareWord = 0;
    EXPECT_EQ(Bytes(dlg->m_block), Bytes(expected));
}

} // namespace
