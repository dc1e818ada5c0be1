/*
 * Paints the pages of one print. paintPage draws a page's frame and labels, scaling the design
 * canvas onto each label's rectangle. print sets a paged device to A4 portrait, then paints the
 * listed pages in order and reports progress after each one.
 */
#include "printing/printdocument.h"

#include "platform/units.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPrinter>

// A negative sheet count is stored as 0, so such a document has no pages.
PrintDocument::PrintDocument(const PrintLayout &layout, int sheets, LabelSnapshot label, PrintRecords records)
    : m_layout(layout), m_sheets(std::max(0, sheets)), m_label(std::move(label)), m_records(std::move(records))
{
}

void PrintDocument::paintPage(QPainter &painter, int index, double k) const
{
    // The negated test also rejects a NaN scale.
    if (index < 0 || index >= m_sheets || !(k > 0))
        return;
    const PageContent content = page(index);
    painter.save();
    if (content.frameTenthMm) {
        // A pen width of 0 is Qt's cosmetic pen: it is one device pixel wide at any scale.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        // From (left, top) to (right, bottom) exactly: a QRect's width counts one unit more.
        const QRect &r = *content.frameTenthMm;
        painter.drawRect(QRectF(QPointF(r.left() * k, r.top() * k), QPointF(r.right() * k, r.bottom() * k)));
    }
    // The design canvas fills the label's rectangle: one canvas pixel is 15 twips of it.
    const QSizeF canvasPixels = m_label.sizeTwips() / twipsPerPixel;
    if (canvasPixels.width() > 0 && canvasPixels.height() > 0 && !m_label.items().empty()) {
        // The label's tenths of a millimetre, times dots per tenth, over the canvas pixels. For
        // example, a 630-wide label at 1200 dpi (k ≈ 4.724) on a 420-pixel canvas gives sx ≈ 7.09.
        const double sx = m_layout.labelWidth * k / canvasPixels.width();
        const double sy = m_layout.labelHeight * k / canvasPixels.height();
        const QTransform pageTransform = painter.transform();
        const bool clip = m_label.reachesPastEdges();
        for (const PlacedLabel &placed : content.labels) {
            const int row = placed.record;
            // The label's scale and offset are applied before the page's own transform, so the
            // offset is in device dots.
            painter.setTransform(QTransform(sx, 0, 0, sy, placed.rectTenthMm.x() * k, placed.rectTenthMm.y() * k)
                                 * pageTransform);
            if (clip) {
                // The state is saved for each label so that the clip of one label does not narrow
                // the next.
                painter.save();
                painter.setClipRect(QRectF(QPointF(0, 0), canvasPixels), Qt::IntersectClip);
            }
            m_label.draw(painter, [this, row](int column) { return m_records.cell ? m_records.cell(row, column) : QString(); });
            if (clip)
                painter.restore();
        }
        painter.setTransform(pageTransform);
    }
    painter.restore();
}

QList<int> PrintDocument::allPages() const
{
    // Pages run from 0 to the sheet count less one. With no sheets the list is empty, and print
    // answers that with NotStarted.
    QList<int> pages(m_sheets);
    for (int i = 0; i < m_sheets; ++i)
        pages[i] = i;
    return pages;
}

PrintOutcome PrintDocument::print(QPagedPaintDevice &device, const PrintProgress &progress) const
{
    return print(device, allPages(), progress);
}

namespace {
// An orientation or paper chosen in the print dialog would turn or cut the sheet's labels.
bool setPortraitA4(QPagedPaintDevice &device)
{
    // The page's corner is the paper's, whatever margins the printer needs for itself.
    if (auto *printer = dynamic_cast<QPrinter *>(&device))
        printer->setFullPage(true);
    device.setPageOrientation(QPageLayout::Portrait);
    device.setPageSize(QPageSize(QPageSize::A4));
    device.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
    // The device's layout is read back, so a device that ignored a setting makes print refuse to
    // start.
    const QPageLayout layout = device.pageLayout();
    return layout.orientation() == QPageLayout::Portrait && layout.pageSize().id() == QPageSize::A4;
}
} // namespace

PrintOutcome PrintDocument::print(QPagedPaintDevice &device, const QList<int> &pages,
                                  const PrintProgress &progress) const
{
    if (pages.isEmpty() || !setPortraitA4(device))
        return PrintOutcome::NotStarted;
    QPainter painter;
    if (!painter.begin(&device))
        return PrintOutcome::NotStarted;
    // An inch is 254 tenths of a millimetre, so 1200 dpi gives about 4.724 dots per tenth.
    const double dotsPerTenthMm = device.logicalDpiX() / 254.0;
    const int total = int(pages.size());
    for (int i = 0; i < total; ++i) {
        // begin() already opened the first page. Each later page needs newPage, and a refusal ends
        // the painter.
        if (i > 0 && !device.newPage()) {
            painter.end();
            return PrintOutcome::NotStarted;
        }
        paintPage(painter, pages[i], dotsPerTenthMm);
        if (progress && !progress(i + 1, total)) {
            // A printer drops the job; a file is left to its writer to throw away.
            if (auto *printer = dynamic_cast<QPrinter *>(&device))
                printer->abort();
            painter.end();
            return PrintOutcome::Cancelled;
        }
    }
    painter.end();
    return PrintOutcome::Printed;
}
