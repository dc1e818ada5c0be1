// A barcode of any symbology, message and size drawn into an image, as the canvas and the
// print draw it. Input: symbology, orientation, border, flags, then the narrow bar width
// and bar height (mils) and the image's width and height (pixels) as two bytes each, then
// the message (UTF-8).
#include "fuzzsupport.h"

#include "platform/barcodecontrol.h"

#include <QImage>
#include <QPainter>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::environment();
    if (size < 12)
        return 0;
    auto word = [&](std::size_t at) { return int(data[at]) | int(data[at + 1]) << 8; };
    BarcodeSettings s;
    s.symbology = int(data[0]) % 32 - 1; // -1 and 30 are outside the range
    s.orientation = (data[1] % 5) * 90 - (data[1] >= 250 ? 45 : 0);
    s.border = data[2] % 6;
    s.hrDisplay = data[3] & 1;
    s.backStyle = (data[3] >> 1) & 1;
    s.narrowWidthMils = word(4) - 100;
    s.heightMils = word(6) - 100;
    // The image stays small enough for many inputs a second; the symbol scales into it.
    const int width = word(8) % 1200 - 10;
    const int height = word(10) % 1200 - 10;
    s.message = QString::fromUtf8(fuzzsupport::bytes(data + 12, size - 12));

    (void)BarcodeControl::outcomeFor(s, QSizeF(width, height));
    (void)BarcodeControl::humanReadableText(s);
    QImage image(std::max(1, width), std::max(1, height), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    QPainter painter(&image);
    const QRectF target(0, 0, width, height);
    BarcodeControl::paintBarcode(painter, target, s);
    (void)BarcodeControl::symbolRect(target, s);
    BarcodeControl::paintBarcode(painter, target, s, 600.0); // as printed
    return 0;
}
