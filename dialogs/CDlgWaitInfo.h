#pragma once
// The small captionless window shown while records download: a prompt and the progress text in
// blue over a banded gradient, a Cancel button and a progress bar along the bottom edge.
//
// The dialog never closes itself and never stops anything: its Cancel button, Enter and Esc only
// raise CancelRequested, and whoever runs the download decides (the download asks the user
// first). The owner feeds it the progress text, the bar's range and position, and destroys it.

#include <QDialog>
#include <QFont>
#include <QString>

class QProgressBar;
class QPushButton;

class CDlgWaitInfo : public QDialog
{
    Q_OBJECT

public:
    // prompt: the text above the progress text; textFont: the font of both texts.
    CDlgWaitInfo(const QString &prompt, const QFont &textFont, QWidget *parent = nullptr);
    ~CDlgWaitInfo() override;

    QString Prompt() const { return m_strPrompt; }
    QString ProgressText() const { return m_strProgress; }
    // Takes the worker's progress text and repaints.
    void SetProgressText(const QString &text);
    // The bar runs 1 .. blocks.
    void SetRange(int blocks);
    void SetPosition(int position);

    QProgressBar *ProgressBar() const { return m_pProgress; }
    QPushButton *CancelButton() const { return m_pCancel; }

    // Enter and Esc.
    void accept() override;
    void reject() override;

Q_SIGNALS:
    void CancelRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    QString m_strPrompt;
    QString m_strProgress;
    QFont m_textFont;
    QProgressBar *m_pProgress = nullptr;
    QPushButton *m_pCancel = nullptr;
};
