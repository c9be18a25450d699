// Outside texts set among the program's own: isolated so that their direction stays inside.

#include "IsolatedText.h"

#include <gtest/gtest.h>
#include <string_view>

namespace {

QString Text(std::u16string_view text) { return QString::fromUtf16(text.data(), qsizetype(text.size())); }

// FSI and PDI around the isolated part; LRE..RLO, PDF, LRI..FSI, PDI inside.
TEST(IsolatedText, TextsThatCouldTurnDirectionAreIsolatedAndClosed)
{
    const struct {
        const char *name;
        std::u16string_view outside;
        std::u16string_view shown;
    } cases[] = {
        {"plain", u"Workshop east", u"Workshop east"},
        {"Latin-1 and digits", u"\u00c4\u00df 12,5 %", u"\u00c4\u00df 12,5 %"},
        {"left-to-right mark only", u"a\u200eb", u"a\u200eb"},
        {"empty", u"", u""},
        {"override left open", u"\u202efdp.exe", u"\u2068\u202efdp.exe\u202c\u2069"},
        {"override closed", u"\u202eab\u202c", u"\u2068\u202eab\u202c\u2069"},
        {"Hebrew", u"\u05e9\u05dc\u05d5\u05dd", u"\u2068\u05e9\u05dc\u05d5\u05dd\u2069"},
        {"Arabic letter mark", u"a\u061c", u"\u2068a\u061c\u2069"},
        {"right-to-left mark", u"a\u200f", u"\u2068a\u200f\u2069"},
        {"Arabic-Indic digit", u"\u0661", u"\u2068\u0661\u2069"},
        {"astral right-to-left letter", u"\U00010800", u"\u2068\U00010800\u2069"},
        // A pop of an isolate matching nothing would end ours early: left out.
        {"stray isolate pop", u"x\u2069\u202eevil", u"\u2068x\u202eevil\u202c\u2069"},
        {"stray pop of an embedding", u"\u202cx", u"\u2068\u202cx\u2069"},
        // Isolates and embeddings left open are closed, innermost first.
        {"nested open", u"\u2067a\u202bb\u2066c", u"\u2068\u2067a\u202bb\u2066c\u2069\u202c\u2069\u2069"},
        // A pop of an isolate closes the embeddings opened within it.
        {"isolate pop closes its embeddings", u"\u2066\u202ea\u2069\u202db",
         u"\u2068\u2066\u202ea\u2069\u202db\u202c\u2069"},
        // A pop of an embedding does not reach into an isolate.
        {"embedding pop inside an isolate", u"\u202e\u2066\u202c", u"\u2068\u202e\u2066\u202c\u2069\u202c\u2069"},
        // A paragraph separator would end every isolate: a space, as one line shows it.
        {"paragraph separator", u"a\u2029\u202eb", u"\u2068a \u202eb\u202c\u2069"},
        {"line feed", u"\u05d0\n\u05d1", u"\u2068\u05d0 \u05d1\u2069"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(IsolatedText(Text(c.outside)), Text(c.shown)) << c.name;
}

TEST(IsolatedText, WhatATextLeavesOpenIsClosedAtItsEnd)
{
    EXPECT_EQ(BidiClosed(QStringLiteral("abc")), QStringLiteral("abc"));
    EXPECT_EQ(BidiClosed(Text(u"\u2068\u202efdp")), Text(u"\u2068\u202efdp\u202c\u2069"));
    EXPECT_EQ(BidiClosed(Text(u"\u2068a\u2069; \u2068\u05d0")), Text(u"\u2068a\u2069; \u2068\u05d0\u2069"));
    // Here a stray pop stays: the text is the program's own, as it was laid out.
    EXPECT_EQ(BidiClosed(Text(u"\u2069a")), Text(u"\u2069a"));
}

} // namespace
