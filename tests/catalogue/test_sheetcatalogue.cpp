/*
 * Checks the sheet catalogue against a separately typed copy of the published sheets. The copy is
 * compared row by row with allEntries(). The other tests check the list order and the default
 * sheet outside it, exact reference lookup, millimetre-to-twip conversion, millimetre texts and
 * centred margins. Entries are compared by position, so kExpected must keep the catalogue's own
 * order.
 */
#include "catalogue/sheetcatalogue.h"

#include <QSet>
#include <gtest/gtest.h>

namespace {

// The catalogue as the maker publishes it, typed out again independently of the table:
// reference, list text, labels, rows, columns, width, height, top and left margin that
// hold once applied (mm), horizontal and vertical gap (mm).
struct Expected {
    const char *reference;
    const char *listText;
    // Width and height are tenths of a millimetre: 380 shows as "38" and 485 as "48,5", as
    // millimetreText confirms below.
    int labels, rows, columns, width, height;
    double top, left, hGap, vGap;
};

// Row i must be entry i of allEntries(). The last row, 01278, is the default sheet, which
// listedEntries() leaves out.
const Expected kExpected[] = {
    {"01283", "38 x 21,2", 65, 13, 5, 380, 212, 10.7, 10, 0, 0},
    {"01282", "48,5 x 16,9", 68, 17, 4, 485, 169, 4.3, 8.3, 0, 0},
    {"01285", "48,5 x 25,4", 44, 11, 4, 485, 254, 8.1, 8.2, 0, 0},
    {"01284", "52,5 x 21,2", 56, 14, 4, 525, 212, 0.1, 0, 0, 0},
    {"01286", "52,5 x 29,7", 40, 10, 4, 525, 297, 0, 0, 0, 0},
    {"01263", "64,4 x 33,8", 24, 8, 3, 646, 338, 13, 8, 0, 0},
    {"01294", "70 x 16,9", 51, 17, 3, 700, 169, 5, 0, 0, 0},
    {"01270", "70 x 25,4", 33, 11, 3, 700, 254, 8, 0, 0, 0},
    {"01271", "70 x 30", 27, 9, 3, 700, 300, 13, 0, 0, 0},
    {"01293", "70 x 33,8", 24, 8, 3, 700, 338, 13, 0, 0, 0},
    {"01272", "70 x 35", 24, 8, 3, 700, 350, 9, 0, 0, 0},
    {"01298", "70 x 36", 24, 8, 3, 700, 360, 4, 0, 0, 0},
    {"01273", "70 x 37", 24, 8, 3, 700, 370, 0.5, 0, 0, 0},
    {"01276", "70 x 42,4", 21, 7, 3, 700, 424, 0.1, 0, 0, 0},
    {"01295", "70 x 50,8", 15, 5, 3, 700, 508, 21.5, 0, 0, 0},
    {"01290", "70 x 67,7", 12, 4, 3, 700, 677, 13.1, 0, 0, 0},
    {"01288", "97 x 42,4", 12, 6, 2, 970, 424, 21, 9, 0, 0},
    {"01291", "97 x 67,7", 8, 4, 2, 970, 677, 21, 9, 0, 0},
    {"01299", "105 x 29", 20, 10, 2, 1050, 290, 4, 0, 0, 0},
    {"01287", "105 x 35", 16, 8, 2, 1050, 350, 9, 0, 0, 0},
    {"01274", "105 x 37", 16, 8, 2, 1050, 370, 0.5, 0, 0, 0},
    {"01275", "105 x 40", 14, 7, 2, 1050, 400, 8.5, 0, 0, 0},
    {"01277", "105 x 42,4", 14, 7, 2, 1050, 424, 0.1, 0, 0, 0},
    {"01289", "105 x 48", 12, 6, 2, 1050, 480, 5, 0, 0, 0},
    {"01292", "105 x 70", 8, 4, 2, 1050, 700, 9, 0, 0, 0},
    {"01279", "105 x 74", 8, 4, 2, 1050, 740, 0.5, 0, 0, 0},
    {"03051", "36,8 x 23,8", 55, 11, 5, 368, 238, 9.55, 7.7, 2.65, 1.61},
    {"02414", "63,5 x38,1", 21, 7, 3, 635, 381, 15, 7, 2.65, 0},
    {"02415", "63,5 x 46,6", 18, 6, 3, 635, 466, 9, 8, 2.65, 0},
    {"02416", "63,5 x 72", 12, 4, 3, 635, 720, 4.5, 7, 2.65, 0},
    {"02409", "64 x 33,9", 24, 8, 3, 640, 339, 13.1, 7, 2.65, 0},
    {"02418", "99,1 x 34", 16, 8, 2, 991, 340, 12, 4.575, 2.65, 0},
    {"02419", "99,1 x 38,1", 14, 7, 2, 991, 381, 15.1, 4.575, 2.65, 0},
    {"02411", "99,1 x 57", 10, 5, 2, 991, 570, 6, 6, 2.65, 0},
    {"02420", "99,1 x 67,7", 8, 4, 2, 991, 677, 13, 4.9, 2.65, 0},
    {"01278", "105 x 57", 10, 5, 2, 1050, 570, 6, 0, 0, 0},
};

} // namespace

TEST(SheetCatalogue, EveryEntryMatchesThePublishedSheet)
{
    const auto all = SheetCatalogue::allEntries();
    // Asserted rather than expected, so the indexed loop never reads past the end of either array.
    ASSERT_EQ(all.size(), std::size(kExpected));
    for (size_t i = 0; i < all.size(); ++i) {
        const SheetCatalogueEntry &e = all[i];
        const Expected &x = kExpected[i];
        // Every failure inside the loop is tagged with the sheet's reference.
        SCOPED_TRACE(x.reference);
        EXPECT_EQ(e.referenceText().toStdString(), x.reference);
        EXPECT_EQ(e.listSizeString().toStdString(), x.listText);
        EXPECT_EQ(e.labelCount, x.labels);
        EXPECT_EQ(e.rowCount, x.rows);
        EXPECT_EQ(e.columnCount, x.columns);
        // The label count must equal rows times columns, e.g. 13 × 5 = 65 for 01283.
        EXPECT_EQ(e.labelCount, e.rowCount * e.columnCount);
        EXPECT_EQ(e.labelWidth, x.width);
        EXPECT_EQ(e.labelHeight, x.height);
        // The margins are computed doubles, so they are compared within 1e-9 rather than exactly.
        EXPECT_NEAR(SheetCatalogue::finalTopMargin(e), x.top, 1e-9);
        EXPECT_NEAR(SheetCatalogue::finalLeftMargin(e), x.left, 1e-9);
        EXPECT_DOUBLE_EQ(e.horizontalGap, x.hGap);
        EXPECT_DOUBLE_EQ(e.verticalGap, x.vGap);
        // hasGaps() must agree with whether a gapSteps table is set.
        EXPECT_EQ(e.hasGaps(), e.gapSteps != nullptr);
        EXPECT_FALSE(QString::fromUtf16(e.sheetPreviewPicture).isEmpty());
        // The edits receive the label size in millimetres, except the one sheet whose
        // printed width (64,4) differs from the width it really has (64,6).
        if (x.reference == std::string("01263")) {
            EXPECT_EQ(e.shownWidthText(), QStringLiteral("64,4"));
            EXPECT_EQ(SheetCatalogue::millimetreText(e.labelWidth), QStringLiteral("64,6"));
        } else {
            EXPECT_EQ(e.shownWidthText(), SheetCatalogue::millimetreText(e.labelWidth));
        }
        EXPECT_EQ(e.shownHeightText(), SheetCatalogue::millimetreText(e.labelHeight));
        // The list text with its spaces removed must equal width, 'x' and height. This also covers
        // the irregular spacing of "63,5 x38,1".
        EXPECT_EQ(e.listSizeString().remove(u' '), (e.shownWidthText() + u'x' + e.shownHeightText()));
    }
}

TEST(SheetCatalogue, ListOrderDefaultSheetAndUniqueReferences)
{
    const auto listed = SheetCatalogue::listedEntries();
    // There are 35 listed sheets: the 36 rows of the table minus the default 01278.
    ASSERT_EQ(listed.size(), 35u);
    // The last listed sheet is 02420, not the table's last row, because 01278 is not listed.
    EXPECT_EQ(listed.front().referenceText(), QStringLiteral("01283"));
    EXPECT_EQ(listed.back().referenceText(), QStringLiteral("02420"));
    QSet<QString> seen;
    QSet<QString> pictures;
    int withGaps = 0;
    for (const auto &e : listed) {
        EXPECT_NE(e.referenceText(), QStringLiteral("01278"));
        seen.insert(e.referenceText());
        pictures.insert(QString::fromUtf16(e.sheetPreviewPicture));
        if (e.hasGaps()) {
            ++withGaps;
            // The index comes from pointer subtraction. Gap sheets must sit at 26..34, the nine
            // rows from 03051 to 02420.
            EXPECT_GE(&e - listed.data(), 26) << "sheets with gaps are the last nine rows";
        }
    }
    // Adding the default sheet must grow both sets to 36. This proves that no reference or preview
    // picture repeats and that the default differs from every listed sheet.
    seen.insert(SheetCatalogue::defaultSheet().referenceText());
    pictures.insert(QString::fromUtf16(SheetCatalogue::defaultSheet().sheetPreviewPicture));
    EXPECT_EQ(seen.size(), 36);
    EXPECT_EQ(pictures.size(), 36);
    EXPECT_EQ(withGaps, 9);
    const auto &d = SheetCatalogue::defaultSheet();
    EXPECT_EQ(d.referenceText(), QStringLiteral("01278"));
    EXPECT_EQ(d.listSizeString(), QStringLiteral("105 x 57"));
    EXPECT_EQ(d.labelCountText(), QStringLiteral("10"));
}

TEST(SheetCatalogue, LookupIsAnExactWholeTextComparison)
{
    // Lookup returns the catalogue's own object, so pointer identity with defaultSheet() holds.
    EXPECT_EQ(SheetCatalogue::findEntry(u"01278"), &SheetCatalogue::defaultSheet());
    ASSERT_NE(SheetCatalogue::findEntry(u"01277"), nullptr);
    EXPECT_EQ(SheetCatalogue::findEntry(u"01277")->labelHeight, 424);
    // Each miss differs from a real reference only by a dropped leading zero, a space, an extra
    // character, or by being empty or unknown.
    for (const char16_t *miss : {u"1283", u" 01283", u"01283 ", u"", u"01283x", u"99999"})
        EXPECT_EQ(SheetCatalogue::findEntry(miss), nullptr) << QString::fromUtf16(miss).toStdString();
}

TEST(SheetCatalogue, CanvasSidesAndMillimetreTexts)
{
    // Twips are mm × 1440 / 25.4, so 25.4 mm is exactly 1440. 57 mm gives 3231.496 and 105 mm
    // gives 5952.756 for the default sheet.
    EXPECT_EQ(SheetCatalogue::canvasTwips(25.4), 1440.0f);
    EXPECT_EQ(SheetCatalogue::canvasTwips(38.1), 2160.0f);
    EXPECT_EQ(SheetCatalogue::canvasTwips(63.5), 3600.0f);
    EXPECT_FLOAT_EQ(SheetCatalogue::canvasTwips(21.2), 1201.8898f);
    EXPECT_FLOAT_EQ(SheetCatalogue::canvasTwips(38), 2154.3308f);
    EXPECT_FLOAT_EQ(SheetCatalogue::canvasHeightTwips(SheetCatalogue::defaultSheet()), 3231.496f);
    EXPECT_FLOAT_EQ(SheetCatalogue::canvasWidthTwips(SheetCatalogue::defaultSheet()), 5952.756f);
    // The sheet printed as 64,4 mm wide is 64,6 mm on the canvas.
    EXPECT_EQ(SheetCatalogue::canvasWidthTwips(*SheetCatalogue::findEntry(u"01263")), SheetCatalogue::canvasTwips(64.6));
    // Whole millimetres drop the decimal part; other values use a comma, e.g. 212 becomes "21,2".
    EXPECT_EQ(SheetCatalogue::millimetreText(380), QStringLiteral("38"));
    EXPECT_EQ(SheetCatalogue::millimetreText(485), QStringLiteral("48,5"));
    EXPECT_EQ(SheetCatalogue::millimetreText(212), QStringLiteral("21,2"));
}

TEST(SheetCatalogue, CentredMarginsIncludeTheGaps)
{
    // findEntry is dereferenced without a check, so only references present in the table may be
    // passed.
    auto top = [](const char16_t *r) { return SheetCatalogue::centredTopMargin(*SheetCatalogue::findEntry(r)); };
    auto left = [](const char16_t *r) { return SheetCatalogue::centredLeftMargin(*SheetCatalogue::findEntry(r)); };
    EXPECT_DOUBLE_EQ(top(u"01286"), 0.0);
    EXPECT_DOUBLE_EQ(left(u"01286"), 0.0);
    EXPECT_NEAR(top(u"01284"), 0.1, 1e-12);
    EXPECT_NEAR(top(u"01291"), 13.1, 1e-12); // its fixed 21 mm leaves the labels 5,2 mm above the edge
    EXPECT_NEAR(left(u"02418"), 4.575, 1e-12);
    EXPECT_NEAR(left(u"02419"), 4.575, 1e-12);
    EXPECT_NEAR(top(u"03051"), 9.55, 1e-12);
    EXPECT_NEAR(left(u"03051"), 7.7, 1e-12);
    // Three 70 mm labels and two 105 mm labels both come to 210 mm across. For every such sheet
    // the test expects a left margin of zero.
    for (const auto &e : SheetCatalogue::allEntries()) {
        if (e.labelWidth == 700 || e.labelWidth == 1050)
            EXPECT_DOUBLE_EQ(SheetCatalogue::centredLeftMargin(e), 0.0) << e.referenceText().toStdString();
    }
}
