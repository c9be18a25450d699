#pragma once
// The download progress dialog as numbers and pure geometry: its template (ids and places in
// dialog units), its colours and fonts, the banded gradient of its background and where its
// two texts go. CDlgWaitInfo draws with these; tests probe them without a display.

#include "FontDesc.h"

#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QSize>
#include <vector>

namespace WaitInfoTemplate {
inline constexpr int kTemplateId = 326;
inline constexpr int kProgressBarId = 1025;
inline constexpr int kCancelId = 1003;
inline constexpr int kPromptStringId = 624;

// Client size and controls, in dialog units.
inline constexpr int kWidth = 192;
inline constexpr int kHeight = 77;
inline constexpr QRect kProgressBar{0, 64, 192, 13};
inline constexpr QRect kCancel{66, 42, 60, 21};
inline constexpr char kCancelText[] = "Cancel";

// The dialog font: "Microsoft Sans Serif", 9 points (12 pixels on a 96-dpi screen).
inline constexpr char kFontFamily[] = "Microsoft Sans Serif";
inline constexpr int kFontPoints = 9;
inline constexpr int kTemplateDpi = 96;
inline constexpr int kPointsPerInch = 72;

// The font of the two texts: 16 pixels high, 8 wide.
inline const FontDesc kTextFont{QStringLiteral(u"宋体"), 16, 8, 400};

inline constexpr QRgb kBarColour = 0xFFC0C0D2;  // RGB(192, 192, 210)
inline constexpr QRgb kTextColour = 0xFF0000FF; // RGB(0, 0, 255)
} // namespace WaitInfoTemplate

namespace WaitInfoLayout {

// The gradient: bands this many pixels high, their colours rising towards the middle of the
// area and falling after it, each channel capped.
inline constexpr int kBandHeight = 3;
inline constexpr int kBaseRed = 180, kBaseGreen = 210, kBaseBlue = 230;
inline constexpr int kMaxRed = 200, kMaxGreen = 220, kMaxBlue = 240;
// Gap between the text area and the top of the Cancel button.
inline constexpr int kTextGap = 4;

struct Band {
    int top;
    int height;
    QRgb colour;
};

// Colour of a band for counter c (c / 2 added to each channel, each capped).
QRgb BandColour(int c);

// The bands filling rows top .. bottom - 1, from the top down; the last one cut at the bottom.
std::vector<Band> GradientBands(int top, int bottom);

struct TextAreas {
    QRect prompt;   // upper half: "Downloading, please wait..."
    QRect progress; // lower half: "50%(13/26)"
};

// The text area runs from the client's top to kTextGap pixels above the Cancel button (to the
// progress bar's top when there is no button), split at its middle.
TextAreas TextAreasOf(const QRect &client, const QRect *cancelButton, int progressBarTop);

// Top-left corner that centres a window of size dialog on frame (outer rectangles, screen
// coordinates): the midpoint of left and right edges (right = left + width) minus half the
// width, halves cut toward zero; likewise vertically.
QPoint CentredTopLeft(const QRect &frame, const QSize &dialog);

// Pixel size of the dialog font.
int DialogFontPixels();

} // namespace WaitInfoLayout
