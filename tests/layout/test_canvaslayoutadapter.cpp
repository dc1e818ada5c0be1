// The layout pane on the real design canvas: typing a label size resizes the canvas to the
// label's real size and centres it in its container; the rescaler reads its factors.
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "layout/layoutpane.h"
#include "layout/designzoom.h"
#include "layout/objectrescaler.h"
#include "layout/sheetgeometry.h"
#include "layout/canvaslayoutadapter.h"
#include "app/workspace.h"
#include "platform/editspin.h"
#include "support/temphome.h"

#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// Fixture that puts a 900 by 420 container holding the real DesignCanvas above the LayoutPane in
// one window. Members are built in declaration order, so the container exists before the canvas is
// parented to it, and the geometry exists before the pane takes it.
class PaneOnCanvasTest : public TempHomeTest
{
protected:
    QWidget window;
    QWidget *container = new QWidget(&window);
    DesignCanvas *canvas = new DesignCanvas(container);
    MainLabel label;
    SheetGeometry geometry;
    LayoutPane *form = new LayoutPane(geometry, &window);
    int scrollRuns = 0;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        auto *box = new QVBoxLayout(&window);
        box->setContentsMargins(0, 0, 0, 0);
        // A fixed pixel size gives the centring known numbers: at 15 twips per pixel the container
        // is 13500 by 6300 twips.
        container->setFixedSize(900, 420);
        box->addWidget(container);
        box->addWidget(form);
        canvas->setMainLabel(&label);
        form->setMainLabel(&label);
        CanvasLayoutAdapter *adapter = form->setDesignCanvas(canvas, container);
        ASSERT_NE(adapter, nullptr);
        // Replacing the adapter's refresher lets the test count scroll-range refreshes in
        // scrollRuns.
        adapter->scrollRangeRefresher = [this] { ++scrollRuns; };
        // The start sheet is written and chosen before the window is shown, so the canvas has its
        // first size when it is first shown.
        form->writeStartSheet();
        form->onCatalogueRowChosen();
        window.show();
        QApplication::setActiveWindow(&window);
        // After exposure the canvas has been shown and holds a nonzero reference size, which the
        // rescaler test asserts.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    // Centre in twips, worked in double and then cast to float to match the exact comparisons: for
    // a height of 3231.496 the top is (6300 − 3231.496) / 2 ≈ 1534.25.
    float centredTop() const { return static_cast<float>((420.0 * 15 - canvas->Height()) / 2); }
    float centredLeft() const { return static_cast<float>((900.0 * 15 - canvas->Width()) / 2); }
};

} // namespace

TEST_F(PaneOnCanvasTest, StartSheetSizesAndCentresTheCanvas)
{
    EXPECT_EQ(canvas->Height(), 3231.49609375f);
    EXPECT_EQ(canvas->Width(), 5952.755859375f);
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(canvas->Left(), centredLeft());
    // The pixel height follows the twip height at 15 twips per pixel: 3231.496 / 15 ≈ 215.4,
    // rounded to 215.
    EXPECT_EQ(canvas->height(), qRound(3231.49609375 / 15));
}

TEST_F(PaneOnCanvasTest, TypingResizesAndRecentres)
{
    form->labelHeightEdit()->setFocus();
    form->labelHeightEdit()->selectAll();
    // The comma is the decimal mark: 21.2 mm × 1440 / 25.4 ≈ 1201.89 twips, and 38 mm gives
    // 2154.33 below.
    QTest::keyClicks(form->labelHeightEdit(), QStringLiteral("21,2"));
    EXPECT_EQ(canvas->Height(), 1201.8897705078125f);
    EXPECT_EQ(canvas->Top(), centredTop());
    // In pixels the canvas centre must land within one pixel of 210, half the container's 420.
    EXPECT_NEAR(canvas->y() + canvas->height() / 2.0, 210, 1.0);

    form->labelWidthEdit()->setFocus();
    form->labelWidthEdit()->selectAll();
    QTest::keyClicks(form->labelWidthEdit(), QStringLiteral("38"));
    EXPECT_EQ(canvas->Width(), 2154.330810546875f);
    EXPECT_EQ(canvas->Left(), centredLeft());
    EXPECT_NEAR(canvas->x() + canvas->width() / 2.0, 450, 1.0);
}

TEST_F(PaneOnCanvasTest, RescalerReadsTheCanvasFactorsAndZoomRefreshesScrollRanges)
{
    ASSERT_GT(canvas->referenceWidth(), 0); // shown: factors follow the size from now on
    label.createShape(1);
    label.updateShape(1, [](ShapeObject &o) { o.Left = 600; });
    // 52,5 mm is half of the shown width of 5952.756 twips, so the width factor against the
    // reference comes out near 0.5.
    form->labelWidthEdit()->setText(QStringLiteral("52,5"));
    const float w = canvas->ScaleFactorWidth();
    EXPECT_NEAR(w, 0.5f, 0.01f);
    form->rescaler().RescaleObjectsToCanvas();
    // Rescaling multiplies Left by the width factor: 600 × 0.5 ≈ 300.
    EXPECT_EQ(label.shapeObject(1)->Left, 600.0f * w);
    EXPECT_EQ(form->rescaler().objectCount(ObjectKind::Shape), QStringLiteral("1"));

    form->zoom().designZoomFactor = QStringLiteral("2");
    const float h = canvas->Height();
    // With the factor "2", clicking zoom-in doubles Height, recentres the canvas and runs the
    // adapter's scroll refresher exactly once.
    QTest::mouseClick(form->zoomInButton(), Qt::LeftButton);
    EXPECT_EQ(canvas->Height(), 2 * h);
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(scrollRuns, 1);
}
