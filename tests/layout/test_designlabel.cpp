// The label the design was laid out on: a sheet's label until the user adds, moves or
// resizes an object on a label of its own; a typed size alone does not count.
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

TEST(DesignLabel, OnlyObjectsLaidOutOnALabelMakeItTheDesignsLabel)
{
    using Laid = std::pair<QString, QString>;
    struct Case {
        const char *what;
        std::function<void(Rig &)> act;
        bool laysOut;
    };
    const Case cases[] = {
        {"a size typed alone", [](Rig &) {}, false},
        {"an object moved", [](Rig &r) { r.label.updateBarcode(1, [](BarcodeObject &b) { b.Left += 15; }); }, true},
        {"an object resized", [](Rig &r) { r.label.updateBarcode(1, [](BarcodeObject &b) { b.Height = 900; }); }, true},
        {"an object added", [](Rig &r) { r.label.createText(1); }, true},
        {"a caption edited", [](Rig &r) { r.label.updateBarcode(1, [](BarcodeObject &b) { b.barMessage = QStringLiteral("X"); }); }, false},
        {"an object deleted", [](Rig &r) { r.label.removeObject(ObjectKind::Barcode, 1); }, false},
        {"the program's own pass", [](Rig &r) {
             const DesignLabel::ProgramPass pass(r.design);
             r.label.updateBarcode(1, [](BarcodeObject &b) { b.Left *= 2; });
             r.label.createText(2);
         }, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        r.typeSize("300", "10");
        c.act(r);
        const Laid expected = c.laysOut ? Laid{"300", "10"} : Laid{"570", "1050"};
        EXPECT_EQ(r.laidOn(), expected);
    }
}

TEST(DesignLabel, ALaterSizeTypedDoesNotMoveTheLabelTheObjectsWereLaidOutOn)
{
    Rig r;
    r.typeSize("300", "100");
    r.label.updateBarcode(1, [](BarcodeObject &b) { b.Top = 2000; });
    r.typeSize("200", "2000");
    EXPECT_EQ(r.design.heightTenths(), QStringLiteral("300"));
    EXPECT_EQ(r.design.widthTenths(), QStringLiteral("100"));
    // A program pass changes the objects without laying them out; the one that scaled them to
    // a sheet takes the sheet's label.
    {
        const DesignLabel::ProgramPass pass(r.design);
        r.label.updateBarcode(1, [](BarcodeObject &b) { b.Top = 10; });
    }
    // The pass moved the barcode: moving it back to where the pass left it is no move.
    r.label.updateBarcode(1, [](BarcodeObject &b) { b.Top = 10; });
    EXPECT_EQ(r.design.heightTenths(), QStringLiteral("300"));
    r.design.takeLabelInForce();
    EXPECT_EQ(r.design.heightTenths(), QStringLiteral("200"));
}
