// The arithmetic of the sheet geometry, apart from the pane.
#include "layout/sheetgeometry.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cmath>

TEST(SheetGeometry, TwipsPerMillimetreIsTheProgramsConstant)
{
    EXPECT_EQ(twipsPerMillimetre, 56.6929133858158);
    EXPECT_LT(twipsPerMillimetre, 1440.0 / 25.4);
    EXPECT_NEAR(1440.0 / 25.4 - twipsPerMillimetre, 1.1e-11, 0.05e-11);
}

TEST(SheetGeometry, CanvasSideIsRoundedOnceToSingle)
{
    struct Case {
        double mm;
        float twips;
    };
    const Case cases[] = {
        {57, 3231.49609375f}, {105, 5952.755859375f}, {38, 2154.330810546875f}, {21.2, 1201.8897705078125f},
    };
    for (const Case &c : cases)
        EXPECT_EQ(SheetGeometry::canvasSideTwips(c.mm), c.twips) << c.mm;

    // The constant and the exact quotient agree after the rounding for every side from
    // 0,1 mm to 300 mm in steps of 0,1 mm.
    for (int tenths = 1; tenths <= 3000; ++tenths) {
        const double mm = tenths / 10.0;
        ASSERT_EQ(SheetGeometry::canvasSideTwips(mm), static_cast<float>(mm * (1440.0 / 25.4))) << mm;
    }
}

TEST(SheetGeometry, StartsAsTheWindowsWereDesigned)
{
    SheetGeometry g;
    EXPECT_EQ(g.sheetHeight, QStringLiteral("2970"));
    EXPECT_EQ(g.sheetWidth, QStringLiteral("2100"));
    EXPECT_EQ(g.rowCount, QStringLiteral("13"));
    EXPECT_EQ(g.columnCount, QStringLiteral("5"));
    EXPECT_EQ(g.labelHeight, QStringLiteral("21"));
    EXPECT_EQ(g.labelWidth, QStringLiteral("38"));
    for (const QString *f : {&g.blockHeight, &g.blockWidth, &g.freeHeight, &g.freeWidth, &g.freeHeightAfterGaps,
                             &g.freeWidthAfterGaps, &g.topMargin, &g.leftMargin, &g.horizontalGap, &g.verticalGap})
        EXPECT_EQ(*f, QStringLiteral("0"));
}

TEST(SheetGeometry, DeriveSide)
{
    struct Case {
        const char *label, *count, *sheet;
        const char *labelSize, *block, *free;
        double margin, limit;
    };
    const Case cases[] = {
        {"57", "5", "2970", "570", "2850", "120", 6, 12},
        {"21,2", "13", "2970", "212", "2756", "214", 10.7, 21.4},
        {"105", "2", "2100", "1050", "2100", "0", 0, 0},
        {"25", "13", "2970", "250", "3250", "-280", -14, -28},
        {"0,1", "3", "2970", "1", "3", "2967", 148.35, 296.7},
    };
    for (const Case &c : cases) {
        const auto s = deriveSheetSide(QString::fromUtf8(c.label), QString::fromUtf8(c.count), QString::fromUtf8(c.sheet));
        ASSERT_TRUE(s) << c.label;
        EXPECT_EQ(s->labelSize, QString::fromUtf8(c.labelSize)) << c.label;
        EXPECT_EQ(s->blockSize, QString::fromUtf8(c.block)) << c.label;
        EXPECT_EQ(s->freeSize, QString::fromUtf8(c.free)) << c.label;
        EXPECT_DOUBLE_EQ(s->centredMargin, c.margin) << c.label;
        EXPECT_DOUBLE_EQ(s->marginLimit, c.limit) << c.label;
    }
    EXPECT_EQ(SheetGeometry::text(deriveSheetSide("21,2", "13", "2970")->centredMargin), QStringLiteral("10,7"));
    for (const char *bad : {"", "abc", "-", ",", "2.5", "5 mm"})
        EXPECT_FALSE(deriveSheetSide(QString::fromUtf8(bad), "5", "2970")) << bad;
    EXPECT_FALSE(deriveSheetSide("57", "x", "2970"));
}

TEST(SheetGeometry, ALabelSideNearTheLargestNumberDerivesTextsThatReadBack)
{
    // A label side of 1.8e307 mm is 1.8e308 tenths: its text once read back as no number,
    // and the derivation went on with the value it did not have.
    QFile f(QStringLiteral(LINTAVO_FIXTURES "/hostile/numbers/label-side-309-digits.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString side = QString::fromLatin1(f.readAll()).trimmed();
    for (const QString &text : {side, QStringLiteral("-") + side}) {
        for (const char *count : {"1", "2", "5", "0", "-1"}) {
            const auto s = deriveSheetSide(text, QString::fromLatin1(count), "2970");
            if (!s)
                continue; // too large to derive: nothing changes
            EXPECT_TRUE(SheetGeometry::number(s->labelSize)) << count;
            EXPECT_TRUE(SheetGeometry::number(s->blockSize)) << count;
            EXPECT_TRUE(SheetGeometry::number(s->freeSize)) << count;
            EXPECT_TRUE(std::isfinite(s->centredMargin) && std::isfinite(s->marginLimit)) << count;
        }
    }
}

TEST(SheetGeometry, FitRules)
{
    struct Case {
        const char *a, *b;
        bool margins;
    };
    const Case marginCases[] = {{"0", "0", true}, {"6", "0", true}, {"0", "-0,5", false}, {"-14", "3", false}, {"0,0", "12", true}};
    for (const Case &c : marginCases)
        EXPECT_EQ(marginsFit(QString::fromUtf8(c.a), QString::fromUtf8(c.b)), c.margins) << c.a << " " << c.b;
    EXPECT_FALSE(marginsFit("-", "0").has_value());

    // Rows: above 2900 tenths of a millimetre does not fit (not the sheet height 2970).
    EXPECT_EQ(rowsFit("21,2", "14"), false); // 2968
    EXPECT_EQ(rowsFit("21,2", "13"), true);  // 2756
    EXPECT_EQ(rowsFit("58", "5"), true);     // 2900 exactly
    EXPECT_EQ(rowsFit("58,1", "5"), false);
    // Columns: above the sheet width 2100.
    EXPECT_EQ(columnsFit("105", "2"), true);
    EXPECT_EQ(columnsFit("105,1", "2"), false);
    EXPECT_EQ(columnsFit("70", "3"), true);
    EXPECT_FALSE(columnsFit("", "2").has_value());
}

TEST(SheetGeometry, DeriveGap)
{
    // Default sheet: free height 120 over 5 rows, free width 0 over 2 columns.
    auto v = deriveGap("1", "5", "120");
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->freeAfterGaps, 80);
    EXPECT_DOUBLE_EQ(v->centredMargin, 4);
    auto h = deriveGap("1", "2", "0");
    ASSERT_TRUE(h);
    EXPECT_DOUBLE_EQ(h->freeAfterGaps, -10);
    EXPECT_EQ(SheetGeometry::text(h->centredMargin), QStringLiteral("-0,5"));
    auto one = deriveGap("3", "1", "246"); // a single column leaves the centred margin
    EXPECT_DOUBLE_EQ(one->centredMargin, 12.3);
    EXPECT_FALSE(deriveGap("-", "2", "0"));
}
