// The labels the design was laid out on: a sheet's label, and each object's own once the user
// adds, moves or resizes it on another label; a typed size alone does not count.
#include "design/mainlabel.h"
#include "layout/designlabel.h"
#include "layout/sheetgeometry.h"

#include <gtest/gtest.h>
#include <functional>

namespace {

struct Rig {
    SheetGeometry geometry;
    MainLabel label;
    DesignLabel design{geometry};
    Rig()
    {
        geometry.labelHeight = QStringLiteral("570");
        geometry.labelWidth = QStringLiteral("1050");
        design.takeLabelInForce();
        BarcodeObject b;
        b.Left = 300, b.Top = 500, b.Width = 1875, b.Height = 1000;
        label.addBarcode(1, b);
        design.setMainLabel(&label);
    }
    void typeSize(const char *height, const char *width)
    {
        geometry.labelHeight = QString::fromLatin1(height);
        geometry.labelWidth = QString::fromLatin1(width);
    }
    std::pair<QString, QString> laidOn() const { return {design.heightTenths(), design.widthTenths()}; }
};

} // namespace

TEST(DesignLabel, AnObjectLaidOutOnALabelTakesItAndTheRestOfTheDesignKeepsItsOwn)
{
    using Sides = DesignLabel::Sides;
    const Sides sheet{"570", "1050"}, typed{"300", "10"};
    struct Case {
        const char *what;
        std::function<void(Rig &)> act;
        Sides barcode; // the label barcode 1 was laid out on afterwards
        bool textLaidOut;
    };
    const Case cases[] = {
        {"a size typed alone", [](Rig &) {}, sheet, false},
        {"an object moved", [](Rig &r) { r.label.updateBarcode(1, [](BarcodeObject &b) { b.Left += 15; }); }, typed, false},
        {"an object resized", [](Rig &r) { r.label.updateBarcode(1, [](BarcodeObject &b) { b.Height = 900; }); }, typed, false},
        {"another object added", [](Rig &r) { r.label.createText(1); }, sheet, true},
        {"a caption edited", [](Rig &r) { r.label.updateBarcode(1, [](BarcodeObject &b) { b.barMessage = QStringLiteral("X"); }); }, sheet, false},
        {"the program's own pass", [](Rig &r) {
             const DesignLabel::ProgramPass pass(r.design);
             r.label.updateBarcode(1, [](BarcodeObject &b) { b.Left *= 2; });
             r.label.createText(1);
         }, sheet, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.typeSize("300", "10");
        c.act(r);
        EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 1), c.barcode);
        if (r.label.hasObject(ObjectKind::Text, 1))
            EXPECT_EQ(r.design.labelOf(ObjectKind::Text, 1), c.textLaidOut ? typed : sheet);
        EXPECT_EQ(r.laidOn(), std::make_pair(sheet.heightTenths, sheet.widthTenths)) << "the sheet's label stays the design's";
    }
}

TEST(DesignLabel, EachObjectKeepsTheLabelItWasLastLaidOutOnUntilASheetIsApplied)
{
    using Sides = DesignLabel::Sides;
    Rig r;
    BarcodeObject second;
    second.Left = 100, second.Top = 100, second.Width = 500, second.Height = 500;
    r.label.addBarcode(2, second); // laid out on the sheet's label
    r.typeSize("300", "100");
    r.label.updateBarcode(1, [](BarcodeObject &b) { b.Top = 2000; });
    r.typeSize("200", "2000");
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 1), (Sides{"300", "100"})) << "a later size typed moves nothing";
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 2), (Sides{"570", "1050"}));
    // A program pass changes the objects without laying them out; moving one back to where the
    // pass left it is no move either.
    {
        const DesignLabel::ProgramPass pass(r.design);
        r.label.updateBarcode(1, [](BarcodeObject &b) { b.Top = 10; });
        r.label.updateBarcode(2, [](BarcodeObject &b) { b.Top = 10; });
    }
    r.label.updateBarcode(1, [](BarcodeObject &b) { b.Top = 10; });
    r.label.updateBarcode(2, [](BarcodeObject &b) { b.Top = 10; });
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 1), (Sides{"300", "100"}));
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 2), (Sides{"570", "1050"}));
    // An object deleted takes its label with it: another made later at its index, by the
    // program, lies on the design's label.
    r.label.removeObject(ObjectKind::Barcode, 1);
    {
        const DesignLabel::ProgramPass pass(r.design);
        r.label.addBarcode(1, second);
    }
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 1), (Sides{"570", "1050"}));
    r.label.updateBarcode(1, [](BarcodeObject &b) { b.Left = 700; });
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 1), (Sides{"200", "2000"}));
    // A sheet applied lays the whole design on its label.
    r.design.takeLabelInForce();
    EXPECT_TRUE(r.design.objectLabels().empty());
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 1), (Sides{"200", "2000"}));
    EXPECT_EQ(r.design.labelOf(ObjectKind::Barcode, 2), (Sides{"200", "2000"}));
    EXPECT_EQ(r.laidOn(), std::make_pair(QStringLiteral("200"), QStringLiteral("2000")));
}
