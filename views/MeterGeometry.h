#pragma once
// The arithmetic of the meter picture, apart from any painting: which bar segments light up,
// where each clock and reading character goes, which flags and texts show, and where the face
// and the canvas land in the meter area.

#include "LiveTexts.h"
#include "MeterTables.h"

#include <QRect>
#include <QString>
#include <vector>

// Number of the last lit segment of a reading in dB: trunc((v - 30) * 0.5 + 0.5), at most 50;
// -1 when the reading lies below the arc's scale (below 27 dB), so nothing is lit.
int LastLitSegment(double reading);
// The same for the reading text ("%5.1f"); a text that is no number reads as 0.
int LastLitSegmentOfText(const QString &readingText);
// Dots drawn with segments 0..last: one before segment 0, 10, 20 ... reached.
int LitDotCount(int lastSegment);

struct MeterGlyph {
    enum Kind { Digit, Separator, Blank }; // Separator: the clock's colon or the reading's point
    Kind kind;
    int digit; // 0-9 for Digit, else -1
    int x;     // canvas pixel of the cell's left edge
    int y;     // canvas pixel of the cell's top edge
};

// Cells of the clock: the characters of dateTimeText from the twelfth on ("HH:MM:SS").
std::vector<MeterGlyph> ClockGlyphs(const QString &dateTimeText);
// Cells of the large reading ("%5.1f"); a point does not advance, a blank leaves its box empty.
std::vector<MeterGlyph> ReadingGlyphs(const QString &readingText);

struct MeterAnnunciators {
    QString weighting; // "A" or "C"
    QPoint weightingAt;
    QString speed;     // "FAST" or "SLOW"
    QPoint speedAt;
    bool under = false;
    bool over = false;
    QString record;    // "REC:<count>", right-aligned in recordBox
    QRect recordBox;
    QRect overBox;     // "OVER", right-aligned
    QPoint underAt;
};
MeterAnnunciators AnnunciatorsOf(const LiveTexts &texts, int canvasHeight);

// Where the face goes in a meter area (client pixels). A face wider than the area is not
// drawn and the canvas keeps its previous horizontal offset.
struct FacePlacement {
    bool drawFace = false;
    QPoint faceAt;
    int meterX = 0; // the canvas's distance from the area's left edge
};
FacePlacement PlaceFace(const QRect &meterArea, int currentMeterX);

// Top-left corner of the canvas in client pixels.
QPoint CanvasOrigin(const QRect &meterArea, int meterX);
