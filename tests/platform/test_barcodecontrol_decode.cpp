// Barcodes are checked by reading them back: each symbology drawn at 300 dpi in the four
// orientations and decoded with zxing; the ones zxing cannot read are compared with zint's own
// raster of the same symbol.
#define ZX_USE_UTF8
#include "platform/barcodecontrol.h"

#include "support/decode.h"

#include <ZXing/ReadBarcode.h>
#include <gtest/gtest.h>
#include <zint.h>

#include <QImage>
#include <QPainter>
#include <QPicture>

#include <algorithm>
#include <cstring>

namespace {

constexpr double kDpi = 300.0;

QImage renderAt(const BarcodeSettings &s, const QRectF &rect, double dpi = kDpi)
{
    const double k = dpi / 96.0;
    QImage image(int(std::ceil(rect.right() * k)) + 8, int(std::ceil(rect.bottom() * k)) + 8, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    p.scale(k, k);
    BarcodeControl::paintBarcode(p, rect, s);
    return image;
}

// The symbol's own rectangle with a white margin, in image pixels.
QImage cropToSymbol(const QImage &image, const BarcodeSettings &s, const QRectF &rect, double dpi = kDpi)
{
    const double k = dpi / 96.0;
    const QRectF sym = BarcodeControl::symbolRect(rect, s);
    const int margin = 12;
    const QRect r = QRect(QPoint(int(sym.left() * k) - margin, int(sym.top() * k) - margin),
                          QPoint(int(std::ceil(sym.right() * k)) + margin, int(std::ceil(sym.bottom() * k)) + margin))
                        .intersected(image.rect());
    return image.copy(r);
}

// HIBC's modulo 43 check character over the flag and the data.
char hibcCheck(const std::string &data)
{
    static const char *set = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ-. $/+%";
    int sum = 0;
    for (char c : data)
        sum += int(std::strchr(set, c) - set);
    return set[sum % 43];
}

struct DecodeCase {
    int symbology;
    const char *message;
    ZXing::BarcodeFormat format;
    std::string expected;
    int narrowMils = 10;
    bool extended39 = false;
};

std::vector<DecodeCase> decodeCases()
{
    using F = ZXing::BarcodeFormat;
    return {
        {CodaBar, "123456", F::Codabar, "123456"},
        {CodaBar, "B40156D", F::Codabar, "40156"},
        {Bar39, "CODE-39 $/+%", F::Code39, "CODE-39 $/+%"},
        {ExtBar39, "Lintavo+1", F::Code39, "Lintavo+1", 10, true},
        {Bar93, "Lintavo 93", F::Code93, "Lintavo 93"},
        {Bar128, "Label-00042", F::Code128, "Label-00042"},
        {BarEAN128, "(01)12345678901231(10)AB12", F::Code128, "01123456789012311" "0AB12"},
        {BarEAN128, "[01]12345678901231", F::Code128, "0112345678901231"},
        {BarUPCA, "01234567890", F::UPCA, "012345678905"},
        {BarUPCA, "012345678905", F::UPCA, "012345678905"},
        {BarUPCE, "0123456", F::UPCE, "01234565"},
        {BarEAN13, "123456789012", F::EAN13, "1234567890128"},
        {BarEAN13, "4006381333931", F::EAN13, "4006381333931"},
        {BarEAN8, "9638507", F::EAN8, "96385074"},
        {BarJAN13, "490123456789", F::EAN13, "4901234567894"},
        {BarJAN8, "4512345", F::EAN8, "45123450"},
        {BarHIBCLic39, "A123BJC5D6E71", F::Code39, std::string("+A123BJC5D6E71") + hibcCheck("+A123BJC5D6E71")},
        {BarHIBCLic128, "A123BJC5D6E71", F::Code128, std::string("+A123BJC5D6E71") + hibcCheck("+A123BJC5D6E71")},
        {Bar25, "12345678", F::ITF, "12345678"},
        {Bar25, "1234567", F::ITF, "01234567"},
        {BarSCC14E, "1234567890123", F::Code128, "0112345678901231"},
        {BarSCC14E, "12345678901231", F::Code128, "0112345678901231"},
        {BarSCC14I, "1234567890123", F::ITF, "12345678901231"},
        {BarPDF417, "LintavoOpen PDF417 0042", F::PDF417, "LintavoOpen PDF417 0042"},
        {BarMaxiCode, "Sheet 7 label 42", F::MaxiCode, "Sheet 7 label 42", 30},
        {BarDataMatrix, "Lintavo DM 123456", F::DataMatrix, "Lintavo DM 123456"},
        {BarQRCode, "https://example.org/label?id=42", F::QRCode, "https://example.org/label?id=42"},
        {BarQRCode, "Grüße", F::QRCode, "Grüße"},
        {BarAztecMesas, "Aztec 0123456789", F::Aztec, "Aztec 0123456789"},
    };
}

} // namespace

TEST(BarcodeDecode, EveryReadableSymbologyInEveryOrientation)
{
    for (const DecodeCase &c : decodeCases()) {
        for (int orientation : {0, 90, 180, 270}) {
            BarcodeSettings s;
            s.symbology = c.symbology;
            s.message = QString::fromUtf8(c.message);
            s.orientation = orientation;
            s.narrowWidthMils = qint16(c.narrowMils);
            s.heightMils = 400;
            const QRectF rect(10, 10, 420, 420); // pixels of the canvas, 96 dpi
            SCOPED_TRACE(testing::Message() << "symbology " << c.symbology << " '" << c.message << "' at "
                                            << orientation);
            ASSERT_EQ(BarcodeControl::outcomeFor(s, rect.size()), BarcodeOutcome::Symbol);
            QImage image = cropToSymbol(renderAt(s, rect), s, rect);
            // zxing reads MaxiCode only upright and unskewed: turn the drawing back by its
            // orientation (exact quarter turns), which also shows it is the upright symbol turned.
            if (c.format == ZXing::BarcodeFormat::MaxiCode)
                image = image.transformed(QTransform().rotate(orientation));
            EXPECT_EQ(decode(image, c.format, c.extended39), c.expected);
        }
    }
}

TEST(BarcodeDecode, RecordedPictureReplaysAsVectors)
{
    BarcodeSettings s;
    s.symbology = Bar128;
    s.message = QStringLiteral("PICTURE-0815");
    s.orientation = 90;
    const QRectF rect(0, 0, 125, 180);
    QPicture picture;
    {
        QPainter p(&picture);
        BarcodeControl::paintBarcode(p, rect, s);
    }
    const double k = 600.0 / 96.0; // replayed at 600 dpi
    QImage image(int(rect.width() * k) + 4, int(rect.height() * k) + 4, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(k, k);
        p.drawPicture(0, 0, picture);
    }
    EXPECT_EQ(decode(cropToSymbol(image, s, rect, 600.0), ZXing::BarcodeFormat::Code128), "PICTURE-0815");

    // A QR code recorded and replayed decodes too (squares, not bars).
    s.symbology = BarQRCode;
    s.message = QStringLiteral("recorded QR");
    QPicture qr;
    {
        QPainter p(&qr);
        BarcodeControl::paintBarcode(p, rect, s);
    }
    image.fill(Qt::white);
    {
        QPainter p(&image);
        p.scale(k, k);
        p.drawPicture(0, 0, qr);
    }
    EXPECT_EQ(decode(cropToSymbol(image, s, rect, 600.0), ZXing::BarcodeFormat::QRCode), "recorded QR");
}

// --- symbologies zxing cannot read: our vectors against zint's own raster ------------------

namespace {

// zint's raster of the symbol as a black and white image, `pixelsPerModule` to the module.
QImage zintRaster(int zintSymbology, const QByteArray &data, int option2, double heightModules, int pixelsPerModule)
{
    zint_symbol *sym = ZBarcode_Create();
    sym->symbology = zintSymbology;
    sym->input_mode = UNICODE_MODE;
    sym->option_2 = option2;
    sym->show_hrt = 0;
    sym->output_options |= BARCODE_QUIET_ZONES;
    if (heightModules > 0)
        sym->height = float(heightModules);
    sym->scale = pixelsPerModule / 2.0f; // raster scale 1 is two pixels to the module
    QImage out;
    if (ZBarcode_Encode_and_Buffer(sym, reinterpret_cast<const unsigned char *>(data.constData()), int(data.size()), 0) < ZINT_ERROR) {
        out = QImage(sym->bitmap_width, sym->bitmap_height, QImage::Format_RGB32);
        for (int y = 0; y < sym->bitmap_height; ++y)
            for (int x = 0; x < sym->bitmap_width; ++x) {
                const unsigned char *px = sym->bitmap + 3 * (y * sym->bitmap_width + x);
                out.setPixel(x, y, px[0] < 128 ? qRgb(0, 0, 0) : qRgb(255, 255, 255));
            }
    }
    ZBarcode_Delete(sym);
    return out;
}

struct RasterCase {
    int symbology;
    const char *message;
    int zintSymbology;
    int option2;
    bool linear;
};

} // namespace

TEST(BarcodeDecode, UnreadableSymbologiesMatchZintRaster)
{
    const RasterCase cases[] = {
        {Bar11, "123-4567", BARCODE_CODE11, 1, true},
        {Bar11, "0123456789-12", BARCODE_CODE11, 0, true},
        {BarMSI, "80523", BARCODE_MSI_PLESSEY, 1, true},
        {BarPostNet, "12345", BARCODE_POSTNET, 0, false},
        {BarPostNet, "12345678901", BARCODE_POSTNET, 0, false},
        {BarMicroPDF417, "Micro 417", BARCODE_MICROPDF417, 0, false},
        {BarCodeOne, "Code One 42", BARCODE_CODEONE, 0, false},
        {BarDotCodeA, "Dot 0042", BARCODE_DOTCODE, 0, false},
    };
    constexpr int pxPerModule = 4;
    for (const RasterCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "symbology " << c.symbology << " '" << c.message << "'");
        BarcodeSettings s;
        s.symbology = c.symbology;
        s.message = QString::fromUtf8(c.message);
        s.hrDisplay = false;
        s.narrowWidthMils = 40;  // 4 pixels to the module at 100 units to the inch
        s.heightMils = 1200;     // 30 modules
        const double unitsPerInch = 100.0;
        const QRectF rect(0, 0, 1000, 1000);
        const QRectF sym = BarcodeControl::symbolRect(rect, s, unitsPerInch);
        ASSERT_FALSE(sym.isEmpty());
        QImage ours(int(rect.width()), int(rect.height()), QImage::Format_RGB32);
        ours.fill(Qt::white);
        {
            QPainter p(&ours);
            BarcodeControl::paintBarcode(p, rect, s, unitsPerInch);
        }
        const QImage zint = zintRaster(c.zintSymbology, QByteArray(c.message), c.option2, c.linear ? 30.0 : 0.0, pxPerModule);
        ASSERT_FALSE(zint.isNull());
        // Same size to the pixel (the symbol sits centred, so allow one pixel of rounding).
        EXPECT_NEAR(sym.width(), zint.width(), 1.0);
        EXPECT_NEAR(sym.height(), zint.height(), 1.0);
        // Every module, sampled at its centre, is dark in both or light in both (the edges of
        // round dots are drawn differently by the two and are not compared).
        int differ = 0, dark = 0;
        for (int my = 0; (my + 1) * pxPerModule <= zint.height(); ++my)
            for (int mx = 0; (mx + 1) * pxPerModule <= zint.width(); ++mx) {
                const int zx = mx * pxPerModule + pxPerModule / 2, zy = my * pxPerModule + pxPerModule / 2;
                const bool theirs = qGray(zint.pixel(zx, zy)) < 128;
                const bool mine = qGray(ours.pixel(int(sym.left()) + zx, int(sym.top()) + zy)) < 128;
                // Bars of fractional heights (POSTNET) end between module rows: a sample within a
                // pixel of an edge of zint's raster is not compared.
                bool nearEdge = false;
                for (int d = -1; d <= 1 && !nearEdge; ++d)
                    nearEdge = (qGray(zint.pixel(zx, std::clamp(zy + d, 0, zint.height() - 1))) < 128) != theirs
                               || (qGray(zint.pixel(std::clamp(zx + d, 0, zint.width() - 1), zy)) < 128) != theirs;
                differ += !nearEdge && mine != theirs;
                dark += theirs;
            }
        EXPECT_GT(dark, 10);
        EXPECT_EQ(differ, 0);
    }
}
