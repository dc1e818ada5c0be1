// Number texts of any bytes through every reader of numbers, and the first eight bytes as
// a double (the first four as a float) through every writer: each text written must read
// back, and the sheet derivations never go on with a value they did not read.
#include "fuzzsupport.h"

#include "layout/sheetgeometry.h"
#include "platform/numberformat.h"
#include "storage/projectrecords.h"

#include <cmath>
#include <cstring>

namespace {

void readBack(const QString &text, double value, int digits)
{
    if (text.size() > numfmt::maxNumberCharacters)
        fuzzsupport::broken("a number text longer than the readers take");
    const auto back = numfmt::parseUserNumber(text);
    if (!back)
        fuzzsupport::broken("a number text does not read back");
    if (std::abs(*back - value) > std::abs(value) * std::pow(10.0, 1 - digits) + 1e-300)
        fuzzsupport::broken("a number text reads back as another number");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::environment();
    const QString text = QString::fromUtf8(fuzzsupport::bytes(data, size));

    // Readers. A text longer than any number written is none, however it is padded.
    const bool number = numfmt::parseUserNumber(text).has_value() | numfmt::parseFileNumber(text).has_value();
    if (number && text.size() > numfmt::maxNumberCharacters)
        fuzzsupport::broken("a text longer than any number written reads as a number");
    (void)numfmt::leadingNumber(text);
    (void)numfmt::toInt32(text);
    (void)numfmt::parseFlag(text);
    (void)recordcodec::parseTwips(text);
    (void)recordcodec::parseInt16(text);
    if (const auto size = recordcodec::parseFontSize(text))
        if (!recordcodec::parseFontSize(recordcodec::formatFontSize(*size)))
            fuzzsupport::broken("a font size that was read does not write back");
    (void)recordcodec::normaliseNumberText(text);

    // The sheet derivations, with the text as the label side, the count and the gap.
    for (const QString &count : {QStringLiteral("1"), QStringLiteral("5"), text}) {
        if (const auto side = deriveSheetSide(text, count, QStringLiteral("2970"))) {
            if (!SheetGeometry::number(side->labelSize) || !SheetGeometry::number(side->blockSize)
                || !SheetGeometry::number(side->freeSize) || !std::isfinite(side->marginLimit))
                fuzzsupport::broken("a derived figure that is no number");
        }
        if (const auto gap = deriveGap(text, count, QStringLiteral("120")))
            if (!std::isfinite(gap->centredMargin))
                fuzzsupport::broken("a gap margin that is no number");
        // Where the labels stand, with the text as every length of the sheet and the count.
        SheetGeometry sheet;
        sheet.rowCount = sheet.columnCount = count;
        sheet.labelHeight = sheet.labelWidth = sheet.topMargin = sheet.leftMargin = text;
        sheet.horizontalGap = sheet.verticalGap = text;
        (void)labelsOnPage(sheet);
    }

    // Writers.
    if (size >= sizeof(double)) {
        double value;
        std::memcpy(&value, data, sizeof value);
        (void)numfmt::roundHalfEven(value);
        if (std::isfinite(value) && value != 0.0) {
            for (const int digits : {15, 7, 1})
                readBack(numfmt::formatNumber(value, digits), value, digits);
            readBack(SheetGeometry::text(value), value, 15);
        }
    }
    if (size >= sizeof(float)) {
        float value;
        std::memcpy(&value, data, sizeof value);
        if (std::isfinite(value) && value != 0.0f) {
            readBack(numfmt::formatSingle(value), double(value), 7);
            if (!recordcodec::parseTwips(recordcodec::formatTwips(value)))
                fuzzsupport::broken("a position in twips does not read back");
        }
    }
    return 0;
}
