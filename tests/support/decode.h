/*
 * Converts a Qt image to 8-bit grey and has ZXing read at most one barcode of the given format,
 * trying harder and rotations, returning its text or a fixed placeholder.
 */
#pragma once
#ifndef ZX_USE_UTF8
#define ZX_USE_UTF8
#endif
// Reads one barcode of a known format from an image, as a scanner would.
#include <QImage>
#include <ZXing/ReadBarcode.h>
#include <string>

inline std::string decode(const QImage &image, ZXing::BarcodeFormat format, bool extended39 = false)
{
    const QImage grey = image.convertToFormat(QImage::Format_Grayscale8);
    // The row stride comes from bytesPerLine because Qt pads each scanline, so it can exceed the
    // width.
    ZXing::ImageView view(grey.constBits(), grey.width(), grey.height(), ZXing::ImageFormat::Lum,
                          int(grey.bytesPerLine()));
    ZXing::DecodeHints hints;
    hints.setFormats(format);
    hints.setTryHarder(true);
    hints.setTryRotate(true);
    hints.setMaxNumberOfSymbols(1);
    hints.setTryCode39ExtendedMode(extended39);
    const ZXing::Result result = ZXing::ReadBarcode(view, hints);
    return result.isValid() ? result.text() : std::string("<nothing read>");
}
