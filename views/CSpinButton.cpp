/*
 * Turns clicks on two stacked arrows, and the up and down keys of a buddy edit, into one stepped
 * signal of +1 or -1. It holds no value itself, so whoever is connected applies the step. The keys
 * arrive through the event filter that SetBuddy installs on the edit.
 */
#include "CSpinButton.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>

namespace {

QToolButton *MakeArrow(Qt::ArrowType arrow, QWidget *parent)
{
    auto *button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setIconSize(QSize(6, 6));
    return button;
}

} // namespace

CSpinButton::CSpinButton(QWidget *parent) : QWidget(parent)
{
    m_pUp = MakeArrow(Qt::UpArrow, this);
    m_pDown = MakeArrow(Qt::DownArrow, this);
    connect(m_pUp, &QToolButton::clicked, this, [this] { Q_EMIT stepped(+1); });
    connect(m_pDown, &QToolButton::clicked, this, [this] { Q_EMIT stepped(-1); });
}

void CSpinButton::SetBuddy(QLineEdit *edit)
{
    if (m_pBuddy != nullptr)
        m_pBuddy->removeEventFilter(this);
    m_pBuddy = edit;
    if (m_pBuddy != nullptr)
        m_pBuddy->installEventFilter(this);
}

void CSpinButton::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The lower arrow takes the odd pixel: a height of 21 gives 10 above and 11 below.
    const int upper = height() / 2;
    m_pUp->setGeometry(0, 0, width(), upper);
    m_pDown->setGeometry(0, upper, width(), height() - upper);
}

bool CSpinButton::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_pBuddy && event->type() == QEvent::KeyPress && isEnabled()) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            Q_EMIT stepped(key == Qt::Key_Up ? +1 : -1);
            // True consumes the key, so the edit does not see it; while this control is disabled
            // the arrow keys pass on to the edit.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
