#pragma once
// Paints the meter picture onto any QPainter whose origin is the canvas's top-left corner:
// the view's off-screen canvas, an exported image or a test image.

#include "LiveTexts.h"

#include <QString>

class MeterArt;
class QFont;
class QPainter;

// The whole picture, in order: background from the face, arc, clock, reading, texts.
void DrawMeter(QPainter &painter, const MeterArt &art, const LiveTexts &texts, const QFont &textFont,
               int canvasHeight);

// The canvas's background: the part of the face under the canvas.
void DrawMeterBackground(QPainter &painter, const MeterArt &art, int canvasHeight);
// Segments 0..last with their dots, black, 3 pixels wide; nothing when last is negative.
void DrawMeterArc(QPainter &painter, int lastSegment);
// The clock's cells, copied opaque from the small strip.
void DrawMeterClock(QPainter &painter, const MeterArt &art, const QString &dateTimeText);
// The reading's cells, from the large strip with its white transparent.
void DrawMeterReading(QPainter &painter, const MeterArt &art, const QString &readingText);
// Weighting, speed, under and over marks and the record count, black on the panel.
void DrawMeterTexts(QPainter &painter, const LiveTexts &texts, const QFont &textFont, int canvasHeight);
