// Draws every bitmap of the program into a folder (by default res/images beside this tool's
// sources). Run by hand after changing the artwork, then commit the PNGs:
//     cmake --build build --target artwork

#include "CommandIds.h"
#include "FaceArt.h"
#include "IconArt.h"
#include "LcdArt.h"
#include "ResourceIds.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <cstdio>

namespace {

bool Save(const QImage &image, const QString &path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    if (image.isNull() || !image.save(path, "PNG")) {
        std::fprintf(stderr, "artwork: cannot write %s\n", qPrintable(path));
        return false;
    }
    std::printf("%s (%dx%d)\n", qPrintable(path), image.width(), image.height());
    return true;
}

QImage Opaque(const QImage &image) { return image.convertToFormat(QImage::Format_RGB888); }

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString dir = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("images");
    auto path = [&dir](const QString &name) { return dir + QLatin1Char('/') + name + QStringLiteral(".png"); };

    bool ok = true;
    ok &= Save(Opaque(FaceArt::BackgroundTile()), path(QString::number(ResBackgroundTile)));
    // The face keeps its alpha only outside the rounded casing, so the corners sit on the
    // tiled background; everything under the canvas is opaque.
    ok &= Save(FaceArt::MeterFace(), path(QString::number(ResMeterFace)));
    ok &= Save(Opaque(LcdArt::SmallDigitStrip()), path(QString::number(ResSmallDigits)));
    ok &= Save(Opaque(LcdArt::LargeDigitStrip()), path(QString::number(ResLargeDigits)));
    for (int i = 0; i < IconArt::kLampCount; ++i)
        ok &= Save(Opaque(IconArt::StatusLamp(i)), path(QString::number(ResStatusLampFirst + i)));
    for (int id : kToolbarButtons) {
        if (id == 0)
            continue;
        const QString name = QStringLiteral("%1/%2").arg(ResToolbar).arg(id);
        ok &= Save(IconArt::ToolbarIcon(id, 16), path(name));
        ok &= Save(IconArt::ToolbarIcon(id, 32), path(name + QStringLiteral("@2x")));
    }
    for (int size : kAppIconSizes)
        ok &= Save(IconArt::AppIcon(size), path(QStringLiteral("%1-%2").arg(ResAppIcon).arg(size)));
    return ok ? 0 : 1;
}
