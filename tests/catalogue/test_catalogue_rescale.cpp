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
#include "platform/editspin.h"
#include "platform/numberformat.h"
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
    ObjectRescaler &rescaler = layout.rescaler(); // the pane's own, as in the main window
    CataloguePane catalogue;
    LayoutPanePort port{layout};

    DesignRig()
    {
        layout.setCanvas(&canvas);
        canvas.h = SheetGeometry::canvasSideTwips(57);
        canvas.w = SheetGeometry::canvasSideTwips(105);
        layout.writeStartSheet();
        canvas.markShown();
        layout.setMainLabel(&label); // the rescaler's, and the design label's that the pane keeps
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

namespace {

// Rows, columns and a label size typed into the layout pane, as the user types them.
void typeLayout(LayoutPane &pane, const char *rows, const char *columns, const char *heightMm, const char *widthMm)
{
    pane.rowCountEdit()->setText(QString::fromLatin1(rows));
    pane.columnCountEdit()->setText(QString::fromLatin1(columns));
    pane.labelHeightEdit()->setText(QString::fromLatin1(heightMm));
    pane.labelWidthEdit()->setText(QString::fromLatin1(widthMm));
}

// Every object of the rig near the far corner of the canvas in force, as a user places them.
void placeNearTheFarCorner(DesignRig &r)
{
    const float w = r.canvas.w, h = r.canvas.h;
    r.label.updateText(1, [&](TextObject &t) { t.Left = 0.8f * w, t.Top = 0.9f * h; });
    r.label.updateText(2, [&](TextObject &t) { t.Left = 0.05f * w, t.Top = 0.95f * h; });
    r.label.updateBarcode(1, [&](BarcodeObject &b) { b.Left = 0.6f * w, b.Top = 0.85f * h, b.Width = 0.35f * w, b.Height = 0.1f * h; });
    r.label.updateImage(1, [&](ImageObject &i) { i.Left = 0.9f * w, i.Top = 0.9f * h, i.Width = 0.09f * w, i.Height = 0.09f * h; });
    r.label.updateShape(3, [&](ShapeObject &s) { s.Left = 0, s.Top = 0, s.Width = w, s.Height = h; });
    r.label.updateLine(1, [&](LineObject &l) { l.X1 = 0.1f * w, l.Y1 = 0.99f * h, l.X2 = 0.99f * w, l.Y2 = 0.5f * h; });
}

struct Fields {
    std::vector<float> x, y; // every position and size the rescaler scales, per axis
};

Fields scaledFields(const MainLabel &l)
{
    Fields f;
    for (const auto &[i, t] : l.textObjects)
        if (i != 0)
            f.x.push_back(t.Left), f.y.push_back(t.Top);
    const BarcodeObject &b = l.barcodeObjects.at(1);
    const ImageObject &i = l.imageObjects.at(1);
    const ShapeObject &s = l.shapeObjects.at(3);
    const LineObject &n = l.lineObjects.at(1);
    f.x.insert(f.x.end(), {b.Left, b.Width, i.Left, i.Width, s.Left, s.Width, n.X1, n.X2});
    f.y.insert(f.y.end(), {b.Top, b.Height, i.Top, i.Height, s.Top, s.Height, n.Y1, n.Y2});
    return f;
}

// Every field is the one before times the factor of its axis (single-precision products).
void expectScaled(const Fields &got, const Fields &was, double w, double h)
{
    ASSERT_EQ(got.x.size(), was.x.size());
    for (size_t n = 0; n < was.x.size(); ++n)
        EXPECT_NEAR(got.x[n], was.x[n] * w, 1e-6 * std::abs(was.x[n] * w) + 1e-3) << "width axis, field " << n;
    for (size_t n = 0; n < was.y.size(); ++n)
        EXPECT_NEAR(got.y[n], was.y[n] * h, 1e-6 * std::abs(was.y[n] * h) + 1e-3) << "height axis, field " << n;
}

// Nothing but the texts' own boxes reaches past the label's edges.
void expectOnTheLabel(const DesignRig &r)
{
    const float w = r.canvas.w, h = r.canvas.h;
    const float slack = 15; // the canvas measures its factors in whole pixels
    for (const auto &[i, t] : r.label.textObjects)
        if (i != 0)
            EXPECT_TRUE(t.Left >= 0 && t.Left < w && t.Top >= 0 && t.Top < h) << "text " << i;
    const BarcodeObject &b = r.label.barcodeObjects.at(1);
    EXPECT_LE(b.Left + b.Width, w + slack);
    EXPECT_LE(b.Top + b.Height, h + slack);
    const ImageObject &i = r.label.imageObjects.at(1);
    EXPECT_LE(i.Left + i.Width, w + slack);
    EXPECT_LE(i.Top + i.Height, h + slack);
    const ShapeObject &s = r.label.shapeObjects.at(3);
    EXPECT_NEAR(s.Width, w, slack);
    EXPECT_NEAR(s.Height, h, slack);
    const LineObject &l = r.label.lineObjects.at(1);
    EXPECT_LE(std::max(l.X1, l.X2), w + slack);
    EXPECT_LE(std::max(l.Y1, l.Y2), h + slack);
}

// The canvas's width or height in whole pixels for a label side.
double pixelsOf(double millimetres)
{
    return PixelCanvas::pixels(SheetGeometry::canvasSideTwips(millimetres));
}

} // namespace

TEST(CatalogueRescale, ALabelInForceOfNoHeightLeavesThatAxisAloneForWhatWasLaidOutOnIt)
{
    DesignRig r;
    const auto t = r.label.textObjects.at(1);
    r.catalogue.catalogueRowChosen(QStringLiteral("01283"));
    r.geometry.labelHeight = QStringLiteral("0"); // a label the canvas measures as 0 pixels high
    // A width no canvas could take: the sheet's label stands for it.
    r.geometry.labelWidth = QStringLiteral("1") + QString(300, QLatin1Char('0'));
    // The line laid out on that label: moved there.
    r.label.updateLine(1, [](LineObject &l) { l.X1 += 15; });
    const auto l = r.label.lineObjects.at(1);
    r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
    EXPECT_EQ(r.label.lineObjects.at(1).Y1, l.Y1);
    EXPECT_EQ(r.label.lineObjects.at(1).Y2, l.Y2);
    const double w = numfmt::parseFileNumber(r.catalogue.appliedWidthFactorBox->text()).value_or(0);
    EXPECT_NEAR(w, pixelsOf(105) / pixelsOf(38), 1e-6);
    EXPECT_NEAR(r.label.lineObjects.at(1).X1, w * double(l.X1), 1e-6 * w * double(l.X1));
    // The rest of the design lay on the sheet's label, and goes back with it.
    EXPECT_EQ(r.label.textObjects.at(1), t);
}

TEST(CatalogueRescale, TheDefaultSheetChosenOverATypedLabelKeepsTheDesignOnTheLabel)
{
    for (const SheetCatalogueEntry &e : SheetCatalogue::listedEntries()) {
        SCOPED_TRACE(e.referenceText().toStdString());
        DesignRig r;
        r.catalogue.catalogueRowChosen(e.referenceText());
        typeLayout(r.layout, "1", "1", "297", "210");
        ASSERT_EQ(r.canvas.h, SheetGeometry::canvasSideTwips(297));
        placeNearTheFarCorner(r);
        const Fields onTyped = scaledFields(r.label);

        // Scaled from the typed label to the default one, not from the sheet's.
        r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
        expectScaled(scaledFields(r.label), onTyped, pixelsOf(105) / pixelsOf(210), pixelsOf(57) / pixelsOf(297));
        expectOnTheLabel(r);
        // The factor the pane keeps is the sheet's label's, which every object left when it
        // was placed on the typed one.
        EXPECT_NEAR(numfmt::parseFileNumber(r.catalogue.appliedWidthFactorBox->text()).value_or(0),
                    pixelsOf(105) / pixelsOf(e.labelWidthMm()), 1e-6);

        // From there a sheet chosen and chosen back gives every value back.
        const auto texts = r.label.textObjects;
        const auto barcodes = r.label.barcodeObjects;
        const auto images = r.label.imageObjects;
        const auto shapes = r.label.shapeObjects;
        const auto lines = r.label.lineObjects;
        r.catalogue.catalogueRowChosen(e.referenceText());
        expectOnTheLabel(r);
        r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
        EXPECT_EQ(r.label.textObjects, texts);
        EXPECT_EQ(r.label.barcodeObjects, barcodes);
        EXPECT_EQ(r.label.imageObjects, images);
        EXPECT_EQ(r.label.shapeObjects, shapes);
        EXPECT_EQ(r.label.lineObjects, lines);
    }
}

TEST(CatalogueRescale, ASheetChosenOverALabelTypedOnTheDefaultScalesFromTheTypedLabel)
{
    DesignRig r;
    r.catalogue.catalogueRowChosen(QStringLiteral("01283"));
    r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
    typeLayout(r.layout, "1", "1", "297", "210");
    placeNearTheFarCorner(r);
    const Fields onTyped = scaledFields(r.label);

    r.catalogue.catalogueRowChosen(QStringLiteral("01283"));
    expectScaled(scaledFields(r.label), onTyped, pixelsOf(38) / pixelsOf(210), pixelsOf(21.2) / pixelsOf(297));
    expectOnTheLabel(r);
    EXPECT_EQ(r.catalogue.appliedHeightFactorBox->text(), numfmt::formatSingle(float(pixelsOf(21.2)) / float(pixelsOf(57))));

    // Back to the default label, in proportion there.
    r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
    expectScaled(scaledFields(r.label), onTyped, pixelsOf(105) / pixelsOf(210), pixelsOf(57) / pixelsOf(297));
    expectOnTheLabel(r);
}

TEST(CatalogueRescale, ASizeTypedWithNoSheetChosenMovesNothing)
{
    // Typed over a sheet and over the default label alike: a label typed smaller than the
    // design is the user's choice, and a larger one too.
    for (const char *sheet : {"01283", ""}) {
        SCOPED_TRACE(sheet);
        DesignRig r;
        if (*sheet)
            r.catalogue.catalogueRowChosen(QString::fromLatin1(sheet));
        const auto texts = r.label.textObjects;
        const auto barcodes = r.label.barcodeObjects;
        const auto images = r.label.imageObjects;
        const auto shapes = r.label.shapeObjects;
        const auto lines = r.label.lineObjects;
        const QString widthText = r.catalogue.appliedWidthFactorBox->text();
        typeLayout(r.layout, "1", "1", "10", "20");
        typeLayout(r.layout, "14", "5", "297", "210");
        ASSERT_EQ(r.canvas.w, SheetGeometry::canvasSideTwips(210));
        EXPECT_EQ(r.label.textObjects, texts);
        EXPECT_EQ(r.label.barcodeObjects, barcodes);
        EXPECT_EQ(r.label.imageObjects, images);
        EXPECT_EQ(r.label.shapeObjects, shapes);
        EXPECT_EQ(r.label.lineObjects, lines);
        EXPECT_EQ(r.catalogue.appliedWidthFactorBox->text(), widthText);
    }
}

namespace {

// Objects that reach past the label on the default sheet: a frame drawn 1,8 mm past every
// edge (a bleed), a shape wider than the label from the middle on, a line past both sides and
// a barcode taller than the label.
void addObjectsLargerThanTheLabel(MainLabel &label, float w, float h)
{
    const float bleed = 100;
    ShapeObject frame;
    frame.Left = -bleed, frame.Top = -bleed, frame.Width = w + 2 * bleed, frame.Height = h + 2 * bleed + 1;
    label.addShape(4, frame);
    ShapeObject wide;
    wide.Left = 0.67f * w, wide.Top = 0.15f * h, wide.Width = 1.34f * w, wide.Height = 0.3f * h;
    label.addShape(5, wide);
    LineObject across;
    across.X1 = -2 * bleed, across.Y1 = 0.46f * h, across.X2 = w + 3.5f * bleed, across.Y2 = 0.46f * h;
    label.addLine(2, across);
    BarcodeObject tall;
    tall.Left = 0.3f * w, tall.Top = -0.2f * h, tall.Width = 0.2f * w, tall.Height = 1.5f * h;
    tall.barHeight = 3000, tall.barNarrowWidth = 40;
    label.addBarcode(2, tall);
}

struct WholeDesign {
    std::map<ObjectIndex, TextObject> texts;
    std::map<ObjectIndex, BarcodeObject> barcodes;
    std::map<ObjectIndex, ImageObject> images;
    std::map<ObjectIndex, ShapeObject> shapes;
    std::map<ObjectIndex, LineObject> lines;
    bool operator==(const WholeDesign &) const = default;
};

WholeDesign wholeDesign(const MainLabel &l)
{
    return {l.textObjects, l.barcodeObjects, l.imageObjects, l.shapeObjects, l.lineObjects};
}

} // namespace

TEST(CatalogueRescale, ObjectsLargerThanTheLabelGoThroughEverySheetInProportionAndComeBackWhole)
{
    for (const SheetCatalogueEntry &e : SheetCatalogue::listedEntries()) {
        SCOPED_TRACE(e.referenceText().toStdString());
        DesignRig r;
        addObjectsLargerThanTheLabel(r.label, r.canvas.w, r.canvas.h);
        const WholeDesign drawn = wholeDesign(r.label);

        r.catalogue.catalogueRowChosen(e.referenceText());
        // Nothing is cut on the sheet's label: every value is the factors' product.
        const float fw = r.canvas.fW, fh = r.canvas.fH;
        const ShapeObject &frame = r.label.shapeObjects.at(4), &wasFrame = drawn.shapes.at(4);
        EXPECT_EQ(frame.Left, wasFrame.Left * fw);
        EXPECT_EQ(frame.Top, wasFrame.Top * fh);
        EXPECT_EQ(frame.Width, wasFrame.Width * fw);
        EXPECT_EQ(frame.Height, wasFrame.Height * fh);
        EXPECT_EQ(r.label.shapeObjects.at(5).Width, drawn.shapes.at(5).Width * fw);
        EXPECT_EQ(r.label.lineObjects.at(2).X1, drawn.lines.at(2).X1 * fw);
        EXPECT_EQ(r.label.lineObjects.at(2).X2, drawn.lines.at(2).X2 * fw);
        EXPECT_EQ(r.label.barcodeObjects.at(2).Height, drawn.barcodes.at(2).Height * fh);
        EXPECT_EQ(r.label.barcodeObjects.at(2).Top, drawn.barcodes.at(2).Top * fh);

        // Back on the default sheet, as drawn.
        r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
        EXPECT_EQ(wholeDesign(r.label), drawn);
    }
}

TEST(CatalogueRescale, ObjectsLargerThanASheetsLabelDrawnThereComeBackWholeThroughTheDefault)
{
    for (const SheetCatalogueEntry &e : SheetCatalogue::listedEntries()) {
        SCOPED_TRACE(e.referenceText().toStdString());
        DesignRig r;
        r.catalogue.catalogueRowChosen(e.referenceText());
        addObjectsLargerThanTheLabel(r.label, r.canvas.w, r.canvas.h);
        const WholeDesign drawn = wholeDesign(r.label);

        r.catalogue.catalogueRowChosen(QStringLiteral("01278"));
        const double w = numfmt::parseFileNumber(r.catalogue.appliedWidthFactorBox->text()).value_or(0);
        const double h = numfmt::parseFileNumber(r.catalogue.appliedHeightFactorBox->text()).value_or(0);
        auto product = [](float value, double factor) { return float(factor * double(value)); };
        const ShapeObject &frame = r.label.shapeObjects.at(4), &wasFrame = drawn.shapes.at(4);
        EXPECT_EQ(frame.Left, product(wasFrame.Left, w));
        EXPECT_EQ(frame.Width, product(wasFrame.Width, w));
        EXPECT_EQ(frame.Top, product(wasFrame.Top, h));
        EXPECT_EQ(frame.Height, product(wasFrame.Height, h));
        EXPECT_EQ(r.label.lineObjects.at(2).X2, product(drawn.lines.at(2).X2, w));
        EXPECT_EQ(r.label.barcodeObjects.at(2).Height, product(drawn.barcodes.at(2).Height, h));

        r.catalogue.catalogueRowChosen(e.referenceText());
        EXPECT_EQ(wholeDesign(r.label), drawn);
    }
}
