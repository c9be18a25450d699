// The desktop program's real message boxes show their text as it is, markup and all.
#include "MessageBoxSpy.h"
#include "QtUserPrompts.h"
#include "CaptionRoom.h"
#include "UserPrompts.h"

#include <QFontMetrics>
#include <QTimer>
#include <vector>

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

TEST(QtUserPrompts, BoxesAreWideEnoughForTheirCaption)
{
    const QString before = PromptCaption();
    SetPromptCaption(QStringLiteral("Orvelin Communication Tool"));
    QtUserPrompts prompts;
    std::vector<std::pair<int, int>> seen; // width, room
    QTimer look;
    QObject::connect(&look, &QTimer::timeout, [&] {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        seen.emplace_back(box->width(), CaptionRoomWidth(box->font(), box->windowTitle()));
        box->done(QMessageBox::Ok);
    });
    look.start(5);
    prompts.Message(nullptr, UserPrompts::Icon::Information, QStringLiteral("Set the time OK"));
    prompts.AskOkCancel(nullptr, QStringLiteral("Are you sure to exit?"));
    SetPromptCaption(before);
    ASSERT_EQ(seen.size(), 2u);
    for (const auto &[width, room] : seen) {
        EXPECT_GE(width, room);
        EXPECT_GT(room, QFontMetrics(QApplication::font()).horizontalAdvance(QStringLiteral("Orvelin Communication Tool")));
    }
}

} // namespace
