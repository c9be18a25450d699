/*
 * Gathers the sources, facts and file of a new survey in m_form and has the form create it on OK.
 * The buttons change the form first and then the widgets that mirror it, and end in UpdateState,
 * which sets the buttons and the note from what the form still misses. The rows of the source list
 * stand in the same order as the form's sources, so a row number serves for both. The facts go the
 * other way: they stay in their fields until accept collects them.
 */
#include "CNewSurveyDlg.h"

#include "SurveyFactsFields.h"
#include "UserPrompts.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace {

constexpr char kTitle[] = "New Survey";
constexpr char kSurveyFilter[] = "Survey (*.WSur)";
constexpr char kCannotMake[] = "The survey could not be made:\n%1";

} // namespace

CNewSurveyDlg::CNewSurveyDlg(const QString &folder, QWidget *parent) : QDialog(parent), m_folder(folder)
{
    setWindowTitle(QLatin1String(kTitle));
    m_pSources = new QListWidget(this);
    m_pSources->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_pAdd = new QPushButton(QStringLiteral("&Add..."), this);
    m_pRemove = new QPushButton(QStringLiteral("&Remove"), this);
    auto *sourceButtons = new QVBoxLayout;
    sourceButtons->addWidget(m_pAdd);
    sourceButtons->addWidget(m_pRemove);
    sourceButtons->addStretch();
    auto *sourcesRow = new QHBoxLayout;
    sourcesRow->addWidget(m_pSources, 1);
    sourcesRow->addLayout(sourceButtons);
    auto *sourcesBox = new QGroupBox(QStringLiteral("Recordings and sessions"), this);
    sourcesBox->setLayout(sourcesRow);

    auto *facts = new QFormLayout;
    m_facts = std::make_unique<SurveyFactsFields>(
        facts, this,
        std::array<QString, 6>{QStringLiteral("&Title:"), QStringLiteral("&Site:"), QStringLiteral("&Client:"),
                               QStringLiteral("&Operator:"), QStringLiteral("&Purpose:"), QStringLiteral("&Notes:")});
    m_facts->Show(m_form.facts);
    auto *factsBox = new QGroupBox(QStringLiteral("Facts"), this);
    factsBox->setLayout(facts);

    // The file is chosen through the save dialog only, which asks before replacing one.
    m_pFile = new QLineEdit(this);
    m_pFile->setReadOnly(true);
    m_pChooseFile = new QPushButton(QStringLiteral("&Browse..."), this);
    auto *fileRow = new QHBoxLayout;
    fileRow->addWidget(new QLabel(QStringLiteral("Survey file:"), this));
    fileRow->addWidget(m_pFile, 1);
    fileRow->addWidget(m_pChooseFile);

    m_pNote = new QLabel(this);
    m_pNote->setWordWrap(true);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    m_pOk = buttons->button(QDialogButtonBox::Ok);
    // Goes to this class's accept, which creates the survey first and closes the dialog only when
    // that worked.
    connect(buttons, &QDialogButtonBox::accepted, this, &CNewSurveyDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_pAdd, &QPushButton::clicked, this, &CNewSurveyDlg::OnAdd);
    connect(m_pRemove, &QPushButton::clicked, this, &CNewSurveyDlg::OnRemove);
    connect(m_pChooseFile, &QPushButton::clicked, this, &CNewSurveyDlg::OnChooseFile);
    // Passes the note's own text back, so that selecting a row does not wipe the reason a file was
    // refused.
    connect(m_pSources, &QListWidget::itemSelectionChanged, this, [this] { UpdateState(m_pNote->text()); });

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(sourcesBox, 1);
    layout->addWidget(factsBox);
    layout->addLayout(fileRow);
    layout->addWidget(m_pNote);
    layout->addWidget(buttons);
    resize(720, 560);
    // Sets the first state: Remove is off with nothing selected, and OK follows what the empty
    // form misses.
    UpdateState();
}

void CNewSurveyDlg::OnAdd()
{
    const QString path = AskSurveySource(this, m_folder);
    if (path.isEmpty())
        return;
    // An empty answer means the file was added. Only then does the list gain a row, which keeps
    // its rows matched to the form's sources.
    const QString why = m_form.AddFile(path);
    if (why.isEmpty())
        m_pSources->addItem(NewSurveyForm::SourceText(m_form.Sources().back().info));
    UpdateState(why);
}

void CNewSurveyDlg::OnRemove()
{
    // From the last selected row up, so the rows still to go keep their places.
    QList<int> rows;
    for (const QListWidgetItem *item : m_pSources->selectedItems())
        rows << m_pSources->row(item);
    std::sort(rows.begin(), rows.end(), std::greater<>());
    for (const int row : rows) {
        // Both sides drop the same row in one step. takeItem only detaches the item from the list,
        // so the delete is what frees it.
        m_form.RemoveAt(row);
        delete m_pSources->takeItem(row);
    }
    UpdateState();
}

void CNewSurveyDlg::OnChooseFile()
{
    FileDialogRequest request;
    request.title = QLatin1String(kTitle);
    // Starts at Survey.WSur in the given folder the first time, and at the file already chosen
    // after that.
    request.proposedPath = m_form.OutputPath().isEmpty() ? m_folder + QStringLiteral("/Survey.WSur") : m_form.OutputPath();
    request.defaultExtension = QStringLiteral("WSur");
    request.filter = QLatin1String(kSurveyFilter);
    const QString path = Prompts().SaveFile(this, request);
    if (path.isEmpty())
        return;
    m_form.SetOutputPath(path);
    // Shows the path as the form holds it, since that is the one SurveyPath returns.
    m_pFile->setText(m_form.OutputPath());
    UpdateState();
}

// Called from accept alone, so until OK is pressed m_form.facts does not follow what is typed.
void CNewSurveyDlg::TakeFacts()
{
    m_form.facts = m_facts->Read(m_form.facts);
}

// A note given by the caller comes before the line on what is missing. OK depends on the form
// alone, so a refused file does not turn it off when the form is otherwise complete.
void CNewSurveyDlg::UpdateState(const QString &note)
{
    const QString missing = m_form.Missing();
    m_pOk->setEnabled(missing.isEmpty());
    m_pRemove->setEnabled(!m_pSources->selectedItems().isEmpty());
    m_pNote->setText(!note.isEmpty() ? note : missing);
}

void CNewSurveyDlg::accept()
{
    // Must come before Create, which takes no arguments and works from what the form holds.
    TakeFacts();
    // On failure the base class's accept is not reached, so the dialog stays open with its
    // sources, facts and file for another try.
    if (const QString why = m_form.Create(); !why.isEmpty()) {
        UpdateState(QString::fromLatin1(kCannotMake).arg(why));
        ShowWarning(QString::fromLatin1(kCannotMake).arg(why), this);
        return;
    }
    QDialog::accept();
}

QString RunNewSurveyDialog(QWidget *parent, const QString &folder)
{
    CNewSurveyDlg dialog(folder, parent);
    // The form has a path as soon as a file is chosen, even if the user then cancels, so the path
    // counts only after Accepted.
    return dialog.exec() == QDialog::Accepted ? dialog.SurveyPath() : QString();
}
