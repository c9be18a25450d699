#include "CLumoApp.h"

#include "AppTexts.h"
#include "BridgeFactory.h"
#include "CAboutDlg.h"
#include "CDataView.h"
#include "CLumoView.h"
#include "CMainFrame.h"
#include "FontFromDesc.h"
#include "CommandIds.h"
#include "ProgramFolders.h"
#include "TraceRecorder.h"
#include "ResourceIds.h"
#include "UserPrompts.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QSettings>

CLumoApp::CLumoApp(AppStartOptions options) : m_options(std::move(options)) {}

CLumoApp::~CLumoApp()
{
    m_pMainFrame.reset(); // before the bridge it talks through
}

bool CLumoApp::InitInstance()
{
    InitOrvResources();
    InstallFontStandIns();
    SetPromptCaption(QLatin1String(AppTexts::kAppTitle));

    // Settings, with the recent-file list of 8 entries kept beside them.
    m_pStore = OpenSettingsStore(m_options.settingsFile);
    m_recentFiles.Load(*m_pStore);
    m_settings.Load(*m_pStore);

    // The bridge library.
    std::unique_ptr<Bridge> bridge = std::move(m_options.bridge);
    QString selection = QStringLiteral("given by the caller");
    if (!bridge) {
        QString error;
        const bool demo = m_options.arguments.contains(QLatin1String(kDemoSwitch));
        selection = demo ? QStringLiteral("sim") : qEnvironmentVariable(kBridgeVariable);
        bridge = demo ? CreateBridge(QStringLiteral("sim"), &error) : CreateBridgeFromEnvironment(&error);
        if (!bridge) {
            m_strStartError = error;
            return false;
        }
    }
    // Every call goes through the trace's recorder, so that a trace can start at any time;
    // ORVELIN_TRACE=FILE records one from start-up to the end.
    auto tracing = std::make_unique<TracingBridge>(std::move(bridge), selection);
    m_pTracing = tracing.get();
    m_pBridge = std::move(tracing);
    const QString traceFile = qEnvironmentVariable(AppTexts::kTraceVariable);
    if (!traceFile.isEmpty()) {
        QString error;
        if (!m_pTracing->StartTrace(traceFile, TraceRecorder::kDefaultLimitBytes, &error)) {
            m_strStartError = QStringLiteral("%1=%2: %3").arg(QLatin1String(AppTexts::kTraceVariable), traceFile, error);
            return false;
        }
    }
    m_pBridge->Init();

    // The program folder and the record folder: beside the program, or the user's own where the
    // program folder cannot be written (an installed program).
    const QString programPath =
        m_options.programPath.isEmpty() ? QCoreApplication::applicationFilePath() : m_options.programPath;
    m_strProgramFolder = ProgramFolderOf(programPath);
    m_strRecordFolder = ChooseRecordFolder(
        m_strProgramFolder, m_options.userRecordFolder.isEmpty() ? UserRecordFolder() : m_options.userRecordFolder);

    // The two kinds of document window.
    m_pMeterTemplate = std::make_unique<DocTemplate>(
        kMeterTemplateId, [](CMainFrame &frame) -> QWidget * { return new CLumoView(&frame); });
    m_pRecordTemplate = std::make_unique<DocTemplate>(
        kRecordTemplateId, [](CMainFrame &frame) -> QWidget * { return new CDataView(&frame); });

    // The main frame.
    m_pMainFrame = std::make_unique<CMainFrame>(*this);
    if (!m_pMainFrame->Create()) {
        m_pMainFrame.reset();
        return false;
    }
    m_pStore->setValue(QLatin1String(SettingsKeys::kApplicationLook), SettingsKeys::kApplicationLookValue);

    ParseCommandLine();
    m_pMainFrame->ShowFromSettings();
    m_pMainFrame->ShowMeterView();
    OpenCommandLineFile();
    return true;
}

void CLumoApp::ParseCommandLine()
{
    // The only thing a command line asks for is a file to open: the first argument that is
    // not an option. It is kept with its whole path: the current record file and the recent
    // files must still find it when the program was started from another folder.
    for (const QString &argument : m_options.arguments) {
        if (!argument.startsWith(QLatin1Char('-'))) {
            m_strCommandLineFile = QFileInfo(argument).absoluteFilePath();
            return;
        }
    }
}

void CLumoApp::OpenCommandLineFile()
{
    if (m_strCommandLineFile.isEmpty())
        return;
    m_pMainFrame->OnCommand(CmdRecordView);
    if (m_pMainFrame->m_pRecordView != nullptr && IsRecordFileName(m_strCommandLineFile)
        && m_pMainFrame->LoadRecordFile(m_strCommandLineFile))
        AddToRecentFileList(m_strCommandLineFile);
}

int CLumoApp::ExitInstance()
{
    if (m_bExited || !m_pStore)
        return 0;
    m_bExited = true;
    // A trace ends with the program; one that cannot be put in place is said so on the way out.
    QString why;
    if (m_pTracing != nullptr && !m_pTracing->StopTrace(&why))
        qWarning("%s", qUtf8Printable(QStringLiteral("The cable trace can not be saved: %1").arg(why)));
    m_settings.Save(*m_pStore, g_nDevType);
    m_recentFiles.Save(*m_pStore);
    return 0;
}

void CLumoApp::OnAppAbout()
{
    CAboutDlg dlg(m_pMainFrame.get());
    dlg.exec();
}

void CLumoApp::OnOpenRecentFile(int index)
{
    if (!m_pMainFrame || index < 0 || index >= m_recentFiles.Count())
        return;
    const QString path = m_recentFiles.Entries().at(index);
    m_pMainFrame->OnCommand(CmdRecordView);
    if (m_pMainFrame->m_pRecordView == nullptr)
        return;
    if (m_pMainFrame->LoadRecordFile(path))
        AddToRecentFileList(path);
    else
        m_recentFiles.Remove(index);
}

void CLumoApp::AddToRecentFileList(const QString &path) { m_recentFiles.Add(path); }
