// CMainFrame's cable traces: Help > Record a Cable Trace... starts one and, chosen again, ends
// it; the status bar says while one is being recorded. The recording itself is the bridge
// decorator's (TracingBridge), which the application puts over every bridge.

#include "CMainFrame.h"

#include "AppTexts.h"
#include "CLumoApp.h"
#include "StatusPanes.h"
#include "TraceRecorder.h"
#include "TracingBridge.h"
#include "UserPrompts.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

void CMainFrame::OnRecordTrace()
{
    TracingBridge *tracing = m_app.Tracing();
    if (tracing == nullptr)
        return;
    if (tracing->Tracing()) {
        const QString path = tracing->TracePath();
        QString why;
        const bool saved = tracing->StopTrace(&why);
        UpdateTracePane();
        if (saved)
            ShowInfo(QString::asprintf(AppTexts::kTraceSaved, qUtf8Printable(QDir::toNativeSeparators(path))), this);
        else
            ShowWriteFailure(path, why, QString::asprintf(AppTexts::kTraceCannotSave, qUtf8Printable(path)), this);
        return;
    }
    // What the file will hold, before the user chooses to make (and perhaps send) one.
    if (!Prompts().AskOkCancel(this, QLatin1String(AppTexts::kTraceAbout)))
        return;
    FileDialogRequest request;
    request.title = QLatin1String(AppTexts::kTraceTitle);
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmm"));
    request.proposedPath = QDir(m_app.m_strRecordFolder)
                               .filePath(QString::asprintf(AppTexts::kTraceName, qUtf8Printable(stamp), AppTexts::kTraceExtension));
    request.defaultExtension = QLatin1String(AppTexts::kTraceExtension);
    request.filter = QString::asprintf(AppTexts::kTraceFilter, AppTexts::kTraceExtension);
    const QString path = Prompts().SaveFile(this, request);
    if (path.isEmpty())
        return;
    QString why;
    if (!tracing->StartTrace(path, TraceRecorder::kDefaultLimitBytes, &why))
        ShowWriteFailure(path, why, QString::asprintf(AppTexts::kTraceCannotSave, qUtf8Printable(path)), this);
    UpdateTracePane();
}

void CMainFrame::UpdateTracePane()
{
    const TracingBridge *tracing = m_app.Tracing();
    if (m_pPanes == nullptr)
        return;
    const QString path = tracing != nullptr ? tracing->TracePath() : QString();
    m_pPanes->SetTraceText(path.isEmpty() ? QString()
                                          : QString::asprintf(AppTexts::kTracePane, qUtf8Printable(QFileInfo(path).fileName())));
}
