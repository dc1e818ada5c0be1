// The design zoom: "2x" and "x" scale the canvas and the objects the last project load
// re-created, and alternate.
#include "design/mainlabel.h"
#include "fakecanvas.h"
#include "layout/designzoom.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "support/temphome.h"

#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

TEST(DesignZoom, ReadsTheNumberTheFactorBeginsWith)
{
    // readFactor takes the leading number: spaces are skipped (" 1 .5" gives 1.5), a comma ends it
    // ("1,5" gives 1), trailing text is ignored ("1.5x2" gives 1.5, "1.2.3" gives 1.2), and text
    // without a leading number gives 0.
    const std::pair<const char *, double> cases[] = {
        {"0", 0},    {"1.5", 1.5}, {"1,5", 1},  {"2", 2},       {"0.75", 0.75}, {" 1 .5", 1.5},
        {"abc", 0},  {"", 0},      {".5", 0.5}, {"1.5x2", 1.5}, {"-2", -2},     {"1.2.3", 1.2},
    };
    for (const auto &[text, value] : cases)
        EXPECT_DOUBLE_EQ(DesignZoom::readFactor(QString::fromUtf8(text)), value) << text;
}

namespace {

// Fixture on the FakeCanvas, so sizes and the order of writes are plain numbers. zoom refers into
// form, which is valid because form is declared before it.
class ZoomTest : public TempHomeTest
{
protected:
    MainLabel label;
    FakeCanvas canvas;
    SheetGeometry geometry;
    LayoutPane form{geometry};
    DesignZoom &zoom = form.zoom();

    void SetUp() override
    {
        TempHomeTest::SetUp();
        form.setCanvas(&canvas);
        form.setMainLabel(&label);
        // These sizes are set without marking the fake shown, so its reference sizes stay 0 and
        // its scale factors stay 1.
        canvas.height = 3231.49609375f;
        canvas.width = 5952.755859375f;
    }
    // What the project loader leaves: the objects and the last index of each kind.
    void loadProject()
    {
        // Three texts at Left 100, 200 and 300, each 600 by 300, and a barcode with narrow width
        // 3. The last indices and the flag "1" are what mark them as loaded.
        for (int i : {1, 2, 3}) {
            label.createText(i);
            label.updateText(i, [i](TextObject &o) { o.Left = 100.0f * i, o.Top = 10, o.Width = 600, o.Height = 300; });
            zoom.lastLoadedIndex(ObjectKind::Text) = QString::number(i);
        }
        label.createBarcode(1);
        label.updateBarcode(1, [](BarcodeObject &o) { o.barNarrowWidth = 3; });
        zoom.lastLoadedIndex(ObjectKind::Barcode) = QStringLiteral("1");
        zoom.projectLoadedFlag = QStringLiteral("1");
    }
};

} // namespace

TEST_F(ZoomTest, CanvasAloneBeforeAnyProject)
{
    label.createShape(1);
    // There is a shape but no project flag, so only the canvas scales: 3231.496 × 2 = 6462.992 and
    // 5952.756 × 2 = 11905.512.
    zoom.designZoomFactor = QStringLiteral("2");
    QTest::mouseClick(form.zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(canvas.height, 6462.9921875f);
    EXPECT_EQ(canvas.width, 11905.51171875f);
    // The fake container is 9000 twips high, so the top becomes (9000 − 6462.992) / 2 ≈ 1268.5.
    EXPECT_EQ(canvas.top, static_cast<float>((canvas.innerHeight - canvas.height) / 2.0));
    EXPECT_EQ(canvas.left, static_cast<float>((canvas.innerWidth - canvas.width) / 2.0));
    EXPECT_EQ(canvas.log, (QStringList{"height", "width", "top", "left"}));
    EXPECT_EQ(canvas.scrollRefreshes, 1);
    // The shape is left as created, equal to a default ShapeObject with Visible set.
    EXPECT_EQ(*label.shapeObject(1), [] { ShapeObject s; s.Visible = true; return s; }());
    EXPECT_FALSE(form.zoomInButton()->isEnabled());
    EXPECT_TRUE(form.zoomOutButton()->isEnabled());

    // "2x" stays off until "x" was pressed.
    EXPECT_FALSE(zoom.zoomIn());
    QTest::mouseClick(form.zoomOutButton(), Qt::LeftButton);
    EXPECT_EQ(canvas.height, 3231.49609375f);
    EXPECT_EQ(canvas.width, 5952.755859375f);
    EXPECT_TRUE(form.zoomInButton()->isEnabled());
    EXPECT_FALSE(form.zoomOutButton()->isEnabled());
}

TEST_F(ZoomTest, LoadedObjectsScaleAndComeBack)
{
    loadProject();
    // Index 4 lies past the last loaded index "3", so the zoom never touches it.
    label.createText(4); // created after the load: never scaled
    const TextObject fourth = *label.textObject(4);
    label.createLine(1);
    label.updateLine(1, [](LineObject &o) { o.X1 = 10, o.Y1 = 20, o.X2 = 30, o.Y2 = 40; });
    zoom.lastLoadedIndex(ObjectKind::Line) = QStringLiteral("1");
    zoom.designZoomFactor = QStringLiteral("1.5");

    // At 1.5, Left 100·i becomes 150·i, Top 10 becomes 15, and 600 by 300 becomes 900 by 450.
    ASSERT_TRUE(zoom.zoomIn());
    for (int i : {1, 2, 3}) {
        const TextObject &t = *label.textObject(i);
        EXPECT_EQ(t.Left, 150.0f * i);
        EXPECT_EQ(t.Top, 15);
        EXPECT_EQ(t.Width, 900);
        EXPECT_EQ(t.Height, 450);
        EXPECT_EQ(t.font.size, 8.25); // fonts keep their size
    }
    // 3 × 1.5 = 4.5, which rounds half to even, giving 4.
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 4); // 4,5 to the even neighbour
    EXPECT_EQ(label.barcodeObject(1)->barHeight, 800);
    EXPECT_EQ(*label.textObject(4), fourth);
    const LineObject &l = *label.lineObject(1);
    EXPECT_EQ(l.X1, 15);
    EXPECT_EQ(l.Y1, 30);
    EXPECT_EQ(l.X2, 45);
    EXPECT_EQ(l.Y2, 60);

    // Zooming out divides by the factor: 4 / 1.5 ≈ 2.67 rounds to 3, Left 300 returns to 200, and
    // Y2 60 returns to 40.
    ASSERT_TRUE(zoom.zoomOut());
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 3); // 4 / 1,5 = 2,67
    EXPECT_EQ(label.textObject(2)->Left, 200);
    EXPECT_EQ(label.lineObject(1)->Y2, 40);

    // 5 × 1.5 = 7.5 rounds to the even 8, and 8 / 1.5 ≈ 5.33 rounds back to 5.
    label.updateBarcode(1, [](BarcodeObject &o) { o.barNarrowWidth = 5; });
    zoom.zoomIn();
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 8);
    zoom.zoomOut();
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 5);

    // Templates never change.
    EXPECT_EQ(label.textTemplate(), TextObject{});
    EXPECT_EQ(label.imageTemplate(), ImageObject{});
    EXPECT_EQ(label.lineTemplate(), LineObject{});
}

TEST_F(ZoomTest, GapsInTheLoadedIndicesArePassedOver)
{
    label.createText(1);
    label.createText(3);
    // With the last index at 3 the walk covers indices 1 to 3, and the missing index 2 is skipped
    // rather than created.
    zoom.lastLoadedIndex(ObjectKind::Text) = QStringLiteral("3");
    zoom.designZoomFactor = QStringLiteral("2");
    ASSERT_TRUE(zoom.zoomIn());
    EXPECT_EQ(label.textObject(1)->Width, 990);
    EXPECT_EQ(label.textObject(3)->Width, 990);
    EXPECT_FALSE(label.hasObject(ObjectKind::Text, 2));
}

TEST_F(ZoomTest, AFactorWithACommaReadsAsItsWholePart)
{
    loadProject();
    // "1,5" reads as 1. The sizes stay the same, but the canvas is still recentred and the state
    // flips to zoomed in.
    zoom.designZoomFactor = QStringLiteral("1,5"); // reads as 1
    canvas.top = canvas.left = 0;
    ASSERT_TRUE(zoom.zoomIn());
    EXPECT_EQ(canvas.height, 3231.49609375f);
    EXPECT_EQ(label.textObject(1)->Width, 600);
    EXPECT_NE(canvas.top, 0); // still recentred
    EXPECT_FALSE(zoom.zoomInEnabled());
    EXPECT_TRUE(zoom.zoomOutEnabled());
}

TEST_F(ZoomTest, NoUsableFactorChangesNothing)
{
    loadProject();
    const float h = canvas.height, w = canvas.width;
    // Each of these reads as zero or less (",5" stops at the comma). Neither button writes
    // anything, and both stay enabled.
    for (const char *bad : {"0", "", "abc", "-2", ",5", "0.0"}) {
        zoom.designZoomFactor = QString::fromUtf8(bad);
        QTest::mouseClick(form.zoomInButton(), Qt::LeftButton);
        QTest::mouseClick(form.zoomOutButton(), Qt::LeftButton);
        EXPECT_EQ(canvas.height, h) << bad;
        EXPECT_EQ(canvas.width, w) << bad;
        EXPECT_EQ(label.textObject(1)->Width, 600) << bad;
        EXPECT_TRUE(form.zoomInButton()->isEnabled()) << bad;
        EXPECT_TRUE(form.zoomOutButton()->isEnabled()) << bad;
    }
    EXPECT_TRUE(canvas.log.isEmpty());
    // The start value is "0", and the zoom never writes its own state.
    SheetGeometry g;
    // A fresh pane starts with every zoom state string at "0".
    LayoutPane fresh(g);
    EXPECT_EQ(fresh.zoom().designZoomFactor, QStringLiteral("0"));
    EXPECT_EQ(fresh.zoom().projectLoadedFlag, QStringLiteral("0"));
    EXPECT_EQ(fresh.zoom().lastLoadedIndex(ObjectKind::Line), QStringLiteral("0"));
}

TEST_F(ZoomTest, TheHiddenPickerWritesTheFactor)
{
    ASSERT_NE(form.scalePicker(), nullptr);
    EXPECT_TRUE(form.scalePicker()->isHidden());
    // The picker's four menu actions write 0.75, 1, 1.5 and 2 in order, and the second one is
    // labelled "Actual Size".
    const QList<QAction *> actions = form.scalePicker()->menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    const char *expected[] = {"0.75", "1", "1.5", "2"};
    for (int i = 0; i < 4; ++i) {
        actions[i]->trigger();
        EXPECT_EQ(zoom.designZoomFactor, QString::fromLatin1(expected[i]));
    }
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Actual Size"));
}
