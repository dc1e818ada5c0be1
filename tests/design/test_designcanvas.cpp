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
#include <QScreen>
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

TEST(DesignCanvas, TheFactorsAtASizeAreTheOnesAResizeThereReports)
{
    // Before showing, the factors as they stand.
    DesignCanvas unshown;
    unshown.setSize(3000, 1500);
    EXPECT_EQ(unshown.scaleFactorWidthAt(9000), unshown.ScaleFactorWidth());
    EXPECT_EQ(unshown.scaleFactorHeightAt(1), unshown.ScaleFactorHeight());

    // Sizes between whole pixels, beyond the longest side, below nothing; with a border.
    ShownCanvas s(5952.756f, 3231.496f);
    DesignCanvas &canvas = *s.canvas;
    const float sides[] = {5952.756f, 2154.331f, 16838.2f, 11905.51f, 6462.992f, 7.4f, 7.6f, 0, -20, 90000};
    for (short border : {0, 1}) {
        canvas.setBorderStyle(border);
        for (float width : sides)
            for (float height : {3231.496f, 1201.89f, 6462.992f, 22.4f}) {
                SCOPED_TRACE(testing::Message() << width << " x " << height << ", border " << border);
                canvas.setSize(2000, 1000);
                const float w = canvas.scaleFactorWidthAt(width), h = canvas.scaleFactorHeightAt(height);
                canvas.setSize(width, height);
                EXPECT_EQ(w, canvas.ScaleFactorWidth());
                EXPECT_EQ(h, canvas.ScaleFactorHeight());
            }
    }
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

namespace {
// What the window itself shows: its backing store after Qt's own repaint, read back. Each
// round delivers what the round before posted (show, update, then paint requests).
QImage shownOnScreen(QWidget &window)
{
    for (int round = 0; round < 4; ++round)
        QCoreApplication::processEvents();
    return window.screen()->grabWindow(window.winId()).toImage();
}
} // namespace

TEST(DesignCanvas, ObjectsShownOnAShownCanvasReachTheScreen)
{
    // The canvas paints the box of the objects shown on it, in place of the repaint each
    // object would ask for by itself: an object created on a shown canvas, many created
    // together as an open makes them, and an object made visible again must all show.
    struct Case {
        const char *what;
        int objects;
        bool hiddenFirst;
    };
    for (const Case &c : {Case{"one object", 1, false}, Case{"objects created together", 300, false},
                          Case{"an object shown again", 1, true}}) {
        ShownCanvas s;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.window));
        shownOnScreen(s.window);
        ShapeObject red;
        red.Visible = true;
        red.Top = 600;
        red.Width = 900;
        red.Height = 600;
        red.BackStyle = 1;
        red.BackColor = OleColour(0x0000FF);
        red.BorderStyle = 0;
        for (int i = 1; i <= c.objects; ++i) {
            red.Left = 600 + 15 * (i - 1); // the last one ends 15 pixels further right
            ASSERT_TRUE(s.label.addShape(i, red));
        }
        const int last = c.objects;
        const QPoint centre = s.canvas->mapTo(&s.window, s.canvas->objectWidget(ObjectKind::Shape, last)->geometry().center());
        if (c.hiddenFirst) {
            s.label.updateShape(last, [](ShapeObject &o) { o.Visible = false; });
            ASSERT_NE(shownOnScreen(s.window).pixelColor(centre), QColor(Qt::red)) << c.what;
            s.label.updateShape(last, [](ShapeObject &o) { o.Visible = true; });
        }
        EXPECT_EQ(shownOnScreen(s.window).pixelColor(centre), QColor(Qt::red)) << c.what;
        // The right edge of the last object, beyond all the others.
        const QPoint edge = centre + QPoint(28, 0);
        EXPECT_EQ(shownOnScreen(s.window).pixelColor(edge), QColor(Qt::red)) << c.what;
    }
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
    // What the grips do as they drag: the whole offset goes into the label's twips, from
    // where the object was at the drag's first step.
    const auto step = [](QWidget *control, int grip, QPoint offset, bool first) {
        GripDragStep st;
        st.control = control;
        st.grip = grip;
        st.offset = offset;
        st.first = first;
        st.keepInside = true;
        return st;
    };
    s.canvas->dragObject(step(shape, -1, {20, 40}, true));
    s.canvas->dragObject(step(shape, -1, {10, 20}, false));
    EXPECT_EQ(s.label.shapeObject(1)->Left, 150);
    EXPECT_EQ(s.label.shapeObject(1)->Top, 300);
    s.canvas->dragObject(step(shape, GripControl::Right, {-17, 0}, true));
    EXPECT_EQ(s.label.shapeObject(1)->Width, 600);
    EXPECT_EQ(shape->geometry(), QRect(10, 20, 40, 41));

    // A line: its ends move in twips (the widget's margin stays out of them).
    s.label.updateLine(1, [](LineObject &o) { o.Y2 = 195; }); // ends on whole pixels: (0, 0) and (24, 13)
    auto *line = static_cast<LineObjectWidget *>(s.canvas->objectWidget(ObjectKind::Line, 1));
    s.canvas->dragObject(step(line, -1, {100, 50}, true));
    s.canvas->dragObject(step(line, GripControl::BottomRight, {36, 17}, true));
    const LineObject *l = s.label.lineObject(1);
    EXPECT_EQ(l->X1, 1500);
    EXPECT_EQ(l->Y1, 750);
    EXPECT_EQ(l->X2, 2400);
    EXPECT_EQ(l->Y2, 1200);
    EXPECT_TRUE(line->gripHitTestTwips(1950, 975)) << "the middle of the line";
    EXPECT_FALSE(line->gripHitTestTwips(1500, 1200)) << "a corner of its box, off the line";
    EXPECT_EQ(grips.hitTestControl(line, 1950, 975), 1);
}

