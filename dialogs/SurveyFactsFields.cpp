/*
 * Builds six input fields as form rows, copies survey facts into them and reads them back, and
 * separately asks for a file to add. The widgets belong to the parent passed in, so the pointers
 * kept here are good only while that parent lives.
 */
#include "SurveyFactsFields.h"

#include "UserPrompts.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace {

constexpr char kSourcesFilter[] = "Record Files (*.WRec *.WMon);;Record File (*.WRec);;Monitoring Session (*.WMon)";

// Site and notes take an address or a paragraph: a few lines, not a page.
QPlainTextEdit *ShortTextEdit(QWidget *parent)
{
    auto *edit = new QPlainTextEdit(parent);
    edit->setTabChangesFocus(true);
    // Three lines plus 12 pixels: a line spacing of 16 gives a height of 60. Longer text scrolls.
    edit->setFixedHeight(edit->fontMetrics().lineSpacing() * 3 + 12);
    return edit;
}

} // namespace

SurveyFactsFields::SurveyFactsFields(QFormLayout *form, QWidget *parent, const std::array<QString, 6> &labels)
    : m_pTitle(new QLineEdit(parent)), m_pSite(ShortTextEdit(parent)), m_pClient(new QLineEdit(parent)),
      m_pOperator(new QLineEdit(parent)), m_pPurpose(new QLineEdit(parent)), m_pNotes(ShortTextEdit(parent))
{
    form->addRow(labels[0], m_pTitle);
    form->addRow(labels[1], m_pSite);
    form->addRow(labels[2], m_pClient);
    form->addRow(labels[3], m_pOperator);
    form->addRow(labels[4], m_pPurpose);
    form->addRow(labels[5], m_pNotes);
}

void SurveyFactsFields::Show(const SurveyFacts &facts)
{
    m_pTitle->setText(facts.title);
    m_pSite->setPlainText(facts.site);
    m_pClient->setText(facts.client);
    m_pOperator->setText(facts.operatorName);
    m_pPurpose->setText(facts.purpose);
    m_pNotes->setPlainText(facts.notes);
}

// Works on its own copy of facts, so members without a field pass through. A text shown with outer
// spaces comes back without them and so differs even when nobody edited it.
SurveyFacts SurveyFactsFields::Read(SurveyFacts facts) const
{
    facts.title = m_pTitle->text().trimmed();
    facts.site = m_pSite->toPlainText().trimmed();
    facts.client = m_pClient->text().trimmed();
    facts.operatorName = m_pOperator->text().trimmed();
    facts.purpose = m_pPurpose->text().trimmed();
    facts.notes = m_pNotes->toPlainText().trimmed();
    return facts;
}

QString AskSurveySource(QWidget *parent, QString &folder)
{
    FileDialogRequest request;
    request.title = QStringLiteral("Add to the Survey");
    // The trailing slash marks the path as a folder with no file name proposed.
    request.proposedPath = folder + QLatin1Char('/');
    request.defaultExtension = QStringLiteral("WRec");
    request.filter = QLatin1String(kSourcesFilter);
    const QString path = Prompts().OpenFile(parent, request);
    // Cancelling leaves folder as it was.
    if (!path.isEmpty())
        folder = QFileInfo(path).absolutePath();
    return path;
}
