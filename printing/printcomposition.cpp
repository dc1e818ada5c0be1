/*
 * Turns a PrintLayout and a record count into pages: sheetsForRecords sizes the print, composePage
 * places each label with labelX and labelY and picks its record with recordForLabel, and rounded
 * turns each sum into whole tenths. Margins and gaps are in mm and multiplied by 10 here; label
 * and block sizes are used as they are.
 */
#include "printing/printcomposition.h"

#include "platform/numberformat.h"

#include <cmath>
#include <limits>

namespace {
// A non-finite input gives 0 and results beyond int32 clamp to its ends; halves go to the even
// neighbour, so 12.5 becomes 12 and 13.5 becomes 14.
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
    // The negated test also turns down a NaN label count. For example, 25 records at 24 labels a
    // sheet give ceil(1.04), which is 2 sheets.
    if (!(labelsPerSheet >= 1.0) || !std::isfinite(labelsPerSheet) || records <= 0)
        return std::nullopt;
    const double sheets = std::ceil(double(records) / labelsPerSheet);
    if (sheets > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return std::max(1, int(sheets));
}

std::int32_t labelX(const PrintLayout &l, int column)
{
    // For example, a left margin of 5 mm, a width of 630 and a gap of 2 mm put column 3 at 50 +
    // 1260 + 40 = 1350.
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
    // Row 0 is the header, so label 0 gets row 1. With 4 rows, label 5 asks for row 6 and gets row
    // 3.
    const int record = labelNumber + 1;
    return record < recordRows ? record : recordRows - 1;
}

PageContent composePage(const PrintLayout &l, int page, int recordRows)
{
    PageContent content;
    if (l.framed())
        content.frameTenthMm = QRect(QPoint(rounded(l.leftMargin * 10), rounded(l.topMargin * 10)),
                                     QPoint(rounded(l.blockWidth + l.leftMargin * 10),
                                            rounded(l.blockHeight + l.topMargin * 10)));
    const int perSheet = l.labelsPerSheet();
    if (perSheet == 0 || page < 0)
        return content;
    const int width = rounded(l.labelWidth);
    const int height = rounded(l.labelHeight);
    // Label numbers beyond the last record all carry the last record, so a page far along
    // needs no number beyond the records.
    const qint64 first = qint64(page) * perSheet;
    content.labels.reserve(perSheet);
    int n = 0;
    for (int c = 1; c <= l.columnCount; ++c) {
        const std::int32_t x = labelX(l, c);
        for (int r = 1; r <= l.rowCount; ++r, ++n) {
            const qint64 number = first + n;
            // The first label number is 64-bit so that page times labels per sheet cannot
            // overflow. It is compared with recordRows before it is narrowed to int.
            const int record = number >= recordRows ? recordRows - 1 : recordForLabel(int(number), recordRows);
            content.labels.append(PlacedLabel{QRect(x, labelY(l, r), width, height), record});
        }
    }
    return content;
}
