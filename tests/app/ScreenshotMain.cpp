// app_screenshot OUT.png [WIDTHxHEIGHT [FILE.WRec]]: starts the program on the simulated
// instrument with settings of its own, connects, lets it poll for two seconds and saves a
// picture of the main window; with a record file it shows that file in the record view instead.
// Run it on a display (e.g. under xvfb-run) for the fonts and style of a desktop.

#include "CLumoApp.h"
#include "CMainFrame.h"
#include "CommandIds.h"
#include "RecordingPrompts.h"
#include "SimBridge.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

int main(int argc, char *argv[])
{
    QApplication qt(argc, argv);
    const QStringList args = QApplication::arguments();
    if (args.size() < 2) {
        QTextStream(stderr) << "usage: app_screenshot OUT.png [WIDTHxHEIGHT [FILE.WRec]]\n";
        return 2;
    }
    QTemporaryDir dir;
    RecordingPrompts prompts; // "Connected to the device: OK" must not wait for a click
    ScopedPrompts scope(&prompts);

    SimOptions sim;
    sim.records = 2000;
    AppStartOptions options;
    options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    options.programPath = dir.filePath(QStringLiteral("orvelin"));
    options.bridge = std::make_unique<SimBridge>(sim);
    CLumoApp app(std::move(options));
    if (!app.InitInstance())
        return 1;
    CMainFrame &frame = *app.MainFrame();
    if (args.size() > 2) {
        const QStringList size = args.at(2).split(QLatin1Char('x'));
        if (size.size() == 2)
            frame.resize(size.at(0).toInt(), size.at(1).toInt());
    }
    if (args.size() > 3) {
        frame.OnCommand(CmdRecordView);
        frame.LoadRecordFile(args.at(3));
        QTest::qWait(500);
    } else {
        frame.OnCommand(CmdConnect);
        QTest::qWait(2000);
    }
    const bool saved = frame.grab().save(args.at(1));
    QTextStream(stderr) << prompts.Texts().join(QLatin1String(" | ")) << '\n';
    prompts.QueueAnswer(true);
    frame.close();
    return saved ? 0 : 1;
}
