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
#include "support/grippoint.h"
#include "support/temphome.h"

#include "design/objectdrag.h"
#include "layout/sheetgeometry.h"
#include "platform/numberformat.h"

#include <QSignalSpy>
#include <QTest>
#include <ostream>
#include <sstream>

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
        ASSERT_FALSE(grips.gripRect(grip).isEmpty()) << int(grip);
        const QPoint at = shownPointOf(grips, grip);
        QTest::mousePress(grips.overlay(), Qt::LeftButton, {}, at);
        QTest::mouseMove(grips.overlay(), at + by);
        QTest::mouseRelease(grips.overlay(), Qt::LeftButton, {}, at + by);
    }
    QRectF rectOf(ObjectKind kind, int index) const { return *label.objectRectTwips(kind, index); }

    // Where a user presses to pick an object: the middle of a text's or a picture's own widget,
    // of a line, or of any other object's box (in pixels of the widget that takes the press).
    std::pair<QWidget *, QPoint> bodyOf(ObjectKind kind, int index) const
    {
        if (kind == ObjectKind::Text || kind == ObjectKind::Picture) {
            QWidget *w = canvas->objectWidget(kind, index);
            return {w, QPoint(w->width() / 2, w->height() / 2)};
        }
        const QPointF c = rectOf(kind, index).center();
        return {canvas, pixelOf(float(c.x()), float(c.y()))};
    }
    // A click on the object's body: it is picked and carries the grips.
    void pick(ObjectKind kind, int index)
    {
        const auto [w, at] = bodyOf(kind, index);
        QTest::mousePress(w, Qt::LeftButton, {}, at);
        QTest::mouseRelease(w, Qt::LeftButton, {}, at);
    }
    // One gesture: a press on a grip (or, with -1, on the object's body), the pointer through
    // `path` (offsets from the press, pixels) and the release at its last point.
    void gesture(ObjectKind kind, int index, int grip, const QList<QPoint> &path)
    {
        QWidget *target = grips.overlay();
        QPoint at;
        if (grip < 0) {
            std::tie(target, at) = bodyOf(kind, index);
        } else {
            ASSERT_TRUE(grips.isGripShown(GripControl::Grip(grip))) << grip;
            at = shownPointOf(grips, GripControl::Grip(grip));
        }
        const QPoint start = target->mapTo(canvas, at);
        QTest::mousePress(target, Qt::LeftButton, {}, at);
        ASSERT_EQ(grips.attachedControl(), canvas->objectWidget(kind, index));
        for (const QPoint &p : path)
            QTest::mouseMove(canvas, start + p);
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, start + path.last());
    }
    // A fresh label with one new object of a kind, where the tool puts it.
    void createOnly(ObjectKind kind)
    {
        label.clearDesign();
        grips.releaseControls();
        switch (kind) {
        case ObjectKind::Text: createTextObject(label, &grips); break;
        case ObjectKind::Barcode: createBarcodeObject(label, &grips); break;
        case ObjectKind::Picture: createPictureObject(label, &grips); break;
        case ObjectKind::Shape: createShapeObject(label, &grips); break;
        case ObjectKind::Line: createLineObject(label, &grips); break;
        }
    }
    // A fresh label with one object of a kind at a place.
    void placeOnly(const ObjectPlace &place, qint16 lineWidth = 3)
    {
        createOnly(place.kind);
        label.updateLine(1, [&](LineObject &o) { o.BorderWidth = lineWidth; });
        setPlace(label, 1, place);
    }
    ObjectPlace placeNow(ObjectKind kind) const { return *placeOf(label, kind, 1); }
};

ObjectPlace box(ObjectKind kind, float left, float top, float width, float height)
{
    ObjectPlace p;
    p.kind = kind;
    p.left = left, p.top = top, p.width = width, p.height = height;
    return p;
}
ObjectPlace line(float x1, float y1, float x2, float y2)
{
    ObjectPlace p;
    p.kind = ObjectKind::Line;
    p.x1 = x1, p.y1 = y1, p.x2 = x2, p.y2 = y2;
    return p;
}
std::string describe(const ObjectPlace &p)
{
    std::ostringstream os;
    if (p.kind == ObjectKind::Line)
        os << "line (" << p.x1 << ", " << p.y1 << ") - (" << p.x2 << ", " << p.y2 << ")";
    else
        os << objectName(p.kind, 1).toStdString() << " " << p.left << ", " << p.top << " " << p.width << " x " << p.height;
    return os.str();
}
const char *gripName(int grip)
{
    static const char *names[] = {"TopLeft", "Top", "TopRight", "Right", "BottomRight", "Bottom", "BottomLeft", "Left"};
    return grip >= 0 && grip < 8 ? names[grip] : "body";
}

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
    // A label of 5953 x 3231 twips, on a canvas of 397 x 215 pixels (5955 x 3225 twips): a box
    // stops at the label's own edges, a line's end on the last pixel the canvas draws.
    const double right = canvas->Width(), bottom = canvas->Height();
    ASSERT_EQ(right, 5953);
    ASSERT_EQ(bottom, 3231);
    const double lastPixelRight = canvas->ScaleWidth() - 15, lastPixelBottom = canvas->ScaleHeight() - 15;
    struct Case {
        ObjectKind kind;
        QPoint by;
        double left, top; // where the object ends
    };
    // A barcode of 1875 x 1560, a shape of 855 x 615, a line from (2700, 900) to (3300, 1500).
    const Case cases[] = {
        {ObjectKind::Barcode, {-600, 0}, 0, 900},   {ObjectKind::Barcode, {600, 0}, right - 1875, 900},
        {ObjectKind::Barcode, {0, -400}, 2700, 0},  {ObjectKind::Barcode, {0, 400}, 2700, bottom - 1560},
        {ObjectKind::Shape, {-600, 0}, 0, 900},     {ObjectKind::Shape, {600, 0}, right - 855, 900},
        {ObjectKind::Shape, {0, -400}, 2700, 0},    {ObjectKind::Shape, {0, 400}, 2700, bottom - 615},
        {ObjectKind::Line, {-600, 0}, 0, 900},      {ObjectKind::Line, {600, 0}, lastPixelRight - 600, 900},
        {ObjectKind::Line, {0, -400}, 2700, 0},     {ObjectKind::Line, {0, 400}, 2700, lastPixelBottom - 600},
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

TEST_F(CanvasPickingTest, EveryGripOfAnObjectOnTheLabelsEdgeIsDrawnAndTakenOnTheCanvas)
{
    // The main window's canvas, with its rounded corners: 5953 x 3231 twips on 397 x 215 pixels.
    canvas->setRadio(20);
    const float w = canvas->Width(), h = canvas->Height();
    const float lastX = canvas->ScaleWidth() - 15, lastY = canvas->ScaleHeight() - 15;
    const ObjectPlace places[] = {
        line(0, 1500, 1500, 1500),             // a level line dragged to the left edge
        line(lastX - 1500, 1500, lastX, 1500), // and to the right one
        line(0, 0, lastX, lastY),              // from corner to corner
        line(lastX, 0, 0, lastY),              // the other diagonal
        line(0, 0, 360, 200),                  // a new line from the tool
        line(600, 0, 600, lastY),              // upright, from the top edge to the bottom one
        box(ObjectKind::Shape, 0, 0, 855, 615),
        box(ObjectKind::Shape, w - 855, h - 615, 855, 615),
        box(ObjectKind::Text, w - 495, 0, 495, 255),
        box(ObjectKind::Barcode, 0, h - 1560, 1875, 1560),
        box(ObjectKind::Picture, w - 735, h - 495, 735, 495),
        box(ObjectKind::Shape, 0, 0, w, h),    // the whole label
    };
    const QRegion shownArea = canvas->mask().intersected(canvas->rect());
    for (const ObjectPlace &place : places) {
        placeOnly(place);
        pick(place.kind, 1);
        ASSERT_EQ(grips.attachedControl(), canvas->objectWidget(place.kind, 1)) << describe(place);
        for (int g = 0; g < GripControl::GripCount; ++g) {
            const QRect r = grips.gripRect(GripControl::Grip(g));
            EXPECT_TRUE(QRegion(r).subtracted(shownArea).isEmpty()) << describe(place) << ": " << gripName(g);
            EXPECT_EQ(canvas->childAt(r.center()), grips.overlay()) << describe(place) << ": " << gripName(g);
            EXPECT_FALSE(grips.deleteMarkRect().intersects(r)) << describe(place) << ": " << gripName(g);
        }
    }

    // A press on an end's grip takes that end alone, wherever the end lies on the label.
    struct Case {
        ObjectPlace start;
        GripControl::Grip grip;
        QPoint by;
        ObjectPlace expected;
    };
    const Case cases[] = {
        {line(0, 1500, 1500, 1500), GripControl::Left, {10, 0}, line(150, 1500, 1500, 1500)},
        {line(0, 1500, 1500, 1500), GripControl::TopLeft, {10, -4}, line(150, 1440, 1500, 1500)},
        {line(lastX - 1500, 1500, lastX, 1500), GripControl::Right, {-10, 0}, line(lastX - 1500, 1500, lastX - 150, 1500)},
        {line(0, 0, lastX, lastY), GripControl::TopLeft, {10, 10}, line(150, 150, lastX, lastY)},
        {line(0, 0, lastX, lastY), GripControl::BottomRight, {-10, -10}, line(0, 0, lastX - 150, lastY - 150)},
        {line(lastX, 0, 0, lastY), GripControl::TopRight, {-10, 10}, line(lastX - 150, 150, 0, lastY)},
        {line(0, 0, 360, 200), GripControl::TopLeft, {10, 10}, line(150, 150, 360, 200)},
        {line(600, 0, 600, lastY), GripControl::Bottom, {0, -10}, line(600, 0, 600, lastY - 150)},
        {box(ObjectKind::Shape, 0, 0, w, h), GripControl::BottomRight, {-10, -10}, box(ObjectKind::Shape, 0, 0, w - 150, h - 150)},
    };
    for (const Case &c : cases) {
        placeOnly(c.start);
        pick(c.start.kind, 1);
        gesture(c.start.kind, 1, c.grip, {c.by});
        EXPECT_EQ(placeNow(c.start.kind), c.expected) << describe(c.start) << ": " << gripName(c.grip) << " gave "
                                                      << describe(placeNow(c.start.kind));
    }
}

TEST_F(CanvasPickingTest, OnASmallLabelEachGripIsTakenWhereItShowsAndNoGripPressDeletes)
{
    // On a 10 x 5 mm label (38 x 19 pixels) the grips of a new object crowd together, and so
    // do those of a new line from the tool in the rounded corner of the usual label: a press
    // where a grip shows takes that grip, the "Del" mark never lies over one, and no press on
    // any pixel of any grip deletes the object.
    canvas->setRadio(20);
    struct Case {
        ObjectKind kind;
        double widthMm, heightMm;
    };
    const Case cases[] = {
        {ObjectKind::Text, 10, 5},  {ObjectKind::Barcode, 10, 5}, {ObjectKind::Picture, 10, 5},
        {ObjectKind::Shape, 10, 5}, {ObjectKind::Line, 10, 5},    {ObjectKind::Line, 105, 57},
    };
    QSignalSpy deletes(&grips, &GripControl::deleteRequested);
    for (const Case &c : cases) {
        SCOPED_TRACE(describe(ObjectPlace{c.kind}) + " on " + std::to_string(c.widthMm) + " mm");
        canvas->setSize(SheetGeometry::canvasSideTwips(c.widthMm), SheetGeometry::canvasSideTwips(c.heightMm));
        createOnly(c.kind);
        const ObjectPlace start = placeNow(c.kind);
        pick(c.kind, 1);
        ASSERT_EQ(grips.attachedControl(), canvas->objectWidget(c.kind, 1));
        for (int g = 0; g < GripControl::GripCount; ++g) {
            const auto grip = GripControl::Grip(g);
            if (!grips.isGripShown(grip))
                continue;
            // One pixel inwards on each side the grip holds, away from the label's edges.
            const DragSides sides = DragSides::ofGrip(g);
            const QPoint by(sides.left ? 1 : sides.right ? -1 : 0, sides.top ? 1 : sides.bottom ? -1 : 0);
            gesture(c.kind, 1, g, {by});
            EXPECT_EQ(placeNow(c.kind), draggedPlace(start, sides, QPointF(by) * 15, canvas->dragLimits()))
                << gripName(g) << " gave " << describe(placeNow(c.kind));
            setPlace(label, 1, start);
            pick(c.kind, 1);
        }
        for (const QRect &r : grips.gripRects())
            EXPECT_FALSE(grips.deleteMarkRect().intersects(r));
        clickEveryGripPixel(grips);
        EXPECT_EQ(deletes.count(), 0);
        EXPECT_EQ(placeNow(c.kind), start);
    }
    // The new line's Left grip, pressed at its middle, moves the left end alone.
    pick(ObjectKind::Line, 1);
    const ObjectPlace start = placeNow(ObjectKind::Line);
    const QPoint left = grips.gripRect(GripControl::Left).center();
    QTest::mousePress(grips.overlay(), Qt::LeftButton, {}, left);
    QTest::mouseMove(canvas, left + QPoint(3, 0));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, left + QPoint(3, 0));
    EXPECT_EQ(placeNow(ObjectKind::Line), line(start.x1 + 45, start.y1, start.x2, start.y2));
}

TEST_F(CanvasPickingTest, ADragThatEndsWhereItBeganLeavesTheObjectExactlyAsItWas)
{
    // Sizes of no whole number of pixels; lines level, drawn from their far end, upright.
    const ObjectPlace places[] = {
        box(ObjectKind::Text, 1000, 700, 1000, 700),    box(ObjectKind::Barcode, 1000, 700, 1000, 700),
        box(ObjectKind::Picture, 1000, 700, 1000, 700), box(ObjectKind::Shape, 1000, 700, 1000, 700),
        line(1500, 1500, 4500, 1500),                   line(3000, 1500, 1500, 750),
        line(2000, 600, 2000, 2400),
    };
    // Down and back; past the opposite side and back; out past every edge of the label and back.
    const QList<QList<QPoint>> paths = {
        {{0, 12}, {0, 0}},
        {{150, 0}, {0, 0}},
        {{12, 8}, {-400, -300}, {400, 300}, {-150, 0}, {0, 0}},
    };
    for (const ObjectPlace &place : places)
        for (int handle = -1; handle < GripControl::GripCount; ++handle)
            for (const QList<QPoint> &path : paths) {
                placeOnly(place, 5);
                pick(place.kind, 1);
                gesture(place.kind, 1, handle, path);
                EXPECT_EQ(placeNow(place.kind), place) << describe(place) << ", " << gripName(handle) << " through "
                                                       << path.size() << " points, gave " << describe(placeNow(place.kind));
            }
}

TEST_F(CanvasPickingTest, AGripOfOneEndMovesThatEndAloneWhateverTheOrderOfTheEnds)
{
    struct Case {
        ObjectPlace start;
        GripControl::Grip grip;
        QPoint by;
        ObjectPlace expected;
    };
    const Case cases[] = {
        // Upright: each grip of the bottom row stands for the bottom end, of the top row for the top one.
        {line(2000, 600, 2000, 2400), GripControl::BottomLeft, {-12, 8}, line(2000, 600, 1820, 2520)},
        {line(2000, 600, 2000, 2400), GripControl::Bottom, {-12, 8}, line(2000, 600, 2000, 2520)},
        {line(2000, 600, 2000, 2400), GripControl::BottomRight, {12, 8}, line(2000, 600, 2180, 2520)},
        {line(2000, 600, 2000, 2400), GripControl::TopRight, {5, -4}, line(2075, 540, 2000, 2400)},
        {line(2000, 2400, 2000, 600), GripControl::BottomLeft, {-12, 8}, line(1820, 2520, 2000, 600)},
        {line(2000, 2400, 2000, 600), GripControl::TopLeft, {-12, -8}, line(2000, 2400, 1820, 480)},
        // A side's middle grip on an upright line holds both ends: the line moves across.
        {line(2000, 600, 2000, 2400), GripControl::Left, {-6, 2}, line(1910, 600, 1910, 2400)},
        // Level: the left column stands for the left end, the right column for the right one.
        {line(1500, 1500, 3000, 1500), GripControl::TopLeft, {-4, -6}, line(1440, 1410, 3000, 1500)},
        {line(1500, 1500, 3000, 1500), GripControl::BottomLeft, {-4, 6}, line(1440, 1590, 3000, 1500)},
        {line(1500, 1500, 3000, 1500), GripControl::BottomRight, {4, 6}, line(1500, 1500, 3060, 1590)},
        {line(1500, 1500, 3000, 1500), GripControl::Left, {-4, -6}, line(1440, 1500, 3000, 1500)},
        {line(1500, 1500, 3000, 1500), GripControl::Top, {2, -6}, line(1500, 1410, 3000, 1410)},
        {line(3000, 1500, 1500, 1500), GripControl::TopLeft, {-4, -6}, line(3000, 1500, 1440, 1410)},
        {line(3000, 1500, 1500, 1500), GripControl::Right, {4, 3}, line(3060, 1500, 1500, 1500)},
        // An end pulled past the other keeps following the pointer.
        {line(1500, 1500, 3000, 1500), GripControl::Left, {150, 0}, line(3750, 1500, 3000, 1500)},
    };
    for (const Case &c : cases) {
        placeOnly(c.start);
        pick(ObjectKind::Line, 1);
        gesture(ObjectKind::Line, 1, c.grip, {c.by});
        EXPECT_EQ(placeNow(ObjectKind::Line), c.expected) << describe(c.start) << ": " << gripName(c.grip) << " gave "
                                                          << describe(placeNow(ObjectKind::Line));
    }
}

TEST_F(CanvasPickingTest, NoDragEndsPastTheLabelsEdgeAtAnyZoomAndThePanelShowsWhatIsStored)
{
    window.resize(1800, 1000);
    const auto shownAsStored = [](float v) {
        const auto back = numfmt::parseUserNumber(numfmt::formatSingle(v));
        return back && float(*back) == v;
    };
    for (double zoom : {1.0, 0.75, 1.5, 2.0}) {
        // 105 x 57 mm: 5952,76 x 3231,50 twips at zoom 1, no whole number of pixels.
        const float w = float(SheetGeometry::canvasSideTwips(105) * zoom);
        const float h = float(SheetGeometry::canvasSideTwips(57) * zoom);
        canvas->setSize(w, h);
        ASSERT_EQ(canvas->Width(), w);
        const double lastX = canvas->ScaleWidth() - 15, lastY = canvas->ScaleHeight() - 15;
        const float z = float(zoom);
        const ObjectPlace places[] = {
            box(ObjectKind::Text, 1000 * z, 700 * z, 1000 * z, 700 * z),
            box(ObjectKind::Barcode, 1000 * z, 700 * z, 1000.5f * z, 700.25f * z),
            box(ObjectKind::Picture, 1000 * z, 700 * z, 1000 * z, 700 * z),
            box(ObjectKind::Shape, 1000.3f * z, 700 * z, 1000.7f * z, 700 * z),
            line(1500 * z, 750 * z, 3000 * z, 1500 * z),
            line(3000 * z, 1500 * z, 1500 * z, 1500 * z),
        };
        const QPoint out[] = {{-1, -1}, {0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}};
        for (const ObjectPlace &place : places)
            for (int handle = -1; handle < GripControl::GripCount; ++handle)
                for (int direction = 0; direction < 8; ++direction) {
                    if (handle >= 0 && direction != handle)
                        continue; // a grip is pulled out past its own sides
                    placeOnly(place);
                    pick(place.kind, 1);
                    gesture(place.kind, 1, handle, {out[direction] * 1000});
                    const ObjectPlace p = placeNow(place.kind);
                    const std::string what = "zoom " + std::to_string(zoom) + ", " + describe(place) + ", "
                        + gripName(handle) + " to " + std::to_string(direction) + ": " + describe(p);
                    if (p.kind == ObjectKind::Line) {
                        for (float x : {p.x1, p.x2})
                            EXPECT_TRUE(x >= 0 && x <= lastX) << what;
                        for (float y : {p.y1, p.y2})
                            EXPECT_TRUE(y >= 0 && y <= lastY) << what;
                        EXPECT_TRUE(std::min(p.x1, p.x2) == 0 || std::max(p.x1, p.x2) == lastX || out[direction].x() == 0
                                    || (handle >= 0 && !DragSides::ofGrip(handle).left && !DragSides::ofGrip(handle).right))
                            << what << ": stops on the edge";
                    } else {
                        EXPECT_GE(p.left, 0) << what;
                        EXPECT_GE(p.top, 0) << what;
                        EXPECT_LE(double(p.left) + p.width, w) << what;
                        EXPECT_LE(double(p.top) + p.height, h) << what;
                        if (out[direction].x() > 0)
                            EXPECT_GT(double(p.left) + p.width, w - 0.002) << what << ": stops on the edge";
                        if (out[direction].y() > 0)
                            EXPECT_GT(double(p.top) + p.height, h - 0.002) << what << ": stops on the edge";
                    }
                    for (float v : {p.left, p.top, p.width, p.height, p.x1, p.y1, p.x2, p.y2})
                        EXPECT_TRUE(shownAsStored(v)) << what << ": " << v;
                    const QList<std::pair<const char *, float>> rows = p.kind == ObjectKind::Line
                        ? QList<std::pair<const char *, float>>{{"X1", p.x1}, {"Y1", p.y1}, {"X2", p.x2}, {"Y2", p.y2}}
                        : QList<std::pair<const char *, float>>{{"Left", p.left}, {"Top", p.top}, {"Width", p.width}, {"Height", p.height}};
                    for (const auto &[title, value] : rows)
                        EXPECT_EQ(shown(QString::fromLatin1(title)), numfmt::formatSingle(value)) << what << ": " << title;
                }
    }
}

TEST_F(CanvasPickingTest, TheLeftHandGripsStopAtTheLabelsLeftEdge)
{
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Barcode, ObjectKind::Picture, ObjectKind::Shape})
        for (GripControl::Grip grip : {GripControl::Left, GripControl::TopLeft, GripControl::BottomLeft}) {
            placeOnly(box(kind, 1500, 900, 855, 615));
            pick(kind, 1);
            gesture(kind, 1, grip, {{-420, 0}});
            EXPECT_EQ(placeNow(kind), box(kind, 0, 900, 2355, 615)) << gripName(grip) << " gave " << describe(placeNow(kind));
        }
}
