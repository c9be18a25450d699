// The desktop program's real message boxes show their text as it is, markup and all.
#include "MessageBoxSpy.h"
#include "QtUserPrompts.h"

#include <QTextDocument>
#include <gtest/gtest.h>

namespace {

// Texts Qt would take for rich text: a tag before the first line break.
const char *const kMarkup[] = {
    "File:/tmp/<font color=red size=7>BIG RED.WRec\nCan not be opened!",
    "File:/tmp/<a href=http:example.invalid>click here.WRec\nCan not be opened!",
    "SN:<b>A1</b> Test Name:<i>x</i>",
};

TEST(QtUserPrompts, MessagesAndQuestionsShowMarkupAsText)
{
    QtUserPrompts prompts;
    for (const char *markup : kMarkup) {
        const QString text = QString::fromUtf8(markup);
        SCOPED_TRACE(markup);
        ASSERT_TRUE(Qt::mightBeRichText(text));
        MessageBoxSpy spy;
        prompts.Message(nullptr, UserPrompts::Icon::Warning, text);
        EXPECT_TRUE(prompts.AskOkCancel(nullptr, text));
        ASSERT_EQ(spy.seen.size(), 2u);
        for (const MessageBoxSpy::Seen &seen : spy.seen) {
            EXPECT_EQ(seen.format, Qt::PlainText);
            EXPECT_EQ(seen.text, text);
        }
    }
}

} // namespace
