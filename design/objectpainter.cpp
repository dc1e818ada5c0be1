#include "design/objectpainter.h"

#include "platform/barcodecontrol.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
Qt::PenStyle penStyleFor(int borderStyle, int width)
{
    // Dashes and dots exist only for one-pixel borders; wider ones are solid.
    if (width > 1 && borderStyle >= 2 && borderStyle <= 5)
        return Qt::SolidLine;
    switch (borderStyle) {
    case 0: return Qt::NoPen;
    case 2: return Qt::DashLine;
    case 3: return Qt::DotLine;
    case 4: return Qt::DashDotLine;
    case 5: return Qt::DashDotDotLine;
    default: return Qt::SolidLine;
    }
}

// The hatch of FillStyle 2 to 7 is drawn as lines a fixed distance apart in the painter's own
// units (canvas pixels), so that paper, PDF and the preview keep the spacing the canvas shows.
// A brush pattern would repeat every eight pixels of whatever device it lands on: 2,1 mm on
// the screen, but 0,17 mm on a 1200 dpi printer, where a hatched shape turns grey.
constexpr double kHatchSpacing = 8; // canvas pixels: 120 twips, about 2,1 mm

struct Hatch {
    bool horizontal = false, vertical = false;
    bool upward = false;   // "/"
    bool downward = false; // "\"
    bool any() const { return horizontal || vertical || upward || downward; }
};

Hatch hatchFor(int fillStyle)
{
    Hatch h;
    h.horizontal = fillStyle == 2 || fillStyle == 6;
    h.vertical = fillStyle == 3 || fillStyle == 6;
    h.upward = fillStyle == 4 || fillStyle == 7;
    h.downward = fillStyle == 5 || fillStyle == 7;
    return h;
}

// The lines go through the middles of the pixels the screen has always set for these fills,
// one pixel wide, counted from the object's top left corner.
void paintHatch(QPainter &painter, const QPainterPath &area, const Hatch &hatch, const QColor &colour)
{
    const QRectF box = area.boundingRect();
    if (box.isEmpty())
        return;
    const double s = kHatchSpacing;
    const double top = box.top() - 1, bottom = box.bottom() + 1, left = box.left() - 1, right = box.right() + 1;
    // The first multiple of s, plus `phase`, at or before `from`.
    auto first = [s](double from, double phase) { return std::floor((from - phase) / s) * s + phase; };
    QList<QLineF> lines;
    if (hatch.horizontal)
        for (double y = first(top, 3.5); y <= bottom; y += s)
            lines.append(QLineF(left, y, right, y));
    if (hatch.vertical)
        for (double x = first(left, 4.5); x <= right; x += s)
            lines.append(QLineF(x, top, x, bottom));
    if (hatch.upward) // x + y = c; the screen draws this one a pixel to the right of c
        for (double c = first(left + top, 7); c <= right + bottom; c += s)
            lines.append(QLineF(c - top, top, c - bottom, bottom));
    if (hatch.downward) // x - y = c
        for (double c = first(left - bottom, 0); c <= right - top; c += s)
            lines.append(QLineF(c + top, top, c + bottom, bottom));
    painter.save();
    painter.setClipPath(area, Qt::IntersectClip);
    // Pixel for pixel (the canvas) the lines stay crisp, as the screen has always shown them.
    // Where a line comes out several device pixels wide (a printer's page) smoothing adds
    // nothing to see but costs seconds a page; in between (the preview) it is the painter's.
    const QTransform toDevice = painter.combinedTransform();
    if (toDevice.type() <= QTransform::TxTranslate || std::sqrt(std::abs(toDevice.determinant())) >= 2)
        painter.setRenderHint(QPainter::Antialiasing, false);
    QPen pen(colour, 1);
    pen.setCapStyle(Qt::FlatCap);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawLines(lines.constData(), int(lines.size()));
    painter.restore();
}
} // namespace

void paintShapeObject(QPainter &painter, const QSizeF &size, const ShapeObject &s)
{
    QRectF box(QPointF(0, 0), size);
    if (s.Shape == 1 || s.Shape == 3 || s.Shape == 5) { // square kinds: centred on the smaller side
        const double side = std::min(size.width(), size.height());
        box = QRectF((size.width() - side) / 2, (size.height() - side) / 2, side, side);
    }
    const int width = std::max<int>(1, s.BorderWidth);
    const Qt::PenStyle penStyle = penStyleFor(s.BorderStyle, width);
    // The border stays inside the shape's rectangle.
    const double inset = penStyle == Qt::NoPen ? 0 : width / 2.0;
    const QRectF outline = box.adjusted(inset, inset, -inset, -inset);

    QPainterPath path;
    switch (s.Shape) {
    case 2:
    case 3: path.addEllipse(outline); break;
    case 4:
    case 5: {
        const double r = std::min(box.width(), box.height()) / 4;
        path.addRoundedRect(outline, r, r);
        break;
    }
    default: path.addRect(outline); break;
    }

    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, s.Shape >= 2);
    if (s.BackStyle == 1)
        painter.fillPath(path, oleToColor(s.BackColor));
    if (s.FillStyle == 0)
        painter.fillPath(path, oleToColor(s.FillColor));
    else if (const Hatch hatch = hatchFor(s.FillStyle); hatch.any())
        paintHatch(painter, path, hatch, oleToColor(s.FillColor));
    if (penStyle != Qt::NoPen) {
        QPen pen(oleToColor(s.BorderColor), width, penStyle);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.strokePath(path, pen);
    }
    painter.restore();
}

void paintLineObject(QPainter &painter, const QPointF &from, const QPointF &to, const LineObject &l)
{
    const int width = std::max<int>(1, l.BorderWidth);
    const Qt::PenStyle style = penStyleFor(l.BorderStyle, width);
    if (style == Qt::NoPen)
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, from.x() != to.x() && from.y() != to.y());
    QPen pen(oleToColor(l.BorderColor), width, style);
    pen.setCapStyle(width > 1 ? Qt::RoundCap : Qt::FlatCap);
    painter.setPen(pen);
    painter.drawLine(from, to);
    painter.restore();
}

void paintImageObject(QPainter &painter, const QSizeF &size, const ImageObject &image)
{
    const QRectF box(QPointF(0, 0), size);
    painter.save();
    if (!image.picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        // Unstretched: the picture at its own size (96 dpi), from the top left corner, cut
        // to the object's rectangle.
        const QRectF target = image.stretchToFit
            ? box
            : QRectF(QPointF(0, 0), image.picture.size() / image.picture.devicePixelRatioF());
        if (!box.contains(target))
            painter.setClipRect(box, Qt::IntersectClip);
        painter.drawImage(target, image.picture);
    }
    if (image.BorderStyle == 1) {
        QPen pen(Qt::black, 1);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter.restore();
}

BarcodeSettings barcodeSettingsOf(const BarcodeObject &b)
{
    BarcodeSettings s;
    s.message = b.barMessage;
    s.symbology = b.barSymbology;
    s.orientation = b.barOrientation;
    s.border = b.barBorder;
    s.heightMils = b.barHeight;
    s.narrowWidthMils = b.barNarrowWidth;
    QFont font(b.barMessageFont.name);
    font.setPointSizeF(b.barMessageFont.size > 0 ? b.barMessageFont.size : 8.25);
    font.setBold(b.barMessageFont.bold);
    font.setItalic(b.barMessageFont.italic);
    font.setUnderline(b.barMessageFont.underline);
    font.setStrikeOut(b.barMessageFont.strikethrough);
    s.messageFont = font;
    s.hrDisplay = b.barHRDisplay;
    s.barColor = qint32(b.barColor);
    s.backColor = qint32(b.BackColor);
    s.backStyle = b.BackStyle;
    return s;
}

void applyBarcodeSettings(BarcodeObject &b, const BarcodeSettings &s)
{
    b.barMessage = s.message;
    b.barSymbology = s.symbology;
    b.barOrientation = s.orientation;
    b.barBorder = s.border;
    b.barHeight = qint16(s.heightMils);
    b.barNarrowWidth = qint16(s.narrowWidthMils);
    b.barMessageFont.name = s.messageFont.family();
    b.barMessageFont.size = s.messageFont.pointSizeF();
    b.barMessageFont.bold = s.messageFont.bold();
    b.barMessageFont.italic = s.messageFont.italic();
    b.barMessageFont.underline = s.messageFont.underline();
    b.barMessageFont.strikethrough = s.messageFont.strikeOut();
    b.barHRDisplay = s.hrDisplay;
    b.barColor = OleColour(s.barColor);
    b.BackColor = OleColour(s.backColor);
    b.BackStyle = s.backStyle;
}
