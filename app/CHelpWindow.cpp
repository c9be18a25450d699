#include "CHelpWindow.h"

#include "AppTexts.h"

#include <QUrl>

CHelpWindow::CHelpWindow(const QString &page, QWidget *parent) : QTextBrowser(parent)
{
    setWindowFlag(Qt::Window);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QLatin1String(AppTexts::kAppTitle) + QLatin1String(" - Help"));
    setOpenExternalLinks(true);
    setSource(QUrl::fromLocalFile(page));
    resize(kWidth, kHeight);
}
