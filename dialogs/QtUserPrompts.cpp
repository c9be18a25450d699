#include "QtUserPrompts.h"

#include "CaptionRoom.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QRegularExpression>
#include <QUrl>

namespace {

QMessageBox::Icon BoxIcon(UserPrompts::Icon icon)
{
    switch (icon) {
    case UserPrompts::Icon::Warning: return QMessageBox::Warning;
    case UserPrompts::Icon::Information: return QMessageBox::Information;
    case UserPrompts::Icon::Question: return QMessageBox::Question;
    case UserPrompts::Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

QString RunFileDialog(QWidget *owner, const FileDialogRequest &request, QFileDialog::AcceptMode mode)
{
    // A proposed folder opens the dialog in it with the name field empty. Handed to selectFile,
    // Qt took the folder's own last part ("REC") for the file name.
    const QFileInfo proposed(request.proposedPath);
    const bool folderOnly = request.proposedPath.endsWith(QLatin1Char('/')) || proposed.isDir();
    const QString folder = folderOnly ? request.proposedPath : proposed.path();
    QFileDialog dialog(owner, request.title, folder, request.filter);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultExtension);
    // A name typed without an extension takes the one of the file type chosen, as "Text
    // File(*.txt)" asks for .txt.
    QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog, [&dialog](const QString &filter) {
        static const QRegularExpression pattern(QStringLiteral("\\(\\*\\.(\\w+)"));
        const QRegularExpressionMatch m = pattern.match(filter);
        if (m.hasMatch())
            dialog.setDefaultSuffix(m.captured(1));
    });
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!request.proposedPath.isEmpty() && !folderOnly)
        dialog.selectFile(proposed.fileName());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().constFirst();
}

// Messages name files, test names and serial numbers: their text is shown as it is. Qt would
// take a text that looks like HTML for rich text, so a file named "<font size=7>..." filled the
// box with big letters and "<a href=...>" made a link.
// The box is also kept wide enough for its caption, the application's title.
int ExecPlain(QMessageBox &box)
{
    box.setTextFormat(Qt::PlainText);
    if (auto *grid = qobject_cast<QGridLayout *>(box.layout()))
        KeepCaptionRoom(box, *grid);
    return box.exec();
}

} // namespace

void QtUserPrompts::Message(QWidget *owner, Icon icon, const QString &text)
{
    QMessageBox box(BoxIcon(icon), PromptCaption(), text, QMessageBox::Ok, owner);
    ExecPlain(box);
}

bool QtUserPrompts::AskOkCancel(QWidget *owner, const QString &text)
{
    QMessageBox box(QMessageBox::Question, PromptCaption(), text, QMessageBox::Ok | QMessageBox::Cancel, owner);
    return ExecPlain(box) == QMessageBox::Ok;
}

std::optional<QString> QtUserPrompts::AskText(QWidget *owner, const QString &label, const QString &initial)
{
    bool ok = false;
    const QString text = QInputDialog::getText(owner, PromptCaption(), label, QLineEdit::Normal, initial, &ok);
    if (!ok)
        return std::nullopt;
    return text;
}

QString QtUserPrompts::OpenFile(QWidget *owner, const FileDialogRequest &request)
{
    return RunFileDialog(owner, request, QFileDialog::AcceptOpen);
}

QString QtUserPrompts::SaveFile(QWidget *owner, const FileDialogRequest &request)
{
    return RunFileDialog(owner, request, QFileDialog::AcceptSave);
}

bool QtUserPrompts::OpenDocument(const QString &path)
{
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
