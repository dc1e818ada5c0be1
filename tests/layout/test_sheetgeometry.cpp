// The arithmetic of the sheet geometry, apart from the pane.
#include "layout/sheetgeometry.h"

#include <QFile>
#include <gtest/gtest.h>
#include <cmath>

TEST(SheetGeometry, TwipsPerMillimetreIsTheProgramsConstant)
{
    // The constant is pinned to its exact digits, so any edit to it fails here; it sits about
    // 1,1e-11 below the exact 1440 / 25,4 (56,69291338582677…), and the next two checks hold that
    // gap.
    EXPECT_EQ(twipsPerMillimetre, 56.6929133858158);
    EXPECT_LT(twipsPerMillimetre, 1440.0 / 25.4);
    EXPECT_NEAR(1440.0 / 25.4 - twipsPerMillimetre, 1.1e-11, 0.05e-11);
}

// A side in millimetres becomes twips by one multiplication and one rounding to float. For
// example, 57 mm × 56,69… ≈ 3231,496 is stored as the float 3231,49609375. The canvas sizes in the
// rescaler tests use these same floats.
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
        // ASSERT rather than EXPECT, so the first of the 3000 sides that disagrees stops the loop
        // instead of flooding the output.
        ASSERT_EQ(SheetGeometry::canvasSideTwips(mm), static_cast<float>(mm * (1440.0 / 25.4))) << mm;
    }
}

TEST(SheetGeometry, StartsAsTheWindowsWereDesigned)
{
    // The sheet sides, counts and label sides start as fixed texts, and every derived field listed
    // below starts as "0".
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
    // Trace of the first case: 57 mm is held as 570, the block is 5 × 570 = 2850, and the free
    // space is 2970 − 2850 = 120. The margin is 120 / 2 / 10 = 6, and the limit is 120 / 10 = 12.
    // A block longer than the sheet gives a negative free space and negative margins.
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
    // The derived double is rendered with a decimal comma, so 10,7 comes back as the text "10,7".
    EXPECT_EQ(SheetGeometry::text(deriveSheetSide("21,2", "13", "2970")->centredMargin), QStringLiteral("10,7"));
    // Empty text, letters, a lone sign or comma, a decimal point and a trailing unit all derive
    // nothing. Only the comma form is read as a number.
    for (const char *bad : {"", "abc", "-", ",", "2.5", "5 mm"})
        EXPECT_FALSE(deriveSheetSide(QString::fromUtf8(bad), "5", "2970")) << bad;
    EXPECT_FALSE(deriveSheetSide("57", "x", "2970"));
}

TEST(SheetGeometry, TheCentredMarginCentresTheLabelsWithTheGapsBetweenThem)
{
    // The margin leaves as much of the sheet side before the first label as after the last:
    // count x label plus (count - 1) gaps, from the label side typed (mm) or held (tenths).
    struct Case {
        const char *label, *count, *sheet, *gap;
        bool tenths; // the label side as the geometry holds it
        double freeAfterGaps, margin, limit;
        const char *why;
    };
    // Trace of the first case: 5 × 500 = 2500, plus 4 gaps × 50 = 200, gives 2970 − 2700 = 270
    // left over. The margin is 270 / 20 = 13,5. The limit, (2970 − 2500) / 10 = 47, leaves the
    // gaps out, which is why it matches the gapless row.
    const Case cases[] = {
        {"50", "5", "2970", "5", false, 270, 13.5, 47, "5 rows of 50 mm, 5 mm apart: 13,5 + 270 + 13,5"},
        {"50", "5", "2970", "0", false, 470, 23.5, 47, "the same rows without gaps"},
        {"900", "2", "2100", "10", true, 200, 10, 30, "2 columns of 90 mm, 10 mm apart"},
        {"600", "3", "2100", "2", true, 260, 13, 30, "3 columns of 60 mm, 2 mm apart"},
        {"600", "1", "2100", "7", true, 1500, 75, 150, "one column has no gap"},
        {"570", "5", "2970", "-1", true, 160, 8, 12, "a gap below 0 draws the rows together"},
        {"2,65", "2", "2100", "2,65", false, 2100 - 53 - 26.5, (2100 - 53 - 26.5) / 20, (2100 - 53) / 10.0, "decimal gaps"},
    };
    for (const Case &c : cases) {
        const QString label = QString::fromUtf8(c.label), count = QString::fromUtf8(c.count), sheet = QString::fromUtf8(c.sheet),
                      gap = QString::fromUtf8(c.gap);
        // deriveSheetBlock takes the label side already in tenths, while deriveSheetSide takes it
        // in millimetres. Both take the gap in millimetres.
        const auto s = c.tenths ? deriveSheetBlock(label, count, sheet, gap) : deriveSheetSide(label, count, sheet, gap);
        ASSERT_TRUE(s) << c.why;
        EXPECT_DOUBLE_EQ(s->freeAfterGaps, c.freeAfterGaps) << c.why;
        EXPECT_DOUBLE_EQ(s->centredMargin, c.margin) << c.why;
        EXPECT_DOUBLE_EQ(s->marginLimit, c.limit) << c.why;
        // Both ends of the block stand as far from the sheet's edges.
        const double n = *SheetGeometry::number(count), side = *SheetGeometry::number(s->labelSize);
        // The far end of the block, in tenths, is the leading margin, plus n label sides, plus n −
        // 1 gaps scaled by 10. What remains of the sheet must equal the leading margin.
        const double end = s->centredMargin * 10 + n * side + (n - 1) * 10 * *SheetGeometry::number(gap);
        EXPECT_NEAR(*SheetGeometry::number(sheet) - end, s->centredMargin * 10, 1e-9) << c.why;
    }
    // The side typed and the side held derive the same figures.
    const auto typed = deriveSheetSide("21,2", "13", "2970", "1,5");
    const auto held = deriveSheetBlock("212", "13", "2970", "1,5");
    ASSERT_TRUE(typed && held);
    EXPECT_EQ(typed->blockSize, held->blockSize);
    EXPECT_EQ(typed->freeSize, held->freeSize);
    // The two entry points are compared exactly, not within a tolerance.
    EXPECT_EQ(typed->centredMargin, held->centredMargin);
    // Each of the three inputs is made bad on its own, so a rejection must come from that input
    // alone.
    for (const char *bad : {"", "x", "-"}) {
        EXPECT_FALSE(deriveSheetBlock(QString::fromUtf8(bad), "2", "2100", "0")) << bad;
        EXPECT_FALSE(deriveSheetBlock("380", QString::fromUtf8(bad), "2100", "0")) << bad;
        EXPECT_FALSE(deriveSheetBlock("380", "2", "2100", QString::fromUtf8(bad))) << bad;
    }
}

TEST(SheetGeometry, ALabelSideNearTheLargestNumberDerivesTextsThatReadBack)
{
    // A label side of 1.8e307 mm is 1.8e308 tenths: its text once read back as no number,
    // and the derivation went on with the value it did not have.
    QFile f(QStringLiteral(LINTAVO_FIXTURES "/hostile/numbers/label-side-309-digits.txt"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The fixture is read as Latin-1 and trimmed. Both signs, and counts of zero and below, are
    // tried against it.
    const QString side = QString::fromLatin1(f.readAll()).trimmed();
    for (const QString &text : {side, QStringLiteral("-") + side}) {
        for (const char *count : {"1", "2", "5", "0", "-1"}) {
            const auto s = deriveSheetSide(text, QString::fromLatin1(count), "2970");
            // When the derivation returns a result, every text it produces must parse again and
            // both doubles must be finite.
            if (!s)
                continue; // too large to derive: nothing changes
            EXPECT_TRUE(SheetGeometry::number(s->labelSize)) << count;
            EXPECT_TRUE(SheetGeometry::number(s->blockSize)) << count;
            EXPECT_TRUE(SheetGeometry::number(s->freeSize)) << count;
            EXPECT_TRUE(std::isfinite(s->centredMargin) && std::isfinite(s->marginLimit)) << count;
        }
    }
}

TEST(SheetGeometry, TheLabelsOfTheWholeSheetAreJudgedAgainstTheA4Page)
{
    // rows, columns, label height and width (mm), top and left margin, vertical and
    // horizontal gap (mm): where the block the print lays down ends, and whether it is on
    // the 297 x 210 mm page.
    struct Case {
        const char *rows, *columns, *height, *width, *top, *left, *vertical, *horizontal;
        LabelsOnPage expected;
        const char *why;
    };
    // None stands for counts that are zero, fractional or not numbers. OffThePage covers both a
    // block that ends past the page and one that starts before it.
    const LabelsOnPage fit = LabelsOnPage::Fit, off = LabelsOnPage::OffThePage, none = LabelsOnPage::None;
    // Trace of the default sheet: 6 + 5 × 57 = 291 ≤ 297, and 2 × 105 = 210 ≤ 210, so it fits.
    // With 0,05 the last row starts at 267,35 and rounds half to even to 267,4, so it ends at
    // 297,1.
    const Case cases[] = {
        {"5", "2", "57", "105", "6", "0", "0", "0", fit, "the default sheet: 291 x 210"},
        {"7", "2", "57", "105", "6", "0", "0", "0", off, "7 rows typed over it: ends at 405"},
        {"13", "5", "21,2", "38", "10,7", "10", "0", "0", fit, "01283: ends at 286,3"},
        {"14", "5", "21,2", "38", "10,7", "10", "0", "0", off, "14 rows over 01283: ends at 307,5"},
        {"10", "4", "29,7", "52,5", "0", "0", "0", "0", fit, "both sides exactly the page"},
        {"10", "4", "29,7", "52,5", "0,04", "0", "0", "0", fit, "the last row at 267,34 is placed at 267,3"},
        {"10", "4", "29,7", "52,5", "0,05", "0", "0", "0", off, "the last row at 267,35 is placed at 267,4 (half to even)"},
        {"10", "4", "29,7", "52,5", "0,06", "0", "0", "0", off, "ends at 297,1"},
        {"10", "4", "29,7", "52,5", "0", "-0,04", "0", "0", fit, "rounds to 0"},
        {"10", "4", "29,7", "52,5", "0", "-0,06", "0", "0", off, "starts a tenth left of the paper"},
        {"3", "3", "100", "100", "0", "0", "0", "0", off, "3 x 100 mm across 210"},
        {"3", "3", "100", "100", "0", "-45", "0", "0", off, "centred: starts at -45"},
        {"1", "3", "50", "60", "10", "10", "0", "0", fit, "ends at 190"},
        {"1", "3", "50", "60", "10", "75", "0", "0", off, "ends at 255"},
        {"3", "3", "60", "60", "10", "10", "5", "5", fit, "gaps of 5 both ways: ends at 200 and 200"},
        {"3", "3", "60", "60", "10", "10", "60", "5", off, "rows 120 apart: ends at 310"},
        {"3", "3", "60", "60", "10", "10", "5", "50", off, "columns 110 apart: ends at 290"},
        {"3", "2", "60", "50", "20", "10", "-70", "0", fit, "a gap below minus a label lays the rows upwards: 20, 10, 0"},
        {"3", "2", "60", "50", "10", "10", "-70", "0", off, "the third row, laid upwards, starts at -10"},
        {"0", "2", "57", "105", "6", "0", "0", "0", none, "no row"},
        {"5", "0", "57", "105", "6", "0", "0", "0", none, "no column"},
        {"0,5", "2", "57", "105", "6", "0", "0", "0", none, "half a row is none"},
        {"abc", "2", "57", "105", "6", "0", "0", "0", none, "no number of rows"},
        {"100000", "1", "0", "1", "0", "0", "0", "0", off, "more rows than the print lays down"},
        {"1", "1", "57", "105", "1" "000000000000000000000", "0", "0", "0", off, "a margin far beyond the page"},
        {"1", "1", "57", "105", "x", "0", "0", "0", fit, "a margin that is no number is 0, as it prints"},
    };
    for (const Case &c : cases) {
        SheetGeometry g;
        g.rowCount = QString::fromLatin1(c.rows);
        g.columnCount = QString::fromLatin1(c.columns);
        // Only the label sides are stored ×10, in tenths. Margins and gaps stay as typed in
        // millimetres. value() needs each case's side text to parse.
        g.labelHeight = SheetGeometry::text(SheetGeometry::number(QString::fromLatin1(c.height)).value() * 10);
        g.labelWidth = SheetGeometry::text(SheetGeometry::number(QString::fromLatin1(c.width)).value() * 10);
        g.topMargin = QString::fromLatin1(c.top);
        g.leftMargin = QString::fromLatin1(c.left);
        g.verticalGap = QString::fromLatin1(c.vertical);
        g.horizontalGap = QString::fromLatin1(c.horizontal);
        EXPECT_EQ(labelsOnPage(g), c.expected) << c.why;
    }
}

TEST(SheetGeometry, DeriveGap)
{
    // Default sheet: free height 120 over 5 rows, free width 0 over 2 columns.
    auto v = deriveGap("1", "5", "120");
    ASSERT_TRUE(v);
    EXPECT_DOUBLE_EQ(v->freeAfterGaps, 80);
    EXPECT_DOUBLE_EQ(v->centredMargin, 4);
    // Two columns have one gap of 10 tenths against 0 free, which gives −10 and a margin of −0,5.
    auto h = deriveGap("1", "2", "0");
    ASSERT_TRUE(h);
    EXPECT_DOUBLE_EQ(h->freeAfterGaps, -10);
    EXPECT_EQ(SheetGeometry::text(h->centredMargin), QStringLiteral("-0,5"));
    // With one column there is no gap to subtract, so the whole 246 is halved and scaled: 12,3.
    auto one = deriveGap("3", "1", "246"); // a single column leaves the centred margin
    EXPECT_DOUBLE_EQ(one->centredMargin, 12.3);
    // A gap text that is not a number derives nothing.
    EXPECT_FALSE(deriveGap("-", "2", "0"));
}
