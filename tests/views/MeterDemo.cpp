// Shows the meter view with made-up live values, in a window or written to PNG files:
//     orv_meter_demo [--level 65.3] [--mode 0x11] [--limits 35,85] [--connected]
//                    [--size WxH] [--png view.png [canvas.png]]
// --mode is the instrument's mode byte (high nibble speed, low nibble weighting); a level at
// or below the lower limit shows UNDER, at or above the upper one OVER. With --png it runs
// headless (QT_QPA_PLATFORM=offscreen) and exits.

#include "CChildFrame.h"
#include "CLumoView.h"
#include "DeviceTime.h"
#include "FakeMeterHost.h"
#include "MeterForm.h"

#include <QApplication>
#include <QDateTime>
#include <QMdiArea>
#include <QStringList>
#include <cstdio>

int main(int argc, char **argv)
{
    // The arguments are scanned by hand first because Qt picks its platform plugin while
    // QApplication is constructed; setting the variable after that would have no effect.
    bool headless = false;
    for (int i = 1; i < argc; ++i)
        headless = headless || QByteArray(argv[i]) == "--png";
    // A platform the caller has already chosen is left alone.
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList args = app.arguments();

    // Declared before the window area, so it is destroyed after it: the view, which the area's
    // child frame holds, keeps a pointer to this host.
    FakeMeterHost host;
    host.connected = args.contains(QStringLiteral("--connected"));
    double level = 65.3;
    int mode = 0;
    int low = 35, high = 85;
    QSize size;
    QString viewPng, canvasPng;
    for (qsizetype i = 1; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--level") && i + 1 < args.size())
            level = args[++i].toDouble();
        else if (args[i] == QLatin1String("--mode") && i + 1 < args.size())
            mode = args[++i].toInt(nullptr, 0);
        else if (args[i] == QLatin1String("--limits") && i + 1 < args.size()) {
            // Anything but two parts leaves both default limits in place.
            const QStringList lh = args[++i].split(QLatin1Char(','));
            if (lh.size() == 2) {
                low = lh[0].toInt();
                high = lh[1].toInt();
            }
        }
        else if (args[i] == QLatin1String("--size") && i + 1 < args.size()) {
            const QStringList wh = args[++i].split(QLatin1Char('x'));
            if (wh.size() == 2)
                size = QSize(wh[0].toInt(), wh[1].toInt());
        } else if (args[i] == QLatin1String("--png") && i + 1 < args.size()) {
            viewPng = args[++i];
            // The second path is optional, so the next argument is taken only when it doesn't look
            // like another option.
            if (i + 1 < args.size() && !args[i + 1].startsWith(QLatin1String("--")))
                canvasPng = args[++i];
        }
    }
    const auto now = static_cast<std::int32_t>(QDateTime::currentSecsSinceEpoch());
    // Level and limits go in as tenths of a dB. Adding 0.5 rounds the level, so 65.3 gives 653
    // even if the product falls just below it; the whole-number limits need no rounding, 35 giving
    // 350.
    host.SetLive(static_cast<std::uint16_t>(level * 10.0 + 0.5), *CountFromTime(now), 1234, static_cast<std::uint8_t>(mode),
                 static_cast<std::uint16_t>(low * 10), static_cast<std::uint16_t>(high * 10));

    QMdiArea area;
    area.setViewMode(QMdiArea::TabbedView);
    auto *frame = new CChildFrame;
    auto *view = new CLumoView(&host);
    frame->setWidget(view);
    area.addSubWindow(frame);
    // A default QSize is invalid, so without --size the window takes the form's own size plus room
    // for the frame around it.
    area.resize(size.isValid() ? size : view->FormSize() + QSize(16, 40));
    area.show();
    frame->showMaximized();
    view->OnInitialUpdate();

    ParamBlock block = ZeroParamBlock();
    block.address = 1;
    block.totalRecords = 32512;
    block.intervalValue = 1;
    block.alarmLow = static_cast<std::uint16_t>(low * 10);
    block.alarmHigh = static_cast<std::uint16_t>(high * 10);
    block.settingTime = *CountFromTime(now - 3600);
    view->ShowParamBlock(IdcSettingList, &block);
    view->ShowParamBlock(IdcRecordList, &block);
    view->UpdataControl();

    if (viewPng.isEmpty())
        return app.exec();
    // In the headless run no event loop is started, so pending show and layout events are handled
    // here before the picture is taken.
    app.processEvents();
    bool ok = view->grab().save(viewPng);
    // The save stands before && so that the canvas is written even when the view's image failed;
    // either failure still makes the exit code 1.
    if (!canvasPng.isEmpty())
        ok = view->Canvas().save(canvasPng) && ok;
    std::printf("%s\n", ok ? "written" : "could not write the images");
    return ok ? 0 : 1;
}
