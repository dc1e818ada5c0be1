// The catalogue driving the real layout pane: each write runs the pane's own reactions.
#include "catalogue/layoutpaneport.h"
#include "pixelcanvas.h"
#include "catalogue/cataloguepane.h"
#include "catalogue/sheetcatalogue.h"
#include "layout/layoutpane.h"
#include "layout/layoutcanvas.h"
#include "layout/sheetgeometry.h"
#include "platform/editspin.h"
#include "platform/numberformat.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

// The real LayoutPane over a SheetGeometry and a PixelCanvas, driven by a CataloguePane through a
// LayoutPanePort whose canvas-look and rescale hooks are lambdas writing to this struct. Members
// are built in declaration order, so geometry exists before layout takes it and layout exists
// before port takes it.
struct Rig {
    SheetGeometry geometry;
    LayoutPane layout{geometry};
    PixelCanvas canvas;
    CataloguePane catalogue;
    LayoutPanePort port{layout};
    // The grid flag and corner radius the port reads and sets through its hooks, starting at true
    // and 20.
    bool grid = true;
    int radio = 20;
    QStringList passes; // the rescaler's passes with the factors each one read

    // The canvas is attached and sized to the 57 x 105 mm default label before writeStartSheet and
    // markShown. Every hook is set before setLayoutPort, so any call the pane makes through the
    // port finds it.
    Rig()
    {
        layout.setCanvas(&canvas);
        canvas.h = SheetGeometry::canvasSideTwips(57);
        canvas.w = SheetGeometry::canvasSideTwips(105);
        layout.writeStartSheet();
        canvas.markShown();
        port.canvasGridGetter = [this] { return grid; };
        port.canvasGridSetter = [this](bool on) { grid = on; };
        port.canvasRadioGetter = [this] { return radio; };
        port.canvasRadioSetter = [this](int r) { radio = r; };
        // Records the canvas factors at the moment of the pass, together with the label sizes the
        // pane passes in.
        port.rescaleToCanvas = [this](float labelW, float labelH, const LabelChange &) {
            passes << QStringLiteral("canvas %1 %2 over label %3 %4").arg(canvas.fW).arg(canvas.fH).arg(labelW).arg(labelH);
        };
        // Records the applied factor boxes as they read during the pass, so a test can check that
        // the pass saw the factors just written.
        port.rescaleByAppliedScale = [this](const LabelChange &) {
            passes << QStringLiteral("applied %1 %2").arg(catalogue.appliedWidthFactorBox->text(), catalogue.appliedHeightFactorBox->text());
        };
        catalogue.setLayoutPort(&port);
    }
    // Looks up one of the pane's edits by its object name and returns its text.
    QString edit(const char *name) const { return layout.edit(QString::fromLatin1(name))->text(); }
};

// Formats a number the way the geometry strings are formatted, so expected values compare as text.
QString fmt(double v)
{
    return numfmt::formatNumber(v);
}

} // namespace

// For each listed sheet, a fresh rig applies the sheet and checks every field, then chooses the
// default 01278 and checks that the default values are back.
TEST(CatalogueOnLayoutPane, EverySheetLeavesItsGeometryAndTheDefaultComesBack)
{
    for (const SheetCatalogueEntry &e : SheetCatalogue::listedEntries()) {
        SCOPED_TRACE(e.referenceText().toStdString());
        Rig r;
        r.catalogue.catalogueRowChosen(e.referenceText());
        const SheetGeometry &g = r.geometry;
        // Rows times label size; for the default sheet, 5 x 570 = 2850.
        const double block = double(e.rowCount) * e.labelHeight, blockW = double(e.columnCount) * e.labelWidth;
        EXPECT_EQ(g.rowCount, QString::number(e.rowCount));
        EXPECT_EQ(g.columnCount, QString::number(e.columnCount));
        EXPECT_EQ(r.edit("Filas"), QString::number(e.rowCount));
        EXPECT_EQ(r.edit("columnas"), QString::number(e.columnCount));
        EXPECT_EQ(g.labelHeight, QString::number(e.labelHeight));
        EXPECT_EQ(g.labelWidth, QString::number(e.labelWidth));
        EXPECT_EQ(g.blockHeight, fmt(block));
        EXPECT_EQ(g.freeHeight, fmt(2970 - block));
        EXPECT_EQ(g.blockWidth, fmt(blockW));
        EXPECT_EQ(g.freeWidth, fmt(2100 - blockW));
        // Each margin limit is a tenth of the free length; on the default sheet, (2970 − 2850) /
        // 10 = 12.
        EXPECT_NEAR(r.layout.topMarginLimit(), (2970 - block) / 10, 1e-9);
        EXPECT_NEAR(r.layout.leftMarginLimit(), (2100 - blockW) / 10, 1e-9);
        EXPECT_NEAR(*SheetGeometry::number(g.topMargin), SheetCatalogue::finalTopMargin(e), 1e-9);
        EXPECT_NEAR(*SheetGeometry::number(g.leftMargin), SheetCatalogue::finalLeftMargin(e), 1e-9);
        EXPECT_EQ(g.horizontalGap, fmt(e.horizontalGap));
        EXPECT_EQ(g.verticalGap, fmt(e.verticalGap));
        // The pane shows the margins and gaps the labels print at.
        for (const auto &[name, field] : {std::pair{"superior", &g.topMargin}, {"Izquierdo", &g.leftMargin},
                                          {"horizontal", &g.horizontalGap}, {"vertical", &g.verticalGap}})
            EXPECT_EQ(SheetGeometry::number(r.edit(name)), SheetGeometry::number(*field)) << name;
        EXPECT_EQ(r.layout.sheetReference(), e.referenceText());
        EXPECT_EQ(r.layout.labelSizeCaption(), e.shownHeightText() + " mm x  " + e.shownWidthText() + " mm");
        EXPECT_EQ(r.layout.labelCount(), e.labelCountText());
        EXPECT_EQ(r.edit("Alto"), e.shownHeightText());
        EXPECT_EQ(r.edit("Ancho"), e.shownWidthText());
        EXPECT_EQ(r.canvas.h, SheetCatalogue::canvasHeightTwips(e));
        EXPECT_EQ(r.canvas.w, SheetCatalogue::canvasWidthTwips(e));
        // Factors are the label size over the default 1050 x 570, within 0.005, because the canvas
        // measures in whole pixels.
        EXPECT_NEAR(r.canvas.fW, e.labelWidth / 1050.0, 0.005);
        EXPECT_NEAR(r.canvas.fH, e.labelHeight / 570.0, 0.005);
        EXPECT_EQ(r.catalogue.appliedWidthFactorBox->text(), numfmt::formatSingle(r.canvas.fW));
        EXPECT_EQ(r.catalogue.appliedHeightFactorBox->text(), numfmt::formatSingle(r.canvas.fH));
        EXPECT_TRUE(r.layout.fits());
        EXPECT_FALSE(r.layout.isDesignPendingMarkerShown());
        EXPECT_FALSE(r.layout.panelFrame()->isHidden());
        EXPECT_TRUE(r.catalogue.catalogueCollapsed());
        // One canvas pass per choice, and it started from the default label at factors 1 by 1.
        ASSERT_EQ(r.passes.size(), 1);
        // From the default label in force, the size the canvas was shown at.
        EXPECT_EQ(r.passes[0], QStringLiteral("canvas %1 %2 over label 1 1").arg(r.canvas.fW).arg(r.canvas.fH));

        // The sheet's factors, kept so the restore's factors can be checked against them.
        const QString w = r.catalogue.appliedWidthFactorBox->text(), h = r.catalogue.appliedHeightFactorBox->text();
        // 01278 is the default sheet; choosing it restores the start layout.
        r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
        ASSERT_EQ(r.passes.size(), 2);
        // The sheet's label still in force: the restore's factors undo the sheet's.
        EXPECT_NEAR(*numfmt::parseUserNumber(r.catalogue.appliedWidthFactorBox->text()) * *numfmt::parseUserNumber(w), 1, 1e-6);
        EXPECT_NEAR(*numfmt::parseUserNumber(r.catalogue.appliedHeightFactorBox->text()) * *numfmt::parseUserNumber(h), 1, 1e-6);
        EXPECT_EQ(r.passes[1], QStringLiteral("applied %1 %2").arg(r.catalogue.appliedWidthFactorBox->text(), r.catalogue.appliedHeightFactorBox->text()));
        // Default values: 5 x 570 = 2850 leaves 120 of height free, and 2 x 1050 = 2100 leaves 0
        // of width free.
        const std::pair<const QString *, const char *> back[] = {
            {&g.rowCount, "5"}, {&g.columnCount, "2"}, {&g.labelHeight, "570"}, {&g.blockHeight, "2850"},
            {&g.freeHeight, "120"}, {&g.topMargin, "6"}, {&g.labelWidth, "1050"}, {&g.blockWidth, "2100"},
            {&g.freeWidth, "0"}, {&g.leftMargin, "0"}, {&g.horizontalGap, "0"}, {&g.verticalGap, "0"}};
        for (const auto &[field, text] : back)
            EXPECT_EQ(*field, QString::fromLatin1(text));
        // 120 / 10 = 12 and 0 / 10 = 0, the same rule as at 78.
        EXPECT_DOUBLE_EQ(r.layout.topMarginLimit(), 12);
        EXPECT_DOUBLE_EQ(r.layout.leftMarginLimit(), 0);
        const char *names[] = {"Filas", "columnas", "Alto", "Ancho", "superior", "Izquierdo", "horizontal", "vertical"};
        const char *shown[] = {"5", "2", "57", "105", "6", "0", "0", "0"};
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(r.edit(names[i]), QString::fromLatin1(shown[i])) << names[i];
        EXPECT_EQ(r.layout.sheetReference(), QStringLiteral("01278"));
        EXPECT_EQ(r.layout.labelSizeCaption(), QStringLiteral("57 mm x  105 mm"));
        EXPECT_EQ(r.layout.labelCount(), QStringLiteral("10"));
        // 57 mm and 105 mm converted to twips.
        EXPECT_FLOAT_EQ(r.canvas.h, 3231.496f);
        EXPECT_FLOAT_EQ(r.canvas.w, 5952.756f);
        // The canvas is centred within 15000 by 9000 twips.
        EXPECT_FLOAT_EQ(r.canvas.top, (9000 - r.canvas.h) / 2);
        EXPECT_FLOAT_EQ(r.canvas.left, (15000 - r.canvas.w) / 2);
        EXPECT_FLOAT_EQ(r.canvas.fW, 1);
        EXPECT_FLOAT_EQ(r.canvas.fH, 1);
        EXPECT_TRUE(r.layout.fits());
        // The restore refills the collapsed list with all 35 rows.
        EXPECT_EQ(r.catalogue.sheetList->topLevelItemCount(), 35);
    }
}

// Sheets with a 2,65 mm horizontal gap must end with margin and gap texts written with a decimal
// comma.
TEST(CatalogueOnLayoutPane, GapSheetsEndWithTheirPublishedMargins)
{
    // The pane's margin and gap edits end showing the margins and gaps the labels print at.
    struct Case {
        // A null freeHAfter skips the free-height check for that sheet.
        const char *ref, *freeWAfter, *left, *freeHAfter, *top, *superior, *izquierdo, *vertical;
    };
    const Case cases[] = {
        {"03051", "154", "7,7", "191", "9,55", "9,55", "7,7", "1,61"},
        {"02414", "142", "7", nullptr, "15", "15", "7", "0"},
        {"02415", "142", "8", nullptr, "9", "9", "8", "0"},
        {"02416", "142", "7", nullptr, "4,5", "4,5", "7", "0"},
        {"02409", "127", "7", "258", "13,1", "13,1", "7", "0"},
        {"02418", "91,5", "4,575", nullptr, "12", "12", "4,575", "0"},
        {"02419", "91,5", "4,575", nullptr, "15,1", "15,1", "4,575", "0"},
        {"02411", "91,5", "6", nullptr, "6", "6", "6", "0"},
        {"02420", "91,5", "4,9", nullptr, "13", "13", "4,9", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref);
        Rig r;
        r.catalogue.catalogueRowChosen(QString::fromLatin1(c.ref));
        EXPECT_EQ(r.geometry.freeWidthAfterGaps, c.freeWAfter);
        EXPECT_EQ(r.geometry.leftMargin, c.left);
        if (c.freeHAfter)
            EXPECT_EQ(r.geometry.freeHeightAfterGaps, c.freeHAfter);
        EXPECT_EQ(r.geometry.topMargin, c.top);
        EXPECT_EQ(r.edit("superior"), c.superior);
        EXPECT_EQ(r.edit("Izquierdo"), c.izquierdo);
        EXPECT_EQ(r.edit("horizontal"), QStringLiteral("2,65"));
        EXPECT_EQ(r.edit("vertical"), c.vertical);
        EXPECT_EQ(r.geometry.horizontalGap, QStringLiteral("2,65"));
        // The left margin spinner holds the margin rounded to a whole number: 7,7 gives 8 and
        // 4,575 gives 5.
        EXPECT_EQ(r.layout.leftMarginSpinner()->value(), std::lround(*numfmt::parseUserNumber(QString::fromLatin1(c.izquierdo))));
    }
}

TEST(CatalogueOnLayoutPane, CanvasLooksStayAsTheUserLeftThem)
{
    Rig r;
    // The grid is turned off and the corners made square before any choice is made.
    r.grid = false;
    r.radio = 0;
    r.catalogue.catalogueRowChosen(QStringLiteral("01283"));
    EXPECT_FALSE(r.grid);
    EXPECT_EQ(r.radio, 0);
    r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
    EXPECT_FALSE(r.grid);
    EXPECT_EQ(r.radio, 0);
    // Choosing 01263 sets the radius back to 20 but leaves the grid setting alone.
    r.catalogue.catalogueRowChosen(QStringLiteral("01263")); // this one turns the corners on
    EXPECT_EQ(r.radio, 20);
    EXPECT_EQ(r.geometry.labelWidth, QStringLiteral("646"));
    // The canvas width is taken from 64,6 mm even though the pane shows 64,4 mm.
    EXPECT_EQ(r.canvas.w, SheetCatalogue::canvasTwips(64.6));
    // Centred for the 64,4 mm the pane shows: 0,1 mm right of the centre of 64,6 mm.
    EXPECT_NEAR(r.canvas.left - (15000 - r.canvas.w) / 2, 0.1 * twipsPerMillimetre, 0.01);
}
