// The desktop program's real message boxes show their text as it is, markup and all; its real
// file dialogs open where the request proposes, with the name it proposes.
#include "MessageBoxSpy.h"
#include "QtUserPrompts.h"
#include "CaptionRoom.h"
#include "UserPrompts.h"

#include <QFontMetrics>
#include <QTimer>
#include <vector>

#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QTimer>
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

// What the file dialog shows when it comes up: its folder and the name in its name field.
struct DialogSeen {
    QString folder;
    QString name;
    bool seen = false;
};

DialogSeen FirstLook(bool save, const FileDialogRequest &request)
{
    DialogSeen seen;
    QTimer timer;
    QObject::connect(&timer, &QTimer::timeout, &timer, [&seen] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (dialog == nullptr || !dialog->isVisible())
            return;
        const auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        seen = {dialog->directory().absolutePath(), edit ? edit->text() : QStringLiteral("<no field>"), true};
        dialog->reject();
    });
    timer.start(5);
    QtUserPrompts prompts;
    const QString chosen = save ? prompts.SaveFile(nullptr, request) : prompts.OpenFile(nullptr, request);
    EXPECT_TRUE(chosen.isEmpty());
    return seen;
}

TEST(QtUserPrompts, FileDialogsOpenInTheProposedFolderWithTheProposedName)
{
    QTemporaryDir dir;
    const QString folder = dir.filePath("REC");
    ASSERT_TRUE(QDir().mkpath(folder));
    struct Case {
        const char *what;
        bool save;
        QString proposed;
        QString folder;
        QString name;
    };
    const Case cases[] = {
        // A folder alone (with or without its slash): that folder and no name, never the
        // folder's own name as the file to open.
        {"open a folder", false, folder + "/", folder, ""},
        {"open a folder without its slash", false, folder, folder, ""},
        {"open an earlier file", false, folder + "/site.WRec", folder, "site.WRec"},
        {"save a new file", true, folder + "/site.xls", folder, "site.xls"},
        {"save into a folder", true, folder + "/", folder, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        FileDialogRequest request;
        request.proposedPath = c.proposed;
        request.filter = QStringLiteral("Record File (*.WRec)");
        const DialogSeen seen = FirstLook(c.save, request);
        ASSERT_TRUE(seen.seen);
        EXPECT_EQ(seen.folder, c.folder);
        EXPECT_EQ(seen.name, c.name);
    }
}

} // namespace
