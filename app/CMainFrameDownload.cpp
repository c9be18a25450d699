// The start of a record download. The download itself (preparation, worker, progress dialog,
// saving and showing the records) is the download's own work; it starts from BeginDownload.

#include "CMainFrame.h"

void CMainFrame::RecvTestData()
{
    m_bDownloadRequested = 0;
    if (!m_bConnected) {
        m_bPollEnabled = 1;
        return;
    }
    BeginDownload();
}

void CMainFrame::BeginDownload()
{
    // Until the download runs here nothing is read: polling simply goes on.
    m_bPollEnabled = 1;
}
