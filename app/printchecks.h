#pragma once
// The checks a print request passes before anything is composed.
#include "layout/sheetgeometry.h"

#include <QString>
#include <optional>

struct PrintCheckInput {
    bool designPendingVisible = false;
    int dataGridRows = 0;        // header row included
    // Labels on one sheet of the layout in force: its rows times its columns as the sheet
    // geometry holds them (typed in the layout pane or set by the catalogue), the figure
    // the print itself fills its sheets by.
    int labelsPerSheet = 0;
    // Where those labels stand on the A4 page, as the print lays them down.
    LabelsOnPage labelsOnPage = LabelsOnPage::Fit;
    QString labelHeightText;     // "Alto", mm
    QString labelWidthText;      // "Ancho", mm
    QString topMarginText;       // "superior", mm
    QString leftMarginText;      // "Izquierdo", mm
};

inline const QString kDesignPendingPrintMessage = QStringLiteral(
    ":] :]   Before changing the DIMENSIONS of the MAIN LABEL you MUST FINISH your MAIN DESIGN and SELECT an available LABEL in the LIST OF LABELS from 01283 to 02420   [: [:");
inline const QString kEmptyListMessage = QStringLiteral("The list is empty");
inline const QString kFewerRecordsMessage = QStringLiteral("There are fewer records than the first sheet of barcode labels");
inline const QString kOutsideSheetMessage = QStringLiteral("The values on the label sheet are not within an DIM A4 sheet");
inline const QString kNoLabelsMessage = QStringLiteral(
    "There are no labels on the label sheet, so there is nothing to print: Rows and Column must be 1 or more");
inline const QString kLabelsOffSheetMessage = QStringLiteral(
    "Some labels of the label sheet are not within an A4 sheet and would be printed off the paper: "
    "change the margins, the distance between labels, the rows or the columns");

// The message of the first check that refuses the print, or none when all pass.
std::optional<QString> checkPrintRequest(const PrintCheckInput &input);
