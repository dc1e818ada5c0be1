/*
 * Checks a grid of text cells. Resizing keeps only the cells inside the new bounds, and reads or
 * writes outside them come back empty or do nothing. Row 0 holds field names after an empty corner
 * cell, with records numbered below it. Listeners stay with the grid they were added to.
 */
#include "storage/datagrid.h"

#include <gtest/gtest.h>

namespace {

TEST(DataGrid, ResizingKeepsCellsInsideTheNewBounds)
{
    DataGrid g(3, 3);
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            g.setCell(r, c, QString("%1,%2").arg(r).arg(c));
    // Rows shrink from 3 to 2 and columns grow from 3 to 4, so (1,2) survives and column 3 starts
    // empty.
    g.resize(2, 4);
    EXPECT_EQ(g.rowCount(), 2);
    EXPECT_EQ(g.columnCount(), 4);
    EXPECT_EQ(g.cell(1, 2), "1,2");
    EXPECT_EQ(g.cell(1, 3), "");
    g.setRowCount(5);
    EXPECT_EQ(g.cell(0, 0), "0,0");
    EXPECT_EQ(g.cell(4, 0), "");
    EXPECT_EQ(g.cell(2, 2), ""); // cut before, so not brought back
    g.setColumnCount(1);
    EXPECT_EQ(g.cell(1, 0), "1,0");
    EXPECT_EQ(g.cell(1, 1), "");
}

TEST(DataGrid, OutsideCellsReadEmptyAndWritesAreIgnored)
{
    DataGrid g(1, 1);
    g.setCell(5, 5, "x");
    g.setCell(-1, 0, "x");
    EXPECT_EQ(g.cell(5, 5), "");
    EXPECT_EQ(g.cell(-1, 0), "");
    EXPECT_EQ(g.rowCount(), 1);
    // Negative sizes leave zero rows, so there are no records.
    g.resize(-3, -3);
    EXPECT_EQ(g.rowCount(), 0);
    EXPECT_EQ(g.recordCount(), 0);
}

TEST(DataGrid, HeaderAndRecordNumbers)
{
    DataGrid g(3, 2);
    g.setCell(0, 0, "junk");
    g.setCell(0, 1, "old");
    FieldList fields;
    fields.names = {"Barcode(1)", "Text(1)", "Text(2)"};
    g.setHeader(fields);
    // Three names plus column 0 for record numbers make 4 columns.
    EXPECT_EQ(g.columnCount(), 4);
    EXPECT_EQ(g.cell(0, 0), "");
    EXPECT_EQ(g.cell(0, 1), "Barcode(1)");
    EXPECT_EQ(g.cell(0, 3), "Text(2)");
    g.numberRecords();
    EXPECT_EQ(g.cell(1, 0), "1");
    EXPECT_EQ(g.cell(2, 0), "2");
    EXPECT_EQ(g.recordCount(), 2);

    // A shorter list empties the header cells it no longer names.
    fields.names = {"A"};
    g.setHeader(fields);
    EXPECT_EQ(g.columnCount(), 4);
    EXPECT_EQ(g.cell(0, 1), "A");
    EXPECT_EQ(g.cell(0, 2), "");
}

TEST(DataGrid, ListenersHearChangesButCopiesDoNotCarryThem)
{
    DataGrid g;
    int cells = 0, resets = 0;
    const int id = g.addListener([&](const DataGrid::Change &ch) {
        (ch.kind == DataGrid::Change::Cell ? cells : resets)++;
    });
    g.resize(2, 2);
    g.setCell(1, 1, "x");
    DataGrid copy = g;
    copy.setCell(1, 1, "y"); // not heard
    EXPECT_EQ(g.cell(1, 1), "x");
    g.assign(copy);
    EXPECT_EQ(g.cell(1, 1), "y");
    EXPECT_EQ(cells, 1);
    // resize and assign each count as a reset, and only g's own setCell counts as a cell change.
    EXPECT_EQ(resets, 2);
    g.removeListener(id);
    g.setCell(1, 1, "z");
    EXPECT_EQ(cells, 1);
}

} // namespace
