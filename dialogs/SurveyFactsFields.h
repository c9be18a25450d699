#pragma once
// What the New Survey and Survey Details dialogs share: a survey's six facts as the rows of a
// form, and the question for a recording or session to add to a survey.

#include "SurveyContents.h"

#include <QString>
#include <array>

class QFormLayout;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

class SurveyFactsFields
{
public:
    // Adds the rows to form in the order title, site, client, operator, purpose, notes, with the
    // labels given (each dialog keeps letters of its own beside its other fields).
    SurveyFactsFields(QFormLayout *form, QWidget *parent, const std::array<QString, 6> &labels);

    void Show(const SurveyFacts &facts);
    // facts with the six texts as typed, trimmed; the rest of facts as it was.
    SurveyFacts Read(SurveyFacts facts) const;

    QLineEdit *Title() const { return m_pTitle; }
    QPlainTextEdit *Site() const { return m_pSite; }
    QLineEdit *Client() const { return m_pClient; }
    QLineEdit *Operator() const { return m_pOperator; }
    QLineEdit *Purpose() const { return m_pPurpose; }
    QPlainTextEdit *Notes() const { return m_pNotes; }

private:
    QLineEdit *m_pTitle = nullptr;
    QPlainTextEdit *m_pSite = nullptr;
    QLineEdit *m_pClient = nullptr;
    QLineEdit *m_pOperator = nullptr;
    QLineEdit *m_pPurpose = nullptr;
    QPlainTextEdit *m_pNotes = nullptr;
};

// Asks for a recording (.WRec) or session (.WMon) to add to a survey, starting in folder, which
// becomes the chosen file's folder; empty when the user cancels.
QString AskSurveySource(QWidget *parent, QString &folder);
