/*
 * Draws a sheet as a white page whose height is the requested size and whose width follows A4,
 * then each label of its grid as a rounded box at its margin-and-gap position, with millimetres
 * turned to pixels by one factor.
 */
#include "catalogue/sheetpreview.h"

#include "catalogue/sheetcatalogue.h"

#include <QPainter>
#include <QPainterPath>

QImage drawSheetPreview(const SheetCatalogueEntry &e, int heightPx)
{
    // At the default height of 198 px this gives 198 / 297 ≈ 0.667 px per mm, so the width is
    // qRound(140.0) = 140 px.
    const double pxPerMm = heightPx / 297.0;
    const int widthPx = qRound(210.0 * pxPerMm);
    QImage image(widthPx, heightPx, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF page(0.5, 0.5, widthPx - 1.0, heightPx - 1.0);
    p.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    p.setBrush(Qt::white);
    p.drawRect(page);

    const double top = SheetCatalogue::finalTopMargin(e);
    const double left = SheetCatalogue::finalLeftMargin(e);
    const double w = e.labelWidthMm(), h = e.labelHeightMm();
    // The corner radius is 8% of the label's shorter side.
    const double corner = std::min(w, h) * 0.08 * pxPerMm;
    p.setPen(QPen(QColor(0x2e, 0x7d, 0x32), 0.8));
    p.setBrush(QColor(0xe8, 0xf5, 0xe9));
    for (int r = 0; r < e.rowCount; ++r) {
        for (int c = 0; c < e.columnCount; ++c) {
            // Label (r, c) starts at the margin plus r or c whole steps of label-plus-gap, so gaps
            // lie only between labels.
            const QRectF label((left + c * (w + e.horizontalGap)) * pxPerMm, (top + r * (h + e.verticalGap)) * pxPerMm,
                               w * pxPerMm, h * pxPerMm);
            // The 0.4 px inset keeps the 0.8 px pen inside the label's box.
            p.drawRoundedRect(label.adjusted(0.4, 0.4, -0.4, -0.4), corner, corner);
        }
    }
    return image;
}
