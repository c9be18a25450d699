#include "CHelpWindow.h"

#include "AppTexts.h"
#include "FrameLogic.h"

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
    // Centred over the program's window, and moved in where that would put it partly off the
    // screen (a window near an edge, a large interface scale). Its frame, not known before it is
    // shown, is taken to be as wide as the program window's.
    QSize framed = size();
    if (parent != nullptr)
        framed += parent->frameGeometry().size() - parent->geometry().size();
    QRect place(QPoint(), framed);
    place.moveCenter(parent != nullptr ? parent->frameGeometry().center() : free.center());
    move(FitToScreen(place, free).topLeft());
}
