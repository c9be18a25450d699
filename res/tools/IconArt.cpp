/*
 * Paints the status lamps, the toolbar pictures and the program icon. Toolbar and program icons go
 * through Canvas16, which clears a transparent square and scales its painter, so shapes given in
 * 16 units fit the requested pixel size. ToolbarIcon picks a drawing routine by command number,
 * hands it that painter and takes the image once painting has ended. Lamps bypass the canvas: they
 * are painted at a fixed 16 x 16 on opaque white and then retouched pixel by pixel. No state is
 * carried from one image to the next.
 */
#include "IconArt.h"

#include "CommandIds.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QtMath>

namespace IconArt {

namespace {

// Indexed by lamp number, so the order must match the numbers the images are saved under (316 +
// index). StatusLamp treats index 9, the near-white one, specially.
const QColor kLampColours[kLampCount] = {
    {222, 32, 32},   {36, 186, 48},   {42, 96, 226},  {242, 212, 24},  {250, 120, 120},
    {248, 144, 24},  {246, 140, 196}, {88, 90, 94},   {186, 188, 192}, {246, 246, 246},
};

// Linear blend of all four channels: t = 0 gives a, t = 1 gives b. Nothing clamps t, so keep it
// within 0 to 1. With t = 0.45, a channel of 32 blended towards 255 becomes about 132.
QColor Mix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

// A painter on a transparent square whose logical size is 16 units, whatever its pixels.
struct Canvas16 {
    // Must stay declared before the painter: members are destroyed in reverse order, so the
    // painter goes before the image it draws on.
    QImage image;
    QPainter painter;
    explicit Canvas16(int size) : image(size, size, QImage::Format_ARGB32_Premultiplied)
    {
        image.fill(Qt::transparent);
        painter.begin(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        // At size 32 the factor is 2, so a pen one unit wide covers two pixels.
        painter.scale(size / 16.0, size / 16.0);
    }
    // Ends the painter first, so the image is handed out with no painter still active on it.
    // Nothing can be drawn through this canvas afterwards.
    QImage Take()
    {
        painter.end();
        return image;
    }
};

// Round caps extend a line by half its width at both ends, which matters when placing short
// strokes.
QPen Outline(const QColor &c, double w = 1.0)
{
    QPen pen(c, w);
    pen.setJoinStyle(Qt::RoundJoin);
    pen.setCapStyle(Qt::RoundCap);
    return pen;
}

// A plug seen from the side: body with cable to the left, prongs to the right.
void Plug(QPainter &p, QPointF at, bool mirrored, const QColor &body)
{
    p.save();
    p.translate(at);
    // Scaling after the translation flips the plug about its own point instead of the canvas's
    // left edge.
    if (mirrored)
        p.scale(-1, 1);
    p.setPen(Outline(QColor(40, 44, 50), 0.8));
    QLinearGradient g(0, -3, 0, 3);
    g.setColorAt(0, body.lighter(140));
    g.setColorAt(1, body.darker(130));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(-3, -3, 4.5, 6), 1.2, 1.2);
    p.setBrush(QColor(200, 200, 205));
    p.drawRect(QRectF(1.5, -2.2, 2.2, 1.2));
    p.drawRect(QRectF(1.5, 1.0, 2.2, 1.2));
    p.setPen(Outline(QColor(40, 44, 50), 1.4));
    p.drawLine(QPointF(-3, 0), QPointF(-5.5, 0));
    p.restore();
}

// The body starts one unit left of the given point and the cable leaves to the right. A plug's
// prongs end 3.7 units right of its own point, which is what the callers align against.
void Socket(QPainter &p, QPointF at, const QColor &body)
{
    p.save();
    p.translate(at);
    p.setPen(Outline(QColor(40, 44, 50), 0.8));
    QLinearGradient g(0, -3.5, 0, 3.5);
    g.setColorAt(0, body.lighter(140));
    g.setColorAt(1, body.darker(130));
    p.setBrush(g);
    p.drawRoundedRect(QRectF(-1, -3.5, 4.5, 7), 1.2, 1.2);
    p.setPen(Outline(QColor(40, 44, 50), 1.4));
    p.drawLine(QPointF(3.5, 0), QPointF(6, 0));
    p.restore();
}

void DrawConnect(QPainter &p)
{
    Plug(p, {6.5, 8}, false, QColor(70, 150, 70));
    // The prongs end at 6.5 + 3.7 = 10.2 and the socket body starts at 9.2. Drawn second, the
    // socket hides the last unit of the prongs, so they look plugged in.
    Socket(p, {10.2, 8}, QColor(70, 150, 70));
}

void DrawDisconnect(QPainter &p)
{
    // Here the prongs end at 9.2 and the socket starts at 10.5, which leaves a visible gap between
    // the red strokes above and below.
    Plug(p, {5.5, 8}, false, QColor(180, 70, 60));
    Socket(p, {11.5, 8}, QColor(180, 70, 60));
    p.setPen(Outline(QColor(220, 40, 30), 1.2));
    p.drawLine(QPointF(8.4, 3), QPointF(9.8, 5.3));
    p.drawLine(QPointF(8.4, 13), QPointF(9.8, 10.7));
}

void DrawOpen(QPainter &p)
{
    p.setPen(Outline(QColor(150, 110, 20), 0.9));
    QLinearGradient back(0, 3, 0, 14);
    back.setColorAt(0, QColor(250, 214, 110));
    back.setColorAt(1, QColor(222, 170, 50));
    p.setBrush(back);
    // The outline is left open on purpose of the fill alone: filling closes it with a diagonal
    // that the pen does not stroke, and the flap drawn next covers that edge.
    QPainterPath folder;
    folder.moveTo(1.5, 13.5);
    folder.lineTo(1.5, 3.5);
    folder.lineTo(5.5, 3.5);
    folder.lineTo(6.8, 5);
    folder.lineTo(12.5, 5);
    folder.lineTo(12.5, 7);
    p.drawPath(folder);
    QLinearGradient front(0, 7, 0, 14);
    front.setColorAt(0, QColor(255, 232, 150));
    front.setColorAt(1, QColor(236, 188, 64));
    p.setBrush(front);
    QPolygonF flap;
    flap << QPointF(1.5, 13.5) << QPointF(4, 7) << QPointF(15, 7) << QPointF(12.5, 13.5);
    p.drawPolygon(flap);
}

void DrawExport(QPainter &p)
{
    // A sheet with a grid, and an arrow leaving it.
    p.setPen(Outline(QColor(60, 110, 60), 0.9));
    p.setBrush(QColor(250, 252, 250));
    p.drawRect(QRectF(1.5, 1.5, 9, 12));
    p.setPen(QPen(QColor(80, 160, 90), 0.7));
    for (double y : {4.5, 7.0, 9.5})
        p.drawLine(QPointF(2, y), QPointF(10, y));
    p.drawLine(QPointF(5, 2), QPointF(5, 13));
    p.setPen(Outline(QColor(30, 90, 190), 1.6));
    // The shaft stops at 14, inside the head that spans 12 to 15.5, so its round cap stays hidden
    // under the head.
    p.drawLine(QPointF(8, 11), QPointF(14, 11));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 90, 190));
    QPolygonF head;
    head << QPointF(15.5, 11) << QPointF(12, 8) << QPointF(12, 14);
    p.drawPolygon(head);
}

void DrawDownload(QPainter &p)
{
    // A tray receiving a downward arrow.
    p.setPen(Outline(QColor(60, 64, 70), 1.0));
    p.setBrush(QColor(170, 176, 184));
    QPainterPath tray;
    tray.moveTo(1.5, 10);
    tray.lineTo(1.5, 14.5);
    tray.lineTo(14.5, 14.5);
    tray.lineTo(14.5, 10);
    tray.lineTo(11, 10);
    tray.lineTo(10, 12);
    tray.lineTo(6, 12);
    tray.lineTo(5, 10);
    tray.closeSubpath();
    p.drawPath(tray);
    QLinearGradient g(0, 1, 0, 11);
    g.setColorAt(0, QColor(90, 160, 250));
    g.setColorAt(1, QColor(20, 80, 200));
    p.setBrush(g);
    p.setPen(Outline(QColor(15, 55, 150), 0.8));
    // Drawn after the tray, with its tip at 10.8: below the tray's rim at 10 but above the notch
    // floor at 12.
    QPolygonF arrow;
    arrow << QPointF(6.5, 1.5) << QPointF(9.5, 1.5) << QPointF(9.5, 6) << QPointF(12.5, 6) << QPointF(8, 10.8)
          << QPointF(3.5, 6) << QPointF(6.5, 6);
    p.drawPolygon(arrow);
}

void DrawSetParameters(QPainter &p)
{
    // Three slider tracks with knobs at different places.
    const double ys[] = {3.5, 8, 12.5};
    const double knobs[] = {10.5, 5, 8.5};
    for (int i = 0; i < 3; ++i) {
        p.setPen(Outline(QColor(70, 74, 80), 1.2));
        p.drawLine(QPointF(2, ys[i]), QPointF(14, ys[i]));
        // Gradient points are in canvas units, not relative to the shape, so each knob needs its
        // own gradient around its track.
        QLinearGradient g(0, ys[i] - 2, 0, ys[i] + 2);
        g.setColorAt(0, QColor(255, 190, 90));
        g.setColorAt(1, QColor(220, 120, 20));
        p.setBrush(g);
        p.setPen(Outline(QColor(130, 70, 10), 0.8));
        p.drawRoundedRect(QRectF(knobs[i] - 1.6, ys[i] - 2.2, 3.2, 4.4), 0.8, 0.8);
    }
}

void DrawSetTime(QPainter &p)
{
    QRadialGradient g(QPointF(6.5, 6), 8);
    g.setColorAt(0, QColor(255, 255, 255));
    g.setColorAt(1, QColor(210, 222, 236));
    p.setBrush(g);
    p.setPen(Outline(QColor(40, 70, 130), 1.2));
    p.drawEllipse(QPointF(8, 8), 6.6, 6.6);
    p.setPen(QPen(QColor(60, 70, 90), 0.7));
    for (int h = 0; h < 12; h += 3) {
        // Clock angle, clockwise from twelve, hence sine for x and minus cosine for y. For h = 3
        // the tick runs from (13.2, 8) to (12.2, 8).
        const double a = h * M_PI / 6;
        p.drawLine(QPointF(8 + 5.2 * std::sin(a), 8 - 5.2 * std::cos(a)), QPointF(8 + 4.2 * std::sin(a), 8 - 4.2 * std::cos(a)));
    }
    p.setPen(Outline(QColor(20, 24, 30), 1.2));
    p.drawLine(QPointF(8, 8), QPointF(8, 3.8));
    p.drawLine(QPointF(8, 8), QPointF(11, 9.5));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(200, 30, 30));
    p.drawEllipse(QPointF(8, 8), 0.9, 0.9);
}

void DrawRefresh(QPainter &p)
{
    // Two bent arrows chasing each other round a circle.
    const QColor green(30, 150, 60);
    for (int half = 0; half < 2; ++half) {
        p.save();
        p.translate(8, 8);
        p.rotate(180.0 * half);
        p.setPen(Outline(green, 2.0));
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, counter-clockwise from three o'clock.
        // This one covers 200 to 330 degrees and the rotated pass 20 to 150, leaving two gaps of
        // 50 degrees.
        p.drawArc(QRectF(-5.5, -5.5, 11, 11), 200 * 16, 130 * 16);
        const double a = qDegreesToRadians(-330.0 + 360.0); // end of the arc, 330 degrees
        const QPointF tip(5.5 * std::cos(a), -5.5 * std::sin(a));
        p.setPen(Qt::NoPen);
        p.setBrush(green);
        QPolygonF head;
        head << tip + QPointF(-3.2, -0.6) << tip + QPointF(1.8, -2.8) << tip + QPointF(1.2, 2.6);
        p.drawPolygon(head);
        p.restore();
    }
}

void DrawAbout(QPainter &p)
{
    QRadialGradient g(QPointF(6, 5), 9);
    g.setColorAt(0, QColor(120, 170, 250));
    g.setColorAt(1, QColor(20, 70, 180));
    p.setBrush(g);
    p.setPen(Outline(QColor(15, 45, 120), 0.8));
    p.drawEllipse(QPointF(8, 8), 6.8, 6.8);
    QFont f(QStringLiteral("Liberation Serif"));
    // The size is in canvas units and grows with the scale: 22 pixels on a 32-pixel icon. Drawing
    // text also requires a QGuiApplication to exist.
    f.setPixelSize(11);
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(1, 1.5, 14, 14), Qt::AlignCenter, QStringLiteral("?"));
}

} // namespace

QImage StatusLamp(int index)
{
    QImage img(16, 16, QImage::Format_RGB32);
    img.fill(Qt::white);
    // An index out of range yields a plain white square, not a null image.
    if (index < 0 || index >= kLampCount)
        return img;
    const QColor base = kLampColours[index];
    const QColor rim = index == 9 ? QColor(150, 152, 156) : base.darker(200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(7.5, 7.5);
    // Body: lit from the top left, deeper colour towards the rim.
    QRadialGradient body(QPointF(6.2, 6.0), 7.5, QPointF(5.6, 5.2));
    body.setColorAt(0.0, Mix(base, Qt::white, 0.45));
    body.setColorAt(0.55, base);
    // A factor of 150 divides the brightness by 1.5. The near-white lamp uses 118, taking 246 to
    // about 208 instead of 164, so it still reads as white.
    body.setColorAt(1.0, base.darker(index == 9 ? 118 : 150));
    p.setPen(QPen(rim, 1.0));
    p.setBrush(body);
    p.drawEllipse(c, 6.5, 6.5);
    // Gloss: a soft highlight across the top half.
    QLinearGradient gloss(0, 1.5, 0, 8);
    gloss.setColorAt(0.0, QColor(255, 255, 255, 215));
    gloss.setColorAt(1.0, QColor(255, 255, 255, 10));
    p.setPen(Qt::NoPen);
    p.setBrush(gloss);
    p.drawEllipse(QRectF(3.6, 1.9, 7.8, 5.4));
    p.end();
    // Keep pure white for the outside only: the status bar shows it as transparent.
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            const double dx = x + 0.5 - 8.0, dy = y + 0.5 - 8.0;
            // This circle of radius 6 around (8, 8) reaches at most 6.71 from the lamp's centre at
            // (7.5, 7.5). The rim's outer edge is at 7, so the white surround is left alone.
            if (dx * dx + dy * dy < 6.0 * 6.0 && img.pixel(x, y) == qRgb(255, 255, 255))
                img.setPixel(x, y, qRgb(252, 252, 252));
        }
    return img;
}

QImage ToolbarIcon(int commandId, int size)
{
    void (*draw)(QPainter &) = nullptr;
    switch (commandId) {
    case CmdConnect: draw = DrawConnect; break;
    case CmdDisconnect: draw = DrawDisconnect; break;
    case CmdFileOpen: draw = DrawOpen; break;
    case CmdExport: draw = DrawExport; break;
    case CmdDataDownload: draw = DrawDownload; break;
    case CmdSetParameters: draw = DrawSetParameters; break;
    case CmdSetTime: draw = DrawSetTime; break;
    case CmdRefreshQuery: draw = DrawRefresh; break;
    case CmdAbout: draw = DrawAbout; break;
    // A button added to kToolbarButtons without a case here gets a null image, which the artwork
    // tool reports as a failed save.
    default: return QImage();
    }
    Canvas16 c(size);
    draw(c.painter);
    return c.Take();
}

QImage AppIcon(int size)
{
    // The logger itself: a dark grey handheld with its green display showing an arc and a
    // reading. Small sizes drop the detail that would only blur.
    Canvas16 c(size);
    QPainter &p = c.painter;
    QLinearGradient shell(0, 0, 0, 16);
    shell.setColorAt(0, QColor(112, 118, 126));
    shell.setColorAt(1, QColor(48, 52, 58));
    p.setPen(QPen(QColor(28, 30, 34), 0.5));
    p.setBrush(shell);
    p.drawRoundedRect(QRectF(1.25, 0.5, 13.5, 15), 2.6, 2.6);
    const QRectF lcd(2.6, 1.8, 10.8, 8.8);
    p.setPen(QPen(QColor(20, 22, 24), 0.5));
    QLinearGradient glass(0, lcd.top(), 0, lcd.bottom());
    glass.setColorAt(0, QColor(196, 226, 208));
    glass.setColorAt(1, QColor(160, 196, 178));
    p.setBrush(glass);
    p.drawRoundedRect(lcd, 0.8, 0.8);
    p.save();
    // The outermost bars reach x = 2.46 while the clip starts at 3.0, so their tips are cut at the
    // edge of the glass.
    p.setClipRect(lcd.adjusted(0.4, 0.4, -0.4, -0.4));
    const QColor ink(18, 24, 22);
    QPen bar(ink, size >= 32 ? 0.55 : 0.9);
    bar.setCapStyle(Qt::FlatCap);
    p.setPen(bar);
    const int bars = size >= 32 ? 13 : 5;
    const QPointF centre(8, 9.6);
    for (int i = 0; i < bars; ++i) {
        // Spreads the bars evenly from 160 degrees on the left to 20 on the right: steps of 35
        // degrees with 5 bars, about 11.7 with 13. The division needs at least two bars.
        const double a = qDegreesToRadians(160.0 - 140.0 * i / (bars - 1));
        const double r0 = 4.3, r1 = 5.9;
        // Integer division sets where red begins: 13 bars give 8, so the last four are red; 5 bars
        // give 3, so only the last is.
        if (i > bars * 2 / 3)
            p.setPen(QPen(QColor(180, 40, 30), bar.widthF()));
        p.drawLine(centre + QPointF(r0 * std::cos(a), -r0 * std::sin(a)), centre + QPointF(r1 * std::cos(a), -r1 * std::sin(a)));
    }
    if (size >= 32) {
        QFont f(QStringLiteral("Liberation Sans"));
        f.setPixelSize(3);
        f.setBold(true);
        p.setFont(f);
        // The bar loop leaves the red pen set, so the ink has to be chosen again for the figures.
        p.setPen(ink);
        p.drawText(QRectF(lcd.left(), 6.6, lcd.width(), 3.6), Qt::AlignCenter, QStringLiteral("65.3"));
    }
    // Lifts the clip as well; the keys start at y = 11.6, below the clipped area, and would
    // otherwise not appear.
    p.restore();
    // Keypad.
    p.setPen(Qt::NoPen);
    const QColor keys[] = {QColor(210, 60, 50), QColor(220, 222, 226), QColor(220, 222, 226)};
    for (int i = 0; i < 3; ++i) {
        p.setBrush(keys[i]);
        p.drawRoundedRect(QRectF(3.1 + i * 3.6, 11.6, 2.6, 1.6), 0.5, 0.5);
    }
    return c.Take();
}

} // namespace IconArt
