#pragma once
// View > Assessment...: the settings the record view's readings are assessed under. The limits
// per period (empty for none), the rating corrections the method allows, the occupational rules
// shown. OK
// stays off while a limit does not read; the note under the fields says which.

#include "AssessmentForm.h"

#include <QDialog>
#include <array>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

class CAssessmentDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CAssessmentDlg(const AssessmentSettings &settings, QWidget *parent = nullptr);

    // The settings of the fields; none while one does not read.
    std::optional<AssessmentSettings> Settings() const;
    void SetValues(const AssessmentFormValues &values);
    AssessmentFormValues Values() const;

    // The fields, in the order of the form: day, evening, night, Lden, Lnight, night maximum.
    QLineEdit *LimitEdit(int n) const { return m_limits.at(std::size_t(n)); }
    // Tonal, impulsive, intermittent, other.
    QComboBox *CorrectionBox(int n) const { return m_corrections.at(std::size_t(n)); }
    // OSHA PEL, OSHA hearing conservation, NIOSH, LEX,8h.
    QCheckBox *RuleBox(int n) const { return m_rules.at(std::size_t(n)); }
    QPushButton *OkButton() const { return m_pOk; }
    QLabel *NoteLabel() const { return m_pNote; }

private:
    void OnChanged();

    std::array<QLineEdit *, 6> m_limits{};
    std::array<QComboBox *, 4> m_corrections{};
    std::array<QCheckBox *, 4> m_rules{};
    QPushButton *m_pOk = nullptr;
    QLabel *m_pNote = nullptr;
};
