#pragma once
// Room for a window's caption. Window managers draw the caption in a bold face beside the
// window's icon and its buttons (openbox: icon, minimise, maximise, close), and cut it with "…"
// where the window is narrower: a small box read "Orvelin Co…ation Tool". A box made at least
// this wide keeps its caption whole.

#include <QString>

class QFont;
class QGridLayout;
class QWidget;

// The width that holds caption in a bold form of font, with its icon and four buttons.
int CaptionRoomWidth(const QFont &font, const QString &caption);

// Makes the dialog laid out by layout at least as wide as its caption needs: a spacer across the
// layout's last row, so the box's own sizing keeps it.
void KeepCaptionRoom(QWidget &dialog, QGridLayout &layout);
