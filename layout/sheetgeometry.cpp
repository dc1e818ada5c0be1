#include "layout/sheetgeometry.h"

#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

std::optional<double> SheetGeometry::number(const QString &text)
{
    return numfmt::parseUserNumber(text);
}

QString SheetGeometry::text(double value)
{
    return numfmt::formatNumber(value, 15);
}

std::optional<SheetSide> deriveSheetSide(const QString &labelMillimetres, const QString &count,
                                         const QString &sheetSide, const QString &gapMillimetres)
{
    const auto mm = SheetGeometry::number(labelMillimetres);
    if (!mm)
        return std::nullopt;
    // A number so large that a figure derived from it overflows is no size at all: its
    // text would be kept as "0" and the sheet would look empty.
    const double tenths = *mm * 10;
    if (!std::isfinite(tenths))
        return std::nullopt;
    return deriveSheetBlock(SheetGeometry::text(tenths), count, sheetSide, gapMillimetres);
}

std::optional<SheetSide> deriveSheetBlock(const QString &labelTenths, const QString &count, const QString &sheetSide,
                                          const QString &gapMillimetres)
{
    const auto n = SheetGeometry::number(count);
    const auto sheet = SheetGeometry::number(sheetSide);
    // Later steps read the texts back, exactly as they are kept; a text that does not
    // read back is no size either.
    const auto labelSize = SheetGeometry::number(labelTenths);
    if (!n || !sheet || !labelSize)
        return std::nullopt;
    SheetSide side;
    side.labelSize = labelTenths;
    const double block = *n * *labelSize;
    if (!std::isfinite(block) || !std::isfinite(*sheet - block))
        return std::nullopt;
    side.blockSize = SheetGeometry::text(block);
    side.freeSize = SheetGeometry::text(*sheet - block);
    const auto freeSize = SheetGeometry::number(side.freeSize);
    if (!freeSize)
        return std::nullopt;
    const auto gaps = deriveGap(gapMillimetres, count, side.freeSize);
    if (!gaps)
        return std::nullopt;
    side.freeAfterGaps = gaps->freeAfterGaps;
    side.centredMargin = gaps->centredMargin;
    side.marginLimit = *freeSize / 10;
    return side;
}

std::optional<GapResult> deriveGap(const QString &gapMillimetres, const QString &count, const QString &freeSize)
{
    const auto g = SheetGeometry::number(gapMillimetres);
    const auto c = SheetGeometry::number(count);
    const auto f = SheetGeometry::number(freeSize);
    if (!g || !c || !f)
        return std::nullopt;
    GapResult r;
    r.freeAfterGaps = *f - (*c - 1) * (10 * *g);
    if (!std::isfinite(r.freeAfterGaps))
        return std::nullopt; // overflowed: kept as "0", it would read as a fitting margin
    r.centredMargin = r.freeAfterGaps / 10 / 2;
    return r;
}

int printedCount(const QString &count)
{
    const double n = SheetGeometry::number(count).value_or(0.0);
    return n > 0 && n < 100000 ? int(n) : 0;
}

namespace {

// A length of the sheet as the print takes it: a text that is not a number is 0.
double length(const QString &text)
{
    return SheetGeometry::number(text).value_or(0.0);
}

// A position or side in whole tenths of a millimetre, as the print rounds it; none when it
// is beyond every number the page could take.
std::optional<double> onPageTenths(double tenths)
{
    if (!std::isfinite(tenths) || std::abs(tenths) > 1e9)
        return std::nullopt;
    return numfmt::roundHalfEven(tenths);
}

// Whether labels of `side` tenths starting at `first` and `last` (the two ends of a row or
// column of them) all lie within 0 and `page`.
bool withinPage(std::optional<double> first, std::optional<double> last, std::optional<double> side, double page)
{
    if (!first || !last || !side)
        return false;
    const double from = std::min({*first, *last, *first + *side, *last + *side});
    const double to = std::max({*first, *last, *first + *side, *last + *side});
    return from >= 0 && to <= page;
}

} // namespace

LabelsOnPage labelsOnPage(const SheetGeometry &g)
{
    const double rows = SheetGeometry::number(g.rowCount).value_or(0.0);
    const double columns = SheetGeometry::number(g.columnCount).value_or(0.0);
    // More rows or columns than the print lays down: it lays down none, and a block of
    // that many labels would never be on the page.
    if (rows >= 100000 || columns >= 100000)
        return LabelsOnPage::OffThePage;
    const int r = printedCount(g.rowCount);
    const int c = printedCount(g.columnCount);
    if (r == 0 || c == 0)
        return LabelsOnPage::None;

    const double labelHeight = length(g.labelHeight), labelWidth = length(g.labelWidth);
    const double top = length(g.topMargin), left = length(g.leftMargin);
    const double verticalGap = length(g.verticalGap), horizontalGap = length(g.horizontalGap);
    // Across: the closed form the print uses for a column. Down: the print lays the rows down
    // one after the other, each one label and one gap below the one above, so its last row
    // is summed the same way.
    const double firstX = left * 10;
    const double lastX = left * 10 + (c - 1) * labelWidth + (c - 1) * horizontalGap * 10;
    const double firstY = top * 10;
    double lastY = firstY;
    for (int row = 2; row <= r; ++row)
        lastY = lastY + labelHeight + verticalGap * 10;

    const bool across = withinPage(onPageTenths(firstX), onPageTenths(lastX), onPageTenths(labelWidth), length(g.sheetWidth));
    const bool down = withinPage(onPageTenths(firstY), onPageTenths(lastY), onPageTenths(labelHeight), length(g.sheetHeight));
    return across && down ? LabelsOnPage::Fit : LabelsOnPage::OffThePage;
}
