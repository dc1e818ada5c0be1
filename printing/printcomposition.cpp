#include "printing/printcomposition.h"

#include "design/mainlabel.h"
#include "platform/numberformat.h"
#include "platform/printpreview.h"

#include <QPicture>
#include <QRectF>
#include <cmath>
#include <limits>

namespace {
std::int32_t rounded(double v)
{
    if (!std::isfinite(v))
        return 0;
    v = numfmt::roundHalfEven(v);
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(v);
}
} // namespace

std::optional<int> sheetsForRecords(int records, double labelsPerSheet)
{
    if (!(labelsPerSheet >= 1.0) || !std::isfinite(labelsPerSheet) || records <= 0)
        return std::nullopt;
    const double q = double(records) / labelsPerSheet;
    if (q < 1.0)
        return std::nullopt;
    const double sheets = std::ceil(q);
    if (sheets > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(sheets);
}

std::int32_t labelX(const PrintLayout &l, int column)
{
    return rounded(l.leftMargin * 10 + (column - 1) * l.labelWidth + (column - 1) * l.horizontalGap * 10);
}

std::int32_t labelY(const PrintLayout &l, int row)
{
    // Each row adds one label and one gap to the one above, as the rows are laid down.
    double y = l.topMargin * 10;
    for (int r = 2; r <= row; ++r)
        y = y + l.labelHeight + l.verticalGap * 10;
    return rounded(y);
}

int recordForLabel(int labelNumber, int recordRows)
{
    const int record = labelNumber + 1;
    return record < recordRows ? record : recordRows - 1;
}

void fillRecord(MainLabel &label, const PrintRecords &records, int row)
{
    if (!records.cell)
        return;
    // Positions in the lists decide the columns, even where an entry has lost its object.
    const QStringList barcodes = label.barcodeIndexList;
    const QStringList texts = label.textIndexList;
    for (int k = 0; k < barcodes.size(); ++k) {
        const int index = MainLabel::entryIndex(barcodes[k]);
        const QString value = records.cell(row, k + 1);
        label.updateBarcode(index, [&](BarcodeObject &b) { b.barMessage = value; });
    }
    const int b = int(barcodes.size());
    for (int j = 0; j < texts.size(); ++j) {
        const int index = MainLabel::entryIndex(texts[j]);
        const QString value = records.cell(row, b + j + 1);
        label.updateText(index, [&](TextObject &t) { t.Caption = value; });
    }
}

void composePrintDocument(PreviewDocument &doc, const PrintLayout &l, int sheets, MainLabel &label,
                          const PrintRecords &records, const std::function<QRectF(QPicture &)> &capture)
{
    composePrintDocument(doc, l, sheets, label, records, [&capture](QList<LabelLayer> &layers) {
        layers = {LabelLayer{}};
        return capture ? capture(layers.first().vectors) : QRectF();
    });
}

void composePrintDocument(PreviewDocument &doc, const PrintLayout &l, int sheets, MainLabel &label,
                          const PrintRecords &records, const std::function<QRectF(QList<LabelLayer> &)> &capture)
{
    doc.beginDocument(QStringLiteral("Lintavo"));
    const int width = rounded(l.labelWidth);
    const int height = rounded(l.labelHeight);
    int labelNumber = 0;
    for (int s = 1; s <= sheets; ++s) {
        if (!(l.horizontalGap > 0) && !(l.verticalGap > 0))
            doc.drawFrame(rounded(l.leftMargin * 10), rounded(l.topMargin * 10), rounded(l.blockWidth + l.leftMargin * 10),
                          rounded(l.blockHeight + l.topMargin * 10));
        for (int c = 1; c <= l.columnCount; ++c) {
            const std::int32_t x = labelX(l, c);
            for (int r = 1; r <= l.rowCount; ++r) {
                fillRecord(label, records, recordForLabel(labelNumber++, records.rowCount));
                QList<LabelLayer> layers;
                const QRectF source = capture ? capture(layers) : QRectF();
                doc.drawLayers(x, labelY(l, r), width, height, layers, source);
            }
        }
        if (s < sheets)
            doc.newPage();
    }
    doc.endDocument();
}
