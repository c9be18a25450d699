/*
 * Builds the form from tables and keeps its OK button and note in step with what is typed. The
 * tables and the arrays of widgets share one index, so row n of a table describes widget n of its
 * group. SetValues fills the widgets and Values collects them again, while the reading and
 * checking is left to AssessmentSettingsOfForm. Each edit of a limit runs that check through
 * OnChanged, and Settings runs it once more for the caller.
 */
#include "CAssessmentDlg.h"

#include "FixedDialog.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

constexpr char kTitle[] = "Assessment";
constexpr char kNote[] = "A limit left empty is not assessed. Lden and Lnight are taken over all readings shown.";

struct Correction {
    const char *label;
    int RatingCorrections::*field;
    std::vector<int> allowed;
};

// The order is that of CorrectionBox, and the constructor and both value methods index this table
// by box. Each list starts with 0, which SetValues relies on when it falls back to the first
// entry.
const Correction kCorrections[] = {{"Tonality", &RatingCorrections::tonal, {0, 2, 4, 6}},
                                   {"Impulsivity", &RatingCorrections::impulsive, {0, 3, 6, 9}},
                                   {"Intermittency", &RatingCorrections::intermittent, {0, 3}},
                                   {"Other character", &RatingCorrections::other, {0, 3}}};

struct Rule {
    const char *label;
    bool OccupationalRuleSet::*field;
};

// The order is that of RuleBox; a row moved here changes which rule a given index ticks.
constexpr Rule kRules[] = {{"OSHA permissible exposure limit (90 dB, 5 dB exchange)", &OccupationalRuleSet::oshaPel},
                           {"OSHA hearing conservation (action level)", &OccupationalRuleSet::oshaHc},
                           {"NIOSH recommended limit (85 dB, 3 dB exchange)", &OccupationalRuleSet::niosh},
                           {"LEX,8h with the EU action and limit values", &OccupationalRuleSet::lex8h}};

constexpr const char *kLimitLabels[] = {"Day LAeq", "Evening LAeq", "Night LAeq", "Lden", "Lnight", "Night maximum"};
// Runs parallel to kLimitLabels: entry n of both belongs to m_limits[n], so a change to one list
// needs the same change to the other and to the array's size.
constexpr QString AssessmentFormValues::*kLimitTexts[] = {
    &AssessmentFormValues::day,  &AssessmentFormValues::evening, &AssessmentFormValues::night,
    &AssessmentFormValues::lden, &AssessmentFormValues::lnight,  &AssessmentFormValues::nightMax};

} // namespace

CAssessmentDlg::CAssessmentDlg(const AssessmentSettings &settings, QWidget *parent) : QDialog(parent, kFixedDialogFlags)
{
    setWindowTitle(QLatin1String(kTitle));
    auto *limits = new QGroupBox(QStringLiteral("Limits (dB)"), this);
    auto *limitForm = new QFormLayout(limits);
    for (std::size_t n = 0; n < m_limits.size(); ++n) {
        m_limits[n] = new QLineEdit(limits);
        m_limits[n]->setPlaceholderText(QStringLiteral("none"));
        m_limits[n]->setMaxLength(8);
        // Only the limits need watching as they are typed, since the boxes offer nothing beyond
        // the values in kCorrections.
        connect(m_limits[n], &QLineEdit::textChanged, this, &CAssessmentDlg::OnChanged);
        limitForm->addRow(QLatin1String(kLimitLabels[n]), m_limits[n]);
    }
    auto *rating = new QGroupBox(QStringLiteral("Rating corrections (dB)"), this);
    auto *ratingForm = new QFormLayout(rating);
    for (std::size_t n = 0; n < m_corrections.size(); ++n) {
        m_corrections[n] = new QComboBox(rating);
        // The number is stored as the item's data as well as its text, so that Values and
        // SetValues work with the int and not with the place in the list.
        for (const int v : kCorrections[n].allowed)
            m_corrections[n]->addItem(QString::number(v), v);
        ratingForm->addRow(QLatin1String(kCorrections[n].label), m_corrections[n]);
    }
    auto *occupational = new QGroupBox(QStringLiteral("Occupational noise"), this);
    auto *rules = new QVBoxLayout(occupational);
    for (std::size_t n = 0; n < m_rules.size(); ++n) {
        m_rules[n] = new QCheckBox(QLatin1String(kRules[n].label), occupational);
        rules->addWidget(m_rules[n]);
    }
    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(limits);
    layout->addWidget(rating);
    layout->addWidget(occupational);
    layout->addWidget(m_pNote);
    layout->addWidget(buttons);
    // Comes last because it ends in OnChanged, which reads every field and writes to m_pOk and
    // m_pNote; all of them must exist by then.
    SetValues(AssessmentFormOf(settings));
}

AssessmentFormValues CAssessmentDlg::Values() const
{
    AssessmentFormValues values;
    for (std::size_t n = 0; n < m_limits.size(); ++n)
        values.*(kLimitTexts[n]) = m_limits[n]->text();
    for (std::size_t n = 0; n < m_corrections.size(); ++n)
        values.corrections.*(kCorrections[n].field) = m_corrections[n]->currentData().toInt();
    for (std::size_t n = 0; n < m_rules.size(); ++n)
        values.rules.*(kRules[n].field) = m_rules[n]->isChecked();
    return values;
}

void CAssessmentDlg::SetValues(const AssessmentFormValues &values)
{
    // Each setText that changes a field runs OnChanged while later widgets still hold their old
    // values; the call at the end settles the state.
    for (std::size_t n = 0; n < m_limits.size(); ++n)
        m_limits[n]->setText(values.*(kLimitTexts[n]));
    for (std::size_t n = 0; n < m_corrections.size(); ++n) {
        // A correction the method does not allow shows as none (it cannot be stored either).
        const int at = m_corrections[n]->findData(values.corrections.*(kCorrections[n].field));
        // findData gives -1 for a value not in the list: a tonal correction of 3 shows as 0.
        m_corrections[n]->setCurrentIndex(at < 0 ? 0 : at);
    }
    for (std::size_t n = 0; n < m_rules.size(); ++n)
        m_rules[n]->setChecked(values.rules.*(kRules[n].field));
    // Called outright, because setText sends no signal when the text stays the same, as with empty
    // limits in a new dialog.
    OnChanged();
}

std::optional<AssessmentSettings> CAssessmentDlg::Settings() const { return AssessmentSettingsOfForm(Values(), nullptr); }

void CAssessmentDlg::OnChanged()
{
    QString why;
    // The same check that Settings makes, so OK is on exactly when Settings has a value to give.
    const bool valid = AssessmentSettingsOfForm(Values(), &why).has_value();
    m_pOk->setEnabled(valid);
    m_pNote->setText(valid ? QString::fromLatin1(kNote) : why);
}
