#include "StatusPanes.h"

#include "AppTexts.h"
#include "CommandIds.h"
#include "ElidedLabel.h"
#include "FrameLogic.h"
#include "ResourceIds.h"

#include <QBitmap>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QStatusBar>

namespace {

// One row of the table below, whose order counts: the constructor and SetKeyLocks() both take row
// 0 for Caps, 1 for Num and 2 for Scroll.
struct LockPane {
    int indicator;
    const char *text;
};
// The indicators' texts while their lock is on.
const LockPane kLockPanes[] = {
    {IndicatorCapsLock, "CAP"},
    {IndicatorNumLock, "NUM"},
    {IndicatorScrollLock, "SCRL"},
};

// A lock's pane is shown only while its lock is on: three empty panes held a sixth of a
// 1000-pixel bar that the record summary needs.
QLabel *MakeLockPane(QStatusBar &bar, const LockPane &pane)
{
    auto *label = new QLabel(&bar);
    label->setObjectName(QStringLiteral("Indicator%1").arg(pane.indicator));
    label->setAlignment(Qt::AlignCenter);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(QLatin1String(pane.text)) + 8);
    label->hide();
    bar.addPermanentWidget(label);
    return label;
}

void ShowLock(QLabel &label, bool on, const char *text)
{
    label.setText(on ? QLatin1String(text) : QString());
    label.setVisible(on);
}

} // namespace

StatusPanes::StatusPanes(QStatusBar &bar) : QObject(&bar)
{
    for (int i = 0; i < LampImage::kCount; ++i) {
        QPixmap &lamp = m_lamps.at(static_cast<std::size_t>(i));
        lamp = QPixmap(ResourcePath(ResStatusLampFirst + i));
        if (!lamp.isNull())
            lamp.setMask(lamp.createMaskFromColor(Qt::white));
    }

    // The message pane shows the record's serial number and test name: as they are, never as
    // HTML (a label takes text that looks like HTML for rich text). A long summary gives way to
    // the panes on its right, cut with "…" and whole in its tooltip.
    m_pMessage = new ElidedLabel(QLatin1String(AppTexts::kIdleMessage), &bar);
    m_pMessage->setObjectName(QStringLiteral("MessagePane"));
    m_pMessage->installEventFilter(this);
    bar.addWidget(m_pMessage, 1);

    m_pMonitor = new QLabel(&bar);
    m_pMonitor->setObjectName(QStringLiteral("MonitorPane"));
    m_pMonitor->setTextFormat(Qt::PlainText);
    m_pMonitor->hide();
    bar.addPermanentWidget(m_pMonitor);

    // White on dark red: simulated readings must not pass for measurements.
    m_pSimulator = new QLabel(QLatin1String(AppTexts::kSimulatorPane), &bar);
    m_pSimulator->setObjectName(QStringLiteral("SimulatorPane"));
    m_pSimulator->setToolTip(QLatin1String(AppTexts::kSimulatorTip));
    m_pSimulator->setStyleSheet(QStringLiteral("QLabel { background: #a00000; color: white; font-weight: bold; padding: 0 6px; }"));
    m_pSimulator->hide();
    bar.addPermanentWidget(m_pSimulator);

    m_pTrace = new QLabel(&bar);
    m_pTrace->setObjectName(QStringLiteral("TracePane"));
    m_pTrace->setTextFormat(Qt::PlainText);
    m_pTrace->hide();
    bar.addPermanentWidget(m_pTrace);

    auto *pane = new QWidget(&bar);
    pane->setObjectName(QStringLiteral("Indicator%1").arg(int(IndicatorConnection)));
    auto *layout = new QHBoxLayout(pane);
    layout->setContentsMargins(2, 0, 2, 0);
    layout->setSpacing(3);
    m_pLamp = new QLabel(pane);
    m_pLamp->setFixedSize(16, 16);
    // As wide as its text: a connected text is wider than the 33 blanks the pane once kept, and
    // "No device" needs less than half of them, which the record summary beside it can use.
    m_pConnection = new QLabel(pane);
    m_pConnection->setTextFormat(Qt::PlainText);
    layout->addWidget(m_pLamp);
    layout->addWidget(m_pConnection, 1);
    bar.addPermanentWidget(pane);

    m_pCaps = MakeLockPane(bar, kLockPanes[0]);
    m_pNum = MakeLockPane(bar, kLockPanes[1]);
    m_pScroll = MakeLockPane(bar, kLockPanes[2]);
}

void StatusPanes::SetConnectionText(const QString &text)
{
    // The flag lets the first text through even if it is empty, like the initial m_strLastText.
    // After "No device", a call with "no device" changes nothing and the first spelling stays.
    if (m_bTextSet && text.compare(m_strLastText, Qt::CaseInsensitive) == 0)
        return;
    m_bTextSet = true;
    m_strLastText = text;
    m_pConnection->setText(text);
}

QString StatusPanes::ConnectionText() const { return m_pConnection->text(); }

void StatusPanes::SetLampImage(int index)
{
    // For an index outside the strip the lamp keeps the image it had.
    if (index >= 0 && index < LampImage::kCount)
        m_pLamp->setPixmap(m_lamps.at(static_cast<std::size_t>(index)));
}

void StatusPanes::SetMonitorText(const QString &text)
{
    m_pMonitor->setText(text);
    m_pMonitor->setVisible(!text.isEmpty());
}

QString StatusPanes::MonitorText() const { return m_pMonitor->text(); }

// Asks for the pane's own hidden flag; isVisible() would also be false while the window itself is
// not shown.
bool StatusPanes::MonitorShown() const { return !m_pMonitor->isHidden(); }

void StatusPanes::SetSimulated(bool simulated)
{
    m_pSimulator->setVisible(simulated);
    FitSimulatorText();
}

void StatusPanes::SetTraceText(const QString &text)
{
    m_pTrace->setText(text);
    m_pTrace->setVisible(!text.isEmpty());
}

QString StatusPanes::TraceText() const { return m_pTrace->isHidden() ? QString() : m_pTrace->text(); }

bool StatusPanes::SimulatorShown() const { return !m_pSimulator->isHidden(); }

QString StatusPanes::SimulatorText() const { return m_pSimulator->text(); }

void StatusPanes::SetKeyLocks(const KeyLockStates &locks)
{
    ShowLock(*m_pCaps, locks.caps, kLockPanes[0].text);
    ShowLock(*m_pNum, locks.num, kLockPanes[1].text);
    ShowLock(*m_pScroll, locks.scroll, kLockPanes[2].text);
}

QString StatusPanes::KeyLockText() const
{
    QStringList on;
    // Reads the labels themselves: with Caps and Scroll on, the result is "CAP SCRL".
    for (const QLabel *label : {m_pCaps, m_pNum, m_pScroll})
        if (!label->text().isEmpty())
            on << label->text();
    return on.join(QLatin1Char(' '));
}

void StatusPanes::SetMessageText(const QString &text)
{
    m_pMessage->setText(text.isEmpty() ? QLatin1String(AppTexts::kIdleMessage) : text);
    FitSimulatorText();
}

bool StatusPanes::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pMessage && event->type() == QEvent::Resize)
        FitSimulatorText();
    return QObject::eventFilter(watched, event);
}

void StatusPanes::FitSimulatorText()
{
    if (m_pSimulator->isHidden())
        return;
    m_pSimulator->ensurePolished(); // its style sheet's bold face
    const QString whole = QLatin1String(AppTexts::kSimulatorPane), brief = QLatin1String(AppTexts::kSimulatorPaneShort);
    const QFontMetrics simulator = m_pSimulator->fontMetrics();
    const int wider = simulator.horizontalAdvance(whole) - simulator.horizontalAdvance(brief);
    const int roomBesideWhole = m_pMessage->width() - (m_pSimulator->text() == whole ? 0 : wider);
    const bool fits = roomBesideWhole >= m_pMessage->fontMetrics().horizontalAdvance(m_pMessage->text());
    const QString &wanted = fits ? whole : brief;
    if (m_pSimulator->text() != wanted)
        m_pSimulator->setText(wanted);
}

QString StatusPanes::MessageText() const { return m_pMessage->text(); }
