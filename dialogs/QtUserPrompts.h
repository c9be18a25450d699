#pragma once
// The prompts of the desktop program: Qt message boxes and file dialogs.

#include "UserPrompts.h"

class QtUserPrompts : public UserPrompts
{
public:
    void Message(QWidget *owner, Icon icon, const QString &text) override;
    bool AskOkCancel(QWidget *owner, const QString &text) override;
    std::optional<QString> AskText(QWidget *owner, const QString &label, const QString &initial) override;
    QString OpenFile(QWidget *owner, const FileDialogRequest &request) override;
    QString SaveFile(QWidget *owner, const FileDialogRequest &request) override;
    bool OpenDocument(const QString &path) override;
};
