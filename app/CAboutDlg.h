#pragma once
// The About box: the application icon, "Orvelin，V2.1" and an OK button.

#include <QDialog>

class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget *parent = nullptr);
};
