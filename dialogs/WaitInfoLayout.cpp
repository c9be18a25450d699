/*
 * Computes the download dialog's background bands, text areas, position and font size from plain
 * numbers and rectangles, keeping no state between calls.
 */
#include "WaitInfoLayout.h"

#include <algorithm>

namespace WaitInfoLayout {

QRgb BandColour(int c)
{
    const int step = c / 2;
    return qRgb(std::min(kBaseRed + step, kMaxRed), std::min(kBaseGreen + step, kMaxGreen),
                std::min(kBaseBlue + step, kMaxBlue));
}

std::vector<Band> GradientBands(int top, int bottom)
{
    std::vector<Band> bands;
    const int middle = (top + bottom) / 2;
    int c = 0;
    for (int y = top; y < bottom; y += kBandHeight) {
        bands.push_back({y, std::min(kBandHeight, bottom - y), BandColour(c)});
        // The counter turns after the first band that starts at or below the middle: rows 0 to 9
        // give bands at 0, 3, 6 and 9 with counters 0, 1, 2 and 1.
        c = y < middle ? c + 1 : std::max(0, c - 1);
    }
    return bands;
}

TextAreas TextAreasOf(const QRect &client, const QRect *cancelButton, int progressBarTop)
{
    const int top = client.top();
    const int bottom = cancelButton != nullptr ? cancelButton->top() - kTextGap : progressBarTop;
    const int middle = (top + bottom) / 2;
    TextAreas areas;
    areas.prompt = QRect(client.left(), top, client.width(), middle - top);
    areas.progress = QRect(client.left(), middle, client.width(), bottom - middle);
    return areas;
}

QPoint CentredTopLeft(const QRect &frame, const QSize &dialog)
{
    const int left = frame.x();
    // Summed from x and width because QRect::right() is one less than that.
    const int right = frame.x() + frame.width();
    const int top = frame.y();
    const int bottom = frame.y() + frame.height();
    return QPoint((left + right) / 2 - dialog.width() / 2, (top + bottom) / 2 - dialog.height() / 2);
}

int DialogFontPixels()
{
    using namespace WaitInfoTemplate;
    // Adding half the divisor rounds to the nearest pixel: (864 + 36) / 72 gives 12.
    return (kFontPoints * kTemplateDpi + kPointsPerInch / 2) / kPointsPerInch;
}

} // namespace WaitInfoLayout
