// Every item of a menu has a letter of its own: the first keeps the letter it was given, a later
// one that would share it takes the next free letter of its own text.

#include "AppFixture.h"
#include "MenuLetters.h"

#include <QMenu>
#include <QMenuBar>
#include <QSet>

namespace {

// One menu per row: texts holds its items in menu order, which matters because an earlier item
// wins a contested letter, and expected holds the same items in the same places.
struct LettersCase {
    const char *what;
    QStringList texts;
    QStringList expected;
};

TEST(MenuLetters, ClashesGoToTheLaterItemsNextFreeLetter)
{
    // In the wrap row, x and a are held by the first two items, so "Ay&x" runs off its end, passes
    // over A and settles on y. In the last row a and b are both gone, so the third item loses its
    // marker.
    const LettersCase cases[] = {
        {"no clash", {"&Connect", "&Disconnect"}, {"&Connect", "&Disconnect"}},
        {"the later of two takes the letter after its own", {"&Disconnect", "&Data Download"},
         {"&Disconnect", "D&ata Download"}},
        {"held letters are skipped, case aside", {"&Tool Bar", "&Status Bar", "S&tatistics"},
         {"&Tool Bar", "&Status Bar", "St&atistics"}},
        {"past the end it wraps to the start", {"&Xy", "&Ay", "Ay&x"}, {"&Xy", "&Ay", "A&yx"}},
        {"a text without a letter takes its first free one", {"&Set Time", "Stop Recording"},
         {"&Set Time", "S&top Recording"}},
        {"blanks, digits and dots are never taken", {"&A", "&A 1.x"}, {"&A", "A 1.&x"}},
        {"a literal ampersand stays", {"&Lists && Trend", "L&ists"}, {"&Lists && Trend", "L&ists"}},
        {"after a literal ampersand", {"&T", "&T&&U"}, {"&T", "T&&&U"}},
        {"nothing left: no letter rather than a shared one", {"&ab", "&ba", "&ab"}, {"&ab", "&ba", "ab"}},
    };
    for (const LettersCase &c : cases)
        EXPECT_EQ(AssignMenuLetters(c.texts), c.expected) << c.what;
}

// An item without a marker gives a null QChar, and a marked letter comes back in lower case, so
// letters can be compared without regard to case.
TEST(MenuLetters, TheLetterOfAText)
{
    EXPECT_EQ(MenuLetter("Set &Time"), QChar('t'));
    EXPECT_EQ(MenuLetter("Query Refresh"), QChar());
    EXPECT_EQ(MenuLetter("A && B"), QChar());
    // Ampersands are read in pairs from the left: the first two are a literal one, the third marks
    // B.
    EXPECT_EQ(MenuLetter("A &&&B"), QChar('b'));
}

using MenuLettersFrameTest = AppFixture;

TEST_F(MenuLettersFrameTest, NoTwoItemsOfAMainMenuShareALetter)
{
    ASSERT_TRUE(Start());
    m_frame->OnCommand(CmdRecordView); // the record view's items shown too
    for (QAction *title : m_frame->menuBar()->actions()) {
        // A fresh set for each title, since letters must differ only within one menu: Data
        // Download and Statistics can both use a.
        QSet<QChar> seen;
        for (const QAction *item : title->menu()->actions()) {
            // These are passed over because whatever gets further must have a letter.
            if (item->isSeparator() || item->text() == "Recent File") // the list's empty place
                continue;
            const QChar letter = MenuLetter(item->text());
            EXPECT_FALSE(letter.isNull()) << item->text().toStdString();
            EXPECT_FALSE(seen.contains(letter)) << title->text().toStdString() << ": " << item->text().toStdString();
            seen.insert(letter);
        }
    }
    EXPECT_EQ(m_frame->Action(CmdDisconnect)->text(), "&Disconnect");
    EXPECT_EQ(m_frame->Action(CmdDataDownload)->text(), "D&ata Download");
    EXPECT_EQ(m_frame->Action(CmdViewStatusBar)->text(), "&Status Bar");
    EXPECT_EQ(m_frame->Action(CmdViewToolBar)->text(), "&Tool Bar");
    EXPECT_EQ(m_frame->Action(CmdViewStatistics)->text(), "St&atistics");
    EXPECT_EQ(m_frame->Action(CmdPrintPreview)->text(), "Print Pre&view...");
}

} // namespace
