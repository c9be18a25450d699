#include "CaptionRoom.h"

#include <QFont>
#include <QFontMetrics>
#include <QGridLayout>
#include <QSpacerItem>
#include <QWidget>

#include <algorithm>

namespace {

// The caption's neighbours, each about as wide as a line of text is high with a little
// padding: the icon and three buttons, and a margin at each end.
constexpr int kCaptionNeighbours = 4;
constexpr int kNeighbourPadding = 8;
constexpr int kEndMargins = 24;

} // namespace

int CaptionRoomWidth(const QFont &font, const QString &caption)
{
    QFont bold = font;
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    return metrics.horizontalAdvance(caption) + kCaptionNeighbours * (metrics.height() + kNeighbourPadding) + kEndMargins;
}

void KeepCaptionRoom(QWidget &dialog, QGridLayout &layout)
{
    const int width = CaptionRoomWidth(dialog.font(), dialog.windowTitle());
    layout.addItem(new QSpacerItem(width, 0, QSizePolicy::Fixed, QSizePolicy::Minimum), layout.rowCount(), 0, 1,
                   std::max(layout.columnCount(), 1));
}
