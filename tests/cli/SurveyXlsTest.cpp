// export of a survey to an .xls workbook, read back by an independent reader: the readings
// outside exclusions on the record sheet, and the marks on a sheet of their own named "Marks".

#include "CliRunner.h"
#include "XlsReadBack.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// A cell as text, whether the workbook holds it as a number or a text.
QString CellText(const Cell &c)
{
    switch (c.kind) {
    case Cell::Null: return {};
    case Cell::Number: return QString::number(c.number);
    case Cell::Text: return c.text;
    }
    return {};
}

QStringList RowTexts(const Sheet &sheet, unsigned row)
{
    QStringList texts;
    if (row < sheet.cells.size())
        for (const Cell &c : sheet.cells[row])
            texts << CellText(c);
    while (!texts.isEmpty() && texts.back().isEmpty())
        texts.removeLast();
    return texts;
}

} // namespace

// The sample recording: 720 readings every 5 s from 14/12/26 08:00:00, on UTC. Readings 3 and 4
// (08:00:10 and 08:00:15) are excluded; residual and note spans keep their readings.
TEST(CliSurveyXls, TheMarksSheetReadsBackAfterTheReadingsOutsideExclusions)
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    const QString survey = dir.filePath(QStringLiteral("s.WSur"));
    const auto run = [&env](const QStringList &args) {
        const CliResult r = RunCli(args, env);
        EXPECT_EQ(r.status, 0) << args.join(' ').toStdString() << ": " << r.err.toStdString();
    };
    run({"survey", "new", survey, QStringLiteral(ORV_SAMPLES_DIR "/Sample.WRec"), "--title", "East gate"});
    run({"survey", "mark", survey, "--from", "2026-12-14 08:00:10", "--to", "2026-12-14 08:00:20", "--exclude", "wind"});
    run({"survey", "mark", survey, "--from", "2026-12-14 08:00:30", "--to", "2026-12-14 08:01:00", "--residual"});
    run({"survey", "mark", survey, "--from", "2026-12-14 08:00:00", "--to", "2026-12-14 08:00:05", "--note", "gate",
         "--text", "lorry"});
    const QString xls = dir.filePath(QStringLiteral("s.xls"));
    run({"export", survey, "-o", xls});

    std::vector<Sheet> sheets;
    ASSERT_NO_FATAL_FAILURE(ReadXls(xls, sheets));
    ASSERT_GE(sheets.size(), 2u);
    const Sheet &marks = sheets.back();
    EXPECT_EQ(marks.name, QStringLiteral("Marks"));
    EXPECT_EQ(RowTexts(marks, 0), QStringList({"Mark", "Kind", "From", "To", "Length", "Reason", "Note"}));
    EXPECT_EQ(RowTexts(marks, 1), QStringList({"1", "excluded", "14/12/26 08:00:10", "14/12/26 08:00:20", "00:00:10", "wind"}));
    EXPECT_EQ(RowTexts(marks, 2), QStringList({"2", "residual", "14/12/26 08:00:30", "14/12/26 08:01:00", "00:00:30"}));
    EXPECT_EQ(RowTexts(marks, 3),
              QStringList({"3", "note", "14/12/26 08:00:00", "14/12/26 08:00:05", "00:00:05", "", "gate\nlorry"}));
    EXPECT_EQ(marks.rows, 4u);

    // The record sheet: the readings outside the excluded span, the marks on no other sheet.
    const Sheet &records = sheets.front();
    QStringList times;
    for (unsigned r = 0; r < records.rows; ++r)
        for (const Cell &c : records.cells[r])
            if (c.kind == Cell::Text && c.text.startsWith(QStringLiteral("14/12/26 ")))
                times << c.text;
    EXPECT_EQ(times.size(), 718);
    EXPECT_TRUE(times.contains(QStringLiteral("14/12/26 08:00:05")));
    EXPECT_FALSE(times.contains(QStringLiteral("14/12/26 08:00:10")));
    EXPECT_FALSE(times.contains(QStringLiteral("14/12/26 08:00:15")));
    EXPECT_TRUE(times.contains(QStringLiteral("14/12/26 08:00:20")));
    EXPECT_TRUE(times.contains(QStringLiteral("14/12/26 08:59:55")));
    for (std::size_t s = 0; s + 1 < sheets.size(); ++s)
        EXPECT_NE(sheets[s].name, QStringLiteral("Marks"));
}
