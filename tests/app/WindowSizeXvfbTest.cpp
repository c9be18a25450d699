// The stored window size under a real X server with a reparenting window manager: two runs
// store the same outer size. Starts its own Xvfb and openbox; skipped where either is missing.

#include "CLumoApp.h"
#include "ListingTests.h"
#include "CMainFrame.h"
#include "RecordingPrompts.h"
#include "SimBridge.h"

#include <QApplication>
#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// The X server and the window manager of the whole run, started before the application object
// (which connects to the display), so without Qt.
struct Desktop {
    pid_t server = -1;
    pid_t windowManager = -1;
    bool running = false;
    std::string why;

    static pid_t Spawn(const std::string &program, std::vector<std::string> args)
    {
        std::vector<char *> argv;
        args.insert(args.begin(), program);
        for (std::string &a : args)
            argv.push_back(a.data());
        argv.push_back(nullptr);
        pid_t pid = -1;
        return posix_spawnp(&pid, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
    }

    static bool OnPath(const char *program)
    {
        const std::string command = std::string("command -v ") + program + " >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    template <typename F> static bool WaitFor(F done, int milliseconds = 10000)
    {
        for (int waited = 0; !done(); waited += 20) {
            if (waited > milliseconds)
                return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    }

    bool Start()
    {
        if (!OnPath("Xvfb") || !OnPath("openbox")) {
            why = "Xvfb or openbox is not installed";
            return false;
        }
        // A display number nobody uses.
        int display = 70;
        const auto taken = [](int n) {
            return access(("/tmp/.X" + std::to_string(n) + "-lock").c_str(), F_OK) == 0
                   || access(("/tmp/.X11-unix/X" + std::to_string(n)).c_str(), F_OK) == 0;
        };
        while (display < 100 && taken(display))
            ++display;
        const std::string name = ":" + std::to_string(display);
        server = Spawn("Xvfb", {name, "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
        const std::string socket = "/tmp/.X11-unix/X" + std::to_string(display);
        if (server < 0 || !WaitFor([&socket] { return access(socket.c_str(), F_OK) == 0; })) {
            why = "Xvfb did not start";
            return false;
        }
        setenv("DISPLAY", name.c_str(), 1);
        windowManager = Spawn("openbox", {});
        if (windowManager < 0) {
            why = "openbox did not start";
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(500)); // openbox takes the screen
        running = true;
        return true;
    }

    ~Desktop()
    {
        for (pid_t pid : {windowManager, server}) {
            if (pid <= 0)
                continue;
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
    }
};

Desktop *g_desktop = nullptr;

// One run of the program: start, let the window manager frame the window, exit with OK.
QSize RunOnce(const QTemporaryDir &dir)
{
    RecordingPrompts prompts; // "Are you sure to exit?" answers OK
    ScopedPrompts scope(&prompts);
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    AppStartOptions options;
    options.settingsFile = dir.filePath(QStringLiteral("settings.ini"));
    options.programPath = dir.filePath(QStringLiteral("bin/orvelin"));
    SimOptions sim;
    sim.lineLatency = false;
    options.bridge = std::make_unique<SimBridge>(sim);
    CLumoApp app(std::move(options));
    EXPECT_TRUE(app.InitInstance());
    CMainFrame *frame = app.MainFrame();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(frame));
    // Framed, and the stored size fitted to the frame (or two seconds gone by).
    for (int waited = 0; waited < 10000 && frame->frameGeometry() == frame->geometry(); waited += 20)
        QTest::qWait(20);
    QTest::qWait(2200);
    const QSize shown = frame->frameGeometry().size();
    EXPECT_TRUE(frame->close());
    app.ExitInstance();
    QSettings stored(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
    const QSize kept(stored.value(QStringLiteral("WINSIZE/Cx")).toInt(), stored.value(QStringLiteral("WINSIZE/Cy")).toInt());
    EXPECT_EQ(kept, shown);
    return kept;
}

TEST(WindowSizeUnderAWindowManager, StartExitStartKeepsTheOuterSize)
{
    if (g_desktop == nullptr || !g_desktop->running)
        GTEST_SKIP() << (g_desktop ? g_desktop->why : std::string("no X server"));
    QTemporaryDir dir;
    {
        QSettings seed(dir.filePath(QStringLiteral("settings.ini")), QSettings::IniFormat);
        seed.setValue(QStringLiteral("WINSIZE/Cx"), 900);
        seed.setValue(QStringLiteral("WINSIZE/Cy"), 650);
    }
    const QSize first = RunOnce(dir);
    const QSize second = RunOnce(dir);
    EXPECT_EQ(first, QSize(900, 650)); // the frame is part of the stored size, not added to it
    EXPECT_EQ(second, first);
}

} // namespace

int main(int argc, char **argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    // Listing the tests needs no X server.
    std::unique_ptr<Desktop> desktop;
    if (!ListingTests(argc, argv)) {
        desktop = std::make_unique<Desktop>();
        desktop->Start();
    }
    qputenv("QT_QPA_PLATFORM", desktop && desktop->running ? "xcb" : "offscreen");
    int status = 0;
    {
        QApplication app(argc, argv);
        g_desktop = desktop.get();
        status = RUN_ALL_TESTS();
    }
    return status;
}
