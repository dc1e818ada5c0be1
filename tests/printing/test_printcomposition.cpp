/*
 * Checks the print composition in tenths of a millimetre: how many sheets a record count needs,
 * where each label lands, which record each placed label shows, and when a page gets a frame
 * around its block. The free functions sheetsForRecords, labelX, labelY, composePage and
 * labelsOnPage are called directly with hand-built PrintLayout or SheetGeometry values.
 * PrintDocument joins a layout, a LabelSnapshot and PrintRecords, and is checked both through
 * page() and by painting into a QImage and sampling pixels. The helpers give a 2 by 5 sheet and
 * records whose cells spell out their own row and column, so a printed text shows which record it
 * came from.
 */
#include "design/labelrenderer.h"
#include "design/mainlabel.h"
#include "layout/sheetgeometry.h"
#include "printing/printcomposition.h"
#include "printing/printdocument.h"
#include "printing/printjob.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

namespace {
// Two columns of 1050 by five rows of 570 tenths, the block being exactly those totals; the 6 mm
// top margin puts the first row at 60 tenths, as the position test shows.
PrintLayout defaultSheet()
{
    PrintLayout l;
    l.rowCount = 5;
    l.columnCount = 2;
    l.labelHeight = 570;
    l.labelWidth = 1050;
    l.blockHeight = 2850;
    l.blockWidth = 2100;
    l.topMargin = 6;
    l.leftMargin = 0;
    return l;
}

// rowCount is one more than records because placed labels count records from 1 (the first label of
// page 0 shows record 1), so records + 1 rows give records 1 to records; a column past `columns`
// yields an empty string, so recordsOf(n, 0) gives labels with no text.
PrintRecords recordsOf(int records, int columns)
{
    PrintRecords r;
    r.rowCount = records + 1;
    r.cell = [columns](int row, int column) -> QString {
        if (column > columns)
            return QString();
        return QStringLiteral("r%1c%2").arg(row).arg(column);
    };
    return r;
}
} // namespace

TEST(PrintComposition, SheetCountFromRecords)
{
    // Whole sheets, at least one: fewer records than one sheet still print one sheet, the rest
    // of it repeating the last record.
    struct Case { int records; double perSheet; std::optional<int> sheets; };
    // Otherwise the count rounds up, 11 records at 10 per sheet needing 2; a capacity of 0, -4 or
    // 0.5, and a count of 0 records, give no count at all.
    const Case cases[] = {
        {23, 10, 3}, {20, 10, 2}, {10, 10, 1}, {11, 10, 2}, {9, 10, 1}, {1, 10, 1}, {0, 10, std::nullopt},
        {65, 65, 1}, {64, 65, 1}, {66, 65, 2}, {5, 0, std::nullopt}, {5, -4, std::nullopt}, {5, 0.5, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(sheetsForRecords(c.records, c.perSheet), c.sheets) << c.records << " / " << c.perSheet;
}

TEST(PrintComposition, PositionsRoundHalfToEvenAfterTheSum)
{
    // Margins and gaps are in millimetres and enter positions as tenths, label sizes already in
    // tenths. Column 2: 77 + 368 + 26.5 = 471.5, rounded half to even gives 472; column 4: 77 + 3
    // × 394.5 = 1260.5, giving 1260. Rows: 95.5 gives 96, and 95.5 + 238 + 16.1 = 349.6 gives 350.
    PrintLayout l;
    l.labelWidth = 368;
    l.labelHeight = 238;
    l.leftMargin = 7.7;
    l.topMargin = 9.55;
    l.horizontalGap = 2.65;
    l.verticalGap = 1.61;
    const std::int32_t xs[] = {77, 472, 866, 1260, 1655};
    for (int c = 1; c <= 5; ++c)
        EXPECT_EQ(labelX(l, c), xs[c - 1]) << c;
    EXPECT_EQ(labelY(l, 1), 96);
    EXPECT_EQ(labelY(l, 2), 350);
    EXPECT_EQ(labelY(l, 3), 604);
    // With no gaps the default sheet's rows step by exactly 570 from 60.
    const PrintLayout d = defaultSheet();
    EXPECT_EQ(labelX(d, 2), 1050);
    const std::int32_t ys[] = {60, 630, 1200, 1770, 2340};
    for (int r = 1; r <= 5; ++r)
        EXPECT_EQ(labelY(d, r), ys[r - 1]);
}

TEST(PrintComposition, TheFitRuleOfTheSheetSaysWhereThePrintPutsItsLabels)
{
    // The light and the print checks judge the sheet by labelsOnPage; the print places its
    // labels by composePage. Over sheets near every edge of the page, with rounding on the
    // tenths and gaps both ways, the two agree: a sheet fits exactly when every label the
    // print places lies within the 2100 x 2970 tenths of the page.
    const char *rowCounts[] = {"0", "1", "2", "5", "10", "13", "14"};
    const char *columnCounts[] = {"1", "2", "3", "4", "5"};
    const double heights[] = {21.2, 29.7, 57, 100};
    const double widths[] = {38, 52.5, 70, 105};
    // Tops and lefts on either side of ±0.05 mm probe the rounding of positions to whole tenths at
    // the page edge, and the -5 mm vertical gap makes rows overlap.
    const double tops[] = {-0.06, -0.05, 0, 0.04, 0.05, 6, 10.7, 40};
    const double lefts[] = {-0.05, 0, 0.05, 7.7, 50};
    const double verticalGaps[] = {0, 1.61, -5};
    const double horizontalGaps[] = {0, 2.65};
    int fitting = 0, notFitting = 0;
    // 7 × 5 × 4 × 4 × 8 × 5 × 3 × 2 = 134400 sheets; ASSERT_EQ stops at the first disagreement
    // instead of reporting thousands.
    for (const char *rows : rowCounts)
        for (const char *columns : columnCounts)
            for (double h : heights)
                for (double w : widths)
                    for (double top : tops)
                        for (double left : lefts)
                            for (double vg : verticalGaps)
                                for (double hg : horizontalGaps) {
                                    SheetGeometry g;
                                    g.rowCount = QString::fromLatin1(rows);
                                    g.columnCount = QString::fromLatin1(columns);
                                    g.labelHeight = SheetGeometry::text(h * 10);
                                    g.labelWidth = SheetGeometry::text(w * 10);
                                    g.topMargin = SheetGeometry::text(top);
                                    g.leftMargin = SheetGeometry::text(left);
                                    g.verticalGap = SheetGeometry::text(vg);
                                    g.horizontalGap = SheetGeometry::text(hg);
                                    // One record (third argument 2) is enough, since page 0 places
                                    // every label of the sheet however few records there are.
                                    const PageContent page = composePage(printLayoutFrom(g), 0, 2);
                                    bool onPage = true;
                                    for (const PlacedLabel &p : page.labels) {
                                        const QRect &r = p.rectTenthMm;
                                        onPage = onPage && r.x() >= 0 && r.y() >= 0 && r.x() + r.width() <= 2100
                                                 && r.y() + r.height() <= 2970;
                                    }
                                    const LabelsOnPage judged = labelsOnPage(g);
                                    // An empty page must be judged None, as a row count of "0"
                                    // gives.
                                    const LabelsOnPage placed = page.labels.isEmpty() ? LabelsOnPage::None
                                                                : onPage ? LabelsOnPage::Fit
                                                                         : LabelsOnPage::OffThePage;
                                    ASSERT_EQ(judged, placed) << rows << " x " << columns << " of " << h << " x " << w
                                                              << ", top " << top << ", left " << left << ", gaps "
                                                              << vg << " / " << hg;
                                    (placed == LabelsOnPage::Fit ? fitting : notFitting) += 1;
                                }
    // Both verdicts are well represented.
    EXPECT_GT(fitting, 1000);
    EXPECT_GT(notFitting, 1000);
}

TEST(PrintComposition, RecordsFillColumnByColumnAndRepeatTheLast)
{
    MainLabel label;
    ASSERT_TRUE(label.createBarcode(1));
    ASSERT_TRUE(label.createText(1));
    ASSERT_TRUE(label.createText(2));
    // 12 records at 10 per sheet make 2 pages; three filled columns give each of the three items a
    // non-empty value.
    const PrintDocument doc(defaultSheet(), 2, LabelSnapshot(label, QSizeF(5953, 3231)), recordsOf(12, 3));
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.title(), "Lintavo");
    QStringList seen;
    for (int p = 0; p < doc.pageCount(); ++p) {
        const PageContent page = doc.page(p);
        // Without gaps every page has the frame around the block.
        ASSERT_TRUE(page.frameTenthMm.has_value());
        // Built from its two corner points: the bottom is the 60 top plus the 2850 block height.
        EXPECT_EQ(*page.frameTenthMm, QRect(QPoint(0, 60), QPoint(2100, 2910)));
        ASSERT_EQ(page.labels.size(), 10);
        EXPECT_EQ(page.labels[0].rectTenthMm.topLeft(), QPoint(0, 60));
        // Index 5 is the first label of the second column, so labels run down each column before
        // moving right.
        EXPECT_EQ(page.labels[5].rectTenthMm.topLeft(), QPoint(1050, 60));
        EXPECT_EQ(page.labels[9].rectTenthMm, QRect(1050, 2340, 1050, 570));
        for (const PlacedLabel &placed : page.labels) {
            QStringList values;
            for (const LabelSnapshot::Item &item : doc.label().items())
                values << doc.label().shownText(item, [&](int column) { return doc.records().cell(placed.record, column); });
            seen << values.join("|");
        }
    }
    ASSERT_EQ(seen.size(), 20);
    EXPECT_EQ(seen[0], "r1c1|r1c2|r1c3");
    EXPECT_EQ(seen[5], "r6c1|r6c2|r6c3"); // column 2 of sheet 1 starts with record 6
    EXPECT_EQ(seen[10], "r11c1|r11c2|r11c3");
    // Sheet 2 shows record 11, then repeats record 12 in all nine remaining places.
    for (int i = 11; i < 20; ++i)
        EXPECT_EQ(seen[i], "r12c1|r12c2|r12c3") << i;
}

TEST(PrintComposition, GapsDropTheFrameButANegativeGapKeepsIt)
{
    PrintLayout l = defaultSheet();
    // A 1 mm vertical gap drops the frame yet every label is still placed; at -1 mm the frame
    // stays and the second label, row 2 of column 1, moves up by 10 tenths.
    l.verticalGap = 1;
    EXPECT_FALSE(composePage(l, 0, 4).frameTenthMm.has_value());
    EXPECT_EQ(composePage(l, 0, 4).labels.size(), 10);
    l.verticalGap = -1;
    const PageContent page = composePage(l, 0, 4);
    EXPECT_TRUE(page.frameTenthMm.has_value());
    EXPECT_EQ(page.labels[1].rectTenthMm.y(), 60 + 570 - 10);
}

TEST(PrintComposition, AFarPageCarriesTheLastRecord)
{
    // A page far beyond the records (a print of many sheets is drawn page by page, in any
    // order) needs no walk over the labels before it.
    const PageContent page = composePage(defaultSheet(), 999, 10001);
    // Page 999 follows 999 × 10 labels, so it starts at record 9991 and ends at 10000, the last of
    // 10001 rows; page 1500 lies past every record and starts at 10000.
    EXPECT_EQ(page.labels.first().record, 9991);
    EXPECT_EQ(page.labels.last().record, 10000);
    EXPECT_EQ(composePage(defaultSheet(), 1500, 10001).labels.first().record, 10000);
}

TEST(PrintDocumentPaint, ALabelFillsItsRectangleAtAnyResolution)
{
    // A design whose right half is a black rectangle, placed as a 1050 x 570 label at (1050, 60).
    MainLabel label;
    // The design is 6000 by 1500 units, the size given to LabelSnapshot, so a shape from 3000
    // across 3000 wide is its right half; with these styles it paints solid black, as the expected
    // pixels show.
    ShapeObject *half = label.createShape(1);
    half->Left = 3000; half->Top = 0; half->Width = 3000; half->Height = 1500;
    half->FillStyle = 0; half->FillColor = 0; half->BorderStyle = 0;
    PrintLayout l = defaultSheet();
    l.columnCount = 2;
    l.rowCount = 1;
    // One row of two columns and one record: the second label, at x 1050, repeats it.
    const PrintDocument doc(l, 1, LabelSnapshot(label, QSizeF(6000, 1500)), recordsOf(2, 0));
    for (int dpi : {96, 300}) {
        // A millimetre is 1/25.4 inch, so a tenth is dpi / 254 dots: 300 dpi gives about 1.18.
        const double dotsPerTenthMm = dpi / 254.0;
        QImage page(int(2100 * dotsPerTenthMm), int(2970 * dotsPerTenthMm), QImage::Format_RGB32);
        page.setDotsPerMeterX(int(dpi / 0.0254));
        page.setDotsPerMeterY(int(dpi / 0.0254));
        page.fill(Qt::white);
        QPainter p(&page);
        doc.paintPage(p, 0, dotsPerTenthMm);
        p.end();
        auto at = [&](double xTenth, double yTenth) { return QColor(page.pixel(int(xTenth * dotsPerTenthMm), int(yTenth * dotsPerTenthMm))); };
        // The label spans x 1050 to 2100 and y 60 to 630: 1250 is in its left half, 1850 in its
        // right, and y 650 is below it.
        EXPECT_EQ(at(1050 + 200, 300), QColor(Qt::white)) << dpi;   // left half of the label
        EXPECT_EQ(at(1050 + 800, 300), QColor(Qt::black)) << dpi;   // right half
        EXPECT_EQ(at(2095, 600), QColor(Qt::black)) << dpi;         // reaches the label's right edge
        EXPECT_EQ(at(1800, 650), QColor(Qt::white)) << dpi;         // nothing below the label
    }
}

TEST(PrintDocumentPaint, AFrameRunsFromItsLeftTopToItsRightBottomExactly)
{
    // Margins of 10 and 6 mm put the block's top-left at tenths (100, 60); the 200 by 140 block
    // ends at (300, 200).
    PrintLayout l;
    l.rowCount = 1;
    l.columnCount = 1;
    l.leftMargin = 10;
    l.topMargin = 6;
    l.blockWidth = 200;
    l.blockHeight = 140;
    l.labelWidth = 200;
    l.labelHeight = 140;
    const PrintDocument doc(l, 1, LabelSnapshot(), recordsOf(1, 0));
    // Probes written with k are tenths scaled to pixels; bare numbers are pixels, so (200, 120) is
    // tenths (100, 60).
    const double k = 2; // dots per tenth of a millimetre
    QImage page(800, 600, QImage::Format_RGB32);
    page.fill(Qt::white);
    QPainter p(&page);
    doc.paintPage(p, 0, k);
    p.end();
    auto dark = [&](int x, int y) { return qGray(page.pixel(x, y)) < 128; };
    EXPECT_TRUE(dark(200, 60 * k));   // top edge
    EXPECT_TRUE(dark(100 * k, 120));  // left edge
    EXPECT_TRUE(dark(300 * k, 120));  // right edge at 300, not 301
    EXPECT_TRUE(dark(200, 200 * k));  // bottom edge at 200, not 201
    // A dot one tenth past either far edge must stay light, so the frame ends on its right-bottom
    // point.
    EXPECT_FALSE(dark(301 * k, 120));
    EXPECT_FALSE(dark(200, 201 * k));
}
