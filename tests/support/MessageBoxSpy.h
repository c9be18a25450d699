#pragma once
// Watches for the real message boxes a test brings up: notes what each one's text label shows
// (its text and text format) and closes the box with OK.

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QObject>
#include <QTimer>
#include <vector>

class MessageBoxSpy : public QObject
{
public:
    struct Seen {
        QString text;
        Qt::TextFormat format;
    };

    MessageBoxSpy()
    {
        connect(&m_timer, &QTimer::timeout, this, &MessageBoxSpy::Look);
        m_timer.start(5);
    }

    std::vector<Seen> seen;

private:
    void Look()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        const auto *label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
        seen.push_back({label ? label->text() : QString(), label ? label->textFormat() : Qt::AutoText});
        box->done(QMessageBox::Ok);
    }

    QTimer m_timer;
};
