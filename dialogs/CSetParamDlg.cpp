/*
 * Builds a modal form from a dialog template and edits a ParamBlock in it. The controls are made
 * once, in the constructor; each opening refills the lists, passes m_block through
 * SetParamForm::OpeningBlock and shows the result. While the user edits, the handlers check the
 * interval and the total and refresh the duration. OK gathers the fields for SetParamForm::Accept
 * and closes the dialog only if that reports no failure. m_block also changes at opening and on
 * Default, so a caller sets it before showing the dialog and uses it only after OK.
 */
#include "CSetParamDlg.h"

#include "DeviceTime.h"
#include "DialogUnits.h"
#include "FixedDialog.h"
#include "FontFromDesc.h"
#include "SetParamTemplate.h"
#include "UserPrompts.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateTime>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>

#include <algorithm>

namespace {

namespace Id = SetParamId;

constexpr int kClockPeriodMs = 1000;
constexpr int kPointsPerInch = 72;
constexpr int kTemplateDpi = 96; // dialog fonts are sized as on a 96-dpi screen
constexpr char kClockFormat[] = "%d/%m/%Y %H:%M:%S";

QFont TemplateFont(const DialogTemplate &tpl)
{
    QFont font;
    // Where the face itself is missing, a metric-compatible face stands in.
    font.setFamilies(FontFamiliesFor(QString::fromLatin1(tpl.fontFamily)));
    // Adding half the divisor rounds to the nearest pixel: 8 points give (8 * 96 + 36) / 72 = 11.
    // A size in pixels keeps the text independent of the real screen's resolution.
    font.setPixelSize((tpl.fontPoints * kTemplateDpi + kPointsPerInch / 2) / kPointsPerInch);
    return font;
}

// The height is passed apart from the template entry because a combo box is placed with its closed
// height, not with c.height.
template <typename T>
T *Place(T *widget, const DialogUnits &units, const ControlTemplate &c, int height)
{
    widget->setGeometry(units.ToPixels(c.x, c.y, c.width, height));
    return widget;
}

QLabel *MakeLabel(QWidget *parent, const ControlTemplate &c, Qt::Alignment horizontal)
{
    auto *label = new QLabel(QString::fromLatin1(c.text), parent);
    label->setAlignment(horizontal | Qt::AlignTop);
    return label;
}

QComboBox *MakeCombo(QWidget *parent, const DialogUnits &units, const ControlTemplate &c, bool editable)
{
    auto *combo = new QComboBox(parent);
    combo->setEditable(editable);
    if (editable) {
        combo->setInsertPolicy(QComboBox::NoInsert);
        // A plain field: what is typed is what is checked and stored, never an entry of the
        // list that happens to begin with it.
        combo->setCompleter(nullptr);
    }
    // A combo's template height includes its opened list, so what exceeds the closed field is room
    // for rows: 100 pixels at a line height of 15 show 6 entries. The inner max prevents a
    // division by zero and the outer one keeps at least one row.
    const int listPixels = units.ToPixelsY(c.height - kClosedComboHeight);
    combo->setMaxVisibleItems(std::max(1, listPixels / std::max(1, combo->fontMetrics().height())));
    return combo;
}

// Checks the button with this id, or clears the whole group when no button has it, so that an odd
// value in a block is not shown as a valid choice.
void SelectRadio(QButtonGroup *group, int id)
{
    if (QAbstractButton *button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button, so the rule is lifted while the
    // buttons are cleared. Afterwards checkedId() gives -1.
    group->setExclusive(false);
    for (QAbstractButton *button : group->buttons())
        button->setChecked(false);
    group->setExclusive(true);
}

} // namespace

CSetParamDlg::CSetParamDlg(QWidget *parent) : QDialog(parent, kFixedDialogFlags), m_block(ZeroParamBlock())
{
    const DialogTemplate &tpl = SetParamTemplate();
    setWindowTitle(QString::fromLatin1(tpl.caption));
    setModal(true);
    // The font must be set before anything is measured: the window size here and the geometry in
    // CreateControls are both derived from font().
    setFont(TemplateFont(tpl));
    const DialogUnits units = DialogUnits::OfFont(font());
    setFixedSize(units.ToPixelsX(tpl.width), units.ToPixelsY(tpl.height));
    CreateControls();

    // The timer is only prepared here; OnInitDialog starts it and setVisible(false) stops it.
    m_clock.setInterval(kClockPeriodMs);
    connect(&m_clock, &QTimer::timeout, this, &CSetParamDlg::OnTimer);
}

CSetParamDlg::~CSetParamDlg() = default;

void CSetParamDlg::CreateControls()
{
    const DialogTemplate &tpl = SetParamTemplate();
    const DialogUnits units = DialogUnits::OfFont(font());
    m_speed = new QButtonGroup(this);
    m_weighting = new QButtonGroup(this);
    m_startMode = new QButtonGroup(this);
    // Gives each radio button its group and its id within that group. The id is the value that
    // SelectRadio takes and ReadFields returns, so renumbering would change what the fields mean.
    const std::map<int, std::pair<QButtonGroup *, int>> radioPlaces = {
        {Id::SpeedFast, {m_speed, 0}},        {Id::SpeedSlow, {m_speed, 1}},
        {Id::WeightingA, {m_weighting, 0}},   {Id::WeightingC, {m_weighting, 1}},
        {Id::StartManual, {m_startMode, 0}},  {Id::StartImmediately, {m_startMode, 1}},
    };

    // Widgets are created in template order, which in Qt also sets the default tab order and puts
    // later widgets on top where they overlap.
    for (const ControlTemplate &c : tpl.controls) {
        QWidget *widget = nullptr;
        int height = c.height;
        switch (c.kind) {
        case ControlKind::GroupBox: {
            // An untitled group box is only an etched frame; a plain frame draws just that.
            auto *frame = new QFrame(this);
            frame->setFrameStyle(QFrame::Box | QFrame::Sunken);
            widget = frame;
            break;
        }
        case ControlKind::Label: widget = MakeLabel(this, c, Qt::AlignLeft); break;
        case ControlKind::RightLabel: widget = MakeLabel(this, c, Qt::AlignRight); break;
        case ControlKind::CentredLabel: widget = MakeLabel(this, c, Qt::AlignHCenter); break;
        case ControlKind::Edit: widget = new QLineEdit(this); break;
        case ControlKind::ReadOnlyEdit: {
            auto *edit = new QLineEdit(this);
            edit->setReadOnly(true);
            widget = edit;
            break;
        }
        case ControlKind::EditCombo:
        case ControlKind::DropDownList:
            widget = MakeCombo(this, units, c, c.kind == ControlKind::EditCombo);
            // Only the closed field is placed; MakeCombo has already turned the remaining height
            // into list rows.
            height = kClosedComboHeight;
            break;
        case ControlKind::Radio: {
            auto *radio = new QRadioButton(QString::fromLatin1(c.text), this);
            // at() throws for an id without an entry, so a radio button added to the template
            // needs one in radioPlaces too.
            const auto place = radioPlaces.at(c.id);
            place.first->addButton(radio, place.second);
            widget = radio;
            break;
        }
        case ControlKind::Button:
        case ControlKind::DefaultButton: {
            auto *button = new QPushButton(QString::fromLatin1(c.text), this);
            button->setDefault(c.kind == ControlKind::DefaultButton);
            widget = button;
            break;
        }
        }
        Place(widget, units, c, height);
        // Controls without an id cannot be looked up later. If two shared an id, the later one
        // would replace the earlier in the map.
        if (c.id != Id::None)
            m_controls[c.id] = widget;
    }

    // Kept for the models that flash a work LED; the noise logger never shows it.
    m_workLed = new QComboBox(this);
    // An explicit hide() keeps it hidden when the dialog is shown. It still carries the workLed
    // index from ShowBlock to ReadFields.
    m_workLed->hide();
    m_controls[Id::WorkLed] = m_workLed;

    // The pointers below are used without a null check, so the template must hold each of these
    // ids with a matching kind. Total has to be an editable combo, as lineEdit() is null for any
    // other.
    m_address = qobject_cast<QLineEdit *>(Control(Id::Address));
    m_serial = qobject_cast<QLineEdit *>(Control(Id::Serial));
    m_testName = qobject_cast<QLineEdit *>(Control(Id::TestName));
    m_total = qobject_cast<QComboBox *>(Control(Id::Total));
    m_interval = qobject_cast<QLineEdit *>(Control(Id::Interval));
    m_unit = qobject_cast<QComboBox *>(Control(Id::IntervalUnit));
    m_duration = qobject_cast<QLabel *>(Control(Id::Duration));
    m_noiseLow = qobject_cast<QLineEdit *>(Control(Id::NoiseLow));
    m_noiseHigh = qobject_cast<QLineEdit *>(Control(Id::NoiseHigh));
    m_currentTime = qobject_cast<QLineEdit *>(Control(Id::CurrentTime));
    m_serial->setMaxLength(ParamLimits::kSerialChars);
    m_testName->setMaxLength(ParamLimits::kTestNameChars);
    // Filled before the signals are connected, because the first item added to an empty combo
    // becomes current and would otherwise call OnUnitSelected.
    for (const char *name : IntervalUnitNames())
        m_unit->addItem(QString::fromLatin1(name));

    // textChanged also fires when code sets the text, which is why ShowBlock blocks it. The
    // textEdited and activated signals used for the total come from the user only.
    connect(m_interval, &QLineEdit::textChanged, this, &CSetParamDlg::OnIntervalChanged);
    connect(m_total->lineEdit(), &QLineEdit::textEdited, this, &CSetParamDlg::OnTotalEdited);
    connect(m_total, &QComboBox::activated, this, &CSetParamDlg::OnTotalSelected);
    connect(m_unit, &QComboBox::currentIndexChanged, this, &CSetParamDlg::OnUnitSelected);
    connect(qobject_cast<QPushButton *>(Control(Id::Default)), &QPushButton::clicked, this,
            &CSetParamDlg::OnDefault);
    connect(qobject_cast<QPushButton *>(Control(Id::Ok)), &QPushButton::clicked, this, &CSetParamDlg::accept);
    connect(qobject_cast<QPushButton *>(Control(Id::Cancel)), &QPushButton::clicked, this,
            &CSetParamDlg::reject);
}

QWidget *CSetParamDlg::Control(int id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

// Showing and closing both pass through here, and m_bOpen lets only a real change act: a second
// setVisible(true) does not overwrite what has been typed. The fields are filled before the window
// appears, so a message about the opened block is raised ahead of the dialog itself.
void CSetParamDlg::setVisible(bool visible)
{
    if (visible && !m_bOpen) {
        m_bOpen = true;
        OnInitDialog();
    } else if (!visible && m_bOpen) {
        m_bOpen = false;
        m_clock.stop();
    }
    QDialog::setVisible(visible);
}

void CSetParamDlg::CreateLists()
{
    // The lists are filled anew at every opening, replacing whatever they held.
    m_total->clear();
    for (int total : TotalRecordChoices())
        m_total->addItem(QString::number(total));
    m_workLed->clear();
    for (const char *name : WorkLedNames())
        m_workLed->addItem(QString::fromLatin1(name));
}

void CSetParamDlg::OnInitDialog()
{
    // Filling a list makes its first item current, so this must come before ShowBlock, which then
    // puts in the block's own values.
    CreateLists();
    m_block = SetParamForm::OpeningBlock(m_block);
    // The field stays empty until the first tick, one second after opening.
    m_currentTime->clear();
    ShowBlock();
    m_clock.start();
}

void CSetParamDlg::ShowBlock()
{
    const SetParamFields fields = m_form.Show(m_block);

    // The lists are set directly, before the members are moved into the edits.
    {
        // A signal from the unit would refresh the duration while the interval edit still holds
        // its old text.
        const QSignalBlocker blockTotal(m_total);
        const QSignalBlocker blockUnit(m_unit);
        m_total->setCurrentIndex(-1); // the field shows the block's total, no item is chosen
        // Must follow setCurrentIndex(-1), which empties the edit field.
        m_total->setEditText(fields.total);
        m_unit->setCurrentIndex(fields.intervalUnit);
        m_workLed->setCurrentIndex(fields.workLed);
    }

    m_address->setText(fields.address);
    m_serial->setText(fields.serial);
    {
        // Setting the interval counts as a change of it: a block holding an interval out of
        // range for its unit is reported at once.
        const QSignalBlocker blockInterval(m_interval);
        m_interval->setText(fields.interval);
    }
    // Called directly, so the check also runs when the new text equals the old one and textChanged
    // would stay silent. The unit is already set, as the check depends on it.
    OnIntervalChanged();
    m_testName->setText(fields.testName);
    m_noiseLow->setText(fields.noiseLow);
    m_noiseHigh->setText(fields.noiseHigh);
    SelectRadio(m_speed, fields.speed);
    SelectRadio(m_weighting, fields.weighting);
    SelectRadio(m_startMode, fields.startMode);

    // OnIntervalChanged skips the duration when its check fails; this call replaces the previous
    // block's duration in that case too.
    RefreshDuration(m_total->currentText());
}

// The total is a parameter so that OnTotalSelected can pass the text of the chosen row. The result
// goes both to the form and to the label, from which ReadFields takes it.
void CSetParamDlg::RefreshDuration(const QString &totalText)
{
    m_form.m_strDuration = SetParamForm::DurationOf(totalText, m_interval->text(), m_unit->currentIndex());
    m_duration->setText(m_form.m_strDuration);
}

// Collects texts and indexes as they stand, unchecked. A radio group with nothing checked and a
// combo with no current entry both give -1.
SetParamFields CSetParamDlg::ReadFields() const
{
    SetParamFields fields;
    fields.address = m_address->text();
    fields.serial = m_serial->text();
    fields.testName = m_testName->text();
    fields.total = m_total->currentText();
    fields.interval = m_interval->text();
    fields.intervalUnit = m_unit->currentIndex();
    fields.workLed = m_workLed->currentIndex();
    fields.duration = m_duration->text();
    fields.noiseLow = m_noiseLow->text();
    fields.noiseHigh = m_noiseHigh->text();
    fields.speed = m_speed->checkedId();
    fields.weighting = m_weighting->checkedId();
    fields.startMode = m_startMode->checkedId();
    return fields;
}

void CSetParamDlg::ShowMessage(const FieldMessage &message)
{
    if (message.icon == UserPrompts::Icon::Warning)
        ShowWarning(message.text, this);
    else
        ShowInfo(message.text, this);
    // An id that Control() does not know leaves the focus where it is.
    if (QWidget *field = Control(message.controlId))
        field->setFocus(Qt::OtherFocusReason);
}

void CSetParamDlg::accept()
{
    const SetParamFields fields = ReadFields();
    // Accept fills a copy, so a failed check leaves m_block as it was. Whatever Accept does not
    // set keeps its value from m_block.
    ParamBlock built = m_block;
    if (const std::optional<FieldMessage> failed = m_form.Accept(fields, built)) {
        ShowMessage(*failed);
        // As after any failed check on OK, the whole entry is selected for retyping.
        if (auto *edit = qobject_cast<QLineEdit *>(Control(failed->controlId)))
            edit->selectAll();
        return;
    }
    m_block = built;
    QDialog::accept();
}

// Runs at each change of the text, not just when editing ends. A failed check leaves the last
// duration on display.
void CSetParamDlg::OnIntervalChanged()
{
    if (const auto failed = SetParamForm::CheckIntervalTyped(m_interval->text(), m_unit->currentIndex()))
        ShowMessage(*failed);
    else
        RefreshDuration(m_total->currentText());
}

void CSetParamDlg::OnTotalEdited()
{
    // For an editable combo currentText() is the content of the field, so the typed text is
    // checked even when it matches no entry.
    if (const auto failed = SetParamForm::CheckTotalTyped(m_total->currentText()))
        ShowMessage(*failed);
    else
        RefreshDuration(m_total->currentText());
}

void CSetParamDlg::OnTotalSelected(int index) { RefreshDuration(m_total->itemText(index)); }

// A change of unit refreshes the duration only; the interval is not checked again.
void CSetParamDlg::OnUnitSelected() { RefreshDuration(m_total->currentText()); }

// Replaces m_block at once rather than at OK, and Cancel does not bring the former block back.
void CSetParamDlg::OnDefault()
{
    m_block = DefaultParamBlock();
    ShowBlock();
}

void CSetParamDlg::OnTimer()
{
    // The time is read anew at each tick, so late or lost ticks do not add up to an error.
    m_currentTime->setText(FormatLocalTime(QDateTime::currentSecsSinceEpoch(), kClockFormat));
}
