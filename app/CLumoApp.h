#pragma once
// The application object: starts the program (settings, bridge, record folder, the two kinds of
// document window, the main frame, the meter view, a record file named on the command line),
// writes the settings back at exit, and holds the state the frame, the link and the views share
// for the whole run.
//
// Usage (main.cpp):
//     QApplication qt(argc, argv);
//     CLumoApp app(options);
//     if (!app.InitInstance()) return 1;
//     const int status = qt.exec();
//     app.ExitInstance();

#include "AppSettings.h"
#include "Bridge.h"
#include "TracingBridge.h"
#include "CTestCtrl.h"
#include "DocTemplate.h"
#include "RecentFileList.h"

#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>

class CMainFrame;
class QSettings;

// What a start is given. Everything empty means the ordinary start of the installed program.
struct AppStartOptions {
    QStringList arguments;          // command line after the program name
    QString settingsFile;           // empty: the per-user settings store
    QString programPath;            // empty: this program's file
    QString userRecordFolder;       // empty: UserRecordFolder(), for a program folder not writable
    std::unique_ptr<Bridge> bridge; // empty: the simulator with --demo, else what ORVELIN_BRIDGE selects
};

// The command-line switch that starts on the simulated instrument, as ORVELIN_BRIDGE=sim does.
inline constexpr char kDemoSwitch[] = "--demo";

class CLumoApp
{
public:
    explicit CLumoApp(AppStartOptions options);
    ~CLumoApp();
    CLumoApp(const CLumoApp &) = delete;
    CLumoApp &operator=(const CLumoApp &) = delete;

    // Start-up; false when the program must end (no bridge, no main window).
    bool InitInstance();
    // Writes the settings and the recent-file list back; returns the exit status 0.
    int ExitInstance();

    // About box (57664).
    void OnAppAbout();
    // Recent-file entry index (commands 57616 ..): opens it in the record view; an entry that
    // cannot be opened leaves the list.
    void OnOpenRecentFile(int index);
    void AddToRecentFileList(const QString &path);

    CMainFrame *MainFrame() const { return m_pMainFrame.get(); }
    Bridge &BridgeLib() const { return *m_pBridge; }
    // The cable trace's recorder over the bridge (always there; recording only while asked).
    TracingBridge *Tracing() const { return m_pTracing; }
    const DocTemplate &MeterTemplate() const { return *m_pMeterTemplate; }
    const DocTemplate &RecordTemplate() const { return *m_pRecordTemplate; }
    // The file name the command line asked to open, if any.
    const QString &CommandLineFile() const { return m_strCommandLineFile; }
    // Why InitInstance failed, when it says (e.g. a wrong ORVELIN_BRIDGE).
    const QString &StartError() const { return m_strStartError; }

    // Application-wide state.
    int g_bBusy = 0;      // a record download runs
    int g_bLiveValid = 0; // the last live-values exchange succeeded
    AppSettings m_settings;
    RecentFileList m_recentFiles;
    CTestCtrl m_testCtrl;
    QString m_strProgramFolder;
    QString m_strRecordFolder;

private:
    void ParseCommandLine();
    void OpenCommandLineFile();

    AppStartOptions m_options;
    std::unique_ptr<QSettings> m_pStore;
    std::unique_ptr<Bridge> m_pBridge;
    TracingBridge *m_pTracing = nullptr; // m_pBridge itself
    std::unique_ptr<DocTemplate> m_pMeterTemplate;
    std::unique_ptr<DocTemplate> m_pRecordTemplate;
    std::unique_ptr<CMainFrame> m_pMainFrame; // after the bridge: it goes first
    QString m_strCommandLineFile;
    QString m_strStartError;
    bool m_bExited = false;
};
