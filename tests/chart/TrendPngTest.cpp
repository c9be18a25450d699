// The plot's PNG: every picture decodes to the pixels it was made from, with its resolution,
// as 8-bit RGB; pictures with an alpha channel, and null ones, are refused.

#include "ChartTestApp.h"
#include "RecordTrend.h"
#include "TrendPng.h"

#include <gtest/gtest.h>

#include <QImage>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Every channel value in every position: a simple generator over the pixels.
QImage Noise(QSize size, QImage::Format format)
{
    // The pixels are drawn in RGB32 and converted at the end, so each format starts from the same
    // noise.
    QImage image(size, QImage::Format_RGB32);
    std::uint32_t seed = 7;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            // Unsigned arithmetic wraps modulo 2^32, so the fixed seed gives the same picture on
            // every run.
            seed = seed * 1664525u + 1013904223u;
            // The shift leaves 24 bits, which exactly fill red, green and blue; the alpha byte is
            // set to opaque.
            image.setPixel(x, y, 0xFF000000u | (seed >> 8));
        }
    return image.convertToFormat(format);
}

QImage FullMemoryPlot()
{
    // Levels stay within 40 to 76: a sine of 55 ± 15 plus a sawtooth of 0 to 6. Stamps are 5 s
    // apart.
    std::vector<float> levels;
    std::vector<std::int64_t> stamps;
    for (int i = 0; i < 32512; ++i) {
        levels.push_back(55.0f + 15.0f * float(std::sin(i / 40.0)) + float(i % 7));
        stamps.push_back(1797235200 + 5 * i);
    }
    return RenderRecordTrend(levels, stamps, 450, 850, QSize(1920, 1080), RecordTrendSpan::All);
}

QImage WithResolution(QImage image, int x, int y)
{
    // The image is a copy, so the caller's picture keeps its own resolution.
    image.setDotsPerMeterX(x);
    image.setDotsPerMeterY(y);
    return image;
}

class TrendPngTest : public ::testing::Test {
protected:
    // Runs before each test body, and so before FullMemoryPlot renders anything.
    void SetUp() override { EnsureChartTestApp(); }
};

TEST_F(TrendPngTest, DecodesToTheSamePixelsAndResolution)
{
    struct Case {
        const char* name;
        // A function, so that each picture is built only when the loop reaches its case.
        std::function<QImage()> make;
    };
    const Case cases[] = {
        {"a full memory plotted at 1920 x 1080", &FullMemoryPlot},
        {"noise, odd width", [] { return Noise(QSize(37, 23), QImage::Format_RGB32); }},
        {"one pixel", [] { return Noise(QSize(1, 1), QImage::Format_RGB32); }},
        {"one column", [] { return Noise(QSize(1, 300), QImage::Format_RGB32); }},
        {"one row", [] { return Noise(QSize(300, 1), QImage::Format_RGB32); }},
        {"24-bit rows", [] { return Noise(QSize(64, 40), QImage::Format_RGB888); }},
        {"16-bit rows", [] { return Noise(QSize(40, 64), QImage::Format_RGB16); }},
        {"another resolution", [] { return WithResolution(Noise(QSize(20, 20), QImage::Format_RGB32), 2835, 5000); }},
    };
    for (const Case& c : cases) {
        const QImage image = c.make();
        QByteArray png;
        // A failed ASSERT ends the whole test, as there would be nothing to decode; the EXPECTs
        // below let the other cases run.
        ASSERT_TRUE(EncodeTrendPng(image, png)) << c.name;
        QImage decoded;
        ASSERT_TRUE(decoded.loadFromData(png, "PNG")) << c.name;
        EXPECT_EQ(decoded.format(), QImage::Format_RGB32) << c.name; // 8-bit RGB, no alpha
        // QImage's comparison also looks at the format, so the 24-bit and 16-bit sources are
        // widened to RGB32 first. It does not cover the resolution, which is checked separately;
        // 2835 by 5000 would show swapped axes.
        EXPECT_EQ(decoded, image.convertToFormat(QImage::Format_RGB32)) << c.name;
        EXPECT_EQ(decoded.dotsPerMeterX(), image.dotsPerMeterX()) << c.name;
        EXPECT_EQ(decoded.dotsPerMeterY(), image.dotsPerMeterY()) << c.name;
    }
}

TEST_F(TrendPngTest, RefusesNullAndTranslucentPictures)
{
    QImage translucent(8, 8, QImage::Format_ARGB32);
    translucent.fill(qRgba(10, 20, 30, 40));
    for (const QImage& image : {QImage(), translucent}) {
        // Starts non-empty, so the check below proves that a refusal clears the buffer.
        QByteArray png("left over");
        EXPECT_FALSE(EncodeTrendPng(image, png));
        EXPECT_TRUE(png.isEmpty());
    }
}

} // namespace
