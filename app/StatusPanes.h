#pragma once
// The status bar's panes, left to right: the message pane, the monitoring pane (only while a
// monitoring session runs: "Monitoring: N readings"), the simulator pane (only while the program
// talks to the simulated instrument; "SIMULATED" where "SIMULATED INSTRUMENT" would cut the
// message), the connection pane (lamp and text, as wide as its text),
// and the Caps, Num and Scroll Lock indicators (each shown while its lock is on). The message
// pane takes the width the others leave.

#include "FrameLogic.h"
#include "KeyLocks.h"

#include <QObject>
#include <QPixmap>
#include <QString>
#include <array>

class ElidedLabel;
class QLabel;
class QStatusBar;

class StatusPanes : public QObject
{
    Q_OBJECT
public:
    explicit StatusPanes(QStatusBar &bar);

    // The message pane's resting text; empty restores the idle message. Menu prompts still show
    // over it while a menu is open.
    void SetMessageText(const QString &text);
    QString MessageText() const;

    // Sets the connection text unless it equals, ignoring case, the text set last time.
    void SetConnectionText(const QString &text);
    QString ConnectionText() const;

    // Shows lamp image index (0-9) of the status lamps, white taken as transparent.
    void SetLampImage(int index);

    // The monitoring pane's text; empty hides the pane.
    void SetMonitorText(const QString &text);
    QString MonitorText() const;
    bool MonitorShown() const;

    // Shows or hides the pane that says the instrument is simulated.
    void SetSimulated(bool simulated);
    // The trace pane: the trace's file name while one is recorded; empty hides it.
    void SetTraceText(const QString &text);
    QString TraceText() const;
    bool SimulatorShown() const;
    QString SimulatorText() const;

    void SetKeyLocks(const KeyLockStates &locks);
    QString KeyLockText() const; // "CAP NUM SCRL" with only the locks that are on, for tests

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The simulator pane's whole text where the message keeps its whole width beside it, else
    // its short form. The message pane's width and the simulator pane's add up to the same
    // either way, so the choice does not swing back once the bar is laid out again.
    void FitSimulatorText();

    ElidedLabel *m_pMessage = nullptr;
    QLabel *m_pMonitor = nullptr;
    QLabel *m_pSimulator = nullptr;
    QLabel *m_pTrace = nullptr;
    QLabel *m_pLamp = nullptr;
    QLabel *m_pConnection = nullptr;
    QLabel *m_pCaps = nullptr;
    QLabel *m_pNum = nullptr;
    QLabel *m_pScroll = nullptr;
    std::array<QPixmap, LampImage::kCount> m_lamps; // status lamps 316-325, white made transparent
    QString m_strLastText;
    bool m_bTextSet = false;
};
