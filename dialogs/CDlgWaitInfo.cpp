/*
 * Lays out and paints a small progress window whose owner drives it through the setters. Button,
 * keys, accept and reject all end in the CancelRequested signal, and none of them closes the
 * window. The constructor places the child widgets, and paintEvent later reads their geometry to
 * fit the gradient and the two texts around them.
 */
#include "CDlgWaitInfo.h"

#include "DialogUnits.h"
#include "FontFromDesc.h"
#include "WaitInfoLayout.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

CDlgWaitInfo::CDlgWaitInfo(const QString &prompt, const QFont &textFont, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint), m_strPrompt(prompt), m_textFont(textFont)
{
    using namespace WaitInfoTemplate;
    setModal(false);
    QFont font;
    font.setFamilies(FontFamiliesFor(QString::fromLatin1(kFontFamily)));
    font.setPixelSize(WaitInfoLayout::DialogFontPixels());
    setFont(font);
    // Dialog units are scaled by the font, so the font must be complete before any size or
    // position is worked out.
    const DialogUnits units = DialogUnits::OfFont(font);
    setFixedSize(units.ToPixelsX(kWidth), units.ToPixelsY(kHeight));

    m_pProgress = new QProgressBar(this);
    m_pProgress->setObjectName(QString::number(kProgressBarId));
    m_pProgress->setGeometry(
        units.ToPixels(kProgressBar.x(), kProgressBar.y(), kProgressBar.width(), kProgressBar.height()));
    m_pProgress->setTextVisible(false); // a smooth bar without a percentage on it
    // A range of 0 to 0 would show Qt's busy animation; 1 to 1 followed by reset leaves an empty
    // bar until the owner sets a real range.
    m_pProgress->setRange(1, 1);
    m_pProgress->setValue(1);
    m_pProgress->reset();
    QPalette bar = m_pProgress->palette();
    bar.setColor(QPalette::Highlight, QColor::fromRgb(kBarColour));
    m_pProgress->setPalette(bar);

    m_pCancel = new QPushButton(QString::fromLatin1(kCancelText), this);
    m_pCancel->setObjectName(QString::number(kCancelId));
    m_pCancel->setGeometry(units.ToPixels(kCancel.x(), kCancel.y(), kCancel.width(), kCancel.height()));
    // Push buttons in a QDialog are auto-default unless told otherwise; keyPressEvent deals with
    // Enter itself.
    m_pCancel->setAutoDefault(false);
    connect(m_pCancel, &QPushButton::clicked, this, &CDlgWaitInfo::CancelRequested);
}

CDlgWaitInfo::~CDlgWaitInfo() = default;

void CDlgWaitInfo::SetProgressText(const QString &text)
{
    m_strProgress = text;
    update();
}

void CDlgWaitInfo::SetRange(int blocks) { m_pProgress->setRange(1, blocks); }

// QProgressBar ignores a value outside its range, so SetRange has to come first.
void CDlgWaitInfo::SetPosition(int position) { m_pProgress->setValue(position); }

// The base class is not called, as it would hide the dialog and set a result.
void CDlgWaitInfo::accept() { Q_EMIT CancelRequested(); }

void CDlgWaitInfo::reject() { Q_EMIT CancelRequested(); }

void CDlgWaitInfo::keyPressEvent(QKeyEvent *event)
{
    // Handled before QDialog sees them, since it would click a default button on Enter and call
    // reject on Esc. Other keys keep their usual handling.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape:
        Q_EMIT CancelRequested();
        event->accept();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

// With the event ignored, close() returns false and the window stays up; destroying the object
// still works.
void CDlgWaitInfo::closeEvent(QCloseEvent *event)
{
    // Only the owner closes it, when the download has ended.
    event->ignore();
}

void CDlgWaitInfo::paintEvent(QPaintEvent *)
{
    using namespace WaitInfoLayout;
    QPainter painter(this);
    const QRect client = rect();
    const int barTop = m_pProgress->geometry().top();
    // The bands go first because the texts are drawn over them, and they stop where the progress
    // bar begins.
    for (const Band &band : GradientBands(client.top(), barTop))
        painter.fillRect(QRect(client.left(), band.top, client.width(), band.height), QColor::fromRgb(band.colour));

    const QRect cancel = m_pCancel->geometry();
    // A hidden Cancel button is passed as null so that it takes no part in the text layout.
    // isHidden tells of an explicit hide, whereas isVisible would also be false while the dialog
    // itself is not shown.
    const TextAreas areas = TextAreasOf(client, m_pCancel->isHidden() ? nullptr : &cancel, barTop);
    painter.setFont(m_textFont);
    painter.setPen(QColor::fromRgb(WaitInfoTemplate::kTextColour));
    painter.setBackgroundMode(Qt::TransparentMode);
    painter.drawText(areas.prompt, Qt::AlignCenter | Qt::TextSingleLine, m_strPrompt);
    painter.drawText(areas.progress, Qt::AlignCenter | Qt::TextSingleLine, m_strProgress);
}
