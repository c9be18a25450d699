/*
 * Cuts the text afresh from the label's present width on each call, so painting, the tooltip and
 * IsElided() agree without a stored copy that a resize or font change could leave stale.
 */
#include "ElidedLabel.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>
#include <algorithm>

namespace {
// The least the label shrinks to: a few characters and the ellipsis stay readable.
constexpr int kMinimumChars = 8;
} // namespace

ElidedLabel::ElidedLabel(const QString &text, QWidget *parent) : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
}

int ElidedLabel::TextWidth() const
{
    // Clamped at 0, since a label narrower than its two margins would give a negative width.
    return std::max(contentsRect().width() - 2 * margin(), 0);
}

QString ElidedLabel::ShownText() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, TextWidth());
}

QSize ElidedLabel::minimumSizeHint() const
{
    const QSize full = QLabel::minimumSizeHint();
    const QMargins frame = contentsMargins();
    // With 7-pixel average characters and no margins this is 56: a 200-pixel text may shrink to
    // 56, while a 30-pixel text keeps its own 30.
    const int least = fontMetrics().averageCharWidth() * kMinimumChars + frame.left() + frame.right() + 2 * margin();
    return {std::min(full.width(), least), full.height()};
}

bool ElidedLabel::event(QEvent *event)
{
    // The whole text on hover, only while part of it is hidden.
    if (event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        if (IsElided())
            QToolTip::showText(help->globalPos(), text(), this);
        else
            QToolTip::hideText();
        return true;
    }
    return QLabel::event(event);
}

void ElidedLabel::paintEvent(QPaintEvent *event)
{
    // Calls QFrame, not QLabel: QLabel would also paint the whole text beneath the shortened one.
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect area = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&painter, area, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(), ShownText(),
                          foregroundRole());
}
