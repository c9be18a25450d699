#pragma once
// File > New Survey...: the recordings and sessions of a new survey (a list with Add... and
// Remove; each file checked as it is added, a refused one named with its reason below the
// list), its facts, and its file. OK makes the survey whole through the writing rule and
// closes; a survey that could not be made is said and the dialog stays, as it was.

#include "NewSurveyForm.h"
#include "SurveyFactsFields.h"

#include <QDialog>
#include <memory>

class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;

class CNewSurveyDlg : public QDialog
{
    Q_OBJECT

public:
    // folder: where the file choosers start.
    explicit CNewSurveyDlg(const QString &folder, QWidget *parent = nullptr);

    // The survey made, after OK.
    QString SurveyPath() const { return m_form.OutputPath(); }
    const NewSurveyForm &Form() const { return m_form; }

    QListWidget *SourceList() const { return m_pSources; }
    QPushButton *AddButton() const { return m_pAdd; }
    QPushButton *RemoveButton() const { return m_pRemove; }
    QPushButton *FileButton() const { return m_pChooseFile; }
    QPushButton *OkButton() const { return m_pOk; }
    QLabel *NoteLabel() const { return m_pNote; }
    QLineEdit *TitleEdit() const { return m_facts->Title(); }
    QPlainTextEdit *SiteEdit() const { return m_facts->Site(); }
    QLineEdit *ClientEdit() const { return m_facts->Client(); }
    QLineEdit *OperatorEdit() const { return m_facts->Operator(); }
    QLineEdit *PurposeEdit() const { return m_facts->Purpose(); }
    QLineEdit *FileEdit() const { return m_pFile; }

    void accept() override;

private:
    void OnAdd();
    void OnRemove();
    void OnChooseFile();
    void TakeFacts();
    void UpdateState(const QString &note = {});

    NewSurveyForm m_form;
    QString m_folder;
    QListWidget *m_pSources = nullptr;
    QPushButton *m_pAdd = nullptr;
    QPushButton *m_pRemove = nullptr;
    std::unique_ptr<SurveyFactsFields> m_facts;
    QLineEdit *m_pFile = nullptr;
    QPushButton *m_pChooseFile = nullptr;
    QPushButton *m_pOk = nullptr;
    QLabel *m_pNote = nullptr;
};

// Runs the dialog; the new survey's path, or empty when none was made.
QString RunNewSurveyDialog(QWidget *parent, const QString &folder);
