#pragma once
// Turning the sheet geometry and the records into pages: how many sheets, where each label
// goes on its page and which record fills it. Plain arithmetic, no drawing.
#include <QList>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <optional>

// The sheet geometry as numbers (lengths in tenths of a millimetre, margins and gaps in mm).
struct PrintLayout {
    int rowCount = 0;
    int columnCount = 0;
    double labelHeight = 0;
    double labelWidth = 0;
    double blockHeight = 0;
    double blockWidth = 0;
    double topMargin = 0;
    double leftMargin = 0;
    double horizontalGap = 0;
    double verticalGap = 0;

    int labelsPerSheet() const { return rowCount > 0 && columnCount > 0 ? rowCount * columnCount : 0; }
    // Without a gap above 0 every page gets a frame around the block of labels.
    bool framed() const { return !(horizontalGap > 0) && !(verticalGap > 0); }
};

// The records as the data grid holds them: row 0 the field names, column 0 the record numbers.
struct PrintRecords {
    int rowCount = 0; // header row included
    std::function<QString(int row, int column)> cell;
};

// How many sheets the records need: the records over the labels per sheet, rounded up, and
// at least one. None when there is no record or the layout has no labels.
std::optional<int> sheetsForRecords(int records, double labelsPerSheet);

// Top-left corner of the label in column c and row r (both from 1), tenths of a mm,
// rounded half to even after the sum.
std::int32_t labelX(const PrintLayout &layout, int column);
std::int32_t labelY(const PrintLayout &layout, int row);

// The record that fills label n (from 0) of the document: records fill the labels in the
// order sheet, column, row; every label after the last record carries the last record.
int recordForLabel(int labelNumber, int recordRows);

// One label on a page: its rectangle (tenths of a millimetre from the page's top-left
// corner) and the data grid row of the record that fills it.
struct PlacedLabel {
    QRect rectTenthMm;
    int record = 0;
};

// What one page holds: the frame around the block (from its left-top to its right-bottom
// corner), when the layout has no gaps, and its labels, column by column.
struct PageContent {
    std::optional<QRect> frameTenthMm;
    QList<PlacedLabel> labels;
};

// Page `page` (from 0) of a print whose records take `recordRows` rows of the data grid,
// header row included.
PageContent composePage(const PrintLayout &layout, int page, int recordRows);
