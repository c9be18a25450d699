#pragma once
// The modal "Set Parameters" dialog. The caller puts a copy of the programmed block into
// m_block, runs the dialog and, when it ends with OK, takes m_block back:
//
//     CSetParamDlg dlg(parent);
//     dlg.m_block = g_ParamSet;
//     if (dlg.exec() == QDialog::Accepted) { write dlg.m_block }
//
// The dialog touches nothing but its own copy. Its rules live in SetParamForm; this class
// builds the controls from the template and moves texts between them and the form.

#include "ParamBlock.h"
#include "SetParamForm.h"

#include <QDialog>
#include <QTimer>
#include <map>

class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;

class CSetParamDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CSetParamDlg(QWidget *parent = nullptr);
    ~CSetParamDlg() override;

    // The control with a template id; null for an unknown id.
    QWidget *Control(int id) const;

    void setVisible(bool visible) override;
    void accept() override;

    ParamBlock m_block;

private:
    void CreateControls();
    void CreateLists();
    // Runs each time the window opens: fills the lists, opens the block, starts the clock.
    void OnInitDialog();
    void ShowBlock();
    void RefreshDuration(const QString &totalText);
    SetParamFields ReadFields() const;
    void ShowMessage(const FieldMessage &message);

    void OnIntervalChanged();
    void OnTotalEdited();
    void OnTotalSelected(int index);
    void OnUnitSelected();
    void OnDefault();
    void OnTimer();

    SetParamForm m_form;
    std::map<int, QWidget *> m_controls;
    QLineEdit *m_address = nullptr;
    QLineEdit *m_serial = nullptr;
    QLineEdit *m_testName = nullptr;
    QComboBox *m_total = nullptr;
    QLineEdit *m_interval = nullptr;
    QComboBox *m_unit = nullptr;
    QComboBox *m_workLed = nullptr;
    QLabel *m_duration = nullptr;
    QLineEdit *m_noiseLow = nullptr;
    QLineEdit *m_noiseHigh = nullptr;
    QLineEdit *m_currentTime = nullptr;
    QButtonGroup *m_speed = nullptr;
    QButtonGroup *m_weighting = nullptr;
    QButtonGroup *m_startMode = nullptr;
    QTimer m_clock;
    bool m_bOpen = false;
};
