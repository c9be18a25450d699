#pragma once
// An up-down control: two small arrow buttons stacked in one narrow box, beside the edit they
// step. Holding a button repeats. The arrow keys in the buddy edit step it too.

#include <QWidget>

class QLineEdit;
class QToolButton;

class CSpinButton : public QWidget
{
    Q_OBJECT

public:
    explicit CSpinButton(QWidget *parent = nullptr);

    // The edit whose up and down keys step this control.
    void SetBuddy(QLineEdit *edit);

    QToolButton *UpButton() const { return m_pUp; }
    QToolButton *DownButton() const { return m_pDown; }

Q_SIGNALS:
    // +1 for up, -1 for down.
    void stepped(int delta);

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QToolButton *m_pUp = nullptr;
    QToolButton *m_pDown = nullptr;
    QLineEdit *m_pBuddy = nullptr;
};
