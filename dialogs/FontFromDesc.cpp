#include "FontFromDesc.h"

#include "ApplicationFonts.h"

#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

namespace {

struct Substitute {
    const char *face;
    const char *standIns[2];
};

// Faces the program was drawn with and the free faces that share their metrics. "宋体" is a
// Song face: the Ming face of the same style covers the full-width punctuation of the texts and
// has the 7-pixel digits at 14 pixels the chart's labels are laid out for.
const Substitute kSubstitutes[] = {
    {"Arial", {"Liberation Sans", "DejaVu Sans"}},
    {"Microsoft Sans Serif", {"Liberation Sans", "DejaVu Sans"}},
    {"Courier New", {"Liberation Mono", "DejaVu Sans Mono"}},
    {"宋体", {"AR PL UMing CN", "DejaVu Sans"}},
};

constexpr double kProbePixels = 100.0;

QFont BaseFont(const QString &face, int weight)
{
    QFont font;
    font.setFamilies(FontFamiliesFor(face));
    font.setStyleHint(face.contains(QLatin1String("Courier")) ? QFont::TypeWriter : QFont::SansSerif);
    font.setWeight(QFont::Weight(std::clamp(weight, 100, 900)));
    return font;
}

} // namespace

QStringList FontFamiliesFor(const QString &face)
{
    QStringList families{face};
    for (const Substitute &s : kSubstitutes)
        if (face.compare(QString::fromUtf8(s.face), Qt::CaseInsensitive) == 0)
            for (const char *standIn : s.standIns)
                families << QString::fromLatin1(standIn);
    return families;
}

void InstallFontStandIns()
{
    // The stand-ins themselves, where the platform's font database lacks them.
    RegisterShippedFonts();
    for (const Substitute &s : kSubstitutes) {
        const QString face = QString::fromUtf8(s.face);
        QFont::removeSubstitutions(face);
        QFont::insertSubstitutions(face, FontFamiliesFor(face).mid(1));
    }
}

QFont FontFromDesc(const FontDesc &desc)
{
    QFont font = BaseFont(desc.face, desc.weight);
    if (desc.height <= 0)
        return font;
    // Measure the face once at a large size and scale: the cell height is what the FontDesc asks for.
    font.setPixelSize(int(kProbePixels));
    const QFontMetricsF probe(font);
    const double cellPerPixel = probe.height() / kProbePixels;
    const int pixels = std::max(1, int(std::lround(desc.height / cellPerPixel)));
    font.setPixelSize(pixels);
    if (desc.width > 0) {
        const double average = probe.averageCharWidth() * pixels / kProbePixels;
        if (average > 0.0)
            font.setStretch(std::clamp(int(std::lround(100.0 * desc.width / average)), 1, 4000));
    }
    return font;
}

QFont FontOfPixelSize(const QString &face, int pixels, int weight)
{
    QFont font = BaseFont(face, weight);
    font.setPixelSize(pixels);
    return font;
}
