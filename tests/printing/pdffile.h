#pragma once
// What a test reads back from a PDF the program wrote: the page boxes as the file states them,
// and a page rasterised as a printer would print it (poppler's pdftoppm).
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QStandardPaths>

// Every page's box, points, in file order (one per page for the files Qt writes).
inline QList<QRectF> pdfPageBoxes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QString text = QString::fromLatin1(file.readAll());
    QList<QRectF> boxes;
    static const QRegularExpression box(QStringLiteral("/MediaBox\\s*\\[\\s*([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s+([-0-9.]+)\\s*\\]"));
    for (auto it = box.globalMatch(text); it.hasNext();) {
        const auto m = it.next();
        boxes.append(QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                            QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())));
    }
    return boxes;
}

inline bool canRasterisePdf()
{
    return !QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty();
}

// Page `page` (from 1) at `dpi`, grey; only `area` of it (pixels at `dpi`) when one is given;
// a null image when it could not be made.
inline QImage rasterisePdfPage(const QString &path, int page, int dpi, const QString &scratchFolder,
                               const QRect &area = QRect())
{
    const QString stem = scratchFolder + QStringLiteral("/raster-%1-%2").arg(page).arg(dpi);
    QStringList arguments{QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"), QString::number(page),
                          QStringLiteral("-l"), QString::number(page)};
    if (area.isValid())
        arguments << QStringLiteral("-x") << QString::number(area.x()) << QStringLiteral("-y")
                  << QString::number(area.y()) << QStringLiteral("-W") << QString::number(area.width())
                  << QStringLiteral("-H") << QString::number(area.height());
    arguments << QStringLiteral("-singlefile") << QStringLiteral("-gray") << QStringLiteral("-png") << path << stem;
    QProcess::execute(QStringLiteral("pdftoppm"), arguments);
    return QImage(stem + QStringLiteral(".png"));
}
