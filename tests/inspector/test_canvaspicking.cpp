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
#include <ostream>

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

    // Presses on an object where the user would (texts and pictures take their own presses,
    // the canvas finds the others), drags by `by` pixels and lets go.
    void dragObject(ObjectKind kind, int index, const QPoint &by)
    {
        QPoint start;
        if (kind == ObjectKind::Text || kind == ObjectKind::Picture) {
            QWidget *w = canvas->objectWidget(kind, index);
            const QPoint local(w->width() / 2, w->height() / 2);
            QTest::mousePress(w, Qt::LeftButton, {}, local);
            start = w->mapTo(canvas, local);
        } else {
            // A line is pressed on its middle; any other object on the middle of its box.
            const QRectF box = *label.objectRectTwips(kind, index);
            start = pixelOf(float(box.center().x()), float(box.center().y()));
            QTest::mousePress(canvas, Qt::LeftButton, {}, start);
        }
        ASSERT_EQ(grips.attachedControl(), canvas->objectWidget(kind, index));
        QTest::mouseMove(canvas, start + by);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + by);
    }
    // Drags one of the grips on show by `by` pixels.
    void dragGrip(GripControl::Grip grip, const QPoint &by)
    {
        const QPoint at = grips.gripRect(grip).center();
        ASSERT_FALSE(grips.gripRect(grip).isEmpty()) << int(grip);
        QTest::mousePress(grips.overlay(), Qt::LeftButton, {}, at);
        QTest::mouseMove(grips.overlay(), at + by);
        QTest::mouseRelease(grips.overlay(), Qt::LeftButton, {}, at + by);
    }
    QRectF rectOf(ObjectKind kind, int index) const { return *label.objectRectTwips(kind, index); }
};

struct LineEnds {
    float x1, y1, x2, y2;
    bool operator==(const LineEnds &) const = default;
};
std::ostream &operator<<(std::ostream &os, const LineEnds &e)
{
    return os << "(" << e.x1 << ", " << e.y1 << ") - (" << e.x2 << ", " << e.y2 << ")";
}
LineEnds endsOf(const LineObject &o) { return {o.X1, o.Y1, o.X2, o.Y2}; }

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

TEST_F(CanvasPickingTest, DraggingALineByItsBodyKeepsItsLengthAndDirection)
{
    createLineObject(label, &grips);
    label.updateLine(1, [](LineObject &o) { o.X1 = 300; o.Y1 = 750; o.X2 = 1800; o.Y2 = 750; });
    for (int drag = 0; drag < 10; ++drag)
        dragObject(ObjectKind::Line, 1, QPoint(10, 10));
    // Each drag moves both ends by 150 twips (10 pixels) across and down, nothing more.
    EXPECT_EQ(endsOf(*label.lineObject(1)), (LineEnds{1800, 2250, 3300, 2250}));
    EXPECT_EQ(grid.findItem(QStringLiteral("X2"))->text(), QStringLiteral("3300"));
}

TEST_F(CanvasPickingTest, EachGripOfALineMovesOnlyTheEndsItHolds)
{
    // A line from (1500, 750) down to (3000, 1500): its first end is the top-left one.
    using G = GripControl;
    struct Case {
        const char *mode;
        LineEnds start;
        G::Grip grip;
        LineEnds afterTenDrags; // each drag is 2 pixels across and 1 down: 30 and 15 twips
    };
    const Case cases[] = {
        {"normal", {1500, 750, 3000, 1500}, G::TopLeft, {1800, 900, 3000, 1500}},
        {"normal", {1500, 750, 3000, 1500}, G::Top, {1500, 900, 3000, 1500}},
        {"normal", {1500, 750, 3000, 1500}, G::TopRight, {1500, 900, 3300, 1500}},
        {"normal", {1500, 750, 3000, 1500}, G::Right, {1500, 750, 3300, 1500}},
        {"normal", {1500, 750, 3000, 1500}, G::BottomRight, {1500, 750, 3300, 1650}},
        {"normal", {1500, 750, 3000, 1500}, G::Bottom, {1500, 750, 3000, 1650}},
        {"normal", {1500, 750, 3000, 1500}, G::BottomLeft, {1800, 750, 3000, 1650}},
        {"normal", {1500, 750, 3000, 1500}, G::Left, {1800, 750, 3000, 1500}},
        // Ends given the other way round: the grips still move the end they sit on.
        {"normal", {3000, 1500, 1500, 750}, G::Right, {3300, 1500, 1500, 750}},
        {"normal", {3000, 1500, 1500, 750}, G::TopLeft, {3000, 1500, 1800, 900}},
        // A level line with its two grips only: one end moves along, the other stays put.
        {"horizontal", {300, 750, 1800, 750}, G::Right, {300, 750, 2100, 750}},
        {"horizontal", {300, 750, 1800, 750}, G::Left, {600, 750, 1800, 750}},
    };
    createLineObject(label, &grips);
    for (const Case &c : cases) {
        label.updateLine(1, [&](LineObject &o) {
            o.X1 = c.start.x1; o.Y1 = c.start.y1; o.X2 = c.start.x2; o.Y2 = c.start.y2;
            o.lineGripMode = QString::fromLatin1(c.mode);
        });
        const QPointF middle = rectOf(ObjectKind::Line, 1).center();
        QTest::mouseClick(canvas, Qt::LeftButton, {}, pixelOf(float(middle.x()), float(middle.y())));
        ASSERT_EQ(grips.attachedControl(), canvas->objectWidget(ObjectKind::Line, 1));
        for (int drag = 0; drag < 10; ++drag)
            dragGrip(c.grip, QPoint(2, 1));
        EXPECT_EQ(endsOf(*label.lineObject(1)), c.afterTenDrags) << c.mode << " grip " << int(c.grip);
    }
}

TEST_F(CanvasPickingTest, AMoveKeepsTheSizeOfEveryKindInTwips)
{
    createTextObject(label, &grips);
    createBarcodeObject(label, &grips);
    createPictureObject(label, &grips);
    createShapeObject(label, &grips);
    // Sizes that are no whole number of pixels (1000 twips is 66,67 pixels).
    const auto place = [](auto &o) { o.Left = 1000; o.Top = 700; o.Width = 1000; o.Height = 700; };
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Barcode, ObjectKind::Picture, ObjectKind::Shape}) {
        // The others out of the way, so that the press finds this one.
        label.updateText(1, [](TextObject &o) { o.Left = 4500; o.Top = 2700; });
        label.updateBarcode(1, [](BarcodeObject &o) { o.Left = 4500; o.Top = 2700; o.Width = 300; o.Height = 300; });
        label.updateImage(1, [](ImageObject &o) { o.Left = 4500; o.Top = 2700; });
        label.updateShape(1, [](ShapeObject &o) { o.Left = 4500; o.Top = 2700; });
        switch (kind) {
        case ObjectKind::Text: label.updateText(1, place); break;
        case ObjectKind::Barcode: label.updateBarcode(1, place); break;
        case ObjectKind::Picture: label.updateImage(1, place); break;
        case ObjectKind::Shape: label.updateShape(1, place); break;
        case ObjectKind::Line: break;
        }
        for (int drag = 0; drag < 10; ++drag)
            dragObject(kind, 1, QPoint(10, 10));
        EXPECT_EQ(rectOf(kind, 1), QRectF(2500, 2200, 1000, 700)) << objectName(kind, 1).toStdString();
    }
}

TEST_F(CanvasPickingTest, BarcodesShapesAndLinesStopAtTheLabelsEdgesFromTheFirstDrag)
{
    // The canvas is 397 x 215 pixels: the label's edges lie at 5955 and 3225 twips.
    const double right = canvas->ScaleWidth(), bottom = canvas->ScaleHeight();
    ASSERT_EQ(right, 5955);
    ASSERT_EQ(bottom, 3225);
    struct Case {
        ObjectKind kind;
        QPoint by;
        double left, top; // where the object ends
    };
    // A barcode of 1875 x 1560, a shape of 855 x 615, a line from (2700, 900) to (3300, 1500);
    // a line's far end stops on the last pixel inside, 15 twips before the edge.
    const Case cases[] = {
        {ObjectKind::Barcode, {-600, 0}, 0, 900},   {ObjectKind::Barcode, {600, 0}, right - 1875, 900},
        {ObjectKind::Barcode, {0, -400}, 2700, 0},  {ObjectKind::Barcode, {0, 400}, 2700, bottom - 1560},
        {ObjectKind::Shape, {-600, 0}, 0, 900},     {ObjectKind::Shape, {600, 0}, right - 855, 900},
        {ObjectKind::Shape, {0, -400}, 2700, 0},    {ObjectKind::Shape, {0, 400}, 2700, bottom - 615},
        {ObjectKind::Line, {-600, 0}, 0, 900},      {ObjectKind::Line, {600, 0}, right - 15 - 600, 900},
        {ObjectKind::Line, {0, -400}, 2700, 0},     {ObjectKind::Line, {0, 400}, 2700, bottom - 15 - 600},
    };
    for (const Case &c : cases) {
        // A fresh session: nothing pressed before, no option left on by an earlier attach.
        label.clearDesign();
        label.gripOptions = GripOptions{};
        grips.setGripBoolOption(false);
        grips.releaseControls();
        switch (c.kind) {
        case ObjectKind::Barcode:
            createBarcodeObject(label, &grips);
            label.updateBarcode(1, [](BarcodeObject &o) { o.Left = 2700; o.Top = 900; });
            break;
        case ObjectKind::Shape:
            createShapeObject(label, &grips);
            label.updateShape(1, [](ShapeObject &o) { o.Left = 2700; o.Top = 900; });
            break;
        default: {
            // As a project's line comes back: no line tool ran in this session.
            LineObject line = label.lineTemplate();
            line.X1 = 2700; line.Y1 = 900; line.X2 = 3300; line.Y2 = 1500;
            line.lineGripMode = QStringLiteral("normal");
            ASSERT_TRUE(label.addLine(1, line));
            break;
        }
        }
        const QSizeF size = rectOf(c.kind, 1).size();
        dragObject(c.kind, 1, c.by);
        EXPECT_EQ(rectOf(c.kind, 1), QRectF(QPointF(c.left, c.top), size))
            << objectName(c.kind, 1).toStdString() << " dragged by " << c.by.x() << ", " << c.by.y();
    }
}
