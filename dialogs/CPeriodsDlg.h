#pragma once
// The Statistics dock's options: the hours at which the day, evening and night periods start.
// OK stays off while the three hours do not make valid periods (see ValidPeriods); "Default"
// puts back 07, 19 and 23.

#include "AssessmentPeriods.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QSpinBox;

class CPeriodsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CPeriodsDlg(const AssessmentPeriods &periods, QWidget *parent = nullptr);

    // The hours as they stand in the fields.
    AssessmentPeriods Periods() const;
    void SetPeriods(const AssessmentPeriods &periods);

    QSpinBox *DayBox() const { return m_pDay; }
    QSpinBox *EveningBox() const { return m_pEvening; }
    QSpinBox *NightBox() const { return m_pNight; }
    QPushButton *OkButton() const { return m_pOk; }
    QPushButton *DefaultButton() const { return m_pDefault; }
    QLabel *NoteLabel() const { return m_pNote; }

private:
    void OnChanged();

    QSpinBox *m_pDay = nullptr;
    QSpinBox *m_pEvening = nullptr;
    QSpinBox *m_pNight = nullptr;
    QPushButton *m_pOk = nullptr;
    QPushButton *m_pDefault = nullptr;
    QLabel *m_pNote = nullptr;
};
