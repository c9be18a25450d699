// How the companion writes text from files, the instrument and the command line.

#include "CliText.h"

#include <gtest/gtest.h>
#include <QSet>
#include <string_view>

namespace {

using namespace std::literals;

struct TextCase {
    std::u16string_view text;
    std::u16string_view printed;
};

QString Text(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

TEST(CliText, ControlCharactersPrintAsEscapesAndOrdinaryTextsAsTheyAre)
{
    const TextCase cases[] = {
        {u"Main Street", u"Main Street"},
        {u"\u00c4\u00df \u20ac \u00a0\u00ff", u"\u00c4\u00df \u20ac \u00a0\u00ff"}, // above C1: as it is
        {u"a\tb\nc\rd", u"a\tb\nc\rd"},                                               // tab, line ends
        {u"\x1b]0;owned\a", u"\\x1b]0;owned\\x07"},                                 // ESC ] 0; ... BEL
        {u"\x01\x1f\x7f\x80\x9f", u"\\x01\\x1f\\x7f\\x80\\x9f"},                    // C0, DEL, C1 edges
        {u"\x0b\x0c", u"\\x0b\\x0c"},                                               // not line ends here
        {u"\x7e", u"~"},                                                            // the last before DEL
        {u"\0a"sv, u"\\x00a"sv},
        // Backslashes stay, but where they would read as part of an escape they are doubled.
        {u"C:\\data\\", u"C:\\data\\"},
        {u"\\\\a", u"\\\\a"},
        {u"\\x1b", u"\\\\x1b"},
        {u"\\\\x", u"\\\\\\\\x"},
        {u"\\\x1b", u"\\\\\\x1b"},
        {u"\\X1b", u"\\X1b"},
    };
    for (const TextCase &c : cases) {
        EXPECT_EQ(PrintableText(Text(c.text)), Text(c.printed)) << Text(c.text).toStdString();
    }
}

TEST(CliText, WhatIsPrintedReadsBackToOneTextOnly)
{
    // Every text of up to five characters made of the parts of an escape: no two print alike.
    const char16_t alphabet[] = {u'\\', u'x', u'1', u'b', u'\x1b'};
    QSet<QString> printed;
    int texts = 0;
    QStringList level{QString()};
    for (int length = 1; length <= 5; ++length) {
        QStringList next;
        for (const QString &prefix : level)
            for (char16_t c : alphabet) {
                const QString text = prefix + QChar(c);
                next << text;
                printed.insert(PrintableText(text));
                ++texts;
            }
        level = next;
    }
    EXPECT_EQ(printed.size(), texts);
}

TEST(CliText, BytesOutsideAsciiPrintAsEscapes)
{
    EXPECT_EQ(PrintableBytes("caf\xe9.WRec"), QStringLiteral("caf\\xe9.WRec"));
    EXPECT_EQ(PrintableBytes("caf\xc3\xa9\\x.WRec"), QStringLiteral("caf\\xc3\\xa9\\\\x.WRec"));
    EXPECT_EQ(PrintableBytes("a\x1b\x7f~"), QStringLiteral("a\\x1b\\x7f~"));
}

TEST(CliText, JsonEscapesEveryControlCharacter)
{
    const TextCase cases[] = {
        {u"Main \"Street\" \\ \u00c4", u"\"Main \\\"Street\\\" \\\\ \u00c4\""},
        {u"a\tb\nc\rd", u"\"a\\tb\\nc\\rd\""},
        {u"\x1b]0;x\a", u"\"\\u001b]0;x\\u0007\""},
        {u"\x1f\x7f\x80\x9f\u00a0~", u"\"\\u001f\\u007f\\u0080\\u009f\u00a0~\""},
    };
    for (const TextCase &c : cases)
        EXPECT_EQ(JsonString(Text(c.text)), Text(c.printed));
}

TEST(CliText, ArgumentsReadBackUnlessTheyAreNoTextInTheLocalEncoding)
{
    EXPECT_TRUE(ArgumentReadsBack("plain.WRec"));
    EXPECT_TRUE(ArgumentReadsBack("caf\xc3\xa9.WRec"));
    EXPECT_TRUE(ArgumentReadsBack("-"));
    EXPECT_FALSE(ArgumentReadsBack("caf\xe9.WRec"));     // Latin-1
    EXPECT_FALSE(ArgumentReadsBack("\xc3"));              // cut short
    EXPECT_FALSE(ArgumentReadsBack("\xed\xa0\x80.WRec")); // a lone surrogate, encoded
}

} // namespace
