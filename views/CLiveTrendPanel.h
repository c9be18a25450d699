#pragma once
// The live trend of a monitoring session, the frame's "Live Trend" dock: the last 10 min, 1 h,
// 24 h or the whole session, drawn as the record view draws a trend (the alarm limits as dashed
// lines, the curve broken at the gaps); the rolling figures since the start and for the last
// hour; and the events, each time the level stayed above the high limit for at least N polls.
// It shows the session it is given whenever Refresh is called; while hidden it only notes that
// it has something new, and catches up when shown.

#include <QWidget>
#include <cstdint>
#include <functional>

class CTrendWave;
class LiveMonitor;
class QComboBox;
class QLabel;
class QSpinBox;
class QTableWidget;

class CLiveTrendPanel : public QWidget
{
    Q_OBJECT

public:
    explicit CLiveTrendPanel(QWidget *parent = nullptr);
    ~CLiveTrendPanel() override;

    // The session shown (null: none); it must live until the next call or the panel's end.
    void SetMonitor(const LiveMonitor *monitor);
    // Shows the session as it is now.
    void Refresh();
    // The PC's clock in seconds since 1970 UTC, where the windows end (tests set their own).
    void SetClock(std::function<std::int64_t()> nowSeconds);

    // The event setting N: shown in its box, which may change it while no session runs (a
    // session keeps the N it started with).
    void SetEventPolls(int polls);
    int EventPolls() const;
    void SetEventPollsEditable(bool editable);

    // The window, an entry of kLiveTrendWindows.
    int Window() const;
    void SetWindow(int index);

    // For the frame and tests.
    CTrendWave *Chart() const { return m_pChart; }
    QTableWidget *FiguresTable() const { return m_pFigures; }
    QTableWidget *EventsTable() const { return m_pEvents; }
    QComboBox *WindowList() const { return m_pWindow; }
    QSpinBox *EventPollsBox() const { return m_pEventPolls; }
    QString StateText() const;
    int RefreshCount() const { return m_nRefreshes; }

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user changed N.
    void eventPollsChanged(int polls);

protected:
    void showEvent(QShowEvent *event) override;

private:
    void ShowTrend(std::int64_t now);
    void ShowFigures(std::int64_t now);
    void ShowEvents();
    void ClearSession();

    const LiveMonitor *m_pMonitor = nullptr;
    std::function<std::int64_t()> m_clock;
    QLabel *m_pState = nullptr;
    QComboBox *m_pWindow = nullptr;
    CTrendWave *m_pChart = nullptr;
    QTableWidget *m_pFigures = nullptr;
    QSpinBox *m_pEventPolls = nullptr;
    QTableWidget *m_pEvents = nullptr;
    int m_nEventRows = 0;   // event rows filled; the last may still change
    bool m_bStale = false;  // something came while hidden
    int m_nRefreshes = 0;   // refreshes that drew
};
