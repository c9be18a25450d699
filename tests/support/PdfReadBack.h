#pragma once
// Reads a PDF back with poppler's tools: its text (as laid out on the page), its page count and
// size, its fonts, and a page as a picture. The tools' paths come from the build
// (ORV_PDFTOTEXT, ORV_PDFTOPPM, ORV_PDFINFO, ORV_PDFFONTS).

#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <vector>

inline QString RunPdfTool(const char *tool, const QStringList &args)
{
    QProcess p;
    p.start(QString::fromUtf8(tool), args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The text of every page, columns kept apart by spaces as they stand on the page.
inline QString PdfText(const QString &pdf)
{
    return RunPdfTool(ORV_PDFTOTEXT, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

// A field of pdfinfo ("Pages", "Page size"); empty when missing.
inline QString PdfInfo(const QString &pdf, const QString &field)
{
    const QString info = RunPdfTool(ORV_PDFINFO, {pdf});
    const QRegularExpression line(QStringLiteral("^") + QRegularExpression::escape(field) + QStringLiteral(":\\s*(.*)$"),
                                  QRegularExpression::MultilineOption);
    return line.match(info).captured(1).trimmed();
}

inline int PdfPages(const QString &pdf) { return PdfInfo(pdf, QStringLiteral("Pages")).toInt(); }

struct PdfFont {
    QString name;
    bool embedded = false;
};

// The fonts pdffonts lists.
inline std::vector<PdfFont> PdfFonts(const QString &pdf)
{
    std::vector<PdfFont> fonts;
    const QStringList lines = RunPdfTool(ORV_PDFFONTS, {pdf}).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Two heading lines; then name, type words, encoding, emb, sub, uni, object, generation.
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList words = lines[i].split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.size() >= 7)
            fonts.push_back({words.front(), words[words.size() - 5] == QLatin1String("yes")});
    }
    return fonts;
}

// Page (from 1) as a picture at dpi dots per inch; null when it could not be made.
inline QImage PdfPageImage(const QString &pdf, int page, int dpi)
{
    QTemporaryDir dir;
    const QString base = dir.filePath(QStringLiteral("page"));
    RunPdfTool(ORV_PDFTOPPM, {QStringLiteral("-png"), QStringLiteral("-singlefile"), QStringLiteral("-r"),
                              QString::number(dpi), QStringLiteral("-f"), QString::number(page), QStringLiteral("-l"),
                              QString::number(page), pdf, base});
    return QImage(base + QStringLiteral(".png"));
}

struct PdfWord {
    QString text;
    QRectF box; // in points from the page's top left
};

// The words of page (from 1) with their boxes, as pdftotext -bbox finds them.
inline std::vector<PdfWord> PdfWords(const QString &pdf, int page)
{
    const QString html = RunPdfTool(ORV_PDFTOTEXT, {QStringLiteral("-bbox"), QStringLiteral("-f"), QString::number(page),
                                                    QStringLiteral("-l"), QString::number(page), pdf, QStringLiteral("-")});
    static const QRegularExpression word(QStringLiteral(
        "<word xMin=\"([-0-9.]+)\" yMin=\"([-0-9.]+)\" xMax=\"([-0-9.]+)\" yMax=\"([-0-9.]+)\">([^<]*)</word>"));
    std::vector<PdfWord> words;
    for (auto it = word.globalMatch(html); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        const QPointF from(m.captured(1).toDouble(), m.captured(2).toDouble());
        const QPointF to(m.captured(3).toDouble(), m.captured(4).toDouble());
        words.push_back({m.captured(5), QRectF(from, to)});
    }
    return words;
}
