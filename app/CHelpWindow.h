#pragma once
// The user's guide in a window of the program's own, for desktops where no program opens HTML.
// Links inside the guide stay in the window; links elsewhere go to the desktop.

#include <QTextBrowser>

class CHelpWindow : public QTextBrowser
{
public:
    explicit CHelpWindow(const QString &page, QWidget *parent = nullptr);

    static constexpr int kWidth = 900;
    static constexpr int kHeight = 700;
};
