/*
 * Exercises applySheetEntry, restoreDefaultSheet and labelChangeFactorText against a fake layout
 * and a fake pane that append each write they receive to one shared string log. Bench owns that
 * log and passes it to both fakes, so a test can compare the whole sequence of control writes,
 * geometry-field assignments and canvas calls in order, or pick out single entries. Tests either
 * pin the exact log for one sheet, loop over every listed catalogue entry and compare the final
 * geometry with values computed from the entry, or apply a sheet and then restore to see the
 * default sheet and the design objects come back. Expected texts use decimal commas.
 */
#include "catalogue/sheetapplier.h"
#include "fakelayout.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

using GF = GeometryField;

// Expected geometry texts go through the numfmt formatter, so they carry the same decimal comma as
// the applier's output, as the "2,65" gap texts show.
QString fmt(double v)
{
    return numfmt::formatNumber(v);
}

struct Bench {
    // Shared by both fakes: every write either one records lands here in call order.
    QStringList log;
    // The pane writes to the shared log, and the layout gets both the log and the pane, so their
    // entries interleave in one sequence.
    FakePane pane{&log};
    FakeLayout layout{&log, &pane};

    // What the row choice does before it dispatches: the reference goes into the search box.
    void apply(const QString &reference)
    {
        pane.search = reference;
        // findEntry's result is dereferenced, so only references the catalogue knows may be
        // passed.
        applySheetEntry(*SheetCatalogue::findEntry(reference), layout, pane);
    }
    void restore()
    {
        // 01278 is the default sheet the restore writes back (its log opens with that reference),
        // so the search box holds it as it would before a restore.
        pane.search = QStringLiteral("01278");
        restoreDefaultSheet(layout, pane);
    }
};

// Builds an expected log from UTF-8 literals, so long expectations read as one brace list.
QStringList lines(std::initializer_list<const char *> l)
{
    QStringList out;
    for (const char *s : l)
        out << QString::fromUtf8(s);
    return out;
}

} // namespace

// 01283 has no gaps, so the whole log can be pinned: 13 rows of 212 leave 2970 - 2756 = 214, whose
// tenth, 21,4, bounds the top spin and whose half, 10,7, becomes the top margin; 5 columns of 380
// leave 200, limit 20, left margin 10.
TEST(SheetApplier, WritesOfASheetWithoutGapsComeInTheirOrder)
{
    Bench b;
    b.apply(QStringLiteral("01283"));
    const QString fw = numfmt::formatSingle(b.layout.factorW), fh = numfmt::formatSingle(b.layout.factorH);
    QStringList expected = lines({
        "KivontaSpin2 = 13", "KivontaSpin3 = 5", "KivontaSpin5 = 38", "KivontaSpin4 = 21,2", "Alto = 21,2",
        "Ancho = 38", "sheetReference := 01283", "labelSizeCaption := 21,2 mm x  38 mm", "labelCount := 65",
        "preview 01283", "canvas Height = 1201,89", "canvas Width = 2154,331", "horizontalGap := 0",
        "verticalGap := 0", "KivontaSpin8 = 0", "KivontaSpin9 = 0", "labelHeight := 212", "blockHeight := 2756",
        "freeHeight := 214", "KivontaSpin6 limit = 21,4", "superior = 10,7", "topMargin := 10,7",
        "labelWidth := 380", "blockWidth := 1900", "freeWidth := 200", "KivontaSpin7 limit = 20", "Izquierdo = 10",
        "leftMargin := 10", "canvas Picture", "canvas Grid = 1", "canvas radio = 20"});
    // The factor texts depend on the computed floats, so they are formatted from the layout's own
    // factors instead of being written out.
    expected << QStringLiteral("Text4 = ") + fw << QStringLiteral("Text3 = ") + fh;
    expected << lines({"fits", "list collapsed", "rescale by canvas"});
    EXPECT_EQ(b.log, expected);
    // 38 mm over the default 105 mm width and 21,2 over the default 57 mm height; the tolerance
    // covers the float factors.
    EXPECT_NEAR(b.layout.factorW, 38.0 / 105, 0.005);
    EXPECT_NEAR(b.layout.factorH, 21.2 / 57, 0.005);
}

TEST(SheetApplier, FixedMarginsAndTheNarrowSheetWithRoundedCorners)
{
    Bench b;
    // Corners start off so the test sees this sheet turn them on.
    b.layout.radio = 0;
    b.apply(QStringLiteral("01263"));
    ASSERT_GE(b.log.size(), 2);
    EXPECT_EQ(b.log.first(), QStringLiteral("canvas radio = 20")); // corners on before anything else
    EXPECT_TRUE(b.log.contains(QStringLiteral("KivontaSpin5 = 64,6")));
    EXPECT_TRUE(b.log.contains(QStringLiteral("Ancho = 64,4")));
    EXPECT_TRUE(b.log.contains(QStringLiteral("superior = 13")));
    EXPECT_TRUE(b.log.contains(QStringLiteral("Izquierdo = 8")));
    EXPECT_EQ(b.layout.radio, 20);
    EXPECT_EQ(b.layout.geo[GF::labelWidth], QStringLiteral("646"));
    EXPECT_EQ(b.layout.geo[GF::labelSizeCaption], QStringLiteral("33,8 mm x  64,4 mm"));
    // The canvas width follows the 64,6 mm spin value, not the 64,4 the edit shows.
    EXPECT_EQ(b.layout.canvasW, SheetCatalogue::canvasTwips(64.6));
    // Placed for the 64,4 mm the edit shows: 0,1 mm right of centre.
    EXPECT_NEAR(b.layout.canvasLeft - (FakeLayout::containerWidth - b.layout.canvasW) / 2, 0.2 * 56.6929 / 2, 0.01);

    Bench c;
    // This sheet starts with corners and grid off, and 01282 must leave both off, so no grid write
    // appears in its log.
    c.layout.radio = 0;
    c.layout.grid = false;
    c.apply(QStringLiteral("01282"));
    EXPECT_EQ(c.layout.radio, 0);
    EXPECT_FALSE(c.layout.grid);
    EXPECT_FALSE(c.log.contains(QStringLiteral("canvas Grid = 1")));
    // The top spin limit 9,7 is a tenth of the free height, and the margin 4,3 reaches both the
    // edit and the geometry field.
    EXPECT_DOUBLE_EQ(c.layout.spins[int(LayoutSpin::TopMargin)].max, 9.7);
    EXPECT_EQ(c.layout.edits[int(LayoutEdit::TopMargin)], QStringLiteral("4,3"));
    EXPECT_EQ(c.layout.geo[GF::topMargin], QStringLiteral("4,3"));
    EXPECT_DOUBLE_EQ(c.layout.spins[int(LayoutSpin::LeftMargin)].max, 16);
    EXPECT_EQ(c.layout.geo[GF::leftMargin], QStringLiteral("8,3"));
}

TEST(SheetApplier, GapSheetsAddTheirGapStepsAndClosingWrites)
{
    struct Case {
        const char *reference;
        std::initializer_list<const char *> fromMargins; // from the top-margin write to the canvas picture
    };
    // Each run differs per sheet in which controls take the margins and how often the left margin
    // is rewritten after the gaps; for 02414 the free width 195 leaves 142 after gaps, half of it
    // (7,1) goes to leftMargin, and the run ends with leftMargin back at 7.
    const Case cases[] = {
        {"02414", {"KivontaSpin6 = 15", "topMargin := 15", "labelWidth := 635", "blockWidth := 1905", "freeWidth := 195",
                   "KivontaSpin7 limit = 19,5", "KivontaSpin7 = 7", "leftMargin := 7", "horizontal = 2,65",
                   "horizontalGap := 2,65", "freeWidthAfterGaps := 142", "leftMargin := 7,1", "KivontaSpin7 = 7",
                   "leftMargin := 7,1", "leftMargin := 7", "canvas Picture"}},
        {"03051", {"KivontaSpin6 = 9", "topMargin := 9", "labelWidth := 368", "blockWidth := 1840", "freeWidth := 260",
                   "KivontaSpin7 limit = 26", "Izquierdo = 7,6", "leftMargin := 7,6", "horizontal = 2,65",
                   "horizontalGap := 2,65", "freeWidthAfterGaps := 154", "leftMargin := 7,7", "vertical = 1,61",
                   "verticalGap := 1,61", "freeHeightAfterGaps := 191", "topMargin := 9,55", "Izquierdo = 7,6",
                   "leftMargin := 7,7", "canvas Picture"}},
        {"02409", {"superior = 13,1", "topMargin := 13,1", "labelWidth := 640", "blockWidth := 1920", "freeWidth := 180",
                   "KivontaSpin7 limit = 18", "KivontaSpin7 = 7", "leftMargin := 7", "horizontal = 2,65",
                   "horizontalGap := 2,65", "freeWidthAfterGaps := 127", "leftMargin := 6,35", "vertical = 0,1",
                   "verticalGap := 0", "freeHeightAfterGaps := 258", "topMargin := 12,9", "topMargin := 13,1",
                   "leftMargin := 7", "canvas Picture"}},
        {"02411", {"KivontaSpin6 = 6", "topMargin := 6", "labelWidth := 991", "blockWidth := 1982", "freeWidth := 118",
                   "KivontaSpin7 limit = 11,8", "KivontaSpin7 = 6", "leftMargin := 6", "horizontal = 2,65",
                   "horizontalGap := 2,65", "freeWidthAfterGaps := 91,5", "leftMargin := 4,575", "KivontaSpin7 = 6",
                   "leftMargin := 4,575", "leftMargin := 6", "canvas Picture"}},
        {"02418", {"KivontaSpin6 = 12", "topMargin := 12", "labelWidth := 991", "blockWidth := 1982", "freeWidth := 118",
                   "KivontaSpin7 limit = 11,8", "Izquierdo = 5,1", "leftMargin := 5,1", "horizontal = 2,65",
                   "horizontalGap := 2,65", "freeWidthAfterGaps := 91,5", "leftMargin := 4,575", "canvas Picture"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.reference);
        Bench b;
        b.apply(QString::fromLatin1(c.reference));
        const QStringList expected = lines(c.fromMargins);
        // Writes before the margins vary per sheet, so the run is located by its first line and
        // compared as a contiguous slice; the full log is printed on failure.
        const qsizetype start = b.log.indexOf(expected.first());
        ASSERT_GE(start, 0) << b.log.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(b.log.mid(start, expected.size()), expected) << b.log.join(QLatin1Char('\n')).toStdString();
        // Every sheet, with or without gaps, finishes with the canvas rescale.
        EXPECT_EQ(b.log.last(), QStringLiteral("rescale by canvas"));
    }
}

TEST(SheetApplier, EveryListedSheetLeavesItsGeometry)
{
    for (const SheetCatalogueEntry &e : SheetCatalogue::listedEntries()) {
        SCOPED_TRACE(e.referenceText().toStdString());
        Bench b;
        // One design object, so the scaling of its left and top by the final factors can be
        // checked.
        b.layout.objects.push_back({1000, 300, 500, 400, 10});
        b.apply(e.referenceText());
        const FakeLayout &l = b.layout;
        // 2970 and 2100 are the sheet height and width in the units of labelHeight and labelWidth;
        // the expected free space is what remains after the label block.
        const double block = double(e.rowCount) * e.labelHeight, free = 2970 - block;
        const double blockW = double(e.columnCount) * e.labelWidth, freeW = 2100 - blockW;
        EXPECT_EQ(l.geo[GF::rowCount], QString::number(e.rowCount));
        EXPECT_EQ(l.geo[GF::columnCount], QString::number(e.columnCount));
        EXPECT_EQ(l.edits[int(LayoutEdit::RowCount)], QString::number(e.rowCount));
        EXPECT_EQ(l.edits[int(LayoutEdit::ColumnCount)], QString::number(e.columnCount));
        EXPECT_EQ(l.geo[GF::labelHeight], QString::number(e.labelHeight));
        EXPECT_EQ(l.geo[GF::labelWidth], QString::number(e.labelWidth));
        EXPECT_EQ(l.geo[GF::blockHeight], fmt(block));
        EXPECT_EQ(l.geo[GF::freeHeight], fmt(free));
        EXPECT_EQ(l.geo[GF::blockWidth], fmt(blockW));
        EXPECT_EQ(l.geo[GF::freeWidth], fmt(freeW));
        // Each margin spin's maximum is a tenth of the free space, e.g. 214 gives 21,4 for 01283.
        EXPECT_NEAR(l.spins[int(LayoutSpin::TopMargin)].max, free / 10, 1e-9);
        EXPECT_NEAR(l.spins[int(LayoutSpin::LeftMargin)].max, freeW / 10, 1e-9);
        EXPECT_NEAR(l.geoNumber(GF::topMargin), SheetCatalogue::finalTopMargin(e), 1e-9);
        EXPECT_NEAR(l.geoNumber(GF::leftMargin), SheetCatalogue::finalLeftMargin(e), 1e-9);
        EXPECT_EQ(l.geo[GF::horizontalGap], fmt(e.horizontalGap));
        EXPECT_EQ(l.geo[GF::verticalGap], fmt(e.verticalGap));
        EXPECT_EQ(l.edits[int(LayoutEdit::HorizontalGap)], fmt(e.horizontalGap));
        EXPECT_EQ(l.geo[GF::sheetReference], e.referenceText());
        EXPECT_EQ(l.geo[GF::labelSizeCaption], e.shownHeightText() + " mm x  " + e.shownWidthText() + " mm");
        EXPECT_EQ(l.geo[GF::labelCount], e.labelCountText());
        EXPECT_EQ(l.edits[int(LayoutEdit::LabelHeight)], e.shownHeightText());
        EXPECT_EQ(l.edits[int(LayoutEdit::LabelWidth)], e.shownWidthText());
        EXPECT_EQ(l.canvasH, SheetCatalogue::canvasHeightTwips(e));
        EXPECT_EQ(l.canvasW, SheetCatalogue::canvasWidthTwips(e));
        // Factors are the label size over the default 1050 x 570 label, with a tolerance for float
        // rounding.
        EXPECT_NEAR(l.factorW, e.labelWidth / 1050.0, 0.005);
        EXPECT_NEAR(l.factorH, e.labelHeight / 570.0, 0.005);
        EXPECT_EQ(b.pane.text4, numfmt::formatSingle(l.factorW));
        EXPECT_EQ(b.pane.text3, numfmt::formatSingle(l.factorH));
        EXPECT_TRUE(l.fits);
        EXPECT_TRUE(b.pane.collapsed);
        EXPECT_EQ(b.pane.preview, e.referenceText());
        EXPECT_EQ(b.log.last(), QStringLiteral("rescale by canvas"));
        // Objects are scaled by the layout's float factors, hence the float comparison.
        EXPECT_FLOAT_EQ(l.objects[0].left, 1000 * l.factorW);
        EXPECT_FLOAT_EQ(l.objects[0].top, 300 * l.factorH);
        // Which control each margin goes through, and how often: one pane write per margin
        // for sheets without gaps.
        if (!e.hasGaps()) {
            EXPECT_EQ(b.log.filter(QStringLiteral("superior = ")).size(), 1);
            EXPECT_EQ(b.log.filter(QStringLiteral("Izquierdo = ")).size(), 1);
            // For these sheets only the limit line mentions KivontaSpin7; its value is never
            // written.
            EXPECT_EQ(b.log.filter(QStringLiteral("KivontaSpin7 = ")).size(), 0);
        }
    }
}

TEST(SheetApplier, GapSheetsEndWithTheirPublishedMargins)
{
    // freeWidth, freeWidthAfterGaps, leftMargin, freeHeight, freeHeightAfterGaps ("" = not written),
    // topMargin, then what the pane's top and left margin edits show at the end: the margins
    // the labels print at, also where the sheet wrote another value into an edit on the way
    // (03051's 9 and 7,6, 02409's 6,35 and 0,1, 02419's 5,1).
    struct Case {
        const char *ref, *freeW, *freeWAfter, *left, *freeH, *freeHAfter, *top, *superior, *izquierdo, *vertical;
    };
    const Case cases[] = {
        {"03051", "260", "154", "7,7", "352", "191", "9,55", "9,55", "7,7", "1,61"},
        {"02414", "195", "142", "7", "303", "", "15", "15", "7", "0"},
        {"02415", "195", "142", "8", "174", "", "9", "9", "8", "0"},
        {"02416", "195", "142", "7", "90", "", "4,5", "4,5", "7", "0"},
        {"02409", "180", "127", "7", "258", "258", "13,1", "13,1", "7", "0"},
        {"02418", "118", "91,5", "4,575", "250", "", "12", "12", "4,575", "0"},
        {"02419", "118", "91,5", "4,575", "303", "", "15,1", "15,1", "4,575", "0"},
        {"02411", "118", "91,5", "6", "120", "", "6", "6", "6", "0"},
        {"02420", "118", "91,5", "4,9", "262", "", "13", "13", "4,9", "0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ref);
        Bench b;
        b.apply(QString::fromLatin1(c.ref));
        const FakeLayout &l = b.layout;
        EXPECT_EQ(l.geo[GF::freeWidth], c.freeW);
        EXPECT_EQ(l.geo[GF::freeWidthAfterGaps], c.freeWAfter);
        EXPECT_EQ(l.geo[GF::leftMargin], c.left);
        EXPECT_EQ(l.geo[GF::freeHeight], c.freeH);
        // An empty expectation skips the check instead of comparing against an empty field.
        if (*c.freeHAfter)
            EXPECT_EQ(l.geo[GF::freeHeightAfterGaps], c.freeHAfter);
        EXPECT_EQ(l.geo[GF::topMargin], c.top);
        EXPECT_EQ(l.edits[int(LayoutEdit::TopMargin)], c.superior);
        EXPECT_EQ(l.edits[int(LayoutEdit::LeftMargin)], c.izquierdo);
        // Every gap sheet listed ends with the horizontal gap edit and field showing 2,65.
        EXPECT_EQ(l.edits[int(LayoutEdit::HorizontalGap)], QStringLiteral("2,65"));
        EXPECT_EQ(l.edits[int(LayoutEdit::VerticalGap)], c.vertical);
        EXPECT_EQ(l.geo[GF::horizontalGap], QStringLiteral("2,65"));
    }
}

TEST(SheetApplier, RestoreWritesTheDefaultSheetInItsOrder)
{
    Bench b;
    // A gap sheet first, so the restore starts from non-default factors.
    b.apply(QStringLiteral("03051"));
    // The restore's factors are the default label's over the label in force, whatever the
    // applied-scale texts hold.
    const QString text3 = numfmt::formatNumber(1.0 / double(b.layout.factorH), 15);
    const QString text4 = numfmt::formatNumber(1.0 / double(b.layout.factorW), 15);
    b.pane.text3 = QStringLiteral("0,5");
    b.pane.text4 = QStringLiteral("0,4");
    // Only the restore's own writes are compared.
    b.log.clear();
    b.restore();
    const QStringList expected = lines({
        "KivontaSpin2 = 5", "KivontaSpin3 = 2", "KivontaSpin5 = 105", "KivontaSpin4 = 57", "Alto = 57", "Ancho = 105",
        "sheetReference := 01278", "labelSizeCaption := 57 mm x  105 mm", "labelCount := 10", "preview 01278",
        "canvas Height = 3231,496", "canvas Width = 5952,756", "horizontalGap := 0", "verticalGap := 0",
        "KivontaSpin8 = 0", "KivontaSpin9 = 0", "labelHeight := 570", "blockHeight := 2850", "freeHeight := 120",
        "KivontaSpin6 limit = 12", "KivontaSpin6 = 6", "topMargin := 6", "labelWidth := 1050", "blockWidth := 2100",
        "freeWidth := 0", "KivontaSpin7 limit = 0", "KivontaSpin7 = 0", "leftMargin := 0", "canvas Picture",
        "Text3 = <h>", "Text4 = <w>", "rescale by applied scale", "canvas Grid = 1", "canvas radio = 20", "fits",
        "list refilled"});
    // The placeholders are substituted because the inverse factor texts depend on the float
    // factors left by 03051.
    EXPECT_EQ(b.log.join('\n'), expected.join('\n').replace("<h>", text3).replace("<w>", text4));
}

TEST(SheetApplier, RestoreAfterAnySheetGivesBackTheDefaultAndTheObjects)
{
    for (const SheetCatalogueEntry &e : SheetCatalogue::listedEntries()) {
        SCOPED_TRACE(e.referenceText().toStdString());
        Bench b;
        // Three objects, one spanning the whole default canvas (5952,756 x 3231,496) and one with
        // fractional coordinates, must survive an apply followed by a restore.
        b.layout.objects = {{1000, 300, 500, 400, 0}, {0, 0, 5952.756f, 3231.496f, 0}, {4321.5f, 2000.25f, 17, 3, 0}};
        const auto before = b.layout.objects;
        b.apply(e.referenceText());
        b.restore();
        const FakeLayout &l = b.layout;
        for (size_t i = 0; i < before.size(); ++i) {
            // A relative tolerance of 1e-5 plus 1e-3 absorbs the float rounding of a scale and its
            // inverse.
            EXPECT_NEAR(l.objects[i].left, before[i].left, 1e-5 * before[i].left + 1e-3);
            EXPECT_NEAR(l.objects[i].top, before[i].top, 1e-5 * before[i].top + 1e-3);
            EXPECT_NEAR(l.objects[i].width, before[i].width, 1e-5 * before[i].width + 1e-3);
            EXPECT_NEAR(l.objects[i].height, before[i].height, 1e-5 * before[i].height + 1e-3);
        }
        const std::pair<GF, const char *> geometry[] = {
            {GF::rowCount, "5"}, {GF::columnCount, "2"}, {GF::labelHeight, "570"}, {GF::blockHeight, "2850"},
            {GF::freeHeight, "120"}, {GF::topMargin, "6"}, {GF::labelWidth, "1050"}, {GF::blockWidth, "2100"},
            {GF::freeWidth, "0"}, {GF::leftMargin, "0"}, {GF::horizontalGap, "0"}, {GF::verticalGap, "0"},
            {GF::sheetReference, "01278"}, {GF::labelSizeCaption, "57 mm x  105 mm"}, {GF::labelCount, "10"},
            {GF::freeHeightAfterGaps, "120"}, {GF::freeWidthAfterGaps, "0"}};
        for (const auto &[field, text] : geometry)
            EXPECT_EQ(l.geo[field], QString::fromLatin1(text)) << FakeLayout::fieldName(field).toStdString();
        EXPECT_DOUBLE_EQ(l.spins[int(LayoutSpin::TopMargin)].max, 12);
        EXPECT_DOUBLE_EQ(l.spins[int(LayoutSpin::LeftMargin)].max, 0);
        const char *shown[] = {"5", "2", "57", "105", "6", "0", "0", "0"};
        // The eight edits, by index, must show the default sheet's values.
        for (int i = 0; i < 8; ++i)
            EXPECT_EQ(l.edits[i], QString::fromLatin1(shown[i])) << FakeLayout::editName(LayoutEdit(i)).toStdString();
        EXPECT_FLOAT_EQ(l.canvasH, 3231.496f);
        EXPECT_FLOAT_EQ(l.canvasW, 5952.756f);
        // The default canvas is centred in the fake container.
        EXPECT_FLOAT_EQ(l.canvasTop, (FakeLayout::containerHeight - l.canvasH) / 2);
        EXPECT_FLOAT_EQ(l.canvasLeft, (FakeLayout::containerWidth - l.canvasW) / 2);
        // Back on the default label both factors are 1, and the list is no longer collapsed.
        EXPECT_FLOAT_EQ(l.factorW, 1);
        EXPECT_FLOAT_EQ(l.factorH, 1);
        EXPECT_TRUE(l.fits);
        EXPECT_FALSE(b.pane.collapsed);
        EXPECT_EQ(b.pane.preview, QStringLiteral("01278"));
    }
}

TEST(SheetApplier, WholeNumberMeasuresRoundOnEachPass)
{
    Bench b;
    b.layout.objects = {{0, 0, 0, 0, 10}};
    b.apply(QStringLiteral("01279")); // 105 x 74: height factor above 1
    EXPECT_GT(b.layout.factorH, 1.0f);
    // Only the height changes for 01279; the width factor stays 1.
    EXPECT_FLOAT_EQ(b.layout.factorW, 1.0f);
    b.restore();
    // Scaled up and back down, a bar height of 10 returns to 10.
    EXPECT_EQ(b.layout.objects[0].barHeight, 10);

    Bench c;
    c.layout.objects = {{0, 0, 0, 0, 10}};
    c.apply(QStringLiteral("01283")); // 80 pixels high against 215
    // 10 x 80 / 215 is about 3,72, which rounds to 4 on the way in.
    EXPECT_EQ(c.layout.objects[0].barHeight, 4);
    c.restore();
    EXPECT_EQ(c.layout.objects[0].barHeight, 11); // 4 x 215 / 80 = 10,75: not the 10 it was
}

TEST(SheetApplier, LabelChangeFactorTexts)
{
    // Non-finite inputs cover cases where no factor can be formed.
    const float inf = std::numeric_limits<float>::infinity(), nan = std::numeric_limits<float>::quiet_NaN();
    // The text is canvas over label: 0,75 / 1,5 gives 0,5, and 1/3 is written to 15 digits.
    const struct {
        float canvas, label;
        const char *text;
    } cases[] = {
        {0.5f, 1, "0,5"}, {1, 0.5f, "2"}, {1, 0.25f, "4"}, {0.75f, 1.5f, "0,5"}, {2.5f, 2.5f, "1"},
        {1, 3, "0,333333333333333"}, {3, 1, "3"},
        // A factor that cannot be formed leaves its axis unscaled.
        {0, 1, "1"}, {1, 0, "1"}, {0, 0, "1"}, {-0.5f, 1, "1"}, {1, -2, "1"}, {nan, 1, "1"}, {1, nan, "1"},
        {inf, 1, "1"}, {1, inf, "1"}, {inf, inf, "1"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(labelChangeFactorText(c.canvas, c.label), QString::fromLatin1(c.text)) << c.canvas << " over " << c.label;
}

TEST(SheetApplier, ALabelInForceTheCanvasCannotMeasureLeavesThatAxisAlone)
{
    // A label side of 0 measures 0 pixels, one that is not a number measures nothing.
    Bench b;
    b.layout.objects = {{1000, 300, 500, 400, 7}};
    // A height of 0 and an unparsable width mean neither axis can form a factor.
    b.layout.geo[GF::labelHeight] = QStringLiteral("0");
    b.layout.geo[GF::labelWidth] = QStringLiteral("not a number");
    b.layout.takeDesignLabel(); // the design laid out on that label
    b.restore();
    // With no factor on either axis, both texts read 1, and the object keeps its position and bar
    // height.
    EXPECT_EQ(b.pane.text3, QStringLiteral("1"));
    EXPECT_EQ(b.pane.text4, QStringLiteral("1"));
    EXPECT_FLOAT_EQ(b.layout.objects[0].left, 1000);
    EXPECT_FLOAT_EQ(b.layout.objects[0].top, 300);
    EXPECT_EQ(b.layout.objects[0].barHeight, 7);

    // Now only the width is unmeasurable, so applying 01283 scales the height alone.
    b.layout.geo[GF::labelWidth] = QStringLiteral("0");
    b.layout.takeDesignLabel();
    b.apply(QStringLiteral("01283"));
    EXPECT_EQ(b.pane.text4, QStringLiteral("1"));
    EXPECT_FLOAT_EQ(b.layout.objects[0].left, 1000);
    EXPECT_FLOAT_EQ(b.layout.objects[0].width, 500);
    EXPECT_FLOAT_EQ(b.layout.objects[0].top, 300 * b.layout.factorH); // the height had a label
}
