/*
 * Builds a print-time copy of a label and draws it. The constructor walks the label's paint order
 * once. It copies each shown object into its kind's own vector and records an Item with that slot
 * and the record column from columnsOf. It also notes whether any object's box leaves the canvas.
 * draw then replays the items in that order for each record, taking data-bound text from shownText
 * and text fonts from fontFor, which caches them for the painter's resolution.
 */
#include "design/labelrenderer.h"

#include "design/mainlabel.h"
#include "design/objectpainter.h"
#include "design/textobjectwidget.h"
#include "platform/units.h"

#include <QHash>
#include <QPaintDevice>
#include <QPainter>
#include <QTransform>
#include <algorithm>
#include <cmath>

namespace {

// Canvas pixels per twip. Every model position is in twips and every painter unit here is one
// canvas pixel, so each coordinate passes through this factor.
constexpr double pixelsPerTwip = 1.0 / twipsPerPixel;

QRectF pixelsOf(float left, float top, float width, float height)
{
    return QRectF(left * pixelsPerTwip, top * pixelsPerTwip, width * pixelsPerTwip, height * pixelsPerTwip);
}

// The record column of every listed text and barcode: barcodes in list order take columns
// 1, 2 …, the text objects in list order the columns after the barcodes. Positions decide,
// even where an entry has lost its object; an object listed twice reads its last place.
QHash<int, int> columnsOf(const QStringList &list, int first)
{
    // QHash::insert replaces an earlier key, which is why an object listed twice keeps its later
    // column.
    QHash<int, int> columns;
    for (qsizetype k = 0; k < list.size(); ++k)
        columns.insert(MainLabel::entryIndex(list.at(k)), first + int(k));
    return columns;
}

} // namespace

LabelSnapshot::LabelSnapshot(const MainLabel &label, const QSizeF &canvasSizeTwips) : m_sizeTwips(canvasSizeTwips)
{
    const QHash<int, int> barcodeColumns = columnsOf(label.barcodeIndexList, 1);
    // Texts start right after the barcodes: with two barcodes listed, the first listed text reads
    // column 3, the next column 4.
    const QHash<int, int> textColumns = columnsOf(label.textIndexList, int(label.barcodeIndexList.size()) + 1);
    const QRectF canvas(QPointF(0, 0), canvasSizeTwips);
    // Half a twip of slack: an object laid exactly on the edge is inside.
    auto inside = [&canvas](const QRectF &r) { return canvas.adjusted(-0.5, -0.5, 0.5, 0.5).contains(r.normalized()); };

    // Missing indexes and hidden objects, templates among them, are skipped before an Item is
    // stored, so each slot equals the copy's position in its kind's vector.
    for (const ObjectRef &ref : label.paintOrder()) {
        Item item;
        item.kind = ref.kind;
        QRectF box;
        switch (ref.kind) {
        case ObjectKind::Text: {
            const TextObject *o = label.textObject(ref.index);
            if (!o || !o->Visible)
                continue;
            item.slot = int(m_texts.size());
            // An object absent from the list maps to 0, so it takes no data and shows its own
            // caption.
            item.column = textColumns.value(ref.index, 0);
            m_texts.push_back(*o);
            box = QRectF(o->Left, o->Top, o->Width, o->Height);
            break;
        }
        case ObjectKind::Barcode: {
            const BarcodeObject *o = label.barcodeObject(ref.index);
            if (!o || !o->Visible)
                continue;
            item.slot = int(m_barcodes.size());
            item.column = barcodeColumns.value(ref.index, 0);
            m_barcodes.push_back(Barcode{*o, barcodeSettingsOf(*o)});
            box = QRectF(o->Left, o->Top, o->Width, o->Height);
            break;
        }
        case ObjectKind::Picture: {
            const ImageObject *o = label.imageObject(ref.index);
            if (!o || !o->Visible)
                continue;
            item.slot = int(m_images.size());
            m_images.push_back(*o); // the picture's pixels stay shared with the design's
            box = QRectF(o->Left, o->Top, o->Width, o->Height);
            break;
        }
        case ObjectKind::Shape: {
            const ShapeObject *o = label.shapeObject(ref.index);
            if (!o || !o->Visible)
                continue;
            item.slot = int(m_shapes.size());
            m_shapes.push_back(*o);
            box = QRectF(o->Left, o->Top, o->Width, o->Height);
            break;
        }
        case ObjectKind::Line: {
            const LineObject *o = label.lineObject(ref.index);
            if (!o || !o->Visible)
                continue;
            item.slot = int(m_lines.size());
            m_lines.push_back(*o);
            // A line's box is its end points widened by its pen, at least one pixel: a 3-pixel
            // line grows by 45 twips on each side before the edge test.
            const double reach = std::max<int>(1, o->BorderWidth) * twipsPerPixel;
            box = QRectF(QPointF(o->X1, o->Y1), QPointF(o->X2, o->Y2)).normalized().adjusted(-reach, -reach, reach, reach);
            break;
        }
        }
        // One object outside is enough for every label of the print to be clipped.
        if (!inside(box))
            m_reachesPastEdges = true;
        m_items.push_back(item);
    }
}

QString LabelSnapshot::shownText(const Item &item, const RecordCell &cell) const
{
    // An empty RecordCell or a column of 0 falls back to the object's own text. Pictures, shapes
    // and lines have none and get an empty string.
    if (item.column > 0 && cell)
        return cell(item.column);
    switch (item.kind) {
    case ObjectKind::Text: return text(item).Caption;
    case ObjectKind::Barcode: return barcode(item).barMessage;
    default: return QString();
    }
}

const LabelSnapshot::PaperFont &LabelSnapshot::fontFor(int slot, int deviceDpi) const
{
    // Rebuilt on the first call and whenever the resolution changes. A rebuild replaces every
    // font, so a returned reference lasts only until a call with another resolution.
    if (deviceDpi != m_fontsDpi || m_fonts.size() != m_texts.size()) {
        m_fonts.clear();
        m_fonts.reserve(m_texts.size());
        // The painter turns points into units by the device's resolution; our units are 1/96
        // inch, so the size is given in the points that make the same number of units.
        const double factor = deviceDpi > 0 ? 96.0 / deviceDpi : 1.0;
        for (const TextObject &t : m_texts) {
            PaperFont paper{TextObjectWidget::toQFont(t.font), 1.0};
            // On paper, at least 256 units to the font's size: its rounding stays within 0,2 %.
            // At the screen's resolution the label is drawn as the canvas shows it, at whole
            // pixels.
            const double units = paper.font.pointSizeF() * 96.0 / 72.0;
            // For a 10 pt text on a 600 dpi printer, units is 13,33, magnified becomes ceil(19,2)
            // = 20, and the size becomes 10 × 0,16 × 20 = 32 points. At 96 dpi or less, magnified
            // stays 1.
            if (deviceDpi > 96 && units > 0 && units < 256)
                paper.magnified = std::ceil(256 / units);
            paper.font.setPointSizeF(paper.font.pointSizeF() * factor * paper.magnified);
            m_fonts.push_back(paper);
        }
        m_fontsDpi = deviceDpi;
    }
    return m_fonts[std::size_t(slot)];
}

void LabelSnapshot::draw(QPainter &painter, const RecordCell &cell) const
{
    // The caller's transform is kept so each object is placed relative to it and the painter is
    // handed back unchanged.
    const QTransform base = painter.transform();
    // A painter without a device counts as 96 dpi, which fontFor leaves unmagnified.
    const int dpi = painter.device() ? painter.device()->logicalDpiY() : 96;
    auto placeAt = [&](float left, float top) {
        // The object's own offset, in canvas pixels, is applied before the caller's place and
        // scale.
        painter.setTransform(QTransform::fromTranslate(left * pixelsPerTwip, top * pixelsPerTwip) * base);
    };
    for (const Item &item : m_items) {
        switch (item.kind) {
        case ObjectKind::Text: {
            const TextObject &t = text(item);
            // Texts, pictures and shapes without a positive width and height draw nothing; a NaN
            // size fails this test too.
            if (!(t.Width > 0 && t.Height > 0))
                break;
            placeAt(t.Left, t.Top);
            const PaperFont &paper = fontFor(item.slot, dpi);
            TextObjectWidget::paintCaption(painter, QSizeF(t.Width * pixelsPerTwip, t.Height * pixelsPerTwip),
                                           shownText(item, cell), paper.font, t.ForeColor, t.Direction, t.Alignment,
                                           paper.magnified);
            break;
        }
        case ObjectKind::Barcode: {
            const Barcode &b = m_barcodes[std::size_t(item.slot)];
            // Barcodes and lines are given their full rectangle or end points in label pixels, so
            // they draw under the bare caller transform.
            painter.setTransform(base);
            // A copy per label; only the message changes, to the record's text.
            BarcodeSettings settings = b.settings;
            settings.message = shownText(item, cell);
            BarcodeControl::paintBarcode(painter, pixelsOf(b.object.Left, b.object.Top, b.object.Width, b.object.Height),
                                         settings, 96.0, BarcodeControl::SymbolUse::DrawOnce);
            break;
        }
        case ObjectKind::Picture: {
            const ImageObject &o = image(item);
            if (!(o.Width > 0 && o.Height > 0))
                break;
            placeAt(o.Left, o.Top);
            paintImageObject(painter, QSizeF(o.Width * pixelsPerTwip, o.Height * pixelsPerTwip), o);
            break;
        }
        case ObjectKind::Shape: {
            const ShapeObject &o = shape(item);
            if (!(o.Width > 0 && o.Height > 0))
                break;
            placeAt(o.Left, o.Top);
            paintShapeObject(painter, QSizeF(o.Width * pixelsPerTwip, o.Height * pixelsPerTwip), o);
            break;
        }
        case ObjectKind::Line: {
            const LineObject &o = line(item);
            painter.setTransform(base);
            paintLineObject(painter, QPointF(o.X1 * pixelsPerTwip, o.Y1 * pixelsPerTwip),
                            QPointF(o.X2 * pixelsPerTwip, o.Y2 * pixelsPerTwip), o);
            break;
        }
        }
    }
    painter.setTransform(base);
}
