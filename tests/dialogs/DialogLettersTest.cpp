// Every field and button a dialog shows at once has a letter of its own: Alt and a letter that
// two of them share does not reach the one the user means (Qt gives it to one of them, or to
// none), so "&Client" beside "&Cancel" closes the dialog where the user wanted the field.

#include "CAssessmentDlg.h"
#include "CNewSurveyDlg.h"
#include "CSurveyDetailsDlg.h"

#include "SurveyWriter.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace {

// The letter after a single '&', in lower case; none for a text without one ("&&" is an '&').
QChar Letter(const QString &text)
{
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        if (text[i + 1] == QLatin1Char('&')) {
            ++i;
            continue;
        }
        return text[i + 1].toLower();
    }
    return {};
}

// The letters of what the dialog shows now (labels with a buddy, buttons, the tabs), each with
// the texts that mark it; a letter marked more than once is a fault.
std::map<QChar, QStringList> LettersShown(QDialog &dialog)
{
    std::map<QChar, QStringList> letters;
    const auto add = [&letters](const QString &text) {
        if (const QChar c = Letter(text); !c.isNull())
            letters[c] << text;
    };
    for (QLabel *label : dialog.findChildren<QLabel *>())
        if (label->buddy() != nullptr && label->isVisibleTo(&dialog))
            add(label->text());
    for (QAbstractButton *button : dialog.findChildren<QAbstractButton *>())
        if (button->isVisibleTo(&dialog))
            add(button->text());
    for (QTabBar *bar : dialog.findChildren<QTabBar *>())
        for (int t = 0; t < bar->count(); ++t)
            add(bar->tabText(t));
    return letters;
}

void ExpectOwnLetters(QDialog &dialog, const char *where)
{
    dialog.show();
    for (const auto &[letter, texts] : LettersShown(dialog))
        EXPECT_EQ(texts.size(), 1) << where << ": " << texts.join(QLatin1String(", ")).toStdString();
    dialog.hide();
}

TEST(DialogLetters, EachFieldAndButtonShownTogetherHasItsOwnLetter)
{
    QTemporaryDir dir;
    CNewSurveyDlg newSurvey(dir.path());
    ExpectOwnLetters(newSurvey, "New Survey");

    CAssessmentDlg assessment(AssessmentSettings{});
    ExpectOwnLetters(assessment, "Assessment");

    const QString path = dir.filePath(QStringLiteral("s.WSur"));
    ASSERT_EQ(SurveyWriter::Create(path, SurveyFacts{}, {QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec")}), QString());
    CSurveyDetailsDlg details(path);
    for (int tab = 0; tab < details.Tabs()->count(); ++tab) {
        details.Tabs()->setCurrentIndex(tab);
        ExpectOwnLetters(details, qPrintable(QStringLiteral("Survey Details, ") + details.Tabs()->tabText(tab)));
    }
}

} // namespace
