#include "design/objectpainter.h"

#include "platform/barcodecontrol.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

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

Qt::BrushStyle hatchFor(int fillStyle)
{
    switch (fillStyle) {
    case 0: return Qt::SolidPattern;
    case 2: return Qt::HorPattern;
    case 3: return Qt::VerPattern;
    case 4: return Qt::BDiagPattern;
    case 5: return Qt::FDiagPattern;
    case 6: return Qt::CrossPattern;
    case 7: return Qt::DiagCrossPattern;
    default: return Qt::NoBrush;
    }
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
    const Qt::BrushStyle fill = hatchFor(s.FillStyle);
    if (fill != Qt::NoBrush)
        painter.fillPath(path, QBrush(oleToColor(s.FillColor), fill));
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
