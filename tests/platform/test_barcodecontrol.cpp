// The barcode control: notices for messages and symbologies it cannot draw, sizes it must
// survive, layout in its rectangle, and the widget's members, twips and mouse.
#include "platform/barcodecontrol.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QTest>

#include <limits>

namespace {

// Paints with the static paintBarcode onto a white image of 260 by 200 pixels unless told
// otherwise, so the rectangle is in image pixels and anything drawn outside the image is lost;
// callers keep their rectangles inside it.
QImage render(const BarcodeSettings &s, const QRectF &rect, QSize imageSize = QSize(260, 200))
{
    QImage image(imageSize, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    BarcodeControl::paintBarcode(p, rect, s);
    return image;
}

// The bounding box of every pixel that is not white.
QRect inkBox(const QImage &image)
{
    // A default QRect is null and uniting it with a pixel gives that pixel, so the box grows from
    // the first ink found; an all-white image leaves it null, which the tests read as nothing
    // drawn.
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != qRgb(255, 255, 255))
                box |= QRect(x, y, 1, 1);
    return box;
}

// Asks outcomeFor at a fixed 100 by 100 size and turns the outcome into the notice text, so a case
// compares one string; Symbol and Nothing get labels that no notice uses.
QString paintedNotice(const BarcodeSettings &s)
{
    switch (BarcodeControl::outcomeFor(s, QSizeF(100, 100))) {
    case BarcodeOutcome::MessageIncorrect: return BarcodeControl::messageIncorrectText();
    case BarcodeOutcome::NotSupported: return BarcodeControl::notSupportedText();
    case BarcodeOutcome::Symbol: return QStringLiteral("symbol");
    case BarcodeOutcome::Nothing: return QStringLiteral("nothing");
    }
    // Reached only by a value outside the four enumerators.
    return {};
}

} // namespace

TEST(BarcodeControl, MessagesTheSymbologyCannotEncodeDrawTheNotice)
{
    struct Case { int symbology; const char *message; const char *expected; };
    const Case cases[] = {
        {BarEAN13, "12345678901A", "Message Incorrect"},    // letters in EAN-13
        {BarEAN13, "1234567890123", "Message Incorrect"},   // wrong check digit
        {BarEAN13, "123456", "Message Incorrect"},          // neither 12 nor 13 digits
        {BarUPCA, "1234567890123", "Message Incorrect"},    // too long for UPC-A
        {BarUPCA, "123", "Message Incorrect"},              // too short: no silent zero padding
        {Bar128, "", "Message Incorrect"},                  // empty
        {BarQRCode, "", "Message Incorrect"},
        {Bar11, "12A", "Message Incorrect"},
        {Bar39, "lower", "Message Incorrect"},              // Code 39 has no small letters
        {ExtBar39, "lower", "symbol"},                      // full ASCII has
        {CodaBar, "A1234", "Message Incorrect"},            // a start without a stop
        {BarEAN128, "123456", "Message Incorrect"},         // no application identifier
        {BarJAN13, "123456789012", "Message Incorrect"},    // JAN needs the prefix 45 or 49
        {BarJAN8, "1234567", "Message Incorrect"},
        {BarJAN13, "450123456789", "symbol"},
        {BarPostNet, "1234", "Message Incorrect"},          // only 5, 9 or 11 digits
        {BarSCC14I, "12345678901234", "Message Incorrect"}, // wrong check digit
        {BarSCC14E, "ABC", "Message Incorrect"},
        {Bar25, "12AB", "Message Incorrect"},
        {BarEAN8, "1234567+12", "symbol"},                  // with a two-digit add-on
        {BarEAN8, "1234567+123", "Message Incorrect"},
        {BarHIBCEAN128, "A123BJC5D6E71", "Not Supported"},
        {BarHIBCIn25, "123456", "Not Supported"},
        {30, "123456", "Not Supported"},                    // outside the list
        {-1, "123456", "Not Supported"},
        {Bar11, "123456", "symbol"},                        // the template draws
    };
    // Each case starts from default settings and changes only symbology and message, so any other
    // field a check depends on keeps its default.
    for (const Case &c : cases) {
        BarcodeSettings s;
        s.symbology = c.symbology;
        s.message = QString::fromUtf8(c.message);
        EXPECT_EQ(paintedNotice(s).toStdString(), c.expected) << c.symbology << " '" << c.message << "'";
    }
}

TEST(BarcodeControl, NoticeIsDrawnInsideTheRectangle)
{
    BarcodeSettings s;
    s.symbology = BarEAN13;
    s.message = QStringLiteral("ABCDEFGHIJKL");
    const QRectF rect(40, 30, 120, 80);
    // The rectangle has whole-pixel edges, so toAlignedRect is exactly 40,30 120 by 80 and the ink
    // must stay within it.
    const QRect ink = inkBox(render(s, rect));
    ASSERT_FALSE(ink.isEmpty()); // the notice is there
    EXPECT_TRUE(rect.toAlignedRect().contains(ink)) << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();

    // A rectangle too narrow for the text shrinks it rather than spilling over.
    const QRectF narrow(40, 30, 30, 80);
    // Thirty pixels is narrower than the notice at its normal size.
    const QRect small = inkBox(render(s, narrow));
    ASSERT_FALSE(small.isEmpty());
    EXPECT_TRUE(narrow.toAlignedRect().contains(small));
}

TEST(BarcodeControl, ZeroAndNegativeSizesDrawNothing)
{
    struct Case { QRectF rect; int heightMils; int narrowMils; };
    // A NaN width must be treated like a zero one.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {QRectF(10, 10, 0, 100), 800, 10},   {QRectF(10, 10, 100, 0), 800, 10},
        {QRectF(10, 10, -50, 100), 800, 10}, {QRectF(10, 10, 100, -50), 800, 10},
        {QRectF(10, 10, 200, 150), 0, 10},   {QRectF(10, 10, 200, 150), -800, 10},
        {QRectF(10, 10, 200, 150), 800, 0},  {QRectF(10, 10, 200, 150), 800, -10},
        {QRectF(10, 10, nan, 150), 800, 10},
    };
    // Linear, EAN, matrix, MaxiCode, DotCode and the unsupported HIBCIn25 all go through the same
    // cases, so neither a symbol nor a notice may appear at these sizes.
    for (int symbology : {Bar11, Bar128, BarEAN13, BarQRCode, BarMaxiCode, BarDotCodeA, BarHIBCIn25}) {
        for (const Case &c : cases) {
            BarcodeSettings s;
            s.symbology = symbology;
            s.heightMils = c.heightMils;
            s.narrowWidthMils = c.narrowMils;
            // An opaque background and a double border would leave ink even without a symbol, so
            // the empty ink box shows they are suppressed too.
            s.backStyle = 1;
            s.border = DSolidLines;
            EXPECT_TRUE(inkBox(render(s, c.rect)).isEmpty()) << symbology;
            EXPECT_EQ(BarcodeControl::outcomeFor(s, c.rect.size()), BarcodeOutcome::Nothing);
            EXPECT_TRUE(BarcodeControl::symbolRect(c.rect, s).isEmpty());
        }
    }
    // Extreme but positive values draw inside the rectangle without trouble.
    BarcodeSettings s;
    s.symbology = Bar128;
    // 32767 is the largest value a signed 16-bit number holds; the symbol must shrink to fit
    // instead of overflowing the rectangle.
    s.heightMils = 32767;
    s.narrowWidthMils = 32767;
    const QRectF rect(10, 10, 200, 150);
    const QRect ink = inkBox(render(s, rect));
    EXPECT_FALSE(ink.isEmpty());
    EXPECT_TRUE(rect.toAlignedRect().contains(ink));
    s.narrowWidthMils = 1;
    s.heightMils = 1;
    EXPECT_TRUE(rect.toAlignedRect().contains(inkBox(render(s, rect))));
}

TEST(BarcodeControl, SymbolKeepsItsSizeInMilsAndShrinksOnlyToFit)
{
    BarcodeSettings s;
    s.symbology = Bar128;
    s.message = QStringLiteral("123456");
    s.hrDisplay = false;
    s.heightMils = 500;
    s.narrowWidthMils = 20;
    // Code 128 "123456": 68 modules with 10 modules of quiet zone on each side.
    const double modules = 88;
    const QRectF big(0, 0, 3000, 1000);
    // With 1000 units to the inch a unit is one mil, so the natural width is 88 times 20, 1760,
    // which fits in 3000, and the height of 500 fits in 1000, so nothing shrinks.
    QRectF sym = BarcodeControl::symbolRect(big, s, 1000.0); // 1000 units to the inch: mils
    EXPECT_NEAR(sym.width(), modules * 20, 1e-6);
    EXPECT_NEAR(sym.height(), 500, 1e-6);
    EXPECT_NEAR(sym.center().x(), 1500, 1e-6); // centred
    EXPECT_NEAR(sym.center().y(), 500, 1e-6);

    // Too narrow a rectangle: the symbol is narrowed to the rectangle.
    sym = BarcodeControl::symbolRect(QRectF(0, 0, 1000, 400), s, 1000.0);
    // 1760 does not fit in 1000, so the width is clamped to 1000.
    EXPECT_NEAR(sym.width(), 1000, 1e-6);
    // Too low: the bars are shortened.
    sym = BarcodeControl::symbolRect(QRectF(0, 0, 2000, 300), s, 1000.0);
    // The bars want 500 but only 300 are available.
    EXPECT_NEAR(sym.height(), 300, 1e-6);

    // Turned a quarter, width and height change places.
    s.orientation = 90;
    // After a quarter turn the 500-mil bar height lies across, and the 1760-mil length is clamped
    // to the rectangle's height of 1000.
    sym = BarcodeControl::symbolRect(big, s, 1000.0);
    EXPECT_NEAR(sym.width(), 500, 1e-6);     // the bars' height, now across
    EXPECT_NEAR(sym.height(), 1000, 1e-6);   // the symbol's length limited by the rectangle's height

    // A matrix symbol scales as a whole: it stays square.
    BarcodeSettings qr;
    qr.symbology = BarQRCode;
    qr.message = QStringLiteral("square");
    qr.narrowWidthMils = 50;
    // The 600-unit height limits the symbol while 5000 is far wider than needed, so a square
    // result must be 600 each way.
    sym = BarcodeControl::symbolRect(QRectF(0, 0, 5000, 600), qr, 1000.0);
    EXPECT_NEAR(sym.width(), sym.height(), 1e-6);
    EXPECT_NEAR(sym.height(), 600, 1e-6);
}

TEST(BarcodeControl, ReadableTextUnderLinearSymbolsOnly)
{
    BarcodeSettings s;
    s.symbology = BarEAN13;
    s.message = QStringLiteral("123456789012");
    // EAN-13 check digit: odd positions 1+3+5+7+9+1 make 26, even 2+4+6+8+0+2 make 22, and 26 + 3
    // times 22 is 92, so the check is 8.
    EXPECT_EQ(BarcodeControl::humanReadableText(s), QStringLiteral("1234567890128"));
    const QRectF rect(0, 0, 300, 300);
    // Default units to the inch here; only the comparison of the two heights matters.
    const double withText = BarcodeControl::symbolRect(rect, s).height();
    s.hrDisplay = false;
    const double without = BarcodeControl::symbolRect(rect, s).height();
    EXPECT_GT(withText, without);
    // A larger message font takes more room.
    s.hrDisplay = true;
    s.messageFont.setPointSizeF(20);
    EXPECT_GT(BarcodeControl::symbolRect(rect, s).height(), withText);

    BarcodeSettings qr;
    qr.symbology = BarQRCode;
    EXPECT_TRUE(BarcodeControl::humanReadableText(qr).isEmpty());
}

TEST(BarcodeControl, BackgroundBorderAndColours)
{
    // OLE colours hold red in the low byte and blue in the third, so 0x000000FF is red and
    // 0x00FF0000 is blue.
    EXPECT_EQ(oleToColor(0x000000FF), QColor(255, 0, 0));
    EXPECT_EQ(oleToColor(0x00FF0000), QColor(0, 0, 255));
    EXPECT_EQ(oleToColor(0x0000C000), QColor(0, 192, 0));
    EXPECT_EQ(colorToOle(QColor(0x12, 0x34, 0x56)), 0x00563412);
    // The high bit marks a system colour entry rather than a colour value; only that it yields a
    // valid colour is checked.
    EXPECT_TRUE(oleToColor(0x80000005u).isValid()); // a system colour

    BarcodeSettings s;
    s.message = QStringLiteral("12345");
    s.backStyle = 1;
    s.backColor = 0x0000C000;
    s.barColor = 0x000000FF;
    const QRectF rect(20, 20, 200, 150);
    const QImage image = render(s, rect);
    // A corner pixel inside the rectangle but clear of the symbol shows the background.
    EXPECT_EQ(image.pixel(22, 22), qRgb(0, 192, 0)); // opaque background
    EXPECT_EQ(image.pixel(5, 5), qRgb(255, 255, 255)); // nothing outside
    bool red = false;
    // Scans one row across the rectangle for any pure red pixel.
    for (int x = 20; x < 220 && !red; ++x)
        red = image.pixel(x, 60) == qRgb(255, 0, 0);
    EXPECT_TRUE(red); // bars in the bar colour

    s.backStyle = 0; // transparent: the corner stays as it was
    EXPECT_EQ(render(s, rect).pixel(22, 22), qRgb(255, 255, 255));

    s.border = SSolidLines;
    const QImage bordered = render(s, rect);
    EXPECT_EQ(bordered.pixel(20, 80), qRgb(255, 0, 0));
    // The right edge is at 20 + 200 - 1.
    EXPECT_EQ(bordered.pixel(219, 80), qRgb(255, 0, 0));
    s.border = DSolidLines;
    const QImage doubled = render(s, rect);
    EXPECT_EQ(doubled.pixel(20, 80), qRgb(255, 0, 0));
    // The double border is two one-pixel lines at 20 and 22 with the untouched pixel 21 between
    // them.
    EXPECT_EQ(doubled.pixel(22, 80), qRgb(255, 0, 0));
    EXPECT_EQ(doubled.pixel(21, 80), qRgb(255, 255, 255));
}

TEST(BarcodeControl, RepaintingReusesTheEncodedSymbol)
{
    BarcodeSettings s;
    s.symbology = Bar128;
    // The timestamp makes the message unique, so no earlier encoding of it can be reused and the
    // first render's count is a clean baseline.
    s.message = QStringLiteral("cache-me-%1").arg(QDateTime::currentMSecsSinceEpoch());
    render(s, QRectF(0, 0, 200, 100));
    const quint64 after = BarcodeControl::encodeCount();
    // Orientation, border and bar colour change only how the symbol is drawn, so five more renders
    // must not encode again.
    s.orientation = 90;
    s.border = SDashLines;
    s.barColor = 0x00FF0000;
    for (int i = 0; i < 5; ++i)
        render(s, QRectF(0, 0, 200, 100));
    EXPECT_EQ(BarcodeControl::encodeCount(), after);
    s.message += u'x';
    render(s, QRectF(0, 0, 200, 100));
    // A new message costs exactly one encoding.
    EXPECT_EQ(BarcodeControl::encodeCount(), after + 1);
}

// --- the widget ------------------------------------------------------------------------------

TEST(BarcodeControlWidget, TemplateValuesAndMembers)
{
    BarcodeControl bc;
    EXPECT_EQ(bc.barMessage(), QStringLiteral("123456"));
    EXPECT_EQ(bc.barSymbology(), 0);
    EXPECT_EQ(bc.barHeight(), 800);
    EXPECT_EQ(bc.barNarrowWidth(), 10);
    EXPECT_EQ(bc.barMessageFont().family(), QStringLiteral("Arial"));
    EXPECT_DOUBLE_EQ(bc.barMessageFont().pointSizeF(), 8.25);
    EXPECT_TRUE(bc.barHRDisplay());
    EXPECT_EQ(bc.backColor(), 0x0000C000);
    EXPECT_EQ(bc.backStyle(), 0);
    // At 15 twips to the pixel, 1875 by 1560 twips gives the 125 by 104 pixel size.
    EXPECT_EQ(bc.widthTwips(), 1875.0f);
    EXPECT_EQ(bc.heightTwips(), 1560.0f);
    EXPECT_EQ(bc.size(), QSize(125, 104));

    // The members are reachable by name as well (the property panel writes them so).
    EXPECT_TRUE(bc.setProperty("barSymbology", 25));
    // Property names are given as declared, "BackColor" with a capital included.
    EXPECT_TRUE(bc.setProperty("BackColor", 0x00FF00FF));
    EXPECT_EQ(bc.barSymbology(), 25);
    EXPECT_EQ(bc.backColor(), 0x00FF00FF);
    bc.setCalcSheetField(QStringLiteral("Barcode(3)"));
    // The field is mirrored into the tooltip.
    EXPECT_EQ(bc.toolTip(), QStringLiteral("Barcode(3)"));
    EXPECT_EQ(bc.property("calcSheetField").toString(), QStringLiteral("Barcode(3)"));

    BarcodeControl copy;
    bc.setTag(QStringLiteral(";OrigLeft=0;"));
    // 150, 300, 3000 and 1500 twips divided by 15 give 10, 20, 200 and 100 pixels, which the copy
    // must match.
    bc.setGeometryTwips(150, 300, 3000, 1500);
    copy.copyFrom(bc);
    EXPECT_EQ(copy.settings(), bc.settings());
    EXPECT_EQ(copy.calcSheetField(), bc.calcSheetField());
    EXPECT_EQ(copy.tag(), bc.tag());
    EXPECT_EQ(copy.geometry(), QRect(10, 20, 200, 100));
}

TEST(BarcodeControlWidget, TwipsKeepFractionsAndFollowTheGrips)
{
    QWidget canvas;
    canvas.resize(800, 600);
    auto *bc = new BarcodeControl(&canvas);
    // Twips are stored as floats: 100.5 twips is 6.7 pixels, placed at 7, while leftTwips still
    // returns 100.5; -30 twips gives -2.
    bc->setLeftTwips(100.5f);
    bc->setTopTwips(-30.0f);
    EXPECT_EQ(bc->leftTwips(), 100.5f);
    EXPECT_EQ(bc->pos(), QPoint(7, -2));
    // The negative width is stored, but the widget gets width 0 and so draws nothing.
    bc->setWidthTwips(-300.0f); // negative sizes are kept but the widget is empty
    EXPECT_EQ(bc->widthTwips(), -300.0f);
    EXPECT_EQ(bc->width(), 0);
    EXPECT_EQ(bc->outcome(), BarcodeOutcome::Nothing);

    // The canvas is shown and events processed so that the move and resize from setGeometry are
    // delivered and the twips follow them.
    canvas.show();
    bc->setGeometry(30, 40, 150, 90); // as the grips do
    QCoreApplication::processEvents();
    // 30, 40, 150 and 90 pixels times 15 give 450, 600, 2250 and 1350 twips.
    EXPECT_EQ(bc->leftTwips(), 450.0f);
    EXPECT_EQ(bc->topTwips(), 600.0f);
    EXPECT_EQ(bc->widthTwips(), 2250.0f);
    EXPECT_EQ(bc->heightTwips(), 1350.0f);
    EXPECT_EQ(bc->outcome(), BarcodeOutcome::Symbol);
}

namespace {
// Stands in for the canvas under the control: it counts the presses it receives and keeps the last
// position in its own coordinates.
class PressRecorder : public QWidget
{
public:
    QPoint lastPress{-1, -1};
    int presses = 0;

protected:
    void mousePressEvent(QMouseEvent *e) override
    {
        ++presses;
        lastPress = e->position().toPoint();
    }
};
} // namespace

TEST(BarcodeControlWidget, PressGoesToTheCanvasAndDoubleClickIsRaised)
{
    PressRecorder canvas;
    canvas.resize(400, 300);
    auto *bc = new BarcodeControl(&canvas);
    // 600 and 300 twips put the control at 40, 20 pixels in the canvas.
    bc->setGeometryTwips(600, 300, 1875, 1560); // at 40, 20 pixels
    canvas.show();
    QSignalSpy pressed(bc, &BarcodeControl::pressed);
    QSignalSpy dbl(bc, &BarcodeControl::barOnLDblClk);

    // A press at 5, 6 inside the control must arrive in the canvas at 45, 26, both through the
    // pressed signal and as a press on the canvas itself.
    QTest::mousePress(bc, Qt::LeftButton, {}, QPoint(5, 6));
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toPoint(), QPoint(45, 26));
    EXPECT_EQ(canvas.presses, 1);
    EXPECT_EQ(canvas.lastPress, QPoint(45, 26)); // in the canvas's coordinates
    QTest::mouseRelease(bc, Qt::LeftButton, {}, QPoint(5, 6));

    QTest::mouseDClick(bc, Qt::LeftButton, {}, QPoint(5, 6));
    EXPECT_EQ(dbl.count(), 1);
    // Only a left double click raises barOnLDblClk; a right one leaves the count at one.
    QTest::mouseDClick(bc, Qt::RightButton, {}, QPoint(5, 6));
    EXPECT_EQ(dbl.count(), 1);
}

TEST(BarcodeControlWidget, DrawsItselfIntoAPictureAndAfterEveryWrite)
{
    QWidget canvas;
    canvas.resize(400, 300);
    auto *bc = new BarcodeControl(&canvas);
    bc->setBarSymbology(BarEAN13);
    bc->setBarMessage(QStringLiteral("4006381333931"));
    bc->setBackStyle(1);
    bc->setBackColor(0x00FFFFFF);

    // Records the control into a picture and replays it onto gray, so any pixel the control did
    // not paint stays gray.
    auto grab = [bc] {
        QPicture picture;
        {
            QPainter p(&picture);
            bc->render(&p);
        }
        QImage image(bc->size(), QImage::Format_RGB32);
        image.fill(Qt::gray);
        QPainter p(&image);
        p.drawPicture(0, 0, picture);
        return image;
    };
    const QImage first = grab();
    // White rather than gray shows the opaque background covers the whole control.
    EXPECT_EQ(first.pixel(1, 1), qRgb(255, 255, 255)); // its own opaque background
    EXPECT_FALSE(inkBox(first).isEmpty());

    // Each setter updates the outcome at once; the drawing changes with no explicit repaint call.
    bc->setBarMessage(QStringLiteral("ABC")); // letters in EAN-13
    EXPECT_EQ(bc->outcome(), BarcodeOutcome::MessageIncorrect);
    EXPECT_NE(grab(), first);
    bc->setBarMessage(QStringLiteral("4006381333931"));
    // Restoring the message gives the first drawing back pixel for pixel.
    EXPECT_EQ(grab(), first);
    bc->setBarOrientation(180);
    EXPECT_NE(grab(), first);
}
