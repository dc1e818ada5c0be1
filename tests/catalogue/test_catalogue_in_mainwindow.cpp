// The catalogue and the layout pane inside the real main window, driven by the mouse and
// the keyboard as a user drives them: a sheet picked in "Properties" gives the canvas its
// label size and scales the design, "01278" brings both back, and the layout pane's
// edits resize and recentre the canvas as they are typed into.
// Screenshots go to $LINTAVO_SHOTS when it is set.
#include "app/mainwindow.h"
#include "app/workspace.h"
#include "catalogue/cataloguepane.h"
#include "design/toolpane.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "inspector/propertypanel.h"
#include "platform/gripcontrol.h"
#include "platform/numberformat.h"
#include "platform/propertygrid.h"
#include "layout/designzoom.h"
#include "layout/layoutpane.h"
#include "layout/sheetgeometry.h"
#include "platform/documentsfolders.h"
#include "platform/editspin.h"
#include "platform/filedialog.h"
#include "support/temphome.h"
#include "support/mainwindowtools.h"

#include <QApplication>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

namespace {

constexpr float kTwipsPerPixel = 15.0f;

// The main window after start-up and New, the layout pane in front.
class MainWindowCatalogue : public TempHomeTest
{
protected:
    ScopedScriptedFileDialogs dialogs;
    std::unique_ptr<MainWindow> window;
    Workspace *ws = nullptr;
    CataloguePane *props = nullptr;
    LayoutPane *layout = nullptr;
    DesignCanvas *canvas = nullptr;

    void SetUp() override
    {
        TempHomeTest::SetUp();
        ensureDocumentsFolders(messages);
        window = std::make_unique<MainWindow>();
        window->startUp();
        window->resize(1400, 900);
        window->show();
        QApplication::setActiveWindow(window.get());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        ws = &window->workspace();
        props = ws->cataloguePane;
        layout = ws->layoutPane;
        canvas = ws->canvas;
        ASSERT_TRUE(props && layout && canvas);
        dialogs.answers << documentsRoot() + "/project/shop.bar";
        window->dispatch(1001);
        ASSERT_TRUE(window->designSurfaceEnabled());
        window->dockPane(3)->raise();
        QApplication::processEvents();
        messages.clear();
    }

    QTreeWidgetItem *row(const QString &reference) const
    {
        const auto items = props->sheetList->findItems(reference, Qt::MatchExactly, 0);
        return items.size() == 1 ? items.first() : nullptr;
    }
    QPoint rowCentre(const QString &reference) const
    {
        QTreeWidgetItem *item = row(reference);
        if (!item)
            return {};
        props->sheetList->scrollToItem(item);
        return props->sheetList->visualItemRect(item).center();
    }
    // What a mouse click on a row brings.
    void clickRow(const QString &reference)
    {
        const QPoint at = rowCentre(reference);
        ASSERT_FALSE(at.isNull()) << reference.toStdString();
        QTest::mouseClick(props->sheetList->viewport(), Qt::LeftButton, {}, at);
        QApplication::processEvents();
    }
    // What a double click on a row brings, in the order the window system delivers it:
    // press and release (the first click, handled before the second arrives), then the
    // double-click event in place of the second press, and its release.
    void doubleClickRow(const QString &reference)
    {
        const QPoint at = rowCentre(reference);
        ASSERT_FALSE(at.isNull()) << reference.toStdString();
        QWidget *viewport = props->sheetList->viewport();
        const QPointF local(at);
        const QPointF global(viewport->mapToGlobal(at));
        auto send = [&](QEvent::Type type, Qt::MouseButtons buttons) {
            QMouseEvent e(type, local, global, Qt::LeftButton, buttons, Qt::NoModifier);
            QApplication::sendEvent(viewport, &e);
        };
        send(QEvent::MouseButtonPress, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QApplication::processEvents();
        send(QEvent::MouseButtonDblClick, Qt::LeftButton);
        send(QEvent::MouseButtonRelease, Qt::NoButton);
        QApplication::processEvents();
    }
    // The canvas's place inside "Picture1", which centres it.
    float centredTop() const
    {
        return (float(ws->canvasContainer->contentsRect().height()) * kTwipsPerPixel - canvas->Height()) / 2.0f;
    }
    float centredLeft() const
    {
        return (float(ws->canvasContainer->contentsRect().width()) * kTwipsPerPixel - canvas->Width()) / 2.0f;
    }
};

} // namespace

TEST_F(MainWindowCatalogue, DoubleClickingARowChoosesItOnce)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(4); // a shape
    ASSERT_NE(label.shapeObject(1), nullptr);
    label.updateShape(1, [](ShapeObject &s) { s.Left = 2100; s.Top = 900; s.Width = 1500; s.Height = 600; });

    // "01283" is the first row: after the first click it holds "01278", which the second
    // click of the same double click must not choose.
    doubleClickRow(QStringLiteral("01283"));
    EXPECT_TRUE(props->catalogueCollapsed());
    EXPECT_EQ(props->searchBox->text(), QStringLiteral("01283"));
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("13"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(38));
    EXPECT_EQ(label.shapeObject(1)->Left, 2100.0f * canvas->ScaleFactorWidth());
    EXPECT_NEAR(canvas->ScaleFactorWidth(), 38 / 105.0, 0.01);

    // And the row "01278" that brings the default back holds "01283" once the list is
    // refilled: the double click restores and stops there.
    doubleClickRow(QStringLiteral("01278"));
    EXPECT_FALSE(props->catalogueCollapsed());
    EXPECT_EQ(props->sheetList->topLevelItemCount(), 35);
    EXPECT_EQ(props->searchBox->text(), QStringLiteral("01278"));
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("5"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(105));
    EXPECT_NEAR(label.shapeObject(1)->Left, 2100, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Width, 1500, 0.5);
}

TEST_F(MainWindowCatalogue, PickingASheetSizesTheCanvasScalesTheDesignAndTheDefaultBringsThemBack)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(4);
    ASSERT_NE(label.shapeObject(1), nullptr);
    label.updateShape(1, [](ShapeObject &s) { s.Left = 2100; s.Top = 900; s.Width = 1500; s.Height = 600; });
    const ShapeObject before = *label.shapeObject(1);
    shot(*window, "catalogue-01-before");

    clickRow(QStringLiteral("01286")); // 40 labels of 52,5 x 29,7 mm
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(52.5));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(29.7));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(canvas->Left(), centredLeft());
    EXPECT_FALSE(window->designPendingShown());
    EXPECT_TRUE(layout->panelFrame()->isVisible());
    EXPECT_EQ(layout->labelHeightEdit()->text(), QStringLiteral("29,7"));
    EXPECT_EQ(layout->sheetReference(), QStringLiteral("01286"));
    EXPECT_TRUE(layout->fits());
    const float w = canvas->ScaleFactorWidth(), h = canvas->ScaleFactorHeight();
    EXPECT_NEAR(w, 0.5, 0.01);
    EXPECT_NEAR(h, 29.7 / 57, 0.01);
    EXPECT_EQ(label.shapeObject(1)->Left, before.Left * w);
    EXPECT_EQ(label.shapeObject(1)->Height, before.Height * h);
    ASSERT_EQ(props->sheetList->topLevelItemCount(), 1);
    const QTreeWidgetItem *only = props->sheetList->topLevelItem(0);
    EXPECT_EQ((QStringList{only->text(0), only->text(1), only->text(2)}), (QStringList{"01278", "105 x 57", "10"}));
    shot(*window, "catalogue-02-applied");

    clickRow(QStringLiteral("01278"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(105));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(57));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(props->sheetList->topLevelItemCount(), 35);
    EXPECT_NEAR(label.shapeObject(1)->Left, before.Left, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Top, before.Top, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Width, before.Width, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Height, before.Height, 0.5);
}

TEST_F(MainWindowCatalogue, SheetsChosenAndChosenBackLeaveTheDesignAsItWasThroughSaveOpenAndZoom)
{
    MainLabel &label = *ws->mainLabel;
    for (int tool : {1, 2, 3, 4, 5})
        ws->toolPane->runTool(tool);
    ASSERT_TRUE(label.textObject(1) && label.barcodeObject(1) && label.imageObject(1) && label.shapeObject(1)
                && label.lineObject(1));
    label.updateText(1, [](TextObject &o) { o.Left = 1234.5f, o.Top = 1999, o.font.size = 12; });
    label.updateBarcode(1, [](BarcodeObject &o) { o.barNarrowWidth = 10, o.barHeight = 800, o.Left = 333.3f, o.Top = 1999; });
    label.updateImage(1, [](ImageObject &o) { o.Left = 4000, o.Top = 100; });
    label.updateShape(1, [](ShapeObject &o) { o.Left = 2100, o.Top = 1999; }); // 855 wide from its template
    label.updateLine(1, [](LineObject &o) { o.X1 = 7, o.Y1 = 1999, o.X2 = 5000, o.Y2 = 3; });
    ASSERT_EQ(label.shapeObject(1)->Width, 855);
    // What the sheets scale, and what must not change besides.
    struct Scaled {
        TextObject text;
        BarcodeObject barcode;
        ImageObject image;
        ShapeObject shape;
        LineObject line;
    };
    auto now = [&] {
        return Scaled{*label.textObject(1), *label.barcodeObject(1), *label.imageObject(1), *label.shapeObject(1),
                      *label.lineObject(1)};
    };
    auto expectAsBefore = [](const Scaled &got, const Scaled &was, const char *when) {
        SCOPED_TRACE(when);
        EXPECT_EQ(got.text.Left, was.text.Left);
        EXPECT_EQ(got.text.Top, was.text.Top);
        EXPECT_EQ(got.text.Width, was.text.Width);
        EXPECT_EQ(got.text.font, was.text.font);
        EXPECT_EQ(got.barcode.Left, was.barcode.Left);
        EXPECT_EQ(got.barcode.Top, was.barcode.Top);
        EXPECT_EQ(got.barcode.Width, was.barcode.Width);
        EXPECT_EQ(got.barcode.Height, was.barcode.Height);
        EXPECT_EQ(got.barcode.barNarrowWidth, was.barcode.barNarrowWidth);
        EXPECT_EQ(got.barcode.barHeight, was.barcode.barHeight);
        EXPECT_EQ(got.barcode.barMessageFont, was.barcode.barMessageFont);
        EXPECT_EQ(got.image.Left, was.image.Left);
        EXPECT_EQ(got.image.Top, was.image.Top);
        EXPECT_EQ(got.image.Width, was.image.Width);
        EXPECT_EQ(got.image.Height, was.image.Height);
        EXPECT_EQ(got.shape.Left, was.shape.Left);
        EXPECT_EQ(got.shape.Top, was.shape.Top);
        EXPECT_EQ(got.shape.Width, was.shape.Width);
        EXPECT_EQ(got.shape.Height, was.shape.Height);
        EXPECT_EQ(got.line.X1, was.line.X1);
        EXPECT_EQ(got.line.Y1, was.line.Y1);
        EXPECT_EQ(got.line.X2, was.line.X2);
        EXPECT_EQ(got.line.Y2, was.line.Y2);
    };
    const Scaled before = now();

    // Four trips through sheets of every kind, each chosen and chosen back with the mouse.
    for (int trip = 1; trip <= 4; ++trip)
        for (const char *sheet : {"01283", "01286", "02414", "01292"}) {
            clickRow(QString::fromLatin1(sheet));
            ASSERT_TRUE(props->catalogueCollapsed()) << sheet;
            ASSERT_NE(label.barcodeObject(1)->Height, before.barcode.Height) << sheet;
            clickRow(QStringLiteral("01278"));
            ASSERT_FALSE(props->catalogueCollapsed());
        }
    expectAsBefore(now(), before, "after four trips");

    // Saved and opened again, the design is the one it was.
    messages.clear();
    window->dispatch(1003);
    EXPECT_TRUE(messages.texts().contains("The data was saved correctly")) << messages.texts().join(" | ").toStdString();
    dialogs.answers << documentsRoot() + "/project/shop.bar";
    window->dispatch(1002);
    ASSERT_NE(label.barcodeObject(1), nullptr);
    expectAsBefore(now(), before, "after save and open");

    // Zoomed in before the sheet and out after it: as it was.
    for (QAction *a : layout->scalePicker()->menu()->actions())
        if (a->text() == QStringLiteral("200%"))
            a->trigger();
    QTest::mouseClick(layout->zoomInButton(), Qt::LeftButton);
    ASSERT_EQ(label.barcodeObject(1)->barNarrowWidth, 20);
    clickRow(QStringLiteral("01286"));
    clickRow(QStringLiteral("01278"));
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 20);
    QTest::mouseClick(layout->zoomOutButton(), Qt::LeftButton);
    expectAsBefore(now(), before, "zoomed in, a sheet there and back, zoomed out");

    // Zoomed in and out while a sheet is applied: by 2, which both ways is exact, as it
    // was; by 1,5, within the rounding of the zoom itself (a whole mil, a few millionths
    // of a twip).
    clickRow(QStringLiteral("01286"));
    QTest::mouseClick(layout->zoomInButton(), Qt::LeftButton);
    QTest::mouseClick(layout->zoomOutButton(), Qt::LeftButton);
    clickRow(QStringLiteral("01278"));
    expectAsBefore(now(), before, "a sheet, zoomed in and out there, and back");
    for (QAction *a : layout->scalePicker()->menu()->actions())
        if (a->text() == QStringLiteral("150%"))
            a->trigger();
    clickRow(QStringLiteral("01286"));
    QTest::mouseClick(layout->zoomInButton(), Qt::LeftButton);
    QTest::mouseClick(layout->zoomOutButton(), Qt::LeftButton);
    clickRow(QStringLiteral("01278"));
    const Scaled after = now();
    EXPECT_NEAR(after.barcode.barNarrowWidth, before.barcode.barNarrowWidth, 1);
    EXPECT_EQ(after.barcode.barHeight, before.barcode.barHeight); // the zoom leaves it
    EXPECT_NEAR(after.barcode.Left, before.barcode.Left, 0.01);
    EXPECT_NEAR(after.shape.Width, before.shape.Width, 0.01);
    EXPECT_NEAR(after.line.Y1, before.line.Y1, 0.01);
    EXPECT_EQ(after.text.Width, before.text.Width);
    EXPECT_EQ(after.text.font, before.text.font);
}

TEST_F(MainWindowCatalogue, TheBarcodeOnShowInPropertiesTakesTheSheetsScaleThere)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(2); // a barcode at the top left
    ASSERT_NE(label.barcodeObject(1), nullptr);
    QTest::mouseClick(canvas, Qt::LeftButton, {}, QPoint(20, 20));
    PropertyGrid *grid = ws->propertyPanel->grid();
    const auto shown = [&](const char *title) {
        PropertyGridRow *row = grid->findItem(QString::fromLatin1(title));
        return row ? row->text().toStdString() : std::string("<no row>");
    };
    ASSERT_EQ(shown("Width"), "1875");

    const auto expectRowsOfTheBarcode = [&](const char *when) {
        const BarcodeObject &b = *label.barcodeObject(1);
        EXPECT_EQ(shown("Width"), numfmt::formatSingle(b.Width).toStdString()) << when;
        EXPECT_EQ(shown("Height"), numfmt::formatSingle(b.Height).toStdString()) << when;
        EXPECT_EQ(shown("BarHeight"), QString::number(b.barHeight).toStdString()) << when;
        EXPECT_EQ(shown("BarNarrowWidth"), QString::number(b.barNarrowWidth).toStdString()) << when;
    };
    clickRow(QStringLiteral("01286"));
    ASSERT_NE(label.barcodeObject(1)->Width, 1875.f);
    expectRowsOfTheBarcode("after the sheet was chosen");
    shot(*window, "catalogue-03-panel-follows");
    clickRow(QStringLiteral("01278"));
    expectRowsOfTheBarcode("after the default sheet came back");
}

TEST_F(MainWindowCatalogue, MinimisingAndRestoringTheWindowLeavesTheSheetScalingAsItWas)
{
    MainLabel &label = *ws->mainLabel;
    ws->toolPane->runTool(4);
    ASSERT_NE(label.shapeObject(1), nullptr);
    label.updateShape(1, [](ShapeObject &s) { s.Left = 2100; s.Top = 900; s.Width = 1500; s.Height = 600; });
    // The size the canvas had when the window was first shown: the default label's.
    const float referenceWidth = canvas->referenceWidth(), referenceHeight = canvas->referenceHeight();
    ASSERT_NEAR(referenceWidth, SheetGeometry::canvasSideTwips(105), 15);

    clickRow(QStringLiteral("01283")); // 38 x 21,2 mm
    EXPECT_NEAR(canvas->ScaleFactorWidth(), 38 / 105.0, 0.005);
    EXPECT_NEAR(label.shapeObject(1)->Left, 2100 * 38 / 105.0, 5);

    // The window system hides and shows the canvas again on its own: that is no new showing
    // of the design, and the sizes the sheets are scaled against stay those of the start.
    window->showMinimized();
    QApplication::processEvents();
    window->showNormal();
    QApplication::processEvents();
    ASSERT_FALSE(window->isMinimized());
    EXPECT_EQ(canvas->referenceWidth(), referenceWidth);
    EXPECT_EQ(canvas->referenceHeight(), referenceHeight);

    clickRow(QStringLiteral("01278"));
    EXPECT_NEAR(label.shapeObject(1)->Left, 2100, 0.5);
    EXPECT_NEAR(label.shapeObject(1)->Top, 900, 0.5);

    clickRow(QStringLiteral("01272")); // 70 x 35 mm: shrunk by 70/105 and 35/57
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(70));
    const float w = canvas->ScaleFactorWidth(), h = canvas->ScaleFactorHeight();
    EXPECT_NEAR(w, 70 / 105.0, 0.005);
    EXPECT_NEAR(h, 35 / 57.0, 0.005);
    const ShapeObject &shape = *label.shapeObject(1);
    EXPECT_NEAR(shape.Left, 2100 * w, 0.5);
    EXPECT_NEAR(shape.Top, 900 * h, 0.5);
    EXPECT_NEAR(shape.Width, 1500 * w, 0.5);
    EXPECT_NEAR(shape.Height, 600 * h, 0.5);
    EXPECT_LE(shape.Left + shape.Width, canvas->Width()) << "the shape stays on the label";
}

TEST_F(MainWindowCatalogue, SearchBoxHighlightsAndTheButtonOpensTheDataSheet)
{
    QList<QUrl> opened;
    props->setUrlOpener([&opened](const QUrl &url) {
        opened << url;
        return true;
    });
    QLineEdit *search = props->searchBox;
    QTest::mouseClick(search, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(search->selectedText(), QStringLiteral("01278")); // the next key replaces it
    QTest::keyClicks(search, QStringLiteral("01277"));
    QTest::keyClick(search, Qt::Key_Return);
    EXPECT_EQ(props->highlightedRow(), 23);
    const QTreeWidgetItem *found = props->sheetList->topLevelItem(22);
    EXPECT_EQ(found->text(0), QStringLiteral("01277"));
    EXPECT_EQ(found->background(0).color(), QColor(0xC0, 0xFF, 0xC0));
    EXPECT_FALSE(props->catalogueCollapsed()); // found, not applied
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("5"));

    QTest::mouseClick(props->dataSheetButton, Qt::LeftButton);
    ASSERT_EQ(opened.size(), 1);
    EXPECT_EQ(opened.first().toString(), props->dataSheetSiteAddress() + "files/01277.pdf");
    EXPECT_TRUE(messages.entries.isEmpty());

    // The next key repaints the row.
    QTest::keyClick(search, Qt::Key_Backspace);
    EXPECT_EQ(found->background(0).style(), Qt::NoBrush);
}

TEST_F(MainWindowCatalogue, TypingIntoTheLayoutPaneResizesAndRecentresTheCanvas)
{
    clickRow(QStringLiteral("01283"));
    ASSERT_TRUE(layout->panelFrame()->isVisible());

    FlatEdit *alto = layout->labelHeightEdit();
    QTest::mouseClick(alto, Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_TRUE(alto->hasFocus());
    EXPECT_EQ(alto->selectedText(), QStringLiteral("21,2"));
    QTest::keyClicks(alto, QStringLiteral("40"));
    EXPECT_EQ(alto->text(), QStringLiteral("40"));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(40));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(layout->topMarginEdit()->text(), QStringLiteral("-111,5")); // 13 rows of 40 mm overrun the sheet
    EXPECT_FALSE(layout->fits());
    EXPECT_TRUE(layout->redLight()->isVisible());
    shot(*window, "layout-01-alto-40");

    // Enter walks on to the width with its value selected; the width recentres sideways.
    QTest::keyClick(alto, Qt::Key_Return);
    FlatEdit *ancho = layout->labelWidthEdit();
    ASSERT_TRUE(ancho->hasFocus());
    EXPECT_EQ(ancho->selectedText(), QStringLiteral("38"));
    QTest::keyClicks(ancho, QStringLiteral("50"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(50));
    EXPECT_EQ(canvas->Left(), centredLeft());

    // A period is refused with the message and taken back by the user; a comma is taken.
    QTest::keyClicks(ancho, QStringLiteral("."));
    EXPECT_EQ(messages.texts(), QStringList{"Use a comma instead of a period"});
    EXPECT_EQ(ancho->text(), QStringLiteral("50."));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(50));
    QTest::keyClick(ancho, Qt::Key_Backspace);
    QTest::keyClicks(ancho, QStringLiteral(",5"));
    EXPECT_EQ(ancho->text(), QStringLiteral("50,5"));
    EXPECT_EQ(canvas->Width(), SheetGeometry::canvasSideTwips(50.5));

    // Fewer rows and columns make the labels fit again once the sizes are typed anew.
    FlatEdit *cycle[] = {layout->topMarginEdit(), layout->leftMarginEdit(), layout->horizontalGapEdit(), layout->verticalGapEdit(),
                         layout->rowCountEdit(),    layout->columnCountEdit(),  layout->labelHeightEdit(),      layout->labelWidthEdit()};
    FlatEdit *at = ancho;
    for (FlatEdit *next : cycle) {
        QTest::keyClick(at, Qt::Key_Return);
        ASSERT_TRUE(next->hasFocus()) << next->objectName().toStdString();
        at = next;
        if (next == layout->rowCountEdit())
            QTest::keyClicks(next, QStringLiteral("3"));
        if (next == layout->columnCountEdit())
            QTest::keyClicks(next, QStringLiteral("2"));
        if (next == layout->labelHeightEdit())
            QTest::keyClicks(next, QStringLiteral("57"));
        if (next == layout->labelWidthEdit())
            QTest::keyClicks(next, QStringLiteral("50"));
    }
    EXPECT_EQ(ws->geometry->rowCount, QStringLiteral("3"));
    EXPECT_EQ(layout->topMarginEdit()->text(), QStringLiteral("63"));
    EXPECT_EQ(layout->leftMarginEdit()->text(), QStringLiteral("55"));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(57));
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_TRUE(layout->fits());
    shot(*window, "layout-02-cycle");
}

TEST_F(MainWindowCatalogue, AfterNewTheMarkerIsBackBehindThePanelAndPrintingWaitsForASheet)
{
    // Before any sheet was chosen the pane shows its picture alone.
    EXPECT_TRUE(window->designPendingShown());
    EXPECT_FALSE(layout->panelFrame()->isVisible());
    QTest::mouseClick(layout->designPendingMarker(), Qt::LeftButton);
    EXPECT_EQ(messages.texts(), QStringList{LayoutPane::designPendingText()});
    messages.clear();

    clickRow(QStringLiteral("01283"));
    clickRow(QStringLiteral("01278"));
    EXPECT_FALSE(window->designPendingShown());
    dialogs.answers << documentsRoot() + "/project/second.bar";
    window->dispatch(1001);
    messages.clear();
    EXPECT_TRUE(window->designPendingShown());
    ASSERT_TRUE(layout->panelFrame()->isVisible());
    // The panel lies in front: what is under the middle of the panel belongs to it.
    const QPoint middle = layout->panelFrame()->geometry().center();
    QWidget *under = layout->childAt(middle);
    ASSERT_NE(under, nullptr);
    EXPECT_TRUE(under == layout->panelFrame() || layout->panelFrame()->isAncestorOf(under));
    QTest::mouseClick(layout->labelHeightEdit(), Qt::LeftButton);
    QApplication::processEvents();
    QTest::keyClicks(layout->labelHeightEdit(), QStringLiteral("30"));
    EXPECT_EQ(canvas->Height(), SheetGeometry::canvasSideTwips(30));
    EXPECT_TRUE(messages.entries.isEmpty());
}

TEST_F(MainWindowCatalogue, ZoomButtonsFollowTheFactor)
{
    QPushButton *in = layout->zoomInButton(), *out = layout->zoomOutButton();
    EXPECT_TRUE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());
    const float h = canvas->Height(), w = canvas->Width();

    // The factor starts as "0": neither button changes anything.
    QTest::mouseClick(in, Qt::LeftButton);
    QTest::mouseClick(out, Qt::LeftButton);
    EXPECT_EQ(canvas->Height(), h);
    EXPECT_EQ(canvas->Width(), w);
    EXPECT_TRUE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());

    // With "200%" from the factor picker, "2x" doubles and recentres, "x" brings it back.
    QMenu *menu = layout->scalePicker()->menu();
    ASSERT_NE(menu, nullptr);
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("200%"))
            a->trigger();
    ASSERT_EQ(ws->zoom->designZoomFactor, QStringLiteral("2"));
    QTest::mouseClick(in, Qt::LeftButton);
    EXPECT_EQ(canvas->Height(), 2 * h);
    EXPECT_EQ(canvas->Width(), 2 * w);
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_EQ(canvas->Left(), centredLeft());
    EXPECT_FALSE(in->isEnabled());
    EXPECT_TRUE(out->isEnabled());
    shot(*window, "zoom-01-in");
    QTest::mouseClick(in, Qt::LeftButton); // off until "x"
    EXPECT_EQ(canvas->Height(), 2 * h);
    QTest::mouseClick(out, Qt::LeftButton);
    EXPECT_EQ(canvas->Height(), h);
    EXPECT_EQ(canvas->Width(), w);
    EXPECT_EQ(canvas->Top(), centredTop());
    EXPECT_TRUE(in->isEnabled());
    EXPECT_FALSE(out->isEnabled());
}
