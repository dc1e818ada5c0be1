// Apply a sheet, then the default sheet again: the design comes back through the real
// object rescaler.
#include "catalogue/cataloguewiring.h"
#include "catalogue/layoutpaneport.h"
#include "catalogue/cataloguepane.h"
#include "catalogue/sheetcatalogue.h"
#include "design/mainlabel.h"
#include "design/designcanvas.h"
#include "layout/layoutpane.h"
#include "layout/objectrescaler.h"
#include "layout/sheetgeometry.h"
#include "pixelcanvas.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace {

struct DesignRig {
    SheetGeometry geometry;
    LayoutPane layout{geometry};
    PixelCanvas canvas;
    MainLabel label;
    ObjectRescaler rescaler;
    CataloguePane catalogue;
    LayoutPanePort port{layout};

    DesignRig()
    {
        layout.setCanvas(&canvas);
        canvas.h = SheetGeometry::canvasSideTwips(57);
        canvas.w = SheetGeometry::canvasSideTwips(105);
        layout.writeStartSheet();
        canvas.markShown();
        rescaler.setMainLabel(&label);
        rescaler.setCanvas(&canvas);
        connectCatalogueRescaler(catalogue, port, rescaler);
        catalogue.setLayoutPort(&port);

        TextObject t;
        t.Left = 1000, t.Top = 300, t.Width = 500, t.Height = 255;
        label.addText(1, t);
        t.Left = 4500.5f, t.Top = 2900;
        label.addText(2, t);
        BarcodeObject b;
        b.Left = 200, b.Top = 1200, b.Width = 1875, b.Height = 1560, b.barHeight = 800, b.barNarrowWidth = 10;
        label.addBarcode(1, b);
        ImageObject i;
        i.Left = 3000, i.Top = 100, i.Width = 735, i.Height = 495;
        label.addImage(1, i);
        ShapeObject s;
        s.Left = 0, s.Top = 0, s.Width = 5952, s.Height = 3231;
        label.addShape(3, s);
        LineObject l;
        l.X1 = 10, l.Y1 = 20, l.X2 = 5000, l.Y2 = 3000;
        label.addLine(1, l);
    }
};

// Equal up to the seven digits of a stored factor.
void expectNear(float got, float was, const char *what)
{
    EXPECT_NEAR(got, was, 2e-6 * std::abs(was) + 1e-3) << what;
}

} // namespace

TEST(CatalogueRescale, EveryAppliedSheetGivesTheDesignBack)
{
    for (const SheetCatalogueEntry &e : SheetCatalogue::listedEntries()) {
        SCOPED_TRACE(e.referenceText().toStdString());
        DesignRig r;
        const auto t1 = r.label.textObjects.at(1), t2 = r.label.textObjects.at(2);
        const auto b1 = r.label.barcodeObjects.at(1);
        const auto i1 = r.label.imageObjects.at(1);
        const auto s3 = r.label.shapeObjects.at(3);
        const auto l1 = r.label.lineObjects.at(1);

        r.catalogue.catalogueRowChosen(e.referenceText());
        // Moved by the canvas's factors: text objects keep their size.
        const float fw = r.canvas.fW, fh = r.canvas.fH;
        EXPECT_FLOAT_EQ(r.label.textObjects.at(1).Left, t1.Left * fw);
        EXPECT_FLOAT_EQ(r.label.textObjects.at(1).Top, t1.Top * fh);
        EXPECT_FLOAT_EQ(r.label.textObjects.at(1).Width, t1.Width);
        EXPECT_FLOAT_EQ(r.label.shapeObjects.at(3).Width, s3.Width * fw);
        EXPECT_FLOAT_EQ(r.label.lineObjects.at(1).Y2, l1.Y2 * fh);
        // The pass's copies of the index lists show in the pane's scratch lists.
        ASSERT_EQ(r.catalogue.textIndexSnapshot->count(), 2);
        EXPECT_EQ(r.catalogue.textIndexSnapshot->item(1)->text(), QStringLiteral("2"));
        ASSERT_EQ(r.catalogue.shapeIndexSnapshot->count(), 1);
        EXPECT_EQ(r.catalogue.shapeIndexSnapshot->item(0)->text(), QStringLiteral("3"));

        r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
        // Every value the sheet scaled comes back as it was, whole mils included.
        EXPECT_EQ(r.label.textObjects.at(1), t1);
        EXPECT_EQ(r.label.textObjects.at(2), t2);
        EXPECT_EQ(r.label.barcodeObjects.at(1), b1);
        EXPECT_EQ(r.label.imageObjects.at(1), i1);
        EXPECT_EQ(r.label.shapeObjects.at(3), s3);
        EXPECT_EQ(r.label.lineObjects.at(1), l1);
        EXPECT_EQ(r.catalogue.sheetList->topLevelItemCount(), 35);
    }
}

TEST(CatalogueRescale, FourRoundTripsThroughSeveralSheetsLeaveEveryObjectAsItWas)
{
    DesignRig r;
    r.label.updateText(2, [](TextObject &t) { t.Top = 1999, t.font.size = 12; });
    r.label.updateShape(3, [](ShapeObject &s) { s.Width = 855, s.Top = 1999; });
    const auto texts = r.label.textObjects;
    const auto barcodes = r.label.barcodeObjects;
    const auto images = r.label.imageObjects;
    const auto shapes = r.label.shapeObjects;
    const auto lines = r.label.lineObjects;
    // Sheets with gaps and without, larger and smaller labels, halves and tenths of a mm.
    const char *sheets[] = {"01283", "01286", "01292", "02414", "02420", "01285"};
    for (int trip = 1; trip <= 4; ++trip)
        for (const char *sheet : sheets) {
            SCOPED_TRACE(std::string(sheet) + " trip " + std::to_string(trip));
            r.catalogue.catalogueRowChosen(QString::fromLatin1(sheet));
            ASSERT_TRUE(r.catalogue.catalogueCollapsed());
            r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
            ASSERT_FALSE(r.catalogue.catalogueCollapsed());
            EXPECT_EQ(r.label.textObjects, texts);
            EXPECT_EQ(r.label.barcodeObjects, barcodes);
            EXPECT_EQ(r.label.imageObjects, images);
            EXPECT_EQ(r.label.shapeObjects, shapes);
            EXPECT_EQ(r.label.lineObjects, lines);
        }
}

TEST(CatalogueRescale, AFactorOfZeroLeavesThatAxisAlone)
{
    DesignRig r;
    r.catalogue.catalogueRowChosen(QStringLiteral("01283"));
    const auto t = r.label.textObjects.at(1);
    r.catalogue.appliedHeightFactorBox->setText(QStringLiteral("0")); // a height factor that cannot be inverted
    r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
    EXPECT_EQ(r.catalogue.appliedHeightFactorBox->text(), QStringLiteral("1"));
    EXPECT_FLOAT_EQ(r.label.textObjects.at(1).Top, t.Top);
    EXPECT_NEAR(r.label.textObjects.at(1).Left, 1000, 0.01);
}

TEST(CatalogueRescale, TheCanvasKeepsItsGridAndCornersAsTheUserLeftThem)
{
    DesignRig r;
    DesignCanvas stretch;
    connectCatalogueCanvas(r.port, stretch);
    stretch.setGrid(false);
    stretch.setRadio(0);
    r.catalogue.catalogueRowChosen(QStringLiteral("01283"));
    EXPECT_FALSE(stretch.Grid());
    EXPECT_EQ(stretch.radio(), 0);
    r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
    r.catalogue.catalogueRowChosen(QStringLiteral("01263")); // turns the rounded corners on
    EXPECT_EQ(stretch.radio(), 20);
    EXPECT_FALSE(stretch.Grid());
    r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
    stretch.setGrid(true);
    r.catalogue.catalogueRowChosen(QStringLiteral("02420"));
    EXPECT_TRUE(stretch.Grid());
    EXPECT_EQ(stretch.radio(), 20);
}
