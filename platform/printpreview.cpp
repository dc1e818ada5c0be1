/*
 * Records label output as pages of items in tenths of a millimetre and replays it on any painter.
 * beginDocument starts one empty page, the draw calls append to the last page, and newPage opens
 * another. paintPage and print convert each item to device dots. Pictures are scaled so their
 * source rectangle fills the item's rectangle, layer by layer, with an optional image under each
 * vector picture.
 */
#include "platform/printpreview.h"

#include <QPagedPaintDevice>
#include <QPainter>

void PreviewDocument::beginDocument(const QString &title)
{
    m_title = title;
    m_pages.clear();
    m_pages.append(Page{});
    m_complete = false;
}

void PreviewDocument::drawFrame(int left, int top, int right, int bottom)
{
    // Drawing before beginDocument still works, because a first page is created here.
    if (m_pages.isEmpty())
        m_pages.append(Page{});
    Item item{Item::Frame, QRect(QPoint(left, top), QPoint(right, bottom)), {}, QRectF()};
    m_pages.last().append(item);
}

void PreviewDocument::drawPicture(int x, int y, int widthTenthMm, int heightTenthMm, const QPicture &picture, const QRectF &source)
{
    if (m_pages.isEmpty())
        m_pages.append(Page{});
    LabelLayer layer;
    layer.vectors.setData(picture.data(), picture.size()); // deep copy: the caller reuses its picture
    m_pages.last().append(Item{Item::Picture, QRect(x, y, widthTenthMm, heightTenthMm), {layer}, source});
}

void PreviewDocument::drawLayers(int x, int y, int widthTenthMm, int heightTenthMm, const QList<LabelLayer> &layers,
                                 const QRectF &source)
{
    if (m_pages.isEmpty())
        m_pages.append(Page{});
    m_pages.last().append(Item{Item::Picture, QRect(x, y, widthTenthMm, heightTenthMm), layers, source});
}

// An empty page is kept and prints as a blank sheet.
void PreviewDocument::newPage()
{
    m_pages.append(Page{});
}

void PreviewDocument::endDocument()
{
    // Only marks the document complete; the pages stay for painting and printing.
    m_complete = true;
}

void PreviewDocument::paintPage(QPainter &painter, int index, double dotsPerTenthMm) const
{
    // An out-of-range index draws nothing.
    if (index < 0 || index >= m_pages.size())
        return;
    for (const Item &item : m_pages[index]) {
        if (item.kind == Item::Frame) {
            painter.save();
            painter.setPen(QPen(Qt::black, 0));
            painter.setBrush(Qt::NoBrush);
            // From (left, top) to (right, bottom) exactly: a QRect's width counts one unit more.
            const QRect &r = item.rectTenthMm;
            painter.drawRect(QRectF(QPointF(r.left() * dotsPerTenthMm, r.top() * dotsPerTenthMm),
                                    QPointF(r.right() * dotsPerTenthMm, r.bottom() * dotsPerTenthMm)));
            painter.restore();
            continue;
        }
        // An empty source rectangle would make the scale below divide by zero, so such an item is
        // skipped.
        if (item.sourceRect.isEmpty())
            continue;
        painter.save();
        painter.translate(item.rectTenthMm.x() * dotsPerTenthMm, item.rectTenthMm.y() * dotsPerTenthMm);
        // The label's drawing fills exactly the label's rectangle, whatever the device.
        painter.scale(item.rectTenthMm.width() * dotsPerTenthMm / item.sourceRect.width(),
                      item.rectTenthMm.height() * dotsPerTenthMm / item.sourceRect.height());
        painter.translate(-item.sourceRect.topLeft());
        // After the translate, the clip is in source units, so nothing drawn outside the source
        // rectangle shows.
        painter.setClipRect(item.sourceRect);
        // drawPicture scales by the device's resolution over the picture's own; undo that
        // so our scale above is the only one.
        const double deviceDpi = painter.device() ? painter.device()->logicalDpiX() : 96.0;
        for (const LabelLayer &layer : item.layers) {
            if (!layer.image.isNull()) {
                painter.save();
                // Each image is clipped to both its own layer rectangle and the source rectangle.
                painter.setClipRect(layer.clipRect & item.sourceRect, Qt::IntersectClip);
                painter.setRenderHint(QPainter::SmoothPixmapTransform);
                painter.drawImage(layer.imageRect, layer.image);
                painter.restore();
            }
            painter.save();
            const double pictureDpi = layer.vectors.logicalDpiX();
            // The correction is skipped when either resolution is zero, which leaves Qt's own
            // scaling in place.
            if (deviceDpi > 0 && pictureDpi > 0)
                painter.scale(pictureDpi / deviceDpi, pictureDpi / deviceDpi);
            painter.drawPicture(0, 0, layer.vectors);
            painter.restore();
        }
        painter.restore();
    }
}

bool PreviewDocument::print(QPagedPaintDevice &device) const
{
    // Every print is A4 with zero margins, whatever the device was set to before.
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    QPainter painter;
    if (!painter.begin(&device))
        return false;
    // There are 254 tenths of a millimetre in an inch, so at 300 dpi this gives about 1.181 dots
    // per tenth.
    const double dotsPerTenthMm = device.logicalDpiX() / 254.0;
    for (int i = 0; i < m_pages.size(); ++i) {
        // A page break comes before every page but the first, so N pages print as N sheets.
        if (i > 0)
            device.newPage();
        paintPage(painter, i, dotsPerTenthMm);
    }
    painter.end();
    // False comes only from a painter that could not begin on the device.
    return true;
}
