/*
 * Builds a four-tab dialog on one survey file and turns its buttons into changes of that file.
 * Reload copies the file's contents into m_contents and Fill draws the three tables from that
 * copy; the constructor does this once, and Apply repeats it after each attempt at a change. The
 * add and remove handlers read the fields or the selected row, then hand Apply a lambda that makes
 * one call on a SurveyWriter. The facts are shown once, compared with m_contents on OK and written
 * through the same Apply. EditSurveyDetails runs the dialog only when the first Reload worked.
 */
#include "CSurveyDetailsDlg.h"

#include "SurveyDetailsForm.h"
#include "SurveyFile.h"
#include "SurveyWriter.h"
#include "SurveyFactsFields.h"
#include "UserPrompts.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr char kTitle[] = "Survey Details";
constexpr char kTimeHint[] = "YYYY-MM-DD HH:MM:SS";
// Stands on the note line from the start, and Apply puts it back after a change that went well, in
// place of any earlier error.
constexpr char kSavedAtOnce[] =
    "Sources, checks and conditions are saved in the survey as you add or remove them; the facts when you press OK.";
constexpr char kRemoveSource[] =
    "Take source %1 (%2) out of the survey?\n\nIts bytes leave the survey file; the marks made on its readings stay.";

// Single selection matches SelectedNumber, which reads one row and no more.
QTreeWidget *Table(const QStringList &headers, QWidget *parent)
{
    auto *table = new QTreeWidget(parent);
    table->setHeaderLabels(headers);
    table->setRootIsDecorated(false);
    table->setUniformRowHeights(true);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->header()->setStretchLastSection(true);
    return table;
}

// Replaces all rows. Clearing deletes the old items and their selection, so after a refill no row
// is selected until the user picks one.
void FillTable(QTreeWidget *table, const std::vector<QStringList> &rows)
{
    table->clear();
    for (const QStringList &row : rows)
        table->addTopLevelItem(new QTreeWidgetItem(row));
    // The last column is left out because the header stretches it over the remaining width: of 4
    // columns, 0 to 2 are fitted to their text.
    for (int c = 0; c + 1 < table->columnCount(); ++c)
        table->resizeColumnToContents(c);
}

// The number in the first column of the selected row, or 0.
std::int64_t SelectedNumber(const QTreeWidget *table)
{
    const QTreeWidgetItem *item = table->currentItem();
    // The current item can be unselected, so both are tested. Text that is not a number also gives
    // 0, which the callers take as no row.
    return item != nullptr && item->isSelected() ? item->text(0).toLongLong() : 0;
}

// A field's label, its letter taking the focus to the field.
QLabel *LabelFor(const QString &text, QWidget *field, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setBuddy(field);
    return label;
}

// The hint is a placeholder and not part of text(), so an untouched field reads as empty.
QLineEdit *TimeEdit(QWidget *parent)
{
    auto *edit = new QLineEdit(parent);
    edit->setPlaceholderText(QLatin1String(kTimeHint));
    return edit;
}

} // namespace

// Keeps the path rather than an open file: Reload and Apply each open it anew. The survey's own
// folder is kept for the prompt that asks for a source.
CSurveyDetailsDlg::CSurveyDetailsDlg(const QString &path, QWidget *parent)
    : QDialog(parent), m_path(path), m_folder(QFileInfo(path).absolutePath())
{
    setWindowTitle(QStringLiteral("%1 - %2").arg(QLatin1String(kTitle), QFileInfo(path).fileName()));
    m_pTabs = new QTabWidget(this);
    // The tabs' letters F, S, C and N work whichever page shows, so a field or button on a page
    // must not use them. Two pages may share a letter, as T, A and R are shared, because a hidden
    // page's shortcuts do not act.
    m_pTabs->addTab(MakeFactsPage(), QStringLiteral("&Facts"));
    m_pTabs->addTab(MakeSourcesPage(), QStringLiteral("&Sources"));
    m_pTabs->addTab(MakeChecksPage(), QStringLiteral("Field &Checks"));
    m_pTabs->addTab(MakeConditionsPage(), QStringLiteral("Co&nditions"));
    m_pNote = new QLabel(QLatin1String(kSavedAtOnce), this);
    m_pNote->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    // OK goes to the override, which writes the facts before closing; Cancel goes straight to
    // QDialog::reject and writes nothing.
    connect(buttons, &QDialogButtonBox::accepted, this, &CSurveyDetailsDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_pTabs, 1);
    layout->addWidget(m_pNote);
    layout->addWidget(buttons);
    resize(760, 520);
    // Must follow the making of the pages, since Reload ends in Fill, which writes to the tables,
    // the drift label and the Remove buttons. On failure the facts stay blank and IsReady tells
    // the caller not to show the dialog.
    m_ready = Reload();
    if (m_ready)
        FillFacts();
}

QWidget *CSurveyDetailsDlg::MakeFactsPage()
{
    auto *page = new QWidget(this);
    auto *form = new QFormLayout(page);
    m_facts = std::make_unique<SurveyFactsFields>(
        form, page,
        std::array<QString, 6>{QStringLiteral("&Title:"), QStringLiteral("S&ite:"), QStringLiteral("C&lient:"),
                               QStringLiteral("&Operator:"), QStringLiteral("&Purpose:"), QStringLiteral("Not&es:")});
    return page;
}

QWidget *CSurveyDetailsDlg::MakeSourcesPage()
{
    auto *page = new QWidget(this);
    m_pSources = Table(SourceHeaders(), page);
    m_pAddSource = new QPushButton(QStringLiteral("&Add..."), page);
    m_pRemoveSource = new QPushButton(QStringLiteral("&Remove"), page);
    connect(m_pAddSource, &QPushButton::clicked, this, &CSurveyDetailsDlg::OnAddSource);
    connect(m_pRemoveSource, &QPushButton::clicked, this, &CSurveyDetailsDlg::OnRemoveSource);
    connect(m_pSources, &QTreeWidget::itemSelectionChanged, this, &CSurveyDetailsDlg::UpdateButtons);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pAddSource);
    buttons->addWidget(m_pRemoveSource);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_pSources, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget *CSurveyDetailsDlg::MakeChecksPage()
{
    auto *page = new QWidget(this);
    m_pChecks = Table(CheckHeaders(), page);
    m_pDrift = new QLabel(page);
    m_pCheckTime = TimeEdit(page);
    m_pCalibrator = new QLineEdit(page);
    m_pReference = new QLineEdit(page);
    m_pReading = new QLineEdit(page);
    m_pAddCheck = new QPushButton(QStringLiteral("&Add Check"), page);
    m_pRemoveCheck = new QPushButton(QStringLiteral("&Remove"), page);
    connect(m_pAddCheck, &QPushButton::clicked, this, &CSurveyDetailsDlg::OnAddCheck);
    connect(m_pRemoveCheck, &QPushButton::clicked, this, &CSurveyDetailsDlg::OnRemoveCheck);
    connect(m_pChecks, &QTreeWidget::itemSelectionChanged, this, &CSurveyDetailsDlg::UpdateButtons);
    auto *entry = new QGridLayout;
    entry->addWidget(LabelFor(QStringLiteral("&Time:"), m_pCheckTime, page), 0, 0);
    entry->addWidget(m_pCheckTime, 0, 1);
    entry->addWidget(LabelFor(QStringLiteral("Ca&librator:"), m_pCalibrator, page), 0, 2);
    entry->addWidget(m_pCalibrator, 0, 3);
    entry->addWidget(LabelFor(QStringLiteral("R&eference (dB):"), m_pReference, page), 1, 0);
    entry->addWidget(m_pReference, 1, 1);
    entry->addWidget(LabelFor(QStringLiteral("Rea&ding (dB):"), m_pReading, page), 1, 2);
    entry->addWidget(m_pReading, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pAddCheck);
    buttons->addWidget(m_pRemoveCheck);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_pChecks, 1);
    layout->addWidget(m_pDrift);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    return page;
}

QWidget *CSurveyDetailsDlg::MakeConditionsPage()
{
    auto *page = new QWidget(this);
    m_pConditions = Table(ConditionHeaders(), page);
    m_pFrom = TimeEdit(page);
    m_pTo = TimeEdit(page);
    m_pWind = new QLineEdit(page);
    m_pRain = new QCheckBox(QStringLiteral("Ra&in"), page);
    m_pTemperature = new QLineEdit(page);
    m_pInvalid = new QCheckBox(QStringLiteral("In&valid (its readings left out, as excluded)"), page);
    m_pConditionNote = new QLineEdit(page);
    m_pAddCondition = new QPushButton(QStringLiteral("&Add Conditions"), page);
    m_pRemoveCondition = new QPushButton(QStringLiteral("&Remove"), page);
    connect(m_pAddCondition, &QPushButton::clicked, this, &CSurveyDetailsDlg::OnAddCondition);
    connect(m_pRemoveCondition, &QPushButton::clicked, this, &CSurveyDetailsDlg::OnRemoveCondition);
    connect(m_pConditions, &QTreeWidget::itemSelectionChanged, this, &CSurveyDetailsDlg::UpdateButtons);
    auto *entry = new QGridLayout;
    entry->addWidget(LabelFor(QStringLiteral("Fro&m:"), m_pFrom, page), 0, 0);
    entry->addWidget(m_pFrom, 0, 1);
    entry->addWidget(LabelFor(QStringLiteral("&To:"), m_pTo, page), 0, 2);
    entry->addWidget(m_pTo, 0, 3);
    entry->addWidget(LabelFor(QStringLiteral("&Wind (m/s):"), m_pWind, page), 1, 0);
    entry->addWidget(m_pWind, 1, 1);
    entry->addWidget(LabelFor(QStringLiteral("T&emperature (°C):"), m_pTemperature, page), 1, 2);
    entry->addWidget(m_pTemperature, 1, 3);
    entry->addWidget(m_pRain, 2, 1);
    entry->addWidget(m_pInvalid, 2, 2, 1, 2);
    entry->addWidget(LabelFor(QStringLiteral("N&ote:"), m_pConditionNote, page), 3, 0);
    entry->addWidget(m_pConditionNote, 3, 1, 1, 3);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(m_pAddCondition);
    buttons->addWidget(m_pRemoveCondition);
    buttons->addStretch();
    auto *layout = new QVBoxLayout(page);
    layout->addWidget(m_pConditions, 1);
    layout->addLayout(entry);
    layout->addLayout(buttons);
    return page;
}

// On failure m_contents and the tables keep the last state that was read. m_errorText is not
// cleared by a later success, so it has a meaning only after a false result.
bool CSurveyDetailsDlg::Reload()
{
    SurveyFile survey;
    if (!survey.Open(m_path)) {
        // An open that fails without a reason of its own is reported as a file of another kind.
        m_errorText = survey.ErrorText().isEmpty() ? QStringLiteral("It is not a survey file.") : survey.ErrorText();
        return false;
    }
    m_contents = survey.Contents();
    Fill();
    return true;
}

// Leaves the facts page alone, because this runs after each change, while facts may be typed in
// but not yet saved.
void CSurveyDetailsDlg::Fill()
{
    std::vector<QStringList> rows;
    for (const SurveySourceInfo &s : m_contents.sources)
        rows.push_back(SourceRow(s));
    FillTable(m_pSources, rows);
    // One vector serves the three tables; without the clear, the sources' rows would show up among
    // the checks.
    rows.clear();
    for (const SurveyCheck &c : m_contents.checks)
        rows.push_back(CheckRow(c));
    FillTable(m_pChecks, rows);
    rows.clear();
    for (const SurveyCondition &c : m_contents.conditions)
        rows.push_back(ConditionRow(c));
    FillTable(m_pConditions, rows);
    const SurveyDriftLine drift = DriftLine(m_contents.checks);
    m_pDrift->setText(drift.text);
    // The empty style sheet takes off the red of an earlier warning, as the label is reused.
    m_pDrift->setStyleSheet(drift.warning ? QStringLiteral("color: #b00000; font-weight: bold") : QString());
    // Needed for the first fill, when no selection signal has come yet and the Remove buttons
    // would otherwise start out enabled.
    UpdateButtons();
}

// Called from the constructor only; a later call would overwrite edits that are not saved.
void CSurveyDetailsDlg::FillFacts()
{
    m_facts->Show(m_contents.facts);
}

SurveyFacts CSurveyDetailsDlg::EditedFacts() const
{
    return m_facts->Read(m_contents.facts);
}

void CSurveyDetailsDlg::Note(const QString &text, bool warning)
{
    m_pNote->setText(text);
    m_pNote->setStyleSheet(warning ? QStringLiteral("color: #b00000") : QString());
}

bool CSurveyDetailsDlg::Apply(const std::function<bool(SurveyWriter &)> &change)
{
    SurveyWriter writer;
    // The change runs only if the writer opened; both failures end in the same place, with the
    // reason in the writer.
    const bool done = writer.Open(m_path) && change(writer);
    // The reason is copied before Close, and the writer is closed before listeners are told and
    // Reload opens the same file.
    const QString why = writer.ErrorText();
    writer.Close();
    if (done) {
        m_changed = true;
        // Goes out before Reload, so a directly connected slot finds the new state in the file
        // while Contents() still gives the old one.
        Q_EMIT SurveyChanged();
    }
    // Read back either way: the tables show the file as it is, not as it was meant to be.
    if (!Reload())
        Note(m_errorText, true);
    else if (!done)
        Note(why, true);
    else
        Note(QLatin1String(kSavedAtOnce));
    // Tells whether the change was written, not whether reading back worked: if only Reload
    // failed, this is still true and the note line shows the read error.
    return done;
}

void CSurveyDetailsDlg::OnAddSource()
{
    const QString path = AskSurveySource(this, m_folder);
    if (path.isEmpty())
        return;
    // Capturing by reference holds because Apply runs the lambda before it returns. The result can
    // be dropped, as Apply has already put any failure on the note line.
    Apply([&path](SurveyWriter &w) { return w.AddSource(path); });
}

void CSurveyDetailsDlg::OnRemoveSource()
{
    const std::int64_t n = SelectedNumber(m_pSources);
    if (n == 0)
        return;
    QString name;
    for (const SurveySourceInfo &s : m_contents.sources)
        if (s.n == n)
            name = s.name;
    // The number fills %1 first and the name goes in last, so a file name that itself contains a
    // place marker is left as it is.
    if (!Prompts().AskOkCancel(this, QString::fromLatin1(kRemoveSource).arg(n).arg(name)))
        return;
    Apply([n](SurveyWriter &w) { return w.RemoveSource(n); });
}

void CSurveyDetailsDlg::OnAddCheck()
{
    QString why;
    // The texts are matched by position: time, calibrator, reference, reading. A failed entry
    // never reaches the file, and the fields keep what was typed.
    const std::optional<SurveyCheck> check =
        ReadCheckEntry({m_pCheckTime->text(), m_pCalibrator->text(), m_pReference->text(), m_pReading->text()}, why);
    if (!check) {
        Note(why, true);
        return;
    }
    if (Apply([&check](SurveyWriter &w) { return w.AddCheck(*check).has_value(); })) {
        // The calibrator stays: the next check is most often made with the same one.
        m_pCheckTime->clear();
        // The reference level stays too, so the next check needs only a time and a reading.
        m_pReading->clear();
    }
}

void CSurveyDetailsDlg::OnRemoveCheck()
{
    // Unlike removing a source, this asks no question first.
    if (const std::int64_t n = SelectedNumber(m_pChecks); n != 0)
        Apply([n](SurveyWriter &w) { return w.RemoveCheck(n); });
}

void CSurveyDetailsDlg::OnAddCondition()
{
    QString why;
    // Also matched by position; swapping the two check boxes would still compile and would
    // exchange rain and invalid.
    const SurveyConditionEntry entry{m_pFrom->text(),        m_pTo->text(),           m_pWind->text(),
                                     m_pRain->isChecked(),   m_pTemperature->text(), m_pInvalid->isChecked(),
                                     m_pConditionNote->text()};
    const std::optional<SurveyCondition> condition = ReadConditionEntry(entry, why);
    if (!condition) {
        Note(why, true);
        return;
    }
    if (Apply([&condition](SurveyWriter &w) { return w.AddCondition(*condition).has_value(); })) {
        // Only after a successful write; a refused entry stays to be corrected. Unlike for a
        // check, no field is carried over.
        for (QLineEdit *edit : {m_pFrom, m_pTo, m_pWind, m_pTemperature, m_pConditionNote})
            edit->clear();
        m_pRain->setChecked(false);
        m_pInvalid->setChecked(false);
    }
}

void CSurveyDetailsDlg::OnRemoveCondition()
{
    if (const std::int64_t n = SelectedNumber(m_pConditions); n != 0)
        Apply([n](SurveyWriter &w) { return w.RemoveCondition(n); });
}

void CSurveyDetailsDlg::UpdateButtons()
{
    m_pRemoveSource->setEnabled(SelectedNumber(m_pSources) != 0);
    m_pRemoveCheck->setEnabled(SelectedNumber(m_pChecks) != 0);
    m_pRemoveCondition->setEnabled(SelectedNumber(m_pConditions) != 0);
}

void CSurveyDetailsDlg::accept()
{
    // Compared with the facts of the latest Reload. With no changes no writer is opened, and the
    // dialog simply closes.
    const std::vector<SurveyFactChange> changes = FactChanges(m_contents.facts, EditedFacts());
    if (!changes.empty() && !Apply([&changes](SurveyWriter &w) { return w.SetFacts(changes); }))
        return; // the reason is on the note line; the edits stay to be put right or cancelled
    QDialog::accept();
}

bool EditSurveyDetails(QWidget *parent, const QString &path)
{
    CSurveyDetailsDlg dialog(path, parent);
    if (!dialog.IsReady()) {
        // Both texts go in with one arg call, so a marker inside the path is not replaced by the
        // error text.
        ShowWarning(QStringLiteral("File:%1\nCan not be opened!\n%2").arg(path, dialog.ErrorText()), parent);
        return false;
    }
    // The result of exec is ignored: a source added before Cancel is in the file all the same, and
    // Changed() reports it.
    dialog.exec();
    return dialog.Changed();
}
