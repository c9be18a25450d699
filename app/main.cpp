// orvelin: the Orvelin Communication Tool.

#include "CLumoApp.h"
#include "CMainFrame.h"
#include "FirstPaintQuit.h"

#include <QApplication>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    AppStartOptions options;
    options.arguments = QApplication::arguments().mid(1);
    // Declared after qt, so it is destroyed while the QApplication still exists.
    CLumoApp app(std::move(options));
    if (!app.InitInstance()) {
        // With an empty StartError the program still ends with status 1, only without a message.
        if (!app.StartError().isEmpty())
            QTextStream(stderr) << "orvelin: " << app.StartError() << '\n';
        return 1;
    }
    FirstPaintQuit::InstallIfAsked(app.MainFrame());
    const int status = QApplication::exec();
    // Reached only after a successful InitInstance, once the event loop has ended.
    app.ExitInstance();
    return status;
}
