// The object rescaler: every object of the main label moved (texts) or moved and resized by
// the catalogue's factors, from the label in force to the new one, and back.
#include "design/mainlabel.h"
#include "fakecanvas.h"
#include "layout/objectrescaler.h"
#include "layout/sheetgeometry.h"
#include "platform/gripcontrol.h"
#include "platform/numberformat.h"

#include <QWidget>
#include <gtest/gtest.h>
#include <cmath>
#include <limits>

namespace {

class RescalerTest : public ::testing::Test
{
protected:
    MainLabel label;
    FakeCanvas canvas;
    GripControl grips;
    ObjectRescaler rescaler;
    QWidget surface;
    QWidget *gripped = new QWidget(&surface);

    void SetUp() override
    {
        rescaler.setMainLabel(&label);
        rescaler.setCanvas(&canvas);
        rescaler.setGripControl(&grips);
        grips.attachControl(gripped);
    }
    // The catalogue's order: resize, record the factors as 7-digit texts, rescale.
    void applySheet(float heightTwips, float widthTwips)
    {
        canvas.height = heightTwips;
        canvas.width = widthTwips;
        rescaler.appliedSheetScale.widthFactor = numfmtSingle(canvas.scaleFactorWidth());
        rescaler.appliedSheetScale.heightFactor = numfmtSingle(canvas.scaleFactorHeight());
        rescaler.RescaleObjectsToCanvas();
    }
    // The restore: resize back, invert the texts, rescale by them.
    void restoreDefault()
    {
        canvas.height = canvas.referenceHeight;
        canvas.width = canvas.referenceWidth;
        auto invert = [](QString &t) { t = SheetGeometry::text(1.0 / *SheetGeometry::number(t)); };
        invert(rescaler.appliedSheetScale.widthFactor);
        invert(rescaler.appliedSheetScale.heightFactor);
        rescaler.RescaleObjectsByAppliedScale();
    }
    static QString numfmtSingle(float v) { return numfmt::formatSingle(v); }
};

} // namespace

TEST_F(RescalerTest, EmptyDesignCountsZeroAndReleasesTheGrips)
{
    ASSERT_EQ(grips.attachedControl(), gripped);
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("0,5"), QStringLiteral("2"));
    for (ObjectKind k : allObjectKinds) {
        EXPECT_EQ(rescaler.objectCount(k), QStringLiteral("0"));
        EXPECT_TRUE(rescaler.indexSnapshot(k).isEmpty());
    }
    EXPECT_EQ(grips.attachedControl(), nullptr);
    EXPECT_EQ(label.textTemplate(), TextObject{});
}

TEST_F(RescalerTest, HalfWidthDoubleHeight)
{
    label.createShape(1);
    label.updateShape(1, [](ShapeObject &o) { o.Left = 200, o.Top = 300, o.Width = 1000, o.Height = 600; });
    label.createText(1);
    label.updateText(1, [](TextObject &o) { o.Left = 200, o.Top = 300; });
    label.createLine(1);
    label.updateLine(1, [](LineObject &o) { o.X1 = 0, o.Y1 = 0, o.X2 = 360, o.Y2 = 200; });
    label.createBarcode(1);
    label.updateBarcode(1, [](BarcodeObject &o) { o.barHeight = 5, o.barNarrowWidth = 7; });
    label.createBarcode(2);
    label.updateBarcode(2, [](BarcodeObject &o) { o.barNarrowWidth = 5; });
    label.createImage(3);
    label.selectObject(ObjectKind::Shape, 1);
    const TextObject textBefore = *label.textObject(1);

    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("0,5"), QStringLiteral("2"));

    const ShapeObject &s = *label.shapeObject(1);
    EXPECT_EQ(s.Left, 100);
    EXPECT_EQ(s.Top, 600);
    EXPECT_EQ(s.Width, 500);
    EXPECT_EQ(s.Height, 1200);
    const TextObject &t = *label.textObject(1);
    EXPECT_EQ(t.Left, 100);
    EXPECT_EQ(t.Top, 600);
    EXPECT_EQ(t.Width, textBefore.Width);
    EXPECT_EQ(t.Height, textBefore.Height);
    EXPECT_EQ(t.font, textBefore.font);
    const LineObject &l = *label.lineObject(1);
    EXPECT_EQ(l.X1, 0);
    EXPECT_EQ(l.Y1, 0);
    EXPECT_EQ(l.X2, 180);
    EXPECT_EQ(l.Y2, 400);
    EXPECT_EQ(label.barcodeObject(1)->barHeight, 10);
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 4); // 3,5 to the even neighbour
    EXPECT_EQ(label.barcodeObject(2)->barNarrowWidth, 2); // 2,5 to the even neighbour
    EXPECT_EQ(label.barcodeObject(1)->Width, 1875 * 0.5f);
    EXPECT_EQ(label.imageObject(3)->Height, 990);

    EXPECT_EQ(rescaler.objectCount(ObjectKind::Text), QStringLiteral("1"));
    EXPECT_EQ(rescaler.objectCount(ObjectKind::Barcode), QStringLiteral("2"));
    EXPECT_EQ(rescaler.indexSnapshot(ObjectKind::Barcode), (QStringList{"1", "2"}));
    EXPECT_EQ(rescaler.indexSnapshot(ObjectKind::Picture), (QStringList{"3"}));
    // The current object stays current, without grips.
    ASSERT_TRUE(label.currentObject().has_value());
    EXPECT_EQ(*label.currentObject(), (ObjectRef{ObjectKind::Shape, 1}));
    EXPECT_EQ(grips.attachedControl(), nullptr);
    // The templates are never touched.
    EXPECT_EQ(label.shapeTemplate(), ShapeObject{});
    EXPECT_EQ(label.barcodeTemplate(), BarcodeObject{});
}

TEST_F(RescalerTest, FactorsOfOneWriteEveryValueBack)
{
    label.createBarcode(1);
    label.createLine(2);
    const BarcodeObject b = *label.barcodeObject(1);
    const LineObject l = *label.lineObject(2);
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(*label.barcodeObject(1), b);
    EXPECT_EQ(*label.lineObject(2), l);
}

TEST_F(RescalerTest, ApplyAndRestoreRoundTrip)
{
    canvas.height = 3231.49609375f;
    canvas.width = 5952.755859375f;
    canvas.markShown();
    label.createBarcode(1);
    label.updateBarcode(1, [](BarcodeObject &o) { o.barNarrowWidth = 10, o.Left = 1000; });
    label.createText(1);
    label.updateText(1, [](TextObject &o) { o.Left = 1234, o.Top = 777; });

    applySheet(3231.49609375f, static_cast<float>(5952.755859375 * 0.36));
    EXPECT_EQ(rescaler.appliedSheetScale.widthFactor, QStringLiteral("0,36"));
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 4);
    EXPECT_FLOAT_EQ(label.barcodeObject(1)->Left, 360);
    EXPECT_EQ(label.barcodeObject(1)->Top, 0);

    // Objects created while the sheet is applied come out of their template and are
    // scaled by the restore.
    label.createShape(1);

    restoreDefault();
    EXPECT_EQ(rescaler.appliedSheetScale.widthFactor, QStringLiteral("2,77777777777778"));
    // Not 4 x 2,78 = 11,1: the values the sheet scaled come back as they were.
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 10);
    EXPECT_EQ(label.barcodeObject(1)->Left, 1000);
    EXPECT_EQ(label.textObject(1)->Left, 1234);
    EXPECT_EQ(label.textObject(1)->Top, 777);
    EXPECT_FLOAT_EQ(label.shapeObject(1)->Width, 855 * 2.77777777777778f);
    EXPECT_EQ(label.shapeTemplate(), ShapeObject{});
}

TEST_F(RescalerTest, ManyRoundTripsLeaveEveryObjectAsItWas)
{
    canvas.height = 3231.49609375f;
    canvas.width = 5952.755859375f;
    canvas.markShown();
    label.createText(1);
    label.updateText(1, [](TextObject &o) { o.Left = 1234.5f, o.Top = 1999, o.font.size = 12; });
    label.createBarcode(1);
    label.updateBarcode(1, [](BarcodeObject &o) { o.barNarrowWidth = 10, o.barHeight = 800, o.Left = 333.3f; });
    label.createImage(1);
    label.createShape(1);
    label.updateShape(1, [](ShapeObject &o) { o.Width = 855, o.Top = 1999; });
    label.createLine(1);
    label.updateLine(1, [](LineObject &o) { o.X1 = 7, o.Y1 = 1999, o.X2 = 5000, o.Y2 = 3; });
    struct {
        std::map<ObjectIndex, TextObject> texts;
        std::map<ObjectIndex, BarcodeObject> barcodes;
        std::map<ObjectIndex, ImageObject> images;
        std::map<ObjectIndex, ShapeObject> shapes;
        std::map<ObjectIndex, LineObject> lines;
    } before{label.textObjects, label.barcodeObjects, label.imageObjects, label.shapeObjects, label.lineObjects};
    // Sheets of 38 x 21,2, 52,5 x 29,7, 70 x 36 and 105 x 148 mm.
    const std::pair<double, double> sides[] = {{38, 21.2}, {52.5, 29.7}, {70, 36}, {105, 148}};
    for (int trip = 0; trip < 4; ++trip)
        for (const auto &[widthMm, heightMm] : sides) {
            applySheet(SheetGeometry::canvasSideTwips(heightMm), SheetGeometry::canvasSideTwips(widthMm));
            ASSERT_NE(*label.barcodeObject(1), before.barcodes.at(1));
            restoreDefault();
            EXPECT_EQ(*label.textObject(1), before.texts.at(1));
            EXPECT_EQ(*label.barcodeObject(1), before.barcodes.at(1));
            EXPECT_EQ(*label.imageObject(1), before.images.at(1));
            EXPECT_EQ(*label.shapeObject(1), before.shapes.at(1));
            EXPECT_EQ(*label.lineObject(1), before.lines.at(1));
        }
}

TEST_F(RescalerTest, EditsMadeWhileASheetIsAppliedGoBackWithTheSheet)
{
    canvas.height = 3231.49609375f;
    canvas.width = 5952.755859375f;
    canvas.markShown();
    label.createBarcode(1);
    label.updateBarcode(1, [](BarcodeObject &o) { o.barNarrowWidth = 10, o.barHeight = 800, o.Left = 1000, o.Top = 500; });
    label.createText(2);
    label.updateText(2, [](TextObject &o) { o.Left = 1000, o.Top = 500; });
    label.createLine(1);
    label.updateLine(1, [](LineObject &o) { o.X1 = 100, o.Y1 = 100, o.X2 = 1000, o.Y2 = 900; });
    label.createBarcode(2);
    label.updateBarcode(2, [](BarcodeObject &o) { o.barNarrowWidth = 10; });
    const BarcodeObject barcode = *label.barcodeObject(1);
    const LineObject line = *label.lineObject(1);

    applySheet(static_cast<float>(3231.49609375 * 0.5), static_cast<float>(5952.755859375 * 0.36));
    const double w = 1 / 0.36, h = 2;
    // Edited on the smaller label: the barcode moved right and its narrow bar widened; one
    // end of the line dragged; the text deleted and another made at its index.
    label.updateBarcode(1, [](BarcodeObject &o) { o.Left += 100, o.barNarrowWidth = 6; });
    label.updateLine(1, [](LineObject &o) { o.X2 = 500; });
    label.removeObject(ObjectKind::Text, 2);
    label.createText(2);
    label.updateText(2, [](TextObject &o) { o.Left = 180, o.Top = 250; });
    ASSERT_EQ(label.barcodeObject(2)->barNarrowWidth, 4);
    label.removeObject(ObjectKind::Barcode, 2);
    label.createBarcode(2);
    label.updateBarcode(2, [](BarcodeObject &o) { o.barNarrowWidth = 4; });
    const float editedLeft = label.barcodeObject(1)->Left;

    restoreDefault();
    const BarcodeObject &b = *label.barcodeObject(1);
    // What was edited goes back in proportion with the label; the rest as it was.
    EXPECT_FLOAT_EQ(b.Left, static_cast<float>(editedLeft * w));
    EXPECT_NEAR(b.Left, 1000 + 100 * w, 0.01);
    EXPECT_EQ(b.barNarrowWidth, 17); // 6 / 0,36 = 16,7
    EXPECT_EQ(b.Top, barcode.Top);
    EXPECT_EQ(b.Width, barcode.Width);
    EXPECT_EQ(b.Height, barcode.Height);
    EXPECT_EQ(b.barHeight, barcode.barHeight);
    const LineObject &l = *label.lineObject(1);
    EXPECT_FLOAT_EQ(l.X2, static_cast<float>(500 * w));
    EXPECT_EQ(l.X1, line.X1);
    EXPECT_EQ(l.Y1, line.Y1);
    EXPECT_EQ(l.Y2, line.Y2);
    // Objects made on the smaller label go back in proportion too. One made at the index of
    // a deleted one is not given the deleted one's values, though its narrow bar is what
    // the sheet had made of the deleted one's 10.
    EXPECT_FLOAT_EQ(label.textObject(2)->Left, static_cast<float>(180 * w));
    EXPECT_FLOAT_EQ(label.textObject(2)->Top, static_cast<float>(250 * h));
    EXPECT_EQ(label.barcodeObject(2)->barNarrowWidth, 11); // 4 / 0,36 = 11,1

    // On an axis whose restore factor does not undo the sheet's (a factor text that is no
    // longer the reciprocal), the restore scales by its own factor.
    const float top = b.Top;
    canvas.height = 3231.49609375f;
    canvas.width = 5952.755859375f;
    applySheet(static_cast<float>(3231.49609375 * 0.5), static_cast<float>(5952.755859375 * 0.5));
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 8); // 17 x 0,5 = 8,5
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("2"), QStringLiteral("1"));
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 17); // given back, not 16
    EXPECT_EQ(label.barcodeObject(1)->Top, top * 0.5f); // scaled by 1
    EXPECT_EQ(label.barcodeObject(1)->barHeight, 400);
}

TEST_F(RescalerTest, ShapeFromTheTemplateDuringAnAppliedHalfScale)
{
    rescaler.appliedSheetScale = {QStringLiteral("0,5"), QStringLiteral("0,5")};
    rescaler.RescaleObjectsByAppliedScale();
    label.createShape(1);
    rescaler.appliedSheetScale = {QStringLiteral("2"), QStringLiteral("2")};
    rescaler.RescaleObjectsByAppliedScale();
    EXPECT_EQ(label.shapeObject(1)->Width, 1710);
    EXPECT_EQ(label.shapeObject(1)->Height, 1230);
    EXPECT_EQ(label.shapeTemplate().Width, 855);
}

TEST_F(RescalerTest, ToCanvasMultipliesInSinglePrecision)
{
    canvas.height = 3231.49609375f;
    canvas.width = 5952.755859375f;
    canvas.markShown();
    label.createShape(1);
    label.updateShape(1, [](ShapeObject &o) { o.Left = 333.3f; });
    canvas.width = 2154.330810546875f; // a 38 mm label
    const float w = canvas.scaleFactorWidth();
    rescaler.RescaleObjectsToCanvas();
    EXPECT_EQ(label.shapeObject(1)->Left, 333.3f * w);
    EXPECT_EQ(label.shapeObject(1)->Width, 855.0f * w);
    EXPECT_EQ(label.shapeObject(1)->Height, 615.0f);
}

TEST_F(RescalerTest, ToCanvasScalesFromTheLabelInForce)
{
    canvas.height = 3000;
    canvas.width = 6000;
    canvas.markShown();
    label.createShape(1);
    label.updateShape(1, [](ShapeObject &o) { o.Left = 1000, o.Top = 400, o.Width = 2000, o.Height = 800; });
    label.createLine(1);
    label.updateLine(1, [](LineObject &o) { o.X1 = 100, o.Y1 = 200, o.X2 = 4000, o.Y2 = 1600; });
    const ShapeObject shape = *label.shapeObject(1);
    const LineObject line = *label.lineObject(1);

    // The design lies on a label typed 4 times as wide and twice as high as the canvas was
    // shown at; the new label is half as wide and as high as that one was: 1/8 and 1/2.
    canvas.width = 3000;
    rescaler.RescaleObjectsToCanvas(4.0f, 2.0f);
    EXPECT_EQ(label.shapeObject(1)->Left, 125);
    EXPECT_EQ(label.shapeObject(1)->Width, 250);
    EXPECT_EQ(label.shapeObject(1)->Top, 200);
    EXPECT_EQ(label.shapeObject(1)->Height, 400);
    EXPECT_EQ(label.lineObject(1)->X2, 500);
    EXPECT_EQ(label.lineObject(1)->Y2, 800);

    // Going back to that label gives the values back; going elsewhere scales them.
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("8"), QStringLiteral("3"));
    EXPECT_EQ(label.shapeObject(1)->Left, shape.Left);
    EXPECT_EQ(label.shapeObject(1)->Width, shape.Width);
    EXPECT_EQ(label.shapeObject(1)->Top, 600);
    EXPECT_EQ(label.shapeObject(1)->Height, 1200);
    EXPECT_EQ(label.lineObject(1)->X2, line.X2);
    EXPECT_EQ(label.lineObject(1)->Y2, 2400);
    EXPECT_EQ(label.lineObject(1)->Y1, 300);

    // A label factor that cannot divide leaves its axis as it is.
    rescaler.RescaleObjectsToCanvas(0.0f, std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(label.lineObject(1)->X2, line.X2);
    EXPECT_EQ(label.lineObject(1)->Y2, 2400);
}

TEST_F(RescalerTest, UnsafeInputsAreHandled)
{
    label.createBarcode(1);
    label.updateBarcode(1, [](BarcodeObject &o) { o.barHeight = 30000, o.barNarrowWidth = 1; });
    label.createText(1);
    // A list entry without an object is passed over.
    label.textIndexList << QStringLiteral("9") << QStringLiteral("x");

    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("0,1"), QStringLiteral("2"));
    EXPECT_EQ(label.barcodeObject(1)->barHeight, 32767); // 60000 kept within 16 bits
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 1); // 0,1 rounds to 0: kept at 1
    EXPECT_EQ(rescaler.objectCount(ObjectKind::Text), QStringLiteral("3"));
    EXPECT_FALSE(label.hasObject(ObjectKind::Text, 9));

    // A factor text of 0 or not a number scales that axis by 1.
    const BarcodeObject before = *label.barcodeObject(1);
    for (const char *bad : {"0", "abc", "", "-", "1e400"}) {
        rescaler.RescaleObjectsByAppliedScale(QString::fromUtf8(bad), QString::fromUtf8(bad));
        EXPECT_EQ(*label.barcodeObject(1), before) << bad;
    }
    // The canvas's factors before it was ever shown, or not finite, scale by 1 too.
    canvas.referenceWidth = 0;
    rescaler.RescaleObjectsToCanvas();
    EXPECT_EQ(*label.barcodeObject(1), before);
    EXPECT_EQ(ObjectRescaler::usableFactor(std::numeric_limits<double>::infinity()), 1.0);
    EXPECT_EQ(ObjectRescaler::usableFactor(std::nan("")), 1.0);

    // A huge factor never writes a value that is not finite.
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("1") + QString(60, QLatin1Char('0')), QStringLiteral("1"));
    EXPECT_TRUE(std::isfinite(label.barcodeObject(1)->Width));
    EXPECT_EQ(label.barcodeObject(1)->Width, before.Width);
    EXPECT_EQ(label.barcodeObject(1)->barNarrowWidth, 32767);
}

TEST_F(RescalerTest, GivenTheLabelChangeNoSizeGrowsPastTheNewLabelAndWhatLayOnTheSeenOneStaysOnIt)
{
    // Factors of 10 from a label of 1000 x 1000 twips to one of 3000 x 2000 (a design scaled
    // from a label it never lay on, say).
    const LabelChange change{QSizeF(1000, 1000), QSizeF(3000, 2000)};
    BarcodeObject b;
    b.Left = 100, b.Top = 150, b.Width = 500, b.Height = 400, b.barNarrowWidth = 300, b.barHeight = 300;
    label.addBarcode(1, b);
    ShapeObject inside; // lies on the label seen, and grows past the new one only in width
    inside.Left = 50, inside.Top = 50, inside.Width = 350, inside.Height = 100;
    label.addShape(1, inside);
    ShapeObject away; // lay off the label seen: it is the user's to bring back
    away.Left = 1500, away.Top = 100, away.Width = 10, away.Height = 10;
    label.addShape(2, away);
    TextObject t; // a text near the far corner of the label seen ends off the new one
    t.Left = 990, t.Top = 995, t.Width = 10, t.Height = 5;
    label.addText(1, t);
    LineObject l;
    l.X1 = 900, l.Y1 = 10, l.X2 = 10, l.Y2 = 900;
    label.addLine(1, l);

    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("10"), QStringLiteral("10"), change);

    const BarcodeObject &bb = *label.barcodeObject(1);
    EXPECT_EQ(bb.Width, 3000); // 5000 stopped at the label's width
    EXPECT_EQ(bb.Height, 2000);
    EXPECT_EQ(bb.Left, 0); // and within the label on both axes
    EXPECT_EQ(bb.Top, 0);
    EXPECT_EQ(bb.barNarrowWidth, 2083); // 3000 twips are 2083,3 mils
    EXPECT_EQ(bb.barHeight, 1388);      // 2000 twips are 1388,9 mils
    const ShapeObject &s1 = *label.shapeObject(1);
    EXPECT_EQ(s1.Width, 3000);
    EXPECT_EQ(s1.Left, 0);
    EXPECT_EQ(s1.Height, 1000); // scaled as the factors say on the axis it stays within
    EXPECT_EQ(s1.Top, 500);
    const ShapeObject &s2 = *label.shapeObject(2);
    EXPECT_EQ(s2.Left, 15000);
    EXPECT_EQ(s2.Width, 100);
    const TextObject &tt = *label.textObject(1); // at 9900, 9950: brought to the nearest corner
    EXPECT_EQ(tt.Left, 2990);
    EXPECT_EQ(tt.Top, 1995);
    // The line keeps its direction, drawn in to the label's sides and within it.
    const LineObject &ll = *label.lineObject(1);
    EXPECT_EQ(ll.X1, 3000);
    EXPECT_EQ(ll.Y1, 0);
    EXPECT_EQ(ll.X2, 0);
    EXPECT_EQ(ll.Y2, 2000);

    // A size that was past the label already keeps what it was rather than growing.
    label.updateShape(1, [](ShapeObject &s) { s.Left = 0, s.Width = 5000; });
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("2"), QStringLiteral("1"), LabelChange{QSizeF(3000, 2000), QSizeF(3000, 2000)});
    EXPECT_EQ(label.shapeObject(1)->Width, 5000);

    // Without the change the pass scales as the factors say: the keeping is the pass's own.
    label.updateShape(1, [](ShapeObject &s) { s.Width = 500; });
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("10"), QStringLiteral("1"));
    EXPECT_EQ(label.shapeObject(1)->Width, 5000);
}

TEST_F(RescalerTest, ADesignScaledInProportionIsNotTouchedByTheKeeping)
{
    // Objects that fill a small label to its edges, scaled in proportion to a larger one by
    // the canvas's factors, which overshoot by a hair (whole pixels): every value is the
    // factors' product, and back on the small label every value is as it was.
    const QSizeF small(2154.33, 1201.89), large(5952.76, 3231.5);
    canvas.width = float(small.width()), canvas.height = float(small.height());
    canvas.markShown();
    ShapeObject s;
    s.Left = 0, s.Top = 0, s.Width = float(small.width()), s.Height = float(small.height());
    label.addShape(1, s);
    LineObject l;
    l.X1 = 0, l.Y1 = float(small.height()), l.X2 = float(small.width()), l.Y2 = 0;
    label.addLine(1, l);
    const auto shapes = label.shapeObjects;
    const auto lines = label.lineObjects;
    canvas.width = float(large.width() * 1.000002), canvas.height = float(large.height() * 1.000002);
    const float w = canvas.scaleFactorWidth(), h = canvas.scaleFactorHeight();
    rescaler.RescaleObjectsToCanvas(1, 1, LabelChange{small, large});
    EXPECT_EQ(label.shapeObject(1)->Width, s.Width * w);
    EXPECT_EQ(label.shapeObject(1)->Height, s.Height * h);
    EXPECT_EQ(label.lineObject(1)->X2, l.X2 * w);
    EXPECT_EQ(label.lineObject(1)->Y1, l.Y1 * h);
    rescaler.RescaleObjectsByAppliedScale(SheetGeometry::text(1.0 / w), SheetGeometry::text(1.0 / h), LabelChange{large, small});
    EXPECT_EQ(label.shapeObjects, shapes);
    EXPECT_EQ(label.lineObjects, lines);
}

TEST_F(RescalerTest, EachObjectIsScaledFromTheLabelItWasLaidOutOn)
{
    // Shown at 6000 x 3000; the design lies on that label, a shape was moved since on a label
    // typed 2000 x 1000, and the new label is 3000 x 1500.
    canvas.width = 6000, canvas.height = 3000;
    canvas.markShown();
    ShapeObject onSheet;
    onSheet.Left = 600, onSheet.Top = 300, onSheet.Width = 1200, onSheet.Height = 600;
    label.addShape(1, onSheet);
    ShapeObject onTyped = onSheet;
    onTyped.Left = 200, onTyped.Top = 100, onTyped.Width = 2400, onTyped.Height = 1200; // past its label
    label.addShape(2, onTyped);
    TextObject text;
    text.Left = 1800, text.Top = 900;
    label.addText(1, text);
    onSheet = *label.shapeObject(1); // as the design holds it
    const QSizeF typed(2000, 1000), newLabel(3000, 1500);
    LabelChange change{typed, newLabel, {}, 1.0};
    change.laidOut.design = {1.0f, 1.0f, QSizeF(6000, 3000)};
    change.laidOut.objects[{ObjectKind::Shape, 2}] = {canvas.scaleFactorWidthAt(2000), canvas.scaleFactorHeightAt(1000), typed};
    change.laidOut.objects[{ObjectKind::Text, 1}] = change.laidOut.objects[{ObjectKind::Shape, 2}];

    canvas.width = 3000, canvas.height = 1500;
    rescaler.RescaleObjectsToCanvas(1.0f, 1.0f, change);
    // Half of everything laid out on the sheet's label...
    EXPECT_EQ(label.shapeObject(1)->Left, 300);
    EXPECT_EQ(label.shapeObject(1)->Width, 600);
    EXPECT_EQ(label.shapeObject(1)->Height, 300);
    // ...and one and a half times what was laid out on the typed one, past the label as it lay
    // past its own.
    EXPECT_EQ(label.shapeObject(2)->Left, 300);
    EXPECT_EQ(label.shapeObject(2)->Width, 3600);
    EXPECT_EQ(label.shapeObject(2)->Height, 1800);
    // A text is placed in proportion too, and the keeping brings it onto the label it lay on.
    EXPECT_EQ(label.textObject(1)->Left, 2700);
    EXPECT_EQ(label.textObject(1)->Top, 1350);

    // The restore scales the same way: by the canvas's factor over that of each object's label.
    canvas.width = 6000, canvas.height = 3000;
    LabelChange back{newLabel, QSizeF(6000, 3000), {}, 1.0};
    back.laidOut.design = {0.5f, 0.5f, newLabel};
    back.laidOut.objects[{ObjectKind::Shape, 2}] = {canvas.scaleFactorWidthAt(1000), canvas.scaleFactorHeightAt(500), QSizeF(1000, 500)};
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("2"), QStringLiteral("2"), back);
    EXPECT_EQ(*label.shapeObject(1), onSheet) << "the design's label undoes the pass: given back";
    EXPECT_EQ(label.shapeObject(2)->Width, 3600 * 6) << "from a label of its own: in proportion to it";
    EXPECT_EQ(label.shapeObject(2)->Height, 1800 * 6);
}

TEST_F(RescalerTest, AValueGoesBackExactlyToEveryLabelItLayOnThroughAnyOtherLabels)
{
    // Shown on a 105 x 57 mm label; the design drawn on one of 38 x 21,2 mm, whose factors'
    // products do not come back by arithmetic.
    const float largeW = 5952.755859375f, largeH = 3231.49609375f, smallW = 2154.330810546875f, smallH = 1201.889771f;
    canvas.width = largeW, canvas.height = largeH;
    canvas.markShown();
    const float a = smallW / largeW, c = smallH / largeH;
    ShapeObject s;
    s.Left = 333.3f, s.Top = -17.7f, s.Width = 6153.1f, s.Height = 3432.7f;
    label.addShape(1, s);
    BarcodeObject b;
    b.barNarrowWidth = 10, b.barHeight = 800;
    label.addBarcode(1, b);
    const auto shapes = label.shapeObjects;
    const auto barcodes = label.barcodeObjects;
    auto restoreFrom = [&](float w, float h) {
        canvas.width = largeW, canvas.height = largeH;
        rescaler.RescaleObjectsByAppliedScale(numfmt::formatNumber(1.0 / w, 15), numfmt::formatNumber(1.0 / h, 15));
    };
    auto apply = [&](float w, float h) {
        canvas.width = largeW * w, canvas.height = largeH * h;
        rescaler.RescaleObjectsToCanvas();
    };
    // To the large label, to another small one, back to the large one and to the first; then
    // the same road again.
    for (int trip = 0; trip < 2; ++trip) {
        SCOPED_TRACE(trip);
        restoreFrom(a, c);
        EXPECT_NE(label.shapeObjects, shapes);
        apply(0.5f, 0.8f);
        restoreFrom(0.5f, 0.8f);
        apply(a, c);
        EXPECT_EQ(label.shapeObjects, shapes);
        EXPECT_EQ(label.barcodeObjects, barcodes);
    }
    // A value changed on the way is the user's: scaled from there, and the others still go back.
    restoreFrom(a, c);
    label.updateShape(1, [](ShapeObject &o) { o.Left = 1000; });
    apply(a, c);
    EXPECT_EQ(label.shapeObject(1)->Left, 1000 * canvas.scaleFactorWidth());
    EXPECT_EQ(label.shapeObject(1)->Width, s.Width);
    EXPECT_EQ(label.shapeObject(1)->Top, s.Top);
}

TEST_F(RescalerTest, AValueGivenBackIsLeftAsItWasWhereItsProportionIsUnknown)
{
    // The object lay on a label of no size, so no proportion tells how large it may grow: the
    // keeping cuts what grows past the new label, but not a size going back to what it was.
    const float largeW = 5953, largeH = 3231, smallW = 2154, smallH = 1202;
    canvas.width = largeW, canvas.height = largeH;
    canvas.markShown();
    ShapeObject frame;
    frame.Left = -100, frame.Top = -100, frame.Width = 6153, frame.Height = 3432;
    label.addShape(1, frame);
    frame = *label.shapeObject(1); // as the design holds it
    // The label the frame lay on, as the canvas measures it, of no size in twips.
    auto changeTo = [](QSizeF seen, QSizeF next, float factorWidth, float factorHeight) {
        LabelChange change{seen, next, {}, 1.0};
        change.laidOut.objects[{ObjectKind::Shape, 1}] = {factorWidth, factorHeight, QSizeF(0, 0)};
        return change;
    };
    canvas.width = smallW, canvas.height = smallH;
    rescaler.RescaleObjectsToCanvas(1.0f, 1.0f, changeTo(QSizeF(largeW, largeH), QSizeF(smallW, smallH), 1.0f, 1.0f));
    EXPECT_EQ(label.shapeObject(1)->Width, 6153 * canvas.scaleFactorWidth());
    const float smallFactorWidth = canvas.scaleFactorWidth(), smallFactorHeight = canvas.scaleFactorHeight();
    canvas.width = largeW, canvas.height = largeH;
    rescaler.RescaleObjectsByAppliedScale(QStringLiteral("1"), QStringLiteral("1"),
                                          changeTo(QSizeF(smallW, smallH), QSizeF(largeW, largeH), smallFactorWidth, smallFactorHeight));
    EXPECT_EQ(*label.shapeObject(1), frame);
}
