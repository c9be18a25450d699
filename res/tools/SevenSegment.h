#pragma once
// Draws LCD-style seven-segment digits: hexagonal bars with small gaps and a slight forward
// slant, each segment either lit or unlit (the faint "ghost" of a real LCD).

#include <QColor>
#include <QRectF>

class QPainter;

struct SegmentStyle {
    double thickness = 8.0; // bar width
    double gap = 1.2;       // clearance between neighbouring bars
    double slant = 0.08;    // forward lean: x shift per pixel of height above the centre
    QColor lit;
    QColor unlit;           // invalid colour: unlit segments are not drawn
};

// Segment bits, a to g (top, upper right, lower right, bottom, lower left, upper left, middle).
enum SegmentBit : unsigned {
    SegA = 1u << 0, SegB = 1u << 1, SegC = 1u << 2, SegD = 1u << 3,
    SegE = 1u << 4, SegF = 1u << 5, SegG = 1u << 6,
    SegAll = 0x7F,
};

// Lit segments of the digit 0-9; 0 for anything else.
unsigned SegmentsOfDigit(int digit);

// Draws the seven bars of one digit inside box (the box's centre is the slant's pivot).
void DrawSegments(QPainter &painter, const QRectF &box, unsigned litSegments, const SegmentStyle &style);

// A slanted square dot (decimal point, colon dot) centred at (cx, cy).
void DrawSegmentDot(QPainter &painter, double cx, double cy, double size, double slant, double pivotY,
                    const QColor &colour);
