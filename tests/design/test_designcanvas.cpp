#include "design/mainlabel.h"
#include "design/objectfactory.h"
#include "design/objectpainter.h"
#include "design/objectwidgets.h"
#include "design/toolpane.h"
#include "design/designcanvas.h"
#include "design/textobjectwidget.h"
#include "platform/gripcontrol.h"

#include <QImage>
#include <QPainter>
#include <QPicture>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>
#include <limits>

namespace {
// A canvas at the default label's size, shown (so that it records its reference size).
struct ShownCanvas {
    QWidget window;
    DesignCanvas *canvas = nullptr;
    MainLabel label;
    ShownCanvas(float w = 5955, float h = 3225)
    {
        window.resize(800, 600);
        canvas = new DesignCanvas(&window);
        canvas->setSize(w, h);
        canvas->setMainLabel(&label);
        window.show();
    }
};

int whitePixels(const QImage &image)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) == 0xFFFFFFFFu)
                ++n;
    return n;
}
} // namespace

TEST(DesignCanvas, DotGridOnTheDefaultLabel)
{
    DesignCanvas canvas;
    canvas.setSize(5953, 3231); // 397 x 215 pixels: inner 5955 x 3225 twips
    canvas.setGrid(true);
    // x 0..5900 step 100 (60 columns), y 150..3150 step 100 (31 rows).
    EXPECT_EQ(canvas.drawnPoints().size(), 60 * 31);
    EXPECT_TRUE(canvas.drawnPoints().contains(QPoint(0, 10)));      // (0, 150) twips
    EXPECT_TRUE(canvas.drawnPoints().contains(QPoint(393, 210)));   // (5900, 3150) twips
    canvas.setGrid(false);
    EXPECT_TRUE(canvas.drawnPoints().isEmpty());
}

TEST(DesignCanvas, DotGridAndCoordinatesPast32767Twips)
{
    DesignCanvas canvas;
    canvas.setSize(1500, 45000); // a label taller than 16-bit twips
    canvas.setGrid(true);
    EXPECT_FLOAT_EQ(canvas.ScaleHeight(), 45000);
    EXPECT_EQ(canvas.height(), 3000);
    EXPECT_EQ(canvas.drawnPoints().size(), 16 * 449); // columns 0..1500, rows 150..44950
    EXPECT_TRUE(canvas.drawnPoints().contains(QPoint(0, 2997))); // y 44950 twips

    MainLabel label;
    canvas.setMainLabel(&label);
    ShapeObject *shape = label.createShape(1);
    shape->Top = 40000;
    label.notifyChanged(ObjectKind::Shape, 1);
    EXPECT_EQ(canvas.objectWidget(ObjectKind::Shape, 1)->y(), 2667);
}

TEST(DesignCanvas, ASideFromADamagedFileStopsAtTheLongestSide)
{
    // 1e30 twips (a settings file can hold it) used to make a dot list of every 100 twips.
    DesignCanvas canvas;
    canvas.setGrid(true);
    canvas.setSize(1e30f, 1e30f);
    EXPECT_EQ(canvas.Width(), DesignCanvas::maxSideTwips);
    EXPECT_EQ(canvas.Height(), DesignCanvas::maxSideTwips);
    EXPECT_EQ(canvas.height(), 4000);
    EXPECT_EQ(canvas.drawnPoints().size(), 601 * 599); // x 0..60000, y 150..59950
    canvas.setSize(std::numeric_limits<float>::infinity(), 1500);
    EXPECT_EQ(canvas.Width(), 0.f);
    EXPECT_EQ(canvas.Height(), 1500.f);
}

TEST(DesignCanvas, GridToggleEmptiesThePictureAndCornerToggle)
{
    DesignCanvas canvas;
    canvas.setSize(3000, 1500);
    canvas.setRadio(20);
    canvas.setGrid(true);
    canvas.setSize(3000, 1515); // a refresh: the points drawn so far go into the picture
    EXPECT_FALSE(canvas.Picture().isNull());
    EXPECT_GT(whitePixels(canvas.Picture()), 0);

    toggleCanvasGrid(canvas);
    EXPECT_FALSE(canvas.Grid());
    EXPECT_EQ(whitePixels(canvas.Image()), 0) << "no dot is left on the surface";
    toggleCanvasGrid(canvas);
    EXPECT_TRUE(canvas.Grid());
    EXPECT_FALSE(canvas.drawnPoints().isEmpty());

    // Without the emptied picture, switching the grid off leaves the copied points.
    canvas.setSize(3000, 1530);
    canvas.setGrid(false);
    EXPECT_GT(whitePixels(canvas.Image()), 0);

    EXPECT_EQ(canvas.radio(), 20);
    toggleCanvasCorners(canvas);
    EXPECT_EQ(canvas.radio(), 0);
    EXPECT_EQ(canvas.appliedCornerSize(), 0);
    toggleCanvasCorners(canvas);
    EXPECT_EQ(canvas.radio(), 20);
    canvas.setRadio(10);
    toggleCanvasCorners(canvas);
    EXPECT_EQ(canvas.radio(), 10);
}

TEST(DesignCanvas, RoundedCornersCutTheRegion)
{
    DesignCanvas canvas;
    canvas.setSize(3000, 1500); // 200 x 100 px
    canvas.setRadio(20);
    const QRegion rounded = canvas.mask();
    EXPECT_FALSE(rounded.contains(QPoint(0, 0)));
    EXPECT_FALSE(rounded.contains(QPoint(199, 99)));
    EXPECT_TRUE(rounded.contains(QPoint(100, 50)));
    EXPECT_TRUE(rounded.contains(QPoint(100, 0)));
    canvas.setRadio(0);
    EXPECT_TRUE(canvas.mask().isEmpty() || canvas.mask().contains(QPoint(0, 0)));
    // Radio1 with another size holds until the next refresh, which uses radio again.
    canvas.Radio1(20);
    EXPECT_EQ(canvas.appliedCornerSize(), 20);
    canvas.setSize(3000, 1515);
    EXPECT_EQ(canvas.appliedCornerSize(), 0);
}

TEST(DesignCanvas, ScaleFactorsAgainstTheShownSize)
{
    // Before showing: resize raises the event but keeps the factors.
    {
        DesignCanvas canvas;
        QSignalSpy resized(&canvas, &DesignCanvas::canvasResize);
        canvas.setSize(3000, 1500);
        EXPECT_EQ(resized.count(), 1);
        EXPECT_FLOAT_EQ(canvas.ScaleFactorWidth(), 1.0f);
        EXPECT_FLOAT_EQ(canvas.referenceWidth(), 0.0f);
        DesignCanvas *mainCanvas = DesignCanvas::createMainCanvas(nullptr);
        EXPECT_FLOAT_EQ(mainCanvas->ScaleFactorWidth(), 1.178f);
        EXPECT_FLOAT_EQ(mainCanvas->ScaleFactorHeight(), 1.114f);
        EXPECT_EQ(mainCanvas->radio(), 20);
        EXPECT_EQ(mainCanvas->objectName(), "picture2");
        delete mainCanvas;
    }
    ShownCanvas s(6000, 3000);
    DesignCanvas &canvas = *s.canvas;
    EXPECT_FLOAT_EQ(canvas.referenceWidth(), 6000);
    EXPECT_FLOAT_EQ(canvas.referenceHeight(), 3000);
    QSignalSpy rescaled(&canvas, &DesignCanvas::contentsRescaled);

    canvas.setSize(3000, 1500);
    EXPECT_FLOAT_EQ(canvas.ScaleFactorWidth(), 0.5f);
    EXPECT_FLOAT_EQ(canvas.ScaleFactorHeight(), 0.5f);
    EXPECT_EQ(rescaled.count(), 1);
    canvas.setSize(6000, 3000);
    EXPECT_FLOAT_EQ(canvas.ScaleFactorWidth(), 1.0f);
    EXPECT_EQ(rescaled.count(), 2);
    canvas.setSize(6000, 1650);
    EXPECT_FLOAT_EQ(canvas.ScaleFactorHeight(), 0.55f);
    EXPECT_EQ(rescaled.count(), 3);
    // Same pixels, same factors: no pass; same value: nothing at all.
    QSignalSpy resized(&canvas, &DesignCanvas::canvasResize);
    canvas.setSize(6001, 1650);
    EXPECT_EQ(resized.count(), 1);
    EXPECT_EQ(rescaled.count(), 3);
    canvas.setSize(6001, 1650);
    EXPECT_EQ(resized.count(), 1);

    // Hidden and shown again: the new size is the new reference.
    canvas.hide();
    canvas.show();
    EXPECT_FLOAT_EQ(canvas.referenceHeight(), 1650);
    canvas.setSize(6000, 3300);
    EXPECT_FLOAT_EQ(canvas.ScaleFactorHeight(), 2.0f);
}

TEST(DesignCanvas, APositionGivenDirectlyIsKeptByLaterSizeChanges)
{
    ShownCanvas s;
    s.canvas->move(40, 30);
    EXPECT_FLOAT_EQ(s.canvas->Left(), 600);
    EXPECT_FLOAT_EQ(s.canvas->Top(), 450);
    s.canvas->setSize(3000, 1500);
    EXPECT_EQ(s.canvas->pos(), QPoint(40, 30));
    s.canvas->setLeft(1501.5f);
    EXPECT_FLOAT_EQ(s.canvas->Left(), 1501.5f) << "a position set in twips keeps its fraction";
    EXPECT_EQ(s.canvas->x(), 100);
}

TEST(DesignCanvas, NothingHappensWhileTheWindowIsMinimised)
{
    ShownCanvas s(6000, 3000);
    s.window.setWindowState(Qt::WindowMinimized);
    QSignalSpy resized(s.canvas, &DesignCanvas::canvasResize);
    s.canvas->setSize(3000, 1500);
    EXPECT_EQ(resized.count(), 0);
    EXPECT_FLOAT_EQ(s.canvas->ScaleFactorWidth(), 1.0f);
}

TEST(DesignCanvas, RescalePassRaisesSmallFontsOnly)
{
    ShownCanvas s(6000, 3000);
    MainLabel &label = s.label;
    label.textTemplate().font.size = 6; // the hidden template stays as it is
    TextObject *small = label.createText(1);
    small->font.size = 6;
    TextObject *big = label.createText(2);
    big->font.size = 12;
    TextObject *eight = label.createText(3);
    eight->font.size = 8.25;
    ShapeObject *shape = label.createShape(1);
    const ShapeObject shapeBefore = *shape;
    const TextObject smallBefore = *label.textObject(1);

    s.canvas->setSize(3000, 1500);
    EXPECT_DOUBLE_EQ(label.textObject(1)->font.size, 8);
    EXPECT_DOUBLE_EQ(label.textObject(2)->font.size, 12);
    EXPECT_DOUBLE_EQ(label.textObject(3)->font.size, 8.25);
    EXPECT_DOUBLE_EQ(label.textTemplate().font.size, 6);
    EXPECT_EQ(*label.shapeObject(1), shapeBefore);
    EXPECT_EQ(label.textObject(1)->Left, smallBefore.Left);
    EXPECT_EQ(label.textObject(1)->Width, smallBefore.Width);
    EXPECT_EQ(s.canvas->textWidget(1)->labelFont().pointSizeF(), 8);
}

TEST(DesignCanvas, FollowsTheLabel)
{
    ShownCanvas s;
    MainLabel &label = s.label;
    EXPECT_EQ(label.canvas, s.canvas);
    createTextObject(label);
    createLineObject(label);
    ASSERT_NE(s.canvas->textWidget(1), nullptr);
    EXPECT_EQ(s.canvas->textWidget(1)->geometry(), QRect(0, 0, 33, 17));
    EXPECT_EQ(s.canvas->textWidget(1)->Caption(), "label");
    EXPECT_EQ(s.canvas->textWidget(1)->toolTip(), "Text(1)");
    label.updateText(1, [](TextObject &t) { t.Caption = "Hello"; t.Left = 1500; });
    EXPECT_EQ(s.canvas->textWidget(1)->Caption(), "Hello");
    EXPECT_EQ(s.canvas->textWidget(1)->x(), 100);
    label.removeObject(ObjectKind::Text, 1);
    EXPECT_EQ(s.canvas->objectWidget(ObjectKind::Text, 1), nullptr);
    label.clearDesign();
    EXPECT_EQ(s.canvas->objectWidget(ObjectKind::Line, 1), nullptr);
}

TEST(DesignCanvas, EventsOfTheSurfaceAndTheObjects)
{
    ShownCanvas s;
    MainLabel &label = s.label;
    createTextObject(label);
    createBarcodeObject(label);
    label.updateBarcode(1, [](BarcodeObject &b) { b.Left = 3000; });
    label.updateText(1, [](TextObject &t) { t.Left = 0; t.Top = 2250; });

    QSignalSpy down(s.canvas, &DesignCanvas::MouseDown);
    QSignalSpy click(s.canvas, &DesignCanvas::Click);
    QTest::mouseClick(s.canvas, Qt::LeftButton, Qt::NoModifier, QPoint(10, 20));
    ASSERT_EQ(down.count(), 1);
    EXPECT_EQ(down.at(0).at(0).toInt(), 1);
    EXPECT_FLOAT_EQ(down.at(0).at(2).toFloat(), 150);
    EXPECT_FLOAT_EQ(down.at(0).at(3).toFloat(), 300);
    EXPECT_EQ(click.count(), 1);

    // A press over a barcode reaches the canvas (its hit test finds the barcode).
    QTest::mousePress(s.canvas, Qt::LeftButton, Qt::NoModifier, QPoint(210, 20));
    EXPECT_EQ(down.count(), 2);
    QSignalSpy barcodeDbl(s.canvas, &DesignCanvas::barcodeDblClick);
    QTest::mouseDClick(s.canvas, Qt::LeftButton, Qt::NoModifier, QPoint(210, 20));
    ASSERT_EQ(barcodeDbl.count(), 1);
    EXPECT_EQ(barcodeDbl.at(0).at(0).toInt(), 1);

    QSignalSpy textDown(s.canvas, &DesignCanvas::textMouseDown);
    QSignalSpy textClick(s.canvas, &DesignCanvas::textClick);
    QTest::mouseClick(s.canvas->textWidget(1), Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    ASSERT_EQ(textDown.count(), 1);
    EXPECT_EQ(textDown.at(0).at(0).toInt(), 1);
    EXPECT_EQ(textClick.count(), 1);
    EXPECT_EQ(down.count(), 2) << "a press on a text object is the text object's own";
}

TEST(DesignCanvas, RenderedLabelShowsItsObjects)
{
    DesignCanvas canvas; // never shown: rendering must work all the same
    canvas.setSize(3000, 1500);
    canvas.setBackColor(0x00FFFFFF);
    MainLabel label;
    canvas.setMainLabel(&label);
    ShapeObject *shape = label.createShape(1);
    shape->Left = 1500;
    shape->Top = 150;
    shape->FillStyle = 0;
    shape->FillColor = 0x000000FF; // red
    label.notifyChanged(ObjectKind::Shape, 1);
    TextObject *text = label.createText(1);
    text->Left = 0;
    text->Top = 0;
    text->Width = 1400;
    text->Height = 600;
    text->Caption = "WWWW";
    text->font.size = 20;
    label.notifyChanged(ObjectKind::Text, 1);
    LineObject *line = label.createLine(1);
    line->X1 = 0; line->Y1 = 1200; line->X2 = 2900; line->Y2 = 1200; line->BorderWidth = 3;
    line->BorderColor = 0x00FF0000; // blue
    label.notifyChanged(ObjectKind::Line, 1);

    const QPicture picture = canvas.renderToPicture();
    QImage image(400, 200, QImage::Format_RGB32); // twice the canvas's pixels
    image.fill(Qt::gray);
    {
        QPainter painter(&image);
        painter.scale(2, 2);
        painter.drawPicture(0, 0, picture);
    }
    // The background, the red shape, the blue line and dark text pixels.
    EXPECT_EQ(QColor(image.pixel(390, 190)), QColor(Qt::white));
    EXPECT_EQ(QColor(image.pixel(2 * 130, 2 * 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(200, 2 * 80)).blue(), 255);
    int dark = 0;
    for (int y = 0; y < 80; ++y)
        for (int x = 0; x < 180; ++x)
            if (qGray(image.pixel(x, y)) < 80)
                ++dark;
    EXPECT_GT(dark, 100) << "the caption is drawn";
}

TEST(DesignCanvas, UnreadablePictureDrawsAnEmptyFramedBox)
{
    DesignCanvas canvas;
    canvas.setSize(1500, 1500);
    canvas.setBackColor(0x00FFFFFF);
    MainLabel label;
    canvas.setMainLabel(&label);
    ImageObject *image = label.createImage(1);
    EXPECT_FALSE(loadObjectPicture(*image, QStringLiteral("/no/such/file.png")));
    label.notifyChanged(ObjectKind::Picture, 1);
    QImage out(100, 100, QImage::Format_RGB32);
    out.fill(Qt::white);
    QPainter painter(&out);
    canvas.renderLabel(painter);
    painter.end();
    EXPECT_EQ(QColor(out.pixel(0, 10)), QColor(Qt::black)) << "the thin frame";
    EXPECT_EQ(QColor(out.pixel(20, 15)), QColor(Qt::white)) << "no picture inside";
}

TEST(DesignCanvas, GripsMoveObjectsThroughTheLabel)
{
    ShownCanvas s;
    GripControl grips;
    s.canvas->attachGripControl(&grips);
    ASSERT_EQ(createShapeObject(s.label, &grips), 1);
    ASSERT_EQ(createLineObject(s.label, &grips), 1);
    EXPECT_TRUE(grips.gripBoolOption());
    EXPECT_EQ(grips.gripMask(), 0);

    QWidget *shape = s.canvas->objectWidget(ObjectKind::Shape, 1);
    ASSERT_EQ(grips.attachControl(shape), 0);
    // What the grips do at the end of a drag: the rectangle goes into the label's twips.
    s.canvas->writeObjectGeometry(shape, QRect(10, 20, 40, 30));
    EXPECT_EQ(s.label.shapeObject(1)->Left, 150);
    EXPECT_EQ(s.label.shapeObject(1)->Top, 300);
    EXPECT_EQ(s.label.shapeObject(1)->Width, 600);
    EXPECT_EQ(shape->geometry(), QRect(10, 20, 40, 30));

    // A line: its ends follow the box (the widget's margin taken off).
    auto *line = static_cast<LineObjectWidget *>(s.canvas->objectWidget(ObjectKind::Line, 1));
    const int m = line->marginPixels();
    s.canvas->writeObjectGeometry(line, QRect(100 - m, 50 - m, 60 + 2 * m, 30 + 2 * m));
    const LineObject *l = s.label.lineObject(1);
    EXPECT_EQ(l->X1, 1500);
    EXPECT_EQ(l->Y1, 750);
    EXPECT_EQ(l->X2, 2400);
    EXPECT_EQ(l->Y2, 1200);
    EXPECT_TRUE(line->gripHitTestTwips(1950, 975)) << "the middle of the line";
    EXPECT_FALSE(line->gripHitTestTwips(1500, 1200)) << "a corner of its box, off the line";
    EXPECT_EQ(grips.hitTestControl(line, 1950, 975), 1);
}

TEST(DesignCanvas, LayersDrawTheLabelAsTheSinglePictureDoesAndShareThePicturesPixels)
{
    // Printing keeps each label in layers so that a picture's pixels are held once for all
    // labels (recorded into each label's vectors, ten thousand labels with a photo took more
    // memory than the machine had). The drawing must stay exactly what it was.
    DesignCanvas canvas;
    canvas.setSize(3000, 1500); // 200 x 100 pixels
    canvas.setBackColor(0x00FFFFFF);
    MainLabel label;
    canvas.setMainLabel(&label);
    QImage photo(40, 20, QImage::Format_RGB32);
    for (int y = 0; y < photo.height(); ++y)
        for (int x = 0; x < photo.width(); ++x)
            photo.setPixel(x, y, qRgb(x * 6, y * 12, 128));

    ShapeObject *under = label.createShape(1); // red, under the first picture
    under->Left = 300; under->Top = 150; under->Width = 1200; under->Height = 900;
    under->FillStyle = 0; under->FillColor = 0x000000FF;
    label.notifyChanged(ObjectKind::Shape, 1);
    ImageObject *stretched = label.createImage(1); // reaches past the right edge
    stretched->Left = 2400; stretched->Top = 300; stretched->Width = 1200; stretched->Height = 600;
    stretched->picture = photo; stretched->stretchToFit = true; stretched->BorderStyle = 1;
    label.notifyChanged(ObjectKind::Picture, 1);
    ImageObject *natural = label.createImage(2); // at its own size, over the red shape
    natural->Left = 600; natural->Top = 300; natural->Width = 450; natural->Height = 450;
    natural->picture = photo; natural->stretchToFit = false;
    label.notifyChanged(ObjectKind::Picture, 2);
    ShapeObject *over = label.createShape(2); // blue, over the second picture
    over->Left = 750; over->Top = 450; over->Width = 150; over->Height = 150;
    over->FillStyle = 0; over->FillColor = 0x00FF0000;
    label.notifyChanged(ObjectKind::Shape, 2);
    TextObject *text = label.createText(1); // turned, over everything
    text->Left = 1500; text->Top = 0; text->Width = 600; text->Height = 1400;
    text->Caption = "Lintavo"; text->Direction = 0; text->font.size = 14;
    label.notifyChanged(ObjectKind::Text, 1);
    BarcodeObject *barcode = label.createBarcode(1);
    barcode->Left = 150; barcode->Top = 1050; barcode->Width = 1500; barcode->Height = 450;
    barcode->barSymbology = 6; barcode->barMessage = "L-1";
    label.notifyChanged(ObjectKind::Barcode, 1);

    const QList<LabelLayer> layers = canvas.renderToLayers();
    ASSERT_EQ(layers.size(), 3);
    EXPECT_TRUE(layers[0].image.isNull());
    for (int i : {1, 2}) {
        ASSERT_FALSE(layers[i].image.isNull());
        EXPECT_EQ(layers[i].image.cacheKey(), photo.cacheKey()) << "the picture's own pixels, not a copy";
    }

    PreviewDocument single, layered;
    const QPicture picture = canvas.renderToPicture();
    single.drawPicture(100, 100, 1000, 500, picture, QRectF(picture.boundingRect()));
    layered.drawLayers(100, 100, 1000, 500, layers, QRectF(picture.boundingRect()));
    auto paint = [](const PreviewDocument &doc) {
        QImage page(1300, 800, QImage::Format_RGB32);
        page.fill(Qt::gray);
        QPainter painter(&page);
        doc.paintPage(painter, 0, 1.0);
        return page;
    };
    const QImage expected = paint(single), actual = paint(layered);
    int differing = 0;
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (expected.pixel(x, y) != actual.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
    // The order holds: blue over the natural-size picture over red; nothing past the edge.
    EXPECT_EQ(QColor(actual.pixel(100 + 5 * 55, 100 + 5 * 35)), QColor(Qt::blue));
    EXPECT_EQ(QColor(actual.pixel(100 + 5 * 21, 100 + 5 * 11)), QColor(Qt::red));
    EXPECT_NE(QColor(actual.pixel(100 + 5 * 45, 100 + 5 * 25)), QColor(Qt::red));
    EXPECT_EQ(QColor(actual.pixel(1150, 300)), QColor(Qt::gray));
}
