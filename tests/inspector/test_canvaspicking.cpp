// Picking, dragging, editing and deleting on the real design canvas, with mouse events.
#include "design/mainlabel.h"
#include "design/objectfactory.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/designcanvas.h"
#include "app/propertypanelsetup.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"
#include "support/temphome.h"

#include <QTest>

namespace {

class CanvasPickingTest : public TempHomeTest
{
protected:
    QWidget window;
    MainLabel label;
    DesignCanvas *canvas = nullptr;
    PropertyGrid grid;
    GripControl grips;
    std::unique_ptr<PropertyPanel> panel;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        window.resize(700, 400);
        canvas = new DesignCanvas(&window);
        canvas->setSize(5953, 3231);
        canvas->setMainLabel(&label);
        label.canvas = canvas;
        panel = std::make_unique<PropertyPanel>(label, &grid, &grips);
        panel->connectCanvas(canvas);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    QString category() const { return grid.categories().empty() ? QString() : grid.categories().front()->title(); }
    QString shown(const QString &title) const
    {
        PropertyGridRow *row = grid.findItem(title);
        return row ? row->text() : QString();
    }
    QPoint pixelOf(float xTwips, float yTwips) const { return QPoint(int(xTwips / 15), int(yTwips / 15)); }
};

} // namespace

TEST_F(CanvasPickingTest, PressOnATextObjectPicksAndDragsItInOneGesture)
{
    createTextObject(label, &grips);
    label.updateText(1, [](TextObject &o) { o.Left = 300; o.Top = 300; });
    QWidget *text = canvas->objectWidget(ObjectKind::Text, 1);
    ASSERT_NE(text, nullptr);
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(grips.attachedControl(), text);
    EXPECT_EQ(category(), "Text Object");
    const QPoint start = text->mapTo(canvas, QPoint(3, 3));
    QTest::mouseMove(canvas, start + QPoint(20, 10));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + QPoint(20, 10));
    EXPECT_EQ(label.textObject(1)->Left, 600.f);
    EXPECT_EQ(label.textObject(1)->Top, 450.f);
    EXPECT_EQ(shown("Left"), "600");
    EXPECT_EQ(grips.attachedControl(), text) << "the gesture's release is no click on the canvas";
}

TEST_F(CanvasPickingTest, CanvasPressPicksShapeAndLineAndAClickOnEmptyGroundDropsTheGrips)
{
    createShapeObject(label, &grips);
    createLineObject(label, &grips);
    label.updateLine(1, [](LineObject &o) { o.X1 = 3000; o.Y1 = 1500; o.X2 = 4500; o.Y2 = 1500; o.lineGripMode = "horizontal"; });

    QTest::mouseClick(canvas, Qt::LeftButton, {}, pixelOf(400, 300));
    EXPECT_EQ(category(), "Shape Object");
    EXPECT_EQ(grips.attachedControl(), canvas->objectWidget(ObjectKind::Shape, 1));

    QTest::mouseClick(canvas, Qt::RightButton, {}, pixelOf(3750, 1500));
    EXPECT_EQ(category(), "Line Object");
    EXPECT_EQ(grips.attachedMask(), 3);
    EXPECT_EQ(grips.attachedControl(), canvas->objectWidget(ObjectKind::Line, 1));

    QTest::mouseClick(canvas, Qt::LeftButton, {}, pixelOf(5500, 3000));
    EXPECT_EQ(grips.attachedControl(), nullptr);
    EXPECT_EQ(category(), "Line Object") << "the panel stays";
}

TEST_F(CanvasPickingTest, EditingARowRepaintsAndDeleteKeyRemovesTheObject)
{
    createShapeObject(label, &grips);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, pixelOf(400, 300));
    grid.commitText(grid.findItem("Left"), QStringLiteral("1500"));
    EXPECT_EQ(label.shapeObject(1)->Left, 1500.f);
    EXPECT_EQ(canvas->objectWidget(ObjectKind::Shape, 1)->x(), 100);
    EXPECT_EQ(grips.frameRect().left(), 97) << "the grips follow the edited object";

    QTest::keyClick(grips.overlay(), Qt::Key_Delete);
    EXPECT_FALSE(label.hasObject(ObjectKind::Shape, 1));
    EXPECT_EQ(canvas->objectWidget(ObjectKind::Shape, 1), nullptr);
    EXPECT_EQ(grid.rowCount(), 0);
    EXPECT_EQ(grips.attachedControl(), nullptr);
}

TEST(InspectorSetup, PutsTheGridIntoTheFrameAndFollowsTheCanvas)
{
    QWidget window;
    MainLabel label;
    GripControl grips;
    Workspace ws;
    DesignCanvas *canvas = new DesignCanvas(&window);
    canvas->setSize(5953, 3231);
    canvas->setMainLabel(&label);
    CataloguePane pane;
    ws.mainLabel = &label;
    ws.canvas = canvas;
    ws.grips = &grips;
    ws.cataloguePane = &pane;
    Workspace partial;
    EXPECT_EQ(installPropertyPanel(partial, &window), nullptr);

    PropertyPanel *panel = installPropertyPanel(ws, &window);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(ws.propertyPanel, panel);
    auto *grid = pane.propertyPanelFrame->findChild<PropertyGrid *>(QStringLiteral("PropertyGrid1"));
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid, panel->grid());

    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    createShapeObject(label, &grips);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20, 15));
    EXPECT_EQ(grid->findItem(QStringLiteral("Name"))->text(), "Shape(1)");
}
