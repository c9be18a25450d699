#pragma once
// The fixed geometry of the meter picture. Every coordinate is a pixel of the meter canvas
// (origin at its top-left corner) unless it says otherwise. The face artwork, the digit strips
// and the drawing code all meet on these numbers, so they live here and nowhere else.

#include <array>
#include <cstdint>

struct MeterLine {
    int x0, y0, x1, y1;
};

struct MeterPoint {
    int x, y;
};

struct MeterBox {
    int x, y, w, h;
};

// The arc bar graph: 51 segments of 2 dB from 30 dB (segment 0) to 130 dB (segment 50); every
// fifth one is longer. A lit segment is a line from (x0, y0) to (x1, y1).
inline constexpr int kMeterSegmentCount = 51;
extern const std::array<MeterLine, kMeterSegmentCount> kMeterSegments;

// A dot is drawn before segments 0, 10, 20, 30, 40 and 50: the 30, 50 ... 130 dB marks.
inline constexpr int kMeterDotCount = 6;
inline constexpr int kMeterDotEvery = 10;
extern const std::array<MeterPoint, kMeterDotCount> kMeterDots;

namespace MeterGeom {

inline constexpr std::uint32_t kLcdColour = 0xAFD0BF; // RGB(175, 208, 191)
inline constexpr std::uint32_t kKeyWhite = 0xFFFFFF;  // transparent colour of the large strip

// Canvas and its place on the face and in the view.
inline constexpr int kCanvasWidth = 364;
inline constexpr int kCanvasHeight = 335; // the noise logger's height
inline constexpr MeterPoint kFaceCanvasOrigin{24, 31}; // where the canvas is cut from the face
inline constexpr int kCanvasTopInArea = 30;            // canvas top below the meter area's top
inline constexpr int kFaceTopInArea = -1;              // face top relative to the meter area's top
inline constexpr int kInitialMeterX = 20;              // canvas x in the area before any face

// Images.
inline constexpr int kTileWidth = 30, kTileHeight = 38;
inline constexpr int kFaceWidth = 416, kFaceHeight = 397;
inline constexpr int kSmallStripWidth = 209, kSmallStripHeight = 37;
inline constexpr int kLargeStripWidth = 610, kLargeStripHeight = 120;

// Clock: hours, minutes and seconds of the date-time text, one small-strip cell each.
inline constexpr int kClockFirstChar = 11; // "dd/mm/yyyy HH:MM:SS"
inline constexpr MeterPoint kClockOrigin{113, 117};
inline constexpr int kSmallDigitWidth = 19;
inline constexpr int kSmallColonX = 190; // in the strip
inline constexpr int kSmallColonWidth = 13;
inline constexpr int kSmallCellHeight = 37;

// Large reading: "%5.1f", one large-strip cell per character.
inline constexpr MeterPoint kReadingOrigin{27, 168};
inline constexpr int kReadingPitch = 69;
inline constexpr int kLargeDigitWidth = 58;
inline constexpr int kLargeCellHeight = 120;
inline constexpr int kLargePointX = 580; // in the strip
inline constexpr int kLargePointWidth = 20;
inline constexpr int kPointShiftX = -22; // the point is drawn this far left of the next box
inline constexpr int kPointY = 170;

// Texts.
inline constexpr MeterPoint kWeightingOrigin{308, 238};
inline constexpr int kWeightingStep = 12; // "C" stands this far right of "A"
inline constexpr MeterPoint kSpeedOrigin{182, 4};
inline constexpr int kSpeedStep = 60; // "SLOW" stands this far right of "FAST"
inline constexpr MeterPoint kUnderOrigin{2, 4};
inline constexpr MeterBox kOverBox{182, 4, 182, 24};     // right-aligned
inline constexpr int kRecordBoxLeft = 182;               // right-aligned, from H - 30 to H
inline constexpr int kRecordBoxHeight = 30;

// The arc pen and the dot box.
inline constexpr int kArcPenWidth = 3;
inline constexpr int kDotRadius = 2;

} // namespace MeterGeom
