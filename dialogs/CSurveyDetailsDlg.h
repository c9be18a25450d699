#pragma once
// The details of an open survey, on its file: the facts, the sources (add, remove), the field
// checks with their drift, and the conditions. The sources, checks and conditions change in the
// file as soon as they are added or removed, each a synced change of its own, and the tables
// are read back from the file after each; the facts are written when OK is pressed. Cancel
// leaves the facts as they were; it cannot undo what was already added or removed, and the
// dialog says so.

#include "SurveyContents.h"
#include "SurveyFactsFields.h"

#include <QDialog>
#include <memory>
#include <functional>

class QCheckBox;
class SurveyWriter;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QTreeWidget;

class CSurveyDetailsDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CSurveyDetailsDlg(const QString &path, QWidget *parent = nullptr);

    // False when the file could not be read as a survey (ErrorText says why): the dialog is
    // not to be shown.
    bool IsReady() const { return m_ready; }
    QString ErrorText() const { return m_errorText; }
    // Whether anything was written to the file, so its reader must read it again.
    bool Changed() const { return m_changed; }
    const SurveyContents &Contents() const { return m_contents; }

    QTabWidget *Tabs() const { return m_pTabs; }
    QLineEdit *TitleEdit() const { return m_facts->Title(); }
    QTreeWidget *SourceTable() const { return m_pSources; }
    QPushButton *AddSourceButton() const { return m_pAddSource; }
    QPushButton *RemoveSourceButton() const { return m_pRemoveSource; }
    QTreeWidget *CheckTable() const { return m_pChecks; }
    QLineEdit *CheckTimeEdit() const { return m_pCheckTime; }
    QLineEdit *CalibratorEdit() const { return m_pCalibrator; }
    QLineEdit *ReferenceEdit() const { return m_pReference; }
    QLineEdit *ReadingEdit() const { return m_pReading; }
    QPushButton *AddCheckButton() const { return m_pAddCheck; }
    QPushButton *RemoveCheckButton() const { return m_pRemoveCheck; }
    QLabel *DriftLabel() const { return m_pDrift; }
    QTreeWidget *ConditionTable() const { return m_pConditions; }
    QLineEdit *FromEdit() const { return m_pFrom; }
    QLineEdit *ToEdit() const { return m_pTo; }
    QLineEdit *WindEdit() const { return m_pWind; }
    QCheckBox *RainBox() const { return m_pRain; }
    QLineEdit *TemperatureEdit() const { return m_pTemperature; }
    QCheckBox *InvalidBox() const { return m_pInvalid; }
    QLineEdit *ConditionNoteEdit() const { return m_pConditionNote; }
    QPushButton *AddConditionButton() const { return m_pAddCondition; }
    QPushButton *RemoveConditionButton() const { return m_pRemoveCondition; }
    QPushButton *OkButton() const { return m_pOk; }
    QLabel *NoteLabel() const { return m_pNote; }

    void accept() override;

Q_SIGNALS:
    // A change reached the file.
    void SurveyChanged();

private:
    QWidget *MakeFactsPage();
    QWidget *MakeSourcesPage();
    QWidget *MakeChecksPage();
    QWidget *MakeConditionsPage();
    bool Reload();
    void Fill();
    void FillFacts();
    SurveyFacts EditedFacts() const;
    // Runs change on a writer opened on the file; on success the file is read again and
    // SurveyChanged sent. The note line tells what failed.
    bool Apply(const std::function<bool(SurveyWriter &)> &change);
    void Note(const QString &text, bool warning = false);
    void OnAddSource();
    void OnRemoveSource();
    void OnAddCheck();
    void OnRemoveCheck();
    void OnAddCondition();
    void OnRemoveCondition();
    void UpdateButtons();

    QString m_path;
    QString m_folder;
    SurveyContents m_contents;
    bool m_ready = false;
    bool m_changed = false;
    QString m_errorText;

    QTabWidget *m_pTabs = nullptr;
    std::unique_ptr<SurveyFactsFields> m_facts;
    QTreeWidget *m_pSources = nullptr;
    QPushButton *m_pAddSource = nullptr;
    QPushButton *m_pRemoveSource = nullptr;
    QTreeWidget *m_pChecks = nullptr;
    QLineEdit *m_pCheckTime = nullptr;
    QLineEdit *m_pCalibrator = nullptr;
    QLineEdit *m_pReference = nullptr;
    QLineEdit *m_pReading = nullptr;
    QPushButton *m_pAddCheck = nullptr;
    QPushButton *m_pRemoveCheck = nullptr;
    QLabel *m_pDrift = nullptr;
    QTreeWidget *m_pConditions = nullptr;
    QLineEdit *m_pFrom = nullptr;
    QLineEdit *m_pTo = nullptr;
    QLineEdit *m_pWind = nullptr;
    QCheckBox *m_pRain = nullptr;
    QLineEdit *m_pTemperature = nullptr;
    QCheckBox *m_pInvalid = nullptr;
    QLineEdit *m_pConditionNote = nullptr;
    QPushButton *m_pAddCondition = nullptr;
    QPushButton *m_pRemoveCondition = nullptr;
    QPushButton *m_pOk = nullptr;
    QLabel *m_pNote = nullptr;
};

// Shows the details of the survey at path; true when the file changed (the caller reads it
// again). A file that is no survey is said in a warning.
bool EditSurveyDetails(QWidget *parent, const QString &path);
