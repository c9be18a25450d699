#include "CHelpWindow.h"

#include "AppTexts.h"

#include <QGuiApplication>
#include <QScreen>
#include <QUrl>

#include <algorithm>

CHelpWindow::CHelpWindow(const QString &page, QWidget *parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QLatin1String(AppTexts::kAppTitle) + QLatin1String(" - Help"));
    setOpenExternalLinks(true);
    setSource(QUrl::fromLocalFile(page));
    // As large as asked, but inside the screen's free area (a small screen, a tall panel).
    const QRect free = (parent != nullptr ? parent->screen() : QGuiApplication::primaryScreen())->availableGeometry();
    resize(std::min(kWidth, free.width() * 9 / 10), std::min(kHeight, free.height() * 9 / 10));
}
