/*
 * Holds the built-in sheet table and answers lookups and margin and size arithmetic from it. The
 * 35 listed rows come first, in list order, and the default sheet is the last row at index
 * listedCount; the spans and defaultSheet depend on that layout. Rows with gaps between labels
 * point to one of the GapSteps constants below, which the sheet applier reads for its extra margin
 * and gap writes. All lengths in a row are tenths of a millimetre except the gaps and margin
 * rules, which are millimetres; the functions convert with a division by 10.
 */
#include "catalogue/sheetcatalogue.h"

#include "platform/numberformat.h"

namespace {

using T = MarginWriteTarget;

// A plain write carries its own millimetres and is not centred.
constexpr MarginWrite write(MarginWriteTarget target, double mm) { return {target, mm, false}; }
// The 0.0 is never read: with centred set, the applier writes the centred margin c of that axis in
// place of mm.
constexpr MarginWrite writeCentred(MarginWriteTarget target) { return {target, 0.0, true}; }

// Sheets with gaps between their labels. Their margin steps go partly through the layout
// pane's margin spinners and edits; the labels stand where the geometry writes put them (a
// closing write into the left margin's controls leaves `leftMargin` as it was).
constexpr GapSteps gaps03051{write(T::TopMarginSpinner, 9), write(T::LeftMarginEdit, 7.6), false, u"1,61", 1.61,
                             {write(T::LeftMarginEdit, 7.6)}, 1};
// Fields in order: top write, left write, gap-as-number flag, vertical edit text (null means no
// vertical-gap step), vertical gap in mm, closing writes, closing count; the count must equal the
// number of closing writes listed, because closingWrites spans only that many.
constexpr GapSteps gaps02414{write(T::TopMarginSpinner, 15), write(T::LeftMarginSpinner, 7), true, nullptr, 0.0,
                             {write(T::LeftMarginSpinner, 7), write(T::LeftMargin, 7)}, 2};
constexpr GapSteps gaps02415{write(T::TopMarginSpinner, 9), write(T::LeftMarginSpinner, 8), false, nullptr, 0.0,
                             {write(T::LeftMarginSpinner, 8), write(T::LeftMargin, 8)}, 2};
constexpr GapSteps gaps02416{write(T::TopMarginEdit, 4.5), write(T::LeftMarginSpinner, 7), false, nullptr, 0.0,
                             {write(T::LeftMarginSpinner, 7), write(T::LeftMargin, 7)}, 2};
constexpr GapSteps gaps02409{write(T::TopMarginEdit, 13.1), write(T::LeftMarginSpinner, 7), false, u"0,1", 0.0,
                             {write(T::TopMargin, 13.1), write(T::LeftMargin, 7)}, 2};
// No closing writes and a count of 0, so the applier's closing loop does nothing for this sheet.
constexpr GapSteps gaps02418{write(T::TopMarginSpinner, 12), write(T::LeftMarginEdit, 5.1), false, nullptr, 0.0, {}, 0};
constexpr GapSteps gaps02419{write(T::TopMarginEdit, 15.1), write(T::LeftMarginEdit, 5.1), true, nullptr, 0.0,
                             {write(T::LeftMarginEdit, 5.1)}, 1};
// The top write is centred, so its value comes from the centred top margin that
// writeHeightGeometry returns.
constexpr GapSteps gaps02411{writeCentred(T::TopMarginSpinner), write(T::LeftMarginSpinner, 6), false, nullptr, 0.0,
                             {write(T::LeftMarginSpinner, 6), write(T::LeftMargin, 6)}, 2};
constexpr GapSteps gaps02420{write(T::TopMarginSpinner, 13), write(T::LeftMarginEdit, 4.9), false, nullptr, 0.0,
                             {write(T::LeftMarginEdit, 4.9), write(T::LeftMargin, 4.9)}, 2};

// Shorthands for the table's top and left rule columns: C centres that margin, F fixes it in
// millimetres.
constexpr MarginRule C = MarginRule::centred();
constexpr MarginRule F(double mm) { return MarginRule::fixed(mm); }

// reference, list text, labels, rows, columns, width, height (tenths of a mm), shown width,
// shown height, top rule, left rule, horizontal gap, vertical gap (mm), preview picture.
const SheetCatalogueEntry kEntries[] = {
    {u"01283", u"38 x 21,2", 65, 13, 5, 380, 212, u"38", u"21,2", C, C, 0, 0, u"e01283"},
    {u"01282", u"48,5 x 16,9", 68, 17, 4, 485, 169, u"48,5", u"16,9", F(4.3), F(8.3), 0, 0, u"e01282"},
    {u"01285", u"48,5 x 25,4", 44, 11, 4, 485, 254, u"48,5", u"25,4", F(8.1), F(8.2), 0, 0, u"e01285"},
    {u"01284", u"52,5 x 21,2", 56, 14, 4, 525, 212, u"52,5", u"21,2", C, C, 0, 0, u"e01284"},
    {u"01286", u"52,5 x 29,7", 40, 10, 4, 525, 297, u"52,5", u"29,7", F(0), F(0), 0, 0, u"e01286"},
    {u"01263", u"64,4 x 33,8", 24, 8, 3, 646, 338, u"64,4", u"33,8", F(13), F(8), 0, 0, u"e01263", nullptr, true},
    {u"01294", u"70 x 16,9", 51, 17, 3, 700, 169, u"70", u"16,9", F(5), C, 0, 0, u"e01294"},
    {u"01270", u"70 x 25,4", 33, 11, 3, 700, 254, u"70", u"25,4", F(8), C, 0, 0, u"e01270"},
    {u"01271", u"70 x 30", 27, 9, 3, 700, 300, u"70", u"30", F(13), C, 0, 0, u"e01271"},
    {u"01293", u"70 x 33,8", 24, 8, 3, 700, 338, u"70", u"33,8", F(13), C, 0, 0, u"e01293"},
    {u"01272", u"70 x 35", 24, 8, 3, 700, 350, u"70", u"35", F(9), C, 0, 0, u"e01272"},
    {u"01298", u"70 x 36", 24, 8, 3, 700, 360, u"70", u"36", F(4), C, 0, 0, u"e01298"},
    {u"01273", u"70 x 37", 24, 8, 3, 700, 370, u"70", u"37", F(0.5), C, 0, 0, u"e01273"},
    {u"01276", u"70 x 42,4", 21, 7, 3, 700, 424, u"70", u"42,4", F(0.1), C, 0, 0, u"e01276"},
    {u"01295", u"70 x 50,8", 15, 5, 3, 700, 508, u"70", u"50,8", F(21.5), C, 0, 0, u"e01295"},
    {u"01290", u"70 x 67,7", 12, 4, 3, 700, 677, u"70", u"67,7", F(13.1), C, 0, 0, u"e01290"},
    {u"01288", u"97 x 42,4", 12, 6, 2, 970, 424, u"97", u"42,4", F(21), F(9), 0, 0, u"e01288"},
    {u"01291", u"97 x 67,7", 8, 4, 2, 970, 677, u"97", u"67,7", F(21), F(9), 0, 0, u"e01291"},
    {u"01299", u"105 x 29", 20, 10, 2, 1050, 290, u"105", u"29", F(4), C, 0, 0, u"e01299"},
    {u"01287", u"105 x 35", 16, 8, 2, 1050, 350, u"105", u"35", F(9), C, 0, 0, u"e01287"},
    {u"01274", u"105 x 37", 16, 8, 2, 1050, 370, u"105", u"37", F(0.5), C, 0, 0, u"e01274"},
    {u"01275", u"105 x 40", 14, 7, 2, 1050, 400, u"105", u"40", F(8.5), C, 0, 0, u"e01275"},
    {u"01277", u"105 x 42,4", 14, 7, 2, 1050, 424, u"105", u"42,4", F(0.1), C, 0, 0, u"e01277"},
    {u"01289", u"105 x 48", 12, 6, 2, 1050, 480, u"105", u"48", F(5), C, 0, 0, u"e01289"},
    {u"01292", u"105 x 70", 8, 4, 2, 1050, 700, u"105", u"70", F(9), C, 0, 0, u"e01292"},
    {u"01279", u"105 x 74", 8, 4, 2, 1050, 740, u"105", u"74", F(0.5), C, 0, 0, u"e01279"},
    {u"03051", u"36,8 x 23,8", 55, 11, 5, 368, 238, u"36,8", u"23,8", C, C, 2.65, 1.61, u"e03051", &gaps03051},
    {u"02414", u"63,5 x38,1", 21, 7, 3, 635, 381, u"63,5", u"38,1", F(15), F(7), 2.65, 0, u"e02414", &gaps02414},
    {u"02415", u"63,5 x 46,6", 18, 6, 3, 635, 466, u"63,5", u"46,6", F(9), F(8), 2.65, 0, u"e02415", &gaps02415},
    {u"02416", u"63,5 x 72", 12, 4, 3, 635, 720, u"63,5", u"72", F(4.5), F(7), 2.65, 0, u"e02416", &gaps02416},
    {u"02409", u"64 x 33,9", 24, 8, 3, 640, 339, u"64", u"33,9", F(13.1), F(7), 2.65, 0, u"e02409", &gaps02409},
    {u"02418", u"99,1 x 34", 16, 8, 2, 991, 340, u"99,1", u"34", F(12), C, 2.65, 0, u"e02418", &gaps02418},
    {u"02419", u"99,1 x 38,1", 14, 7, 2, 991, 381, u"99,1", u"38,1", F(15.1), C, 2.65, 0, u"e02419", &gaps02419},
    {u"02411", u"99,1 x 57", 10, 5, 2, 991, 570, u"99,1", u"57", C, F(6), 2.65, 0, u"e02411", &gaps02411},
    {u"02420", u"99,1 x 67,7", 8, 4, 2, 991, 677, u"99,1", u"67,7", F(13), F(4.9), 2.65, 0, u"e02420", &gaps02420},
    // The default sheet, never among the listed rows.
    {u"01278", u"105 x 57", 10, 5, 2, 1050, 570, u"105", u"57", F(6), C, 0, 0, u"e01278"},
};

// Ties the table's length to listedCount so that a row added or removed without updating the count
// fails to compile; the default sheet must stay the one extra, last row.
static_assert(std::size(kEntries) == SheetCatalogue::listedCount + 1);

} // namespace

std::span<const SheetCatalogueEntry> SheetCatalogue::listedEntries()
{
    // Only the first listedCount rows, so the default sheet is left out.
    return {kEntries, static_cast<size_t>(listedCount)};
}

std::span<const SheetCatalogueEntry> SheetCatalogue::allEntries()
{
    return {kEntries, std::size(kEntries)};
}

const SheetCatalogueEntry &SheetCatalogue::defaultSheet()
{
    // The row just past the listed ones, which the static_assert keeps as the last row.
    return kEntries[listedCount];
}

const SheetCatalogueEntry *SheetCatalogue::findEntry(QStringView reference)
{
    // A linear scan over all 36 rows, the default sheet included; the first exact match is
    // returned.
    for (const SheetCatalogueEntry &entry : kEntries) {
        if (reference == QStringView(entry.reference))
            return &entry;
    }
    return nullptr;
}

double SheetCatalogue::centredTopMargin(const SheetCatalogueEntry &e)
{
    // Sheet height less the rows and the (rows - 1) gaps, in tenths, then halved in mm. For
    // "03051": (2970 - 11 x 238 - 10 x 10 x 1.61) / 10 / 2 = (2970 - 2618 - 161) / 20 = 9.55 mm.
    return (sheetHeightTenthMm - double(e.rowCount) * e.labelHeight - (e.rowCount - 1) * 10.0 * e.verticalGap) / 10.0
           / 2.0;
}

double SheetCatalogue::centredLeftMargin(const SheetCatalogueEntry &e)
{
    // Same on the width axis. For "03051": (2100 - 5 x 368 - 4 x 10 x 2.65) / 10 / 2 = (2100 -
    // 1840 - 106) / 20 = 7.7 mm.
    return (sheetWidthTenthMm - double(e.columnCount) * e.labelWidth - (e.columnCount - 1) * 10.0 * e.horizontalGap)
           / 10.0 / 2.0;
}

double SheetCatalogue::finalTopMargin(const SheetCatalogueEntry &e)
{
    // A fixed rule gives its millimetres whatever space is left; only a centred rule uses the
    // sheet arithmetic.
    return e.topMarginRule.isCentred() ? centredTopMargin(e) : e.topMarginRule.fixedMm;
}

double SheetCatalogue::finalLeftMargin(const SheetCatalogueEntry &e)
{
    return e.leftMarginRule.isCentred() ? centredLeftMargin(e) : e.leftMarginRule.fixedMm;
}

QString SheetCatalogue::millimetreText(int tenthMm)
{
    // Divides by 10 before formatting, so 212 tenths reads as 21.2 mm in the number format's
    // style.
    return numfmt::formatNumber(tenthMm / 10.0);
}

float SheetCatalogue::canvasTwips(double millimetres)
{
    // For the default label height of 57 mm this gives about 3231.5 twips, narrowed once to float.
    return static_cast<float>(millimetres * twipsPerMillimetre);
}

float SheetCatalogue::canvasHeightTwips(const SheetCatalogueEntry &e)
{
    // Takes the label side from labelHeightMm, which divides the table's tenths by 10 before the
    // twips factor.
    return canvasTwips(e.labelHeightMm());
}

float SheetCatalogue::canvasWidthTwips(const SheetCatalogueEntry &e)
{
    return canvasTwips(e.labelWidthMm());
}
