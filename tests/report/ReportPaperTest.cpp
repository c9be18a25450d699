// The paper of a report: A4, or Letter where the locale prints on it.

#include "ReportPaper.h"

#include <gtest/gtest.h>

namespace {

// The territory after the underscore decides, not the language: es_MX takes Letter and es_ES A4,
// en_US Letter and en_GB A4. An encoding or an @ modifier must not change the answer, as
// fr_CA.UTF-8@x shows, and a name without a territory, even an empty one, gets A4.
TEST(ReportPaper, LetterWhereTheLocalePrintsOnIt)
{
    struct Case {
        const char *name;
        QPageSize::PageSizeId paper;
    };
    const Case cases[] = {
        {"en_US.UTF-8", QPageSize::Letter}, {"en_US", QPageSize::Letter},    {"fr_CA.UTF-8@x", QPageSize::Letter},
        {"en_CA", QPageSize::Letter},       {"es_MX.UTF-8", QPageSize::Letter}, {"en_PH", QPageSize::Letter},
        {"es_CL", QPageSize::Letter},       {"es_VE", QPageSize::Letter},    {"es_PR", QPageSize::Letter},
        {"en_GB.UTF-8", QPageSize::A4},     {"de_DE@euro", QPageSize::A4},   {"es_ES", QPageSize::A4},
        {"pt_BR", QPageSize::A4},           {"zh_CN.GB18030", QPageSize::A4}, {"en_AU", QPageSize::A4},
        {"C", QPageSize::A4},               {"C.UTF-8", QPageSize::A4},      {"POSIX", QPageSize::A4},
        {"", QPageSize::A4},                {"en", QPageSize::A4},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PaperForLocaleName(QString::fromLatin1(c.name)), c.paper) << c.name;
}

// Case does not matter, but the whole text must match: the trailing space of "a4 " or a longer
// name such as "us-letter" gives no paper.
TEST(ReportPaper, NamesOfTheOption)
{
    EXPECT_EQ(ParsePaper(QStringLiteral("a4")), QPageSize::A4);
    EXPECT_EQ(ParsePaper(QStringLiteral("A4")), QPageSize::A4);
    EXPECT_EQ(ParsePaper(QStringLiteral("letter")), QPageSize::Letter);
    EXPECT_EQ(ParsePaper(QStringLiteral("Letter")), QPageSize::Letter);
    for (const char *bad : {"a3", "legal", "", "a4 ", "us-letter"})
        EXPECT_FALSE(ParsePaper(QString::fromLatin1(bad))) << bad;
}

} // namespace
