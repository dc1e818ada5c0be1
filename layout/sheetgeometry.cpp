#include "layout/sheetgeometry.h"

#include "platform/numberformat.h"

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
                                         const QString &sheetSide)
{
    const auto mm = SheetGeometry::number(labelMillimetres);
    const auto n = SheetGeometry::number(count);
    const auto sheet = SheetGeometry::number(sheetSide);
    if (!mm || !n || !sheet)
        return std::nullopt;
    // A number so large that a figure derived from it overflows is no size at all: its
    // text would be kept as "0" and the sheet would look empty.
    const double tenths = *mm * 10;
    if (!std::isfinite(tenths))
        return std::nullopt;
    SheetSide side;
    side.labelSize = SheetGeometry::text(tenths);
    // Later steps read the texts back, exactly as they are kept; a text that does not
    // read back is no size either.
    const auto labelSize = SheetGeometry::number(side.labelSize);
    if (!labelSize)
        return std::nullopt;
    const double block = *n * *labelSize;
    if (!std::isfinite(block) || !std::isfinite(*sheet - block))
        return std::nullopt;
    side.blockSize = SheetGeometry::text(block);
    side.freeSize = SheetGeometry::text(*sheet - block);
    const auto freeSize = SheetGeometry::number(side.freeSize);
    if (!freeSize)
        return std::nullopt;
    side.centredMargin = *freeSize / 10 / 2;
    side.marginLimit = 2 * side.centredMargin;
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

std::optional<bool> marginsFit(const QString &topMargin, const QString &leftMargin)
{
    const auto a = SheetGeometry::number(topMargin);
    const auto b = SheetGeometry::number(leftMargin);
    if (!a || !b)
        return std::nullopt;
    return *a >= 0 && *b >= 0;
}

std::optional<bool> rowsFit(const QString &labelHeightMillimetres, const QString &rows)
{
    const auto h = SheetGeometry::number(labelHeightMillimetres);
    const auto r = SheetGeometry::number(rows);
    if (!h || !r)
        return std::nullopt;
    return !(*h * 10 * *r > 2900);
}

std::optional<bool> columnsFit(const QString &labelWidthMillimetres, const QString &columns)
{
    const auto w = SheetGeometry::number(labelWidthMillimetres);
    const auto c = SheetGeometry::number(columns);
    if (!w || !c)
        return std::nullopt;
    return !(*w * 10 * *c > 2100);
}
