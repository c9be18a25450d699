#pragma once
// The window each view lives in. Views live as long as the program: closing the meter view's
// frame is refused, closing another view's frame only hides it and takes its tab away until
// the frame is shown again.

#include <QMdiSubWindow>

class CChildFrame : public QMdiSubWindow
{
    Q_OBJECT

public:
    explicit CChildFrame(QWidget *parent = nullptr);

protected:
    void closeEvent(QCloseEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void SetTabShown(bool shown);

    bool m_bRemaximizing = false; // a return to maximised is queued
};
