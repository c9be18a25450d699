// The meter's arithmetic without a widget: lit segments, glyph places, annunciators, face
// placement, form layout and dialog units.

#include "CommandIds.h"
#include "DialogUnits.h"
#include "MeterForm.h"
#include "MeterGeometry.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>

namespace {

// Checks the functions behind the meter display by feeding them plain numbers and texts and
// comparing the results with fixed pixel positions, segment numbers and command ids. Two tables of
// cases drive parameterised tests, one for readings and one for speed and weighting codes; the
// remaining tests spell their cases out in place. No widget is created and the tests share no
// state, so they can run in any order. The expected numbers are literals, so a change to the
// geometry must be matched here by hand.
struct SegmentCase {
    double reading;
    int last; // -1: nothing lit
};

// GoogleTest finds this overload through the argument's type and uses it to show the parameter;
// without it a failing case would be shown as raw bytes.
void PrintTo(const SegmentCase &c, std::ostream *os) { *os << c.reading << " dB"; }

class LastLitSegmentTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(LastLitSegmentTest, FollowsTwoDecibelsPerSegmentFromThirty)
{
    const SegmentCase c = GetParam();
    EXPECT_EQ(LastLitSegment(c.reading), c.last) << c.reading;
    // The width 5 is a minimum, so 65.3 becomes " 65.3" and 6553.5 keeps its six characters. The
    // text route must cope with leading blanks and still agree with the numeric one.
    EXPECT_EQ(LastLitSegmentOfText(QString::asprintf("%5.1f", c.reading)), c.last) << c.reading;
}

// The expected values fit (reading - 30) / 2 + 0.5 cut toward zero: 65.3 gives 18.15, so 18, and
// 30.9 gives 0.95, so 0. Cutting toward zero is also why 27.1, at -0.95, still lights segment 0
// while 27.0, at exactly -1, lights nothing. Lower readings stay at -1 and higher ones stop at 50.
INSTANTIATE_TEST_SUITE_P(Readings, LastLitSegmentTest,
                         ::testing::Values(SegmentCase{30.0, 0}, SegmentCase{30.9, 0}, SegmentCase{31.0, 1},
                                           SegmentCase{65.3, 18}, SegmentCase{128.9, 49}, SegmentCase{129.0, 50},
                                           SegmentCase{130.0, 50}, SegmentCase{131.0, 50}, SegmentCase{6553.5, 50},
                                           SegmentCase{28.0, 0}, SegmentCase{27.1, 0}, SegmentCase{27.0, -1},
                                           SegmentCase{20.0, -1}, SegmentCase{0.0, -1}));

TEST(MeterGeometry, TextThatIsNoNumberLightsNothing)
{
    // A null string and a placeholder of dashes give the same -1 as a reading that is too low, so
    // callers need no separate error case.
    EXPECT_EQ(LastLitSegmentOfText(QString()), -1);
    EXPECT_EQ(LastLitSegmentOfText(QStringLiteral("--.-")), -1);
}

// Segment 0 carries a dot of its own, so the count is last / 10 + 1: 9 gives 1, 10 gives 2 and 50
// gives 6. Only -1 gives no dot.
TEST(MeterGeometry, DotsMarkEveryTenthSegmentReached)
{
    EXPECT_EQ(LitDotCount(-1), 0);
    EXPECT_EQ(LitDotCount(0), 1);
    EXPECT_EQ(LitDotCount(9), 1);
    EXPECT_EQ(LitDotCount(10), 2);
    EXPECT_EQ(LitDotCount(50), 6);
}

TEST(MeterGeometry, ClockCellsOfTwentyThreeFiftyNineOhSeven)
{
    const auto glyphs = ClockGlyphs(QStringLiteral("31/12/2023 23:59:07"));
    // The loop below runs to glyphs.size() but indexes a table of eight, so a wrong count has to
    // stop the test here.
    ASSERT_EQ(glyphs.size(), 8u);
    const struct {
        MeterGlyph::Kind kind;
        int digit, x;
    } expected[] = {{MeterGlyph::Digit, 2, 113},     {MeterGlyph::Digit, 3, 132},     {MeterGlyph::Separator, -1, 151},
                    {MeterGlyph::Digit, 5, 164},     {MeterGlyph::Digit, 9, 183},     {MeterGlyph::Separator, -1, 202},
                    {MeterGlyph::Digit, 0, 215},     {MeterGlyph::Digit, 7, 234}};
    // A digit moves the next cell 19 pixels on and a separator 13, as in 132 to 151 and 151 to
    // 164. Separators carry the digit -1.
    for (std::size_t i = 0; i < glyphs.size(); ++i) {
        EXPECT_EQ(glyphs[i].kind, expected[i].kind) << i;
        EXPECT_EQ(glyphs[i].digit, expected[i].digit) << i;
        EXPECT_EQ(glyphs[i].x, expected[i].x) << i;
        EXPECT_EQ(glyphs[i].y, 117) << i;
    }
    // A text with a date but no time gives an empty list, not a row of blanks.
    EXPECT_TRUE(ClockGlyphs(QStringLiteral("31/12/2023")).empty());
}

TEST(MeterGeometry, ReadingCellsWithLeadingBlank)
{
    const auto glyphs = ReadingGlyphs(QStringLiteral(" 65.3"));
    ASSERT_EQ(glyphs.size(), 5u);
    // The leading blank keeps its cell, so the digits of a two-digit reading stay in their
    // columns: cells start 69 pixels apart at 27, 96 and 165. The separator sits 2 pixels lower
    // than the last digit.
    EXPECT_EQ(glyphs[0].kind, MeterGlyph::Blank);
    EXPECT_EQ(glyphs[0].x, 27);
    EXPECT_EQ(glyphs[1].digit, 6);
    EXPECT_EQ(glyphs[1].x, 96);
    EXPECT_EQ(glyphs[2].digit, 5);
    EXPECT_EQ(glyphs[2].x, 165);
    EXPECT_EQ(glyphs[3].kind, MeterGlyph::Separator);
    EXPECT_EQ(glyphs[3].x, 212);
    EXPECT_EQ(glyphs[3].y, 170);
    EXPECT_EQ(glyphs[4].digit, 3);
    EXPECT_EQ(glyphs[4].x, 234);
    EXPECT_EQ(glyphs[4].y, 168);
}

struct FlagCase {
    int speedCode, weightingCode;
    const char *speed;
    int speedX;
    const char *weighting;
    int weightingX;
};

void PrintTo(const FlagCase &c, std::ostream *os) { *os << "speed " << c.speedCode << " weighting " << c.weightingCode; }

class AnnunciatorTest : public ::testing::TestWithParam<FlagCase> {};

TEST_P(AnnunciatorTest, CodesAreTakenModuloTwo)
{
    const FlagCase c = GetParam();
    LiveTexts texts;
    texts.speedCode = c.speedCode;
    texts.weightingCode = c.weightingCode;
    texts.recordCountText = QStringLiteral("17");
    const MeterAnnunciators a = AnnunciatorsOf(texts, 335);
    EXPECT_EQ(a.speed, QLatin1String(c.speed));
    EXPECT_EQ(a.speedAt, QPoint(c.speedX, 4));
    EXPECT_EQ(a.weighting, QLatin1String(c.weighting));
    EXPECT_EQ(a.weightingAt, QPoint(c.weightingX, 238));
    EXPECT_EQ(a.record, QStringLiteral("REC:17"));
    // A QRect built from two points includes both corners, so this box is 182 wide and 30 high.
    // Its bottom row, 334, is the last one below the 335 passed in.
    EXPECT_EQ(a.recordBox, QRect(QPoint(182, 305), QPoint(363, 334)));
    EXPECT_EQ(a.overBox, QRect(QPoint(182, 4), QPoint(363, 27)));
}

// Codes 2 and 3 go beyond the two plain values: 3 behaves as 1 and 2 as 0. Pairing them crosswise
// also shows that speed and weighting are chosen independently.
INSTANTIATE_TEST_SUITE_P(Codes, AnnunciatorTest,
                         ::testing::Values(FlagCase{0, 0, "FAST", 182, "A", 308}, FlagCase{1, 1, "SLOW", 242, "C", 320},
                                           FlagCase{3, 2, "SLOW", 242, "A", 308}, FlagCase{2, 3, "FAST", 182, "C", 320}));

TEST(MeterGeometry, FaceCentredWhileItFitsElseMeterStaysWhereItWas)
{
    const QRect wide(0, 40, 434, 400);
    // The second argument is the meter's previous x, used only when the face does not fit. Here
    // the face fits with (434 - 416) / 2 = 9 to spare on each side, and the meter lies 24 further
    // in, at 33.
    FacePlacement p = PlaceFace(wide, 20);
    EXPECT_TRUE(p.drawFace);
    EXPECT_EQ(p.faceAt, QPoint(9, 39));
    EXPECT_EQ(p.meterX, 33);
    EXPECT_EQ(CanvasOrigin(wide, p.meterX), QPoint(33, 70));

    // Halving toward zero: one pixel short of the face still gives d = 0.
    p = PlaceFace(QRect(0, 40, 415, 400), 33);
    EXPECT_TRUE(p.drawFace);
    EXPECT_EQ(p.meterX, 24);

    // Two pixels short gives (414 - 416) / 2 = -1. A negative offset drops the face and keeps the
    // x passed in.
    p = PlaceFace(QRect(0, 40, 414, 400), 33);
    EXPECT_FALSE(p.drawFace);
    EXPECT_EQ(p.meterX, 33);
    EXPECT_EQ(PlaceFace(QRect(0, 40, 100, 400), 20).meterX, 20);

    // Widening again centres afresh and ignores the kept x: (600 - 416) / 2 = 92.
    p = PlaceFace(QRect(0, 40, 600, 400), p.meterX);
    EXPECT_TRUE(p.drawFace);
    EXPECT_EQ(p.meterX, 92 + 24);
}

TEST(MeterForm, ListsShareTheHeightAndReachTheRightEdge)
{
    const QRect list702(434, 40, 294, 247), frame(0, 40, 432, 443);
    MeterFormLayout l = LayOutMeterForm(QSize(900, 601), list702, frame);
    // Below the template's top 601 - 40 = 561 rows remain. The upper list gets 561 / 2 = 280 and
    // the lower one the other 281, so no row is lost to rounding. The template's own width and
    // height play no part.
    EXPECT_EQ(l.settingList, QRect(434, 40, 466, 280));
    EXPECT_EQ(l.recordList, QRect(434, 320, 466, 281));
    EXPECT_EQ(l.meterFrame, QRect(0, 40, 434, 561));
    EXPECT_EQ(l.meterArea, l.meterFrame);

    l = LayOutMeterForm(QSize(500, 200), list702, frame);
    EXPECT_EQ(l.settingList, QRect(434, 40, 66, 80));
    EXPECT_EQ(l.recordList, QRect(434, 120, 66, 80));
}

TEST(DialogUnits, EdgesRoundToNearestPixel)
{
    const DialogUnits units(7, 14);
    EXPECT_EQ(units.ToPixelsX(2), 4); // 3.5 rounds up
    EXPECT_EQ(units.ToPixelsX(1), 2); // 1.75
    EXPECT_EQ(units.ToPixelsX(-2), -4);
    // Edges are converted, not sizes: right is (248 + 168) * 7 / 4 = 728, less 434 gives 294;
    // bottom is 164 * 14 / 8 = 287, less 40 gives 247.
    EXPECT_EQ(units.EdgesToPixels(QRect(248, 23, 168, 141)), QRect(434, 40, 294, 247));
    // Neighbours stay flush: the right edge of one is the left of the next.
    const QRect a = units.EdgesToPixels(QRect(0, 0, 5, 5)), b = units.EdgesToPixels(QRect(5, 0, 5, 5));
    EXPECT_EQ(a.x() + a.width(), b.x());
    EXPECT_EQ(units.EdgesToPixels(QRect(0, 0, kMeterFormWidthDu, kMeterFormHeightDu)).size(), QSize(774, 494));
}

TEST(CommandIds, TableHasEachIdOnceAndEveryToolbarButtonHasText)
{
    std::set<int> seen;
    for (const CommandInfo &c : kCommandTable)
        EXPECT_TRUE(seen.insert(c.id).second) << c.id;
    for (int id : kToolbarButtons) {
        // Entries of 0 in the toolbar table name no command, so no text is looked up for them.
        if (id != 0) {
            EXPECT_NE(CommandText(id), nullptr) << id;
        }
    }
    EXPECT_STREQ(CommandText(CmdConnect), "&Connect");
    // A known command without a text gives the same null as an unknown id, so callers must check
    // before using the result.
    EXPECT_EQ(CommandText(CmdUpdataControl), nullptr);
    EXPECT_EQ(CommandText(12345), nullptr);
    // The buttons of the meter view send frame commands.
    std::set<int> buttons;
    for (const MeterFormControl &c : kMeterFormControls)
        if (c.kind == MeterFormControl::Button)
            buttons.insert(c.command);
    // A set ignores order and repeats, so this pins only which ids are sent.
    EXPECT_EQ(buttons, (std::set<int>{32788, 32785, 32793, 32775, 32776, 32798}));
}

} // namespace
