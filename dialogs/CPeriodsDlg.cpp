/*
 * Lets the user pick three whole start hours and hands them back as one AssessmentPeriods. The
 * three boxes hold the only copy of the hours, so Periods() reads them afresh at each call. A
 * change in one of them runs OnChanged, which judges the three together and sets the OK button and
 * the note to match.
 */
#include "CPeriodsDlg.h"

#include "FixedDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace {

constexpr char kTitle[] = "Assessment Periods";
constexpr char kValid[] = "Lden adds %1 dB to the evening and %2 dB to the night.";
constexpr char kInvalid[] = "The day, evening and night must start at three different hours, in that order around the clock.";

// An hour written as the periods are: "07:00".
class HourSpinBox : public QSpinBox
{
public:
    using QSpinBox::QSpinBox;

protected:
    // The spin box adds the suffix itself, so this returns the digits alone: 7 becomes "07".
    QString textFromValue(int value) const override { return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0')); }
};

QSpinBox *HourBox(QWidget *parent)
{
    auto *box = new HourSpinBox(parent);
    box->setRange(0, 23);
    box->setSuffix(QStringLiteral(":00"));
    // Stepping up from 23 gives 0 and stepping down from 0 gives 23, as on a clock.
    box->setWrapping(true);
    return box;
}

} // namespace

CPeriodsDlg::CPeriodsDlg(const AssessmentPeriods &periods, QWidget *parent) : QDialog(parent, kFixedDialogFlags)
{
    setWindowTitle(QLatin1String(kTitle));
    m_pDay = HourBox(this);
    m_pEvening = HourBox(this);
    m_pNight = HourBox(this);
    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    m_pDefault = buttons->addButton(QStringLiteral("Default"), QDialogButtonBox::ResetRole);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pDefault, &QPushButton::clicked, this, [this] { SetPeriods(AssessmentPeriods{}); });
    // OnChanged uses m_pOk and m_pNote, so both are made before a box can signal.
    for (QSpinBox *box : {m_pDay, m_pEvening, m_pNight})
        connect(box, &QSpinBox::valueChanged, this, &CPeriodsDlg::OnChanged);

    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Day starts at"), m_pDay);
    form->addRow(QStringLiteral("Evening starts at"), m_pEvening);
    form->addRow(QStringLiteral("Night starts at"), m_pNight);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(m_pNote);
    layout->addWidget(buttons);
    SetPeriods(periods);
}

AssessmentPeriods CPeriodsDlg::Periods() const { return {m_pDay->value(), m_pEvening->value(), m_pNight->value()}; }

void CPeriodsDlg::SetPeriods(const AssessmentPeriods &periods)
{
    m_pDay->setValue(periods.day);
    m_pEvening->setValue(periods.evening);
    m_pNight->setValue(periods.night);
    // setValue signals only when the value changes. Without this call a new dialog given hours its
    // boxes already hold would keep an empty note. It also judges the complete set, after any
    // signals sent while old and new hours were mixed.
    OnChanged();
}

void CPeriodsDlg::OnChanged()
{
    const bool valid = ValidPeriods(Periods());
    m_pOk->setEnabled(valid);
    m_pNote->setText(valid ? QString::fromLatin1(kValid).arg(AssessmentPenalty::kEvening).arg(AssessmentPenalty::kNight)
                           : QString::fromLatin1(kInvalid));
}
