// The chart's label face on this machine: "宋体" finds its Ming stand-in, whose digits are the
// 7 pixels wide at 14 pixels the time labels are laid out with, and which covers the full-width
// punctuation of the program's texts.

#include "ChartTestApp.h"
#include "FontFromDesc.h"
#include "TrendChart.h"
#include "TrendDefaults.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

namespace {

TEST(LabelFace, TheStandInHasTheWidthsTheLayoutCountsOn)
{
    EnsureChartTestApp();
    InstallFontStandIns();
    {
        TrendChart chart;
        chart.SetFont(TrendDefaults::kFontWidth, TrendDefaults::kFontHeight);
        const QFont &font = chart.LabelFont();
        EXPECT_EQ(QFontInfo(font).family(), "AR PL UMing CN") << "fonts-arphic-uming is not installed";
        const QFontMetrics metrics(font);
        EXPECT_EQ(metrics.height(), TrendDefaults::kFontHeight);
        // "08:00:00" in eight 7-pixel cells, as the labels' boxes are measured.
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("08:00:00")), 8 * TrendDefaults::kFontWidth);
        EXPECT_EQ(metrics.horizontalAdvance(QStringLiteral("14/12/26")), 8 * TrendDefaults::kFontWidth);
        EXPECT_TRUE(metrics.inFont(QChar(0xFF0C))); // "，" of "Orvelin，V2.1"
    }
    // The other chart tests measure with the face the chart gets without stand-ins.
    QFont::removeSubstitutions(QString::fromUtf8(TrendDefaults::kFontFace));
}

} // namespace
