#pragma once
// Turning the design and the records into pages: how many sheets, where each label goes
// and which record fills it.
#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <optional>

class MainLabel;
class PreviewDocument;
struct LabelLayer;
class QPicture;
class QRectF;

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
};

// The records as the data grid holds them: row 0 the field names, column 0 the record numbers.
struct PrintRecords {
    int rowCount = 0; // header row included
    std::function<QString(int row, int column)> cell;
};

// How many sheets the records need: the number of records over the labels per sheet,
// rounded up. None when less than one sheet of records is there (nothing is printed) or
// the layout has no labels.
std::optional<int> sheetsForRecords(int records, double labelsPerSheet);

// Top-left corner of the label in column c and row r (both from 1), tenths of a mm,
// rounded half to even after the sum.
std::int32_t labelX(const PrintLayout &layout, int column);
std::int32_t labelY(const PrintLayout &layout, int row);

// Fills the data-bound objects with one record: barcodes in list order take columns 1, 2 …,
// the text objects in list order take the columns after the barcodes.
void fillRecord(MainLabel &label, const PrintRecords &records, int row);

// The record that fills label n (from 0) of the document: records fill the labels in the
// order sheet, column, row; every label after the last record carries the last record.
int recordForLabel(int labelNumber, int recordRows);

// Composes the whole document: per sheet the frame around the block when there are no gaps,
// then one picture per label in column order. `capture` draws the canvas as it stands into a
// picture and gives the picture's rectangle (in its logical units).
void composePrintDocument(PreviewDocument &document, const PrintLayout &layout, int sheets, MainLabel &label,
                          const PrintRecords &records, const std::function<QRectF(QPicture &)> &capture);
// The same with the canvas drawn in layers (pictures' pixels kept as shared images).
void composePrintDocument(PreviewDocument &document, const PrintLayout &layout, int sheets, MainLabel &label,
                          const PrintRecords &records, const std::function<QRectF(QList<LabelLayer> &)> &capture);
