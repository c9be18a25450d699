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
        // Bidirectional controls print as \uHHHH, so they cannot reorder the line.
        {u"\u202efdp.exe", u"\\u202Efdp.exe"},
        {u"\u200e\u200f\u061c", u"\\u200E\\u200F\\u061C"},
        {u"\u202a\u202b\u202c\u202d\u202e", u"\\u202A\\u202B\\u202C\\u202D\\u202E"},
        {u"\u2066\u2067\u2068\u2069", u"\\u2066\\u2067\\u2068\\u2069"},
        // Their neighbours print as they are: the marks' range edges and Arabic or Hebrew text.
        {u"\u200d\u2010\u2029\u2065\u206a\u061b\u061d", u"\u200d\u2010\u2029\u2065\u206a\u061b\u061d"},
        {u"\u05e9\u05dc\u05d5\u05dd \u0645", u"\u05e9\u05dc\u05d5\u05dd \u0645"},
        // The backslash rule takes in "u" as it does "x".
        {u"\\u202E", u"\\\\u202E"},
        {u"\\\u202e", u"\\\\\\u202E"},
        {u"C:\\users", u"C:\\\\users"},
        {u"\\U202E", u"\\U202E"},
    };
    for (const TextCase &c : cases) {
        EXPECT_EQ(PrintableText(Text(c.text)), Text(c.printed)) << Text(c.text).toStdString();
    }
}

TEST(CliText, WhatIsPrintedReadsBackToOneTextOnly)
{
    // Every text of up to five pieces made of the parts of an escape and what they escape: no
    // two print alike. Each piece starts with a character of its own, so no two sequences of
    // pieces make the same text.
    const std::u16string_view pieces[] = {u"\\", u"x", u"u", u"1b", u"202E", u"\x1b", u"\u202e"};
    QSet<QString> printed;
    int texts = 0;
    QStringList level{QString()};
    for (int length = 1; length <= 5; ++length) {
        QStringList next;
        for (const QString &prefix : level)
            for (std::u16string_view piece : pieces) {
                const QString text = prefix + Text(piece);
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
        {u"\u202efdp.exe\u200e\u061c\u2069", u"\"\\u202efdp.exe\\u200e\\u061c\\u2069\""},
        {u"\u05e9\u2010", u"\"\u05e9\u2010\""},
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
