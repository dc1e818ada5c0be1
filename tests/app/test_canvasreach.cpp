// A label larger than the design area, in the real main window on a 1920 x 1080 screen: every
// part of it can be brought into sight with the mouse wheel (and Shift with the wheel for
// sideways) or the scroll bars, new objects appear where the user looks, an object picked,
// dragged or edited stays in sight, and a label that fits keeps its centred place untouched.
// Screenshots go to $LINTAVO_SHOTS when it is set.
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/designcanvas.h"
#include "design/mainlabel.h"
#include "design/objectwidgets.h"
#include "design/toolpane.h"
#include "inspector/propertypanel.h"
#include "layout/designzoom.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/documentlauncher.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "platform/gripcontrol.h"
#include "platform/propertygrid.h"
#include "printing/printjob.h"
#include "printing/printwindow.h"
#include "storage/datagrid.h"
#include "support/temphome.h"
#include "support/mainwindowtools.h"

#include <QApplication>
#include <QDockWidget>
#include <QPushButton>
#include <QRegion>
#include <QScrollBar>
#include <QTest>
#include <QTreeWidget>
#include <QWheelEvent>

namespace {

constexpr float kTwipsPerPixel = 15.0f;

// The main window on a 1920 x 1080 screen after New, with a sheet chosen and the default
// brought back, so that the layout pane takes typed sizes.
class CanvasReach : public TempHomeTest
{
protected:
    ScopedScriptedFileDialogs dialogs;
    QuietLauncher launcher;
    std::unique_ptr<MainWindow> window;
    Workspace *ws = nullptr;
    LayoutPane *layout = nullptr;
    DesignCanvas *canvas = nullptr;
    QWidget *area = nullptr;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        window = std::make_unique<MainWindow>();
        window->startUp();
        window->showAtStart(QRect(0, 0, 1920, 1080), false);
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ws = &window->workspace();
        layout = ws->layoutPane;
        canvas = ws->canvas;
        area = ws->canvasContainer;
        ASSERT_TRUE(layout && canvas && area);
        dialogs.answers << documentsRoot() + "/project/big.bar";
        window->dispatch(1001);
        ASSERT_TRUE(window->designSurfaceEnabled());
        ws->cataloguePane->catalogueRowChosen(QStringLiteral("01283"));
        ws->cataloguePane->catalogueRowChosen(QStringLiteral("01278"));
        window->dockPane(3)->raise();
        QApplication::processEvents();
        messages.clear();
    }

    // Types a size into an edit of the layout pane, as the user does.
    void type(FlatEdit *edit, const QString &text)
    {
        edit->selectAll();
        QTest::keyClicks(edit, text);
        QApplication::processEvents();
    }
    void labelSize(const QString &height, const QString &width)
    {
        type(layout->labelHeightEdit(), height);
        type(layout->labelWidthEdit(), width);
    }

    // The part of the canvas the user can see and press, canvas pixels: the area's inside
    // less whatever else lies over the canvas there (the tab strip, scroll bars).
    QRegion seenPart() const
    {
        QRegion seen(area->contentsRect());
        for (QWidget *child : area->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
            if (child != canvas && child->isVisible())
                seen -= child->geometry();
        seen &= canvas->geometry();
        return seen.translated(-canvas->pos());
    }
    bool inSight(const QRect &canvasRect) const { return (QRegion(canvasRect) - seenPart()).isEmpty(); }

    // One notch of the wheel (120: away from the user) over the middle of what is seen,
    // passed from the widget under the pointer to its parents until one takes it, as the
    // window system's wheel events are.
    void wheel(int notch, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        const QPoint at = seenPart().boundingRect().center();
        QWidget *target = canvas->childAt(at);
        if (!target)
            target = canvas;
        const QPointF global = canvas->mapToGlobal(QPointF(at));
        for (QWidget *w = target; w; w = w->parentWidget()) {
            QWheelEvent event(w->mapFromGlobal(global), global, QPoint(), QPoint(0, notch), Qt::NoButton, modifiers,
                              Qt::NoScrollPhase, false);
            QApplication::sendEvent(w, &event);
            if (event.isAccepted() || w->isWindow())
                break;
        }
        QApplication::processEvents();
    }
    // Turns the wheel until the canvas moves no more (five notches a turn, at most 500 turns).
    void wheelToTheEnd(int notch, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        for (int i = 0; i < 500; ++i) {
            const QPoint before = canvas->pos();
            wheel(5 * notch, modifiers);
            if (canvas->pos() == before)
                return;
        }
    }

    // Every corner of the canvas can be brought into sight, one after the other.
    void expectEveryCornerInReach(const std::string &what)
    {
        const int w = canvas->width(), h = canvas->height();
        wheelToTheEnd(120);
        wheelToTheEnd(120, Qt::ShiftModifier);
        EXPECT_TRUE(inSight(QRect(0, 0, 1, 1))) << what << ": top left";
        wheelToTheEnd(-120, Qt::ShiftModifier);
        EXPECT_TRUE(inSight(QRect(w - 1, 0, 1, 1))) << what << ": top right";
        wheelToTheEnd(-120);
        EXPECT_TRUE(inSight(QRect(w - 1, h - 1, 1, 1))) << what << ": bottom right";
        wheelToTheEnd(120, Qt::ShiftModifier);
        EXPECT_TRUE(inSight(QRect(0, h - 1, 1, 1))) << what << ": bottom left";
    }

    // The canvas's place inside "Picture1", which centres it.
    float centredTop() const
    {
        return (float(area->contentsRect().height()) * kTwipsPerPixel - canvas->Height()) / 2.0f;
    }
    float centredLeft() const
    {
        return (float(area->contentsRect().width()) * kTwipsPerPixel - canvas->Width()) / 2.0f;
    }
    QRect objectRect(ObjectKind kind, int index) const
    {
        QWidget *w = canvas->objectWidget(kind, index);
        return w ? w->geometry() : QRect();
    }
};

} // namespace

TEST_F(CanvasReach, EveryPartOfALargeLabelComesIntoSightAtEveryZoom)
{
    struct Size {
        const char *height, *width;
    };
    // A sheet-sized label, the largest the pane takes, a long thin strip and a tall one.
    const Size sizes[] = {{"297", "210"}, {"1000", "1000"}, {"30", "1000"}, {"1000", "30"}};
    for (const Size &size : sizes) {
        labelSize(QString::fromLatin1(size.height), QString::fromLatin1(size.width));
        ASSERT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(QString::fromLatin1(size.height).toDouble()));
        for (const char *factor : {"0.75", "1", "1.5", "2"}) {
            const std::string what = std::string(size.height) + " x " + size.width + " mm at " + factor;
            ws->zoom->designZoomFactor = QString::fromLatin1(factor);
            layout->zoomInButton()->click();
            QApplication::processEvents();
            expectEveryCornerInReach(what);
            // The view moved, the canvas's own place (what a project stores) did not.
            EXPECT_EQ(canvas->Top(), centredTop()) << what;
            EXPECT_EQ(canvas->Left(), centredLeft()) << what;
            layout->zoomOutButton()->click();
            QApplication::processEvents();
        }
        expectEveryCornerInReach(std::string(size.height) + " x " + size.width + " mm");
    }
    shot(*window, "reach-large-label");
}

TEST_F(CanvasReach, ALabelThatFitsKeepsItsCentredLookAndTheWheelLeavesIt)
{
    for (const auto &[height, width] : {std::pair{"57", "105"}, {"150", "180"}, {"21,2", "38"}}) {
        labelSize(QString::fromLatin1(height), QString::fromLatin1(width));
        EXPECT_EQ(canvas->Top(), centredTop()) << height << " x " << width;
        EXPECT_EQ(canvas->Left(), centredLeft()) << height << " x " << width;
        const QRect centred(twipsToPixels(canvas->Left()), twipsToPixels(canvas->Top()), canvas->width(), canvas->height());
        EXPECT_EQ(canvas->geometry(), centred) << height << " x " << width;
        for (QScrollBar *bar : area->findChildren<QScrollBar *>())
            EXPECT_FALSE(bar->isVisible()) << height << " x " << width;
        wheel(-120);
        wheel(120, Qt::ShiftModifier);
        EXPECT_EQ(canvas->geometry(), centred) << height << " x " << width;
        EXPECT_TRUE(inSight(canvas->rect())) << height << " x " << width;
    }
    // New objects keep their places at the corner.
    for (int tool = 1; tool <= 5; ++tool)
        ws->toolPane->runTool(tool);
    const MainLabel &label = *ws->mainLabel;
    EXPECT_EQ(QPointF(label.textObject(1)->Left, label.textObject(1)->Top), QPointF(0, 0));
    EXPECT_EQ(QPointF(label.barcodeObject(1)->Left, label.barcodeObject(1)->Top), QPointF(0, 0));
    EXPECT_EQ(QPointF(label.imageObject(1)->Left, label.imageObject(1)->Top), QPointF(50, 0));
    EXPECT_EQ(QPointF(label.shapeObject(1)->Left, label.shapeObject(1)->Top), QPointF(0, 0));
    const LineObject &line = *label.lineObject(1);
    EXPECT_EQ(QRectF(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2)), QRectF(0, 0, 360, 200));
}

TEST_F(CanvasReach, NewObjectsAppearInSightAndCanBePressed)
{
    labelSize(QStringLiteral("297"), QStringLiteral("1000"));
    ASSERT_FALSE(inSight(QRect(0, 0, 1, 1))) << "the label's corner lies out of sight";
    const QRect seen = seenPart().boundingRect();
    const QPointF corner = QPointF(seen.topLeft()) * kTwipsPerPixel;
    for (int tool = 1; tool <= 5; ++tool)
        ws->toolPane->runTool(tool);
    MainLabel &label = *ws->mainLabel;
    EXPECT_EQ(QPointF(label.textObject(1)->Left, label.textObject(1)->Top), corner);
    EXPECT_EQ(QPointF(label.barcodeObject(1)->Left, label.barcodeObject(1)->Top), corner);
    EXPECT_EQ(QPointF(label.imageObject(1)->Left, label.imageObject(1)->Top), corner + QPointF(50, 0));
    EXPECT_EQ(QPointF(label.shapeObject(1)->Left, label.shapeObject(1)->Top), corner);
    const LineObject &line = *label.lineObject(1);
    EXPECT_EQ(QRectF(QPointF(line.X1, line.Y1), QPointF(line.X2, line.Y2)), QRectF(corner, QSizeF(360, 200)));
    for (ObjectKind kind : {ObjectKind::Text, ObjectKind::Barcode, ObjectKind::Picture, ObjectKind::Shape})
        EXPECT_TRUE(inSight(objectRect(kind, 1))) << int(kind);
    // A line's box holds a margin around its ends; the line itself is what must show.
    EXPECT_TRUE(inSight(QRect(QPoint(twipsToPixels(line.X1), twipsToPixels(line.Y1)),
                              QPoint(twipsToPixels(line.X2), twipsToPixels(line.Y2)))));
    shot(*window, "reach-new-objects");

    // The new text can be pressed, and its rows typed into.
    QWidget *text = canvas->objectWidget(ObjectKind::Text, 1);
    ASSERT_NE(text, nullptr);
    QTest::mousePress(text, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(text, Qt::LeftButton, {}, QPoint(5, 5));
    QApplication::processEvents();
    EXPECT_EQ(ws->grips->attachedControl(), text);
    ASSERT_TRUE(ws->propertyPanel->shownObject().has_value());
    EXPECT_EQ(ws->propertyPanel->shownObject()->kind, ObjectKind::Text);
}

TEST_F(CanvasReach, AnObjectPickedDraggedOrMovedByItsRowsStaysInSight)
{
    labelSize(QStringLiteral("297"), QStringLiteral("210"));
    ws->toolPane->runTool(2);
    MainLabel &label = *ws->mainLabel;
    QWidget *barcode = canvas->objectWidget(ObjectKind::Barcode, 1);
    ASSERT_TRUE(barcode && inSight(barcode->geometry()));

    // Dragged down past the bottom of what is seen: once the button is up, the view follows.
    const QRect seen = seenPart().boundingRect();
    const QPoint grab = barcode->geometry().topLeft() + QPoint(20, 20); // canvas pixels
    const int down = seen.bottom() - barcode->geometry().top() - 10;
    const float topBefore = label.barcodeObject(1)->Top;
    QTest::mousePress(canvas, Qt::LeftButton, {}, grab);
    for (int step = 1; step <= 10; ++step)
        QTest::mouseMove(canvas, grab + QPoint(0, down * step / 10));
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, grab + QPoint(0, down));
    QApplication::processEvents();
    ASSERT_NEAR(label.barcodeObject(1)->Top, topBefore + down * kTwipsPerPixel, 15) << "the drag moved it";
    ASSERT_GT(barcode->geometry().bottom(), seen.bottom()) << "the drag took it past what was seen";
    EXPECT_TRUE(inSight(barcode->geometry())) << "after the drag";

    // A row's edit (the write-back moves the object) sends it far down: the view follows.
    label.updateBarcode(1, [](BarcodeObject &b) { b.Top = 15000; });
    QApplication::processEvents();
    EXPECT_TRUE(inSight(barcode->geometry())) << "after a row's edit";

    // Without grips, at the label's bottom the barcode lies across the top of what is seen;
    // pressing the part in sight picks it and brings the rest into sight.
    ws->grips->releaseControls();
    wheelToTheEnd(-120);
    const int seenTop = seenPart().boundingRect().top();
    const float top = float((seenTop - 50) * kTwipsPerPixel);
    label.updateBarcode(1, [&](BarcodeObject &b) { b.Top = top; });
    QApplication::processEvents();
    const QRegion part = seenPart() & QRegion(barcode->geometry());
    ASSERT_FALSE(part.isEmpty());
    ASSERT_FALSE(inSight(barcode->geometry()));
    const QPoint press = part.boundingRect().center();
    QTest::mousePress(canvas, Qt::LeftButton, {}, press);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, press);
    QApplication::processEvents();
    EXPECT_EQ(ws->grips->attachedControl(), barcode);
    EXPECT_TRUE(inSight(barcode->geometry())) << "after a pick";
    // The object's place is the design's: the view never moved it.
    EXPECT_EQ(label.barcodeObject(1)->Top, top);
}

TEST_F(CanvasReach, AScrolledCanvasLivesThroughResizesSheetsPrintAndOpen)
{
    labelSize(QStringLiteral("297"), QStringLiteral("210"));
    ws->toolPane->runTool(4);
    wheelToTheEnd(-120); // the label's bottom in sight
    const QPoint scrolled = canvas->pos();
    ASSERT_TRUE(inSight(QRect(0, canvas->height() - 1, 1, 1)));

    // A smaller window: the canvas is centred in the new area and still in reach.
    window->resize(1400, 800);
    QApplication::processEvents();
    EXPECT_EQ(canvas->Top(), centredTop());
    expectEveryCornerInReach("a smaller window");
    window->showAtStart(QRect(0, 0, 1920, 1080), false);
    QApplication::processEvents();
    wheelToTheEnd(-120);
    EXPECT_EQ(canvas->pos(), scrolled);

    // Print: the canvas comes back as it was, in the same place on screen.
    DataGrid &grid = *ws->dataGrid;
    grid.resize(71, 2);
    grid.setCell(0, 1, QStringLiteral("Text(1)"));
    for (int r = 1; r <= 70; ++r)
        grid.setCell(r, 0, QString::number(r));
    window->printJob()->startPrintJob();
    ASSERT_NE(window->printJob()->printWindow(), nullptr);
    window->printJob()->printWindow()->close();
    QApplication::processEvents();
    EXPECT_EQ(canvas->pos(), scrolled);
    EXPECT_EQ(canvas->size(), QSize(twipsToPixels(canvas->Width()), twipsToPixels(canvas->Height())));

    // Saved scrolled, the project stores the canvas's centred place, and opens in reach.
    messages.clear();
    window->dispatch(1003);
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    labelSize(QStringLiteral("57"), QStringLiteral("105"));
    dialogs.answers << documentsRoot() + "/project/big.bar";
    window->dispatch(1002);
    QApplication::processEvents();
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(297));
    EXPECT_EQ(canvas->Top(), centredTop());
    expectEveryCornerInReach("opened");

    // A catalogue sheet that fits: the centred look, nothing to scroll.
    ws->cataloguePane->catalogueRowChosen(QStringLiteral("01286"));
    QApplication::processEvents();
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(canvas->pos(), QPoint(twipsToPixels(canvas->Left()), twipsToPixels(canvas->Top())));
    EXPECT_TRUE(inSight(canvas->rect()));
    for (QScrollBar *bar : area->findChildren<QScrollBar *>())
        EXPECT_FALSE(bar->isVisible());
}
