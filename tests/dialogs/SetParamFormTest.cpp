/*
 * Follows a ParamBlock through SetParamForm and back. OpeningBlock picks the block to start from,
 * Show turns it into the texts and list indices of SetParamFields, and Accept turns edited fields
 * into block bytes again. Accept returns nothing when it has stored the fields; otherwise it
 * returns a message with its text, icon and control, and the block stays as it was. The duration
 * and the two checks while typing are static calls that work from the field texts alone, so they
 * can be tested without a form. The total is judged differently in two places: while typing, 40000
 * brings a message, but Accept stores it as 32512.
 */
#include "SetParamForm.h"
#include "SetParamTemplate.h"
#include "TestBlocks.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace {

namespace Id = SetParamId;
using Icon = UserPrompts::Icon;

// ---- opening and showing a block ----

TEST(SetParamFormOpen, NeverProgrammedBlockOpensAsTheDefaults)
{
    // A settingTime of 0 is what marks a block as never programmed. The rest of this block is
    // still filled in, so the test proves that the other fields are dropped for the defaults
    // rather than mixed with them. With settingTime left alone the same block comes back byte for
    // byte.
    ParamBlock junk = ProgrammedBlock();
    junk.settingTime = 0;
    EXPECT_EQ(Bytes(SetParamForm::OpeningBlock(junk)), Bytes(DefaultParamBlock()));
    EXPECT_EQ(Bytes(SetParamForm::OpeningBlock(ProgrammedBlock())), Bytes(ProgrammedBlock()));

    SetParamForm form;
    // The zero block goes through both steps, as on a first opening. Without OpeningBlock, Show
    // would raise the zeros to its own minimums, for example a total of 1 instead of the default
    // 100.
    const SetParamFields f = form.Show(SetParamForm::OpeningBlock(ZeroParamBlock()));
    EXPECT_EQ(f.address, "1");
    EXPECT_EQ(f.serial, "");
    EXPECT_EQ(f.testName, "");
    EXPECT_EQ(f.total, "100");
    EXPECT_EQ(f.interval, "5");
    EXPECT_EQ(f.intervalUnit, 0);
    EXPECT_EQ(f.workLed, 1); // period 1 s
    EXPECT_EQ(f.noiseLow, "30");
    EXPECT_EQ(f.noiseHigh, "130"); // not lowered to 100: the fields accept up to 150
    EXPECT_EQ(f.speed, 0);
    EXPECT_EQ(f.weighting, 0);
    EXPECT_EQ(f.startMode, 0);
    // 100 records at 5 s are 500 s, which is 8 minutes and 20 seconds. The text ends in a space
    // because a space follows each part, and the comparison is exact.
    EXPECT_EQ(f.duration, "8Minutes 20Seconds ");
    // Show leaves the duration in the form as well as in the returned fields, and the two must
    // agree.
    EXPECT_EQ(form.m_strDuration, f.duration);
}

// One row of the Show table: set changes a programmed block, field picks the one value to look at,
// and shown is that value as text. Having text for both strings and indices lets one table cover
// the whole form.
struct ShowCase {
    const char *name;
    std::function<void(ParamBlock &)> set;
    std::function<QString(const SetParamFields &)> field;
    QString shown;
};

// Turns a list or radio index into text so that it can stand beside the string fields in ShowCase.
QString Num(int v) { return QString::number(v); }

TEST(SetParamFormShow, ClampsAndConversionsOfEachField)
{
    // Values outside a field's range are pulled to the nearest end: address 0 shows 1 and 0xFF
    // shows 254. Limits are held in tenths and rounded before they are capped, so 305 shows 31,
    // while 1505 would round to 151 and is cut to 150. An unknown interval unit selects nothing
    // (-1), but an LED period that is not in the list, such as 7 s, falls back to index 0. Speed,
    // weighting and start mode take a value above 1 as 1. Serial and name end at their first zero;
    // a serial without one uses its full ten bytes, read as Latin-1.
    const ShowCase cases[] = {
        {"address 0 raised", [](ParamBlock &b) { b.address = 0; }, [](auto &f) { return f.address; }, "1"},
        {"address none", [](ParamBlock &b) { b.address = 0xFF; }, [](auto &f) { return f.address; }, "254"},
        {"address 254", [](ParamBlock &b) { b.address = 254; }, [](auto &f) { return f.address; }, "254"},
        {"total 0", [](ParamBlock &b) { b.totalRecords = 0; }, [](auto &f) { return f.total; }, "1"},
        {"total 40000", [](ParamBlock &b) { b.totalRecords = 40000; }, [](auto &f) { return f.total; }, "32512"},
        {"unknown unit", [](ParamBlock &b) { b.intervalUnit = 3; }, [](auto &f) { return Num(f.intervalUnit); }, "-1"},
        {"hours", [](ParamBlock &b) { b.intervalUnit = 2; }, [](auto &f) { return Num(f.intervalUnit); }, "2"},
        {"led 30 s", [](ParamBlock &b) { b.workLedPeriod = 30; }, [](auto &f) { return Num(f.workLed); }, "5"},
        {"led 7 s", [](ParamBlock &b) { b.workLedPeriod = 7; }, [](auto &f) { return Num(f.workLed); }, "0"},
        {"low rounds", [](ParamBlock &b) { b.alarmLow = 305; }, [](auto &f) { return f.noiseLow; }, "31"},
        {"high 150.4", [](ParamBlock &b) { b.alarmHigh = 1504; }, [](auto &f) { return f.noiseHigh; }, "150"},
        {"high 150.5", [](ParamBlock &b) { b.alarmHigh = 1505; }, [](auto &f) { return f.noiseHigh; }, "150"},
        {"high huge", [](ParamBlock &b) { b.alarmHigh = 65535; }, [](auto &f) { return f.noiseHigh; }, "150"},
        {"slow 7", [](ParamBlock &b) { b.sampleSpeed = 7; }, [](auto &f) { return Num(f.speed); }, "1"},
        {"weighting 2", [](ParamBlock &b) { b.weighting = 2; }, [](auto &f) { return Num(f.weighting); }, "1"},
        {"start 9", [](ParamBlock &b) { b.startMode = 9; }, [](auto &f) { return Num(f.startMode); }, "1"},
        {"serial to its 0", [](ParamBlock &b) { std::memcpy(b.serialNumber, "AB\0DEFGHIJ", 10); },
         [](auto &f) { return f.serial; }, "AB"},
        {"serial Latin-1", [](ParamBlock &b) { std::memset(b.serialNumber, 0xE9, 10); },
         [](auto &f) { return f.serial; }, QString(10, QChar(0xE9))},
        {"name to its 0", [](ParamBlock &b) { b.testName[4] = 0; }, [](auto &f) { return f.testName; }, "Work"},
    };
    // Block and form are made anew for each row, so a changed field can not carry over into the
    // next row.
    for (const ShowCase &c : cases) {
        ParamBlock block = ProgrammedBlock();
        c.set(block);
        SetParamForm form;
        EXPECT_EQ(c.field(form.Show(block)), c.shown) << c.name;
    }
}

// ---- duration and the checks while typing ----

TEST(SetParamFormDuration, TotalTimesIntervalInTheSelectedUnit)
{
    // The product has to be formed in more than 32 bits. 32512 records at 24 hours are
    // 2,809,036,800 s, above the signed limit of 2,147,483,647, and at 60 hours they are
    // 7,022,592,000 s, above the unsigned limit too. At 18 hours the 2,106,777,600 s still fit.
    // Parts that are zero are left out, so 20 x 24 hours reads as days alone, and with a negative
    // total each part carries the sign. The two texts are read by different rules: "500 records"
    // counts as 500, but "5x" as 0. A product of 0 gives an empty text.
    const struct {
        const char *total;
        const char *interval;
        int unit;
        const char *text;
    } cases[] = {
        {"100", "5", 0, "8Minutes 20Seconds "},
        {"100", "30", 1, "2Days 2Hours "},
        {"20", "24", 2, "20Days "},
        {"32512", "24", 2, "32512Days "}, // beyond a signed 32-bit count of seconds
        {"32512", "23", 2, "31157Days 8Hours "},
        {"32512", "18", 2, "24384Days "},        // still within it
        {"32512", "60", 2, "81280Days "},        // beyond 32 bits of seconds
        {"32512", "60", 1, "1354Days 16Hours "},
        {"-5", "1", 0, "-5Seconds "},              // a negative total stays negative
        {"-100", "30", 1, "-2Days -2Hours "},
        {"500 records", "1", 0, "8Minutes 20Seconds "}, // the number at the start of the field
        {"100", "5", -1, "8Minutes 20Seconds "},        // no unit: seconds
        {"", "5", 0, ""},
        {"100", "5x", 0, ""}, // an interval that is no number counts as 0
    };
    // The unit is an index: 0 seconds, 1 minutes, 2 hours. It is printed with both texts because
    // the rows have no name of their own.
    for (const auto &c : cases)
        EXPECT_EQ(SetParamForm::DurationOf(c.total, c.interval, c.unit), c.text)
            << c.total << " x " << c.interval << " unit " << c.unit;
}

TEST(SetParamFormTyping, IntervalOutsideItsUnitsRangeBringsTheMessage)
{
    // The upper end depends on the unit: 60 for seconds and minutes, 24 for hours. So 30 passes as
    // minutes but not as hours. Without a unit (-1) the limit is that of seconds. Empty text,
    // words and negative numbers get the same range message as a number that is too large.
    const struct {
        const char *text;
        int unit;
        int largest; // 0: accepted
    } cases[] = {
        {"1", 0, 0},  {"60", 0, 0},  {"0", 0, 60},    {"61", 0, 60}, {"", 0, 60},
        {"-5", 0, 60}, {"abc", 1, 60}, {"61", 1, 60}, {"60", 1, 0},  {"24", 2, 0},
        {"25", 2, 24}, {"30", 2, 24}, {"61", -1, 60},
    };
    // An empty result means the text is accepted. Those rows end at the continue, since there is
    // no message to look into.
    for (const auto &c : cases) {
        const auto message = SetParamForm::CheckIntervalTyped(c.text, c.unit);
        if (c.largest == 0) {
            EXPECT_FALSE(message) << c.text << " unit " << c.unit;
            continue;
        }
        // ASSERT rather than EXPECT, because the lines below dereference the message.
        ASSERT_TRUE(message) << c.text << " unit " << c.unit;
        // The limit from the table is put into the text, so a message with the range of the wrong
        // unit fails here even though a message did come.
        EXPECT_EQ(message->text, RangeText(1, QStringLiteral("should be between 1-%1!").arg(c.largest)));
        EXPECT_EQ(message->icon, Icon::Information);
        EXPECT_EQ(message->controlId, Id::Interval);
    }
}

TEST(SetParamFormTyping, BlockHoldingThirtyHoursOpensWithTheMessage)
{
    // A block can hold an interval that could not be typed. Show passes the 30 on unchanged
    // instead of lowering it to 24, and it is the typing check, run on the shown fields, that
    // reports it.
    ParamBlock block = ProgrammedBlock();
    block.intervalUnit = 2;
    block.intervalValue = 30;
    SetParamForm form;
    const SetParamFields f = form.Show(block);
    const auto message = SetParamForm::CheckIntervalTyped(f.interval, f.intervalUnit);
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text, RangeText(1, "should be between 1-24!"));
}

TEST(SetParamFormTyping, TotalOutsideTheListsRangeBringsStringSix)
{
    // The whole text has to be a number here, so "12x" is refused, although Accept would take the
    // leading digits of such a total. 32513 is the first value past the upper end.
    for (const char *text : {"40000", "32513", "0", "", "12x"}) {
        const auto message = SetParamForm::CheckTotalTyped(text);
        ASSERT_TRUE(message) << text;
        EXPECT_EQ(message->text, RangeText(2, "should be between 1-32512!"));
        EXPECT_EQ(message->icon, Icon::Information);
        EXPECT_EQ(message->controlId, Id::Total);
    }
    // Both ends of the range belong to it, and a leading space does no harm.
    for (const char *text : {"1", "32512", " 500"})
        EXPECT_FALSE(SetParamForm::CheckTotalTyped(text)) << text;
}

// ---- OK ----

class SetParamFormAccept : public ::testing::Test
{
protected:
    // The fields start as Show gives them for the programmed block. A test then edits just what it
    // is about, and the remaining fields are known to pass Accept.
    SetParamFormAccept() : opened(ProgrammedBlock()), fields(form.Show(opened)) {}

    // The order of these three members matters. C++ initialises them as declared, not as listed in
    // the constructor, and fields is made by calling Show on form with opened. Moving fields up
    // would use both before they exist.
    ParamBlock opened;
    SetParamForm form;
    SetParamFields fields;
};

TEST_F(SetParamFormAccept, UntouchedFieldsKeepEveryByteButTheSpareWord)
{
    // Accept gets a block that already holds the opened values and changes it in place. The spare
    // word is the one place it writes without an edit: it becomes 0. settingTime is not touched by
    // Accept, or the bytes would differ.
    ParamBlock block = opened;
    ASSERT_FALSE(form.Accept(fields, block));
    ParamBlock expected = opened;
    expected.spareWord = 0;
    EXPECT_EQ(Bytes(block), Bytes(expected));
}

TEST_F(SetParamFormAccept, LimitsAreStoredInTenths)
{
    // The fields are in whole dB and the block in tenths, so 35 becomes 350 and 80 becomes 800.
    fields.noiseLow = "35";
    fields.noiseHigh = "80";
    ParamBlock block = opened;
    ASSERT_FALSE(form.Accept(fields, block));
    EXPECT_EQ(block.alarmLow, 350);
    EXPECT_EQ(block.alarmHigh, 800);

    // The second Accept runs on the block the first one wrote. The low limit stays at 35, so the
    // pair still passes the check that low is below high.
    fields.noiseHigh = "150"; // the top of the range is stored as entered
    ASSERT_FALSE(form.Accept(fields, block));
    EXPECT_EQ(block.alarmHigh, 1500);
}

// One row of the storing table: edit changes the shown fields, and expect makes the same change by
// hand on a copy of the opened block.
struct StoreCase {
    const char *name;
    std::function<void(SetParamFields &)> edit;
    std::function<void(ParamBlock &)> expect; // changes against the opened block
};

TEST_F(SetParamFormAccept, EachFieldRule)
{
    // A total is never refused at OK: it is pulled into 1 to 32512, and the digits at its start
    // count, so " 77abc" stores 77. A missing choice (-1) stores 0 for the unit and the LED
    // period, and an LED index past the list takes its last entry, 60 s. A short serial or name
    // writes its characters and one zero; what stood behind them stays, so "AB" leaves the old
    // tail 0012345. The byte literals are split after \0 because digits following it would be read
    // as part of the octal escape.
    const StoreCase cases[] = {
        {"address", [](auto &f) { f.address = " 12 "; }, [](ParamBlock &b) { b.address = 12; }},
        {"24 hours", [](auto &f) { f.interval = "24"; f.intervalUnit = 2; },
         [](ParamBlock &b) { b.intervalValue = 24; b.intervalUnit = 2; }},
        {"no unit", [](auto &f) { f.intervalUnit = -1; }, [](ParamBlock &b) { b.intervalUnit = 0; }},
        {"total 40000", [](auto &f) { f.total = "40000"; }, [](ParamBlock &b) { b.totalRecords = 32512; }},
        {"total 0", [](auto &f) { f.total = "0"; }, [](ParamBlock &b) { b.totalRecords = 1; }},
        {"total -5", [](auto &f) { f.total = "-5"; }, [](ParamBlock &b) { b.totalRecords = 1; }},
        {"total leading", [](auto &f) { f.total = " 77abc"; }, [](ParamBlock &b) { b.totalRecords = 77; }},
        {"total long", [](auto &f) { f.total = "000000000000000000012"; }, [](ParamBlock &b) { b.totalRecords = 1; }},
        {"led 10 s", [](auto &f) { f.workLed = 3; }, [](ParamBlock &b) { b.workLedPeriod = 10; }},
        {"led none", [](auto &f) { f.workLed = -1; }, [](ParamBlock &b) { b.workLedPeriod = 0; }},
        {"led beyond", [](auto &f) { f.workLed = 9; }, [](ParamBlock &b) { b.workLedPeriod = 60; }},
        {"radios", [](auto &f) { f.speed = 1; f.weighting = 1; f.startMode = 1; },
         [](ParamBlock &b) { b.sampleSpeed = 1; b.weighting = 1; b.startMode = 1; }},
        {"short serial", [](auto &f) { f.serial = "AB"; },
         [](ParamBlock &b) { std::memcpy(b.serialNumber, "AB\0" "0012345", 10); }},
        {"serial Latin-1", [](auto &f) { f.serial = QString(10, QChar(0x00FF)); },
         [](ParamBlock &b) { std::memset(b.serialNumber, 0xFF, 10); }},
        {"serial U+0001", [](auto &f) { f.serial = QString(1, QChar(0x0001)); },
         [](ParamBlock &b) { std::memcpy(b.serialNumber, "\x01\0" "00012345", 10); }},
        {"short name", [](auto &f) { f.testName = "Q"; },
         [](ParamBlock &b) { b.testName[0] = 'Q'; b.testName[1] = 0; }},
        {"name of pairs", [](auto &f) { f.testName = QStringLiteral("\U0001F600").repeated(9); },
         [](ParamBlock &b) {
             // U+1F600 takes two UTF-16 units, 0xD83D and 0xDE00, so nine of them fill the 18
             // units exactly. No unit is left for a closing zero.
             for (int i = 0; i < 18; i += 2) {
                 b.testName[i] = 0xD83D;
                 b.testName[i + 1] = 0xDE00;
             }
         }},
        {"low just below high", [](auto &f) { f.noiseLow = "39"; f.noiseHigh = "40"; },
         [](ParamBlock &b) { b.alarmLow = 390; b.alarmHigh = 400; }},
        {"full name", [](auto &f) { f.testName = QString(18, QChar(0x4E2D)); },
         [](ParamBlock &b) {
             for (int i = 0; i < 18; ++i)
                 b.testName[i] = 0x4E2D; // the name sits at an odd offset: no references into it
         }},
    };
    // Each row starts again from the untouched fields and the opened block. Comparing the whole
    // block, not just the edited member, also catches a rule that writes into a neighbouring
    // field.
    for (const StoreCase &c : cases) {
        SetParamFields edited = fields;
        c.edit(edited);
        ParamBlock block = opened;
        ASSERT_FALSE(form.Accept(edited, block)) << c.name;
        ParamBlock expected = opened;
        // The spare word is cleared first, as Accept does it for every row here.
        expected.spareWord = 0;
        c.expect(expected);
        EXPECT_EQ(Bytes(block), Bytes(expected)) << c.name;
    }
}

TEST_F(SetParamFormAccept, FailedCheckGivesOneMessageAndLeavesTheBlock)
{
    // The rows also fix the order of the checks. A bad address is reported before a bad low limit.
    // A name is counted in characters first and in units second: 17 letters and a pair are 18
    // characters but 19 units and get the longer message, while a pair and 18 letters are already
    // 19 characters and get the short one. Positions in messages start at 1; the serial counts a
    // pair as one character, so "A", a pair, "B" names character 2. Equal limits are refused like
    // crossed ones, even 0 and 0.
    const struct {
        const char *name;
        std::function<void(SetParamFields &)> edit;
        int controlId;
        Icon icon;
        QString text;
    } cases[] = {
        {"address 0", [](auto &f) { f.address = "0"; }, Id::Address, Icon::Warning,
         "Please enter an integer between 1 and 254."},
        {"address 255", [](auto &f) { f.address = "255"; }, Id::Address, Icon::Warning,
         "Please enter an integer between 1 and 254."},
        {"address text", [](auto &f) { f.address = "1a"; }, Id::Address, Icon::Warning, "Please enter an integer."},
        {"low 151", [](auto &f) { f.noiseLow = "151"; }, Id::NoiseLow, Icon::Warning,
         "Please enter an integer between 0 and 150."},
        {"high -1", [](auto &f) { f.noiseHigh = "-1"; }, Id::NoiseHigh, Icon::Warning,
         "Please enter an integer between 0 and 150."},
        {"high empty", [](auto &f) { f.noiseHigh = ""; }, Id::NoiseHigh, Icon::Warning, "Please enter an integer."},
        {"interval 300 s", [](auto &f) { f.interval = "300"; }, Id::Interval, Icon::Information,
         RangeText(1, "should be between 1-60!")},
        {"interval 25 h", [](auto &f) { f.interval = "25"; f.intervalUnit = 2; }, Id::Interval, Icon::Information,
         RangeText(1, "should be between 1-24!")},
        {"30 h after a unit change", [](auto &f) { f.interval = "30"; f.intervalUnit = 2; }, Id::Interval,
         Icon::Information, RangeText(1, "should be between 1-24!")},
        {"interval 0", [](auto &f) { f.interval = "0"; }, Id::Interval, Icon::Information,
         RangeText(1, "should be between 1-60!")},
        {"serial 11", [](auto &f) { f.serial = "ABCDEFGHIJK"; }, Id::Serial, Icon::Warning,
         "Please enter no more than 10 characters."},
        {"name 19", [](auto &f) { f.testName = QString(19, u'n'); }, Id::TestName, Icon::Warning,
         "Please enter no more than 18 characters."},
        {"serial U+0141", [](auto &f) { f.serial = QStringLiteral("AB\u0141"); }, Id::Serial, Icon::Warning,
         "Please enter the serial number in characters U+0001 to U+00FF only: character 3, U+0141, cannot be stored."},
        {"serial U+0100", [](auto &f) { f.serial = QStringLiteral("\u0100"); }, Id::Serial, Icon::Warning,
         "Please enter the serial number in characters U+0001 to U+00FF only: character 1, U+0100, cannot be stored."},
        {"serial U+4E00", [](auto &f) { f.serial = QStringLiteral("12\u4E00"); }, Id::Serial, Icon::Warning,
         "Please enter the serial number in characters U+0001 to U+00FF only: character 3, U+4E00, cannot be stored."},
        {"serial U+0000", [](auto &f) { f.serial = QString(QChar(0)); }, Id::Serial, Icon::Warning,
         "Please enter the serial number in characters U+0001 to U+00FF only: character 1, U+0000, cannot be stored."},
        {"serial pair", [](auto &f) { f.serial = QStringLiteral("A\U0001F600B"); }, Id::Serial, Icon::Warning,
         "Please enter the serial number in characters U+0001 to U+00FF only: character 2, U+1F600, cannot be stored."},
        {"name pair cut", [](auto &f) { f.testName = QString(17, u'n') + QChar(0xD83D); }, Id::TestName, Icon::Warning,
         "Please enter the test name whole: unit 18, U+D83D, is half a character whose other half is missing."},
        {"name low half", [](auto &f) { f.testName = QString(QChar(0xDE00)) + u'n'; }, Id::TestName, Icon::Warning,
         "Please enter the test name whole: unit 1, U+DE00, is half a character whose other half is missing."},
        {"name pair over", [](auto &f) { f.testName = QString(17, u'n') + QStringLiteral("\U0001F600"); }, Id::TestName,
         Icon::Warning,
         "Please enter no more than 18 UTF-16 units: the test name takes 19 (character 18, U+1F600, takes two)."},
        {"name 19 with a pair", [](auto &f) { f.testName = QStringLiteral("\U0001F600") + QString(18, u'n'); },
         Id::TestName, Icon::Warning, "Please enter no more than 18 characters."},
        {"name U+0000", [](auto &f) { f.testName = QStringLiteral("ab") + QChar(0) + u'c'; }, Id::TestName,
         Icon::Warning, "Please enter the test name without U+0000: unit 3 would end the stored name there."},
        {"low above high", [](auto &f) { f.noiseLow = "85"; f.noiseHigh = "40"; }, Id::NoiseLow, Icon::Warning,
         "Please enter a low limit below the high limit: 85 dB is not below 40 dB."},
        {"low at high", [](auto &f) { f.noiseLow = "40"; f.noiseHigh = "40"; }, Id::NoiseLow, Icon::Warning,
         "Please enter a low limit below the high limit: 40 dB is not below 40 dB."},
        {"both 0", [](auto &f) { f.noiseLow = "0"; f.noiseHigh = "0"; }, Id::NoiseLow, Icon::Warning,
         "Please enter a low limit below the high limit: 0 dB is not below 0 dB."},
        {"first field wins", [](auto &f) { f.noiseLow = "151"; f.address = "0"; }, Id::Address, Icon::Warning,
         "Please enter an integer between 1 and 254."},
    };
    for (const auto &c : cases) {
        // The valid low limit of 35 is set before the row's own edit, so that rows about the low
        // limit can still replace it.
        SetParamFields edited = fields;
        edited.noiseLow = "35"; // an accepted edit before the failing one must not leak through
        c.edit(edited);
        ParamBlock block = opened;
        // The message is tested before its members are read. ASSERT ends the whole test at the
        // first row that brings none.
        const auto message = form.Accept(edited, block);
        ASSERT_TRUE(message) << c.name;
        EXPECT_EQ(message->controlId, c.controlId) << c.name;
        EXPECT_EQ(message->icon, c.icon) << c.name;
        EXPECT_EQ(message->text, c.text) << c.name;
        // Nothing may be stored before the last check has passed. If Accept wrote field by field,
        // the low limit of 35 would show up here as 350 in rows that fail for another reason.
        EXPECT_EQ(Bytes(block), Bytes(opened)) << c.name;
    }
}

} // namespace
