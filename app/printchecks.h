#pragma once
// The checks a print request passes before anything is composed.
#include <QString>
#include <optional>

struct PrintCheckInput {
    bool designPendingVisible = false;
    int dataGridRows = 0;        // header row included
    // Labels on one sheet of the layout in force: its rows times its columns as the sheet
    // geometry holds them (typed in the layout pane or set by the catalogue), the figure
    // the print itself fills its sheets by.
    int labelsPerSheet = 0;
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

// The message of the first check that refuses the print, or none when all pass.
std::optional<QString> checkPrintRequest(const PrintCheckInput &input);
