#include "app/printchecks.h"

#include "platform/numberformat.h"

std::optional<QString> checkPrintRequest(const PrintCheckInput &in)
{
    if (in.designPendingVisible)
        return kDesignPendingPrintMessage;
    if (in.dataGridRows <= 1)
        return kEmptyListMessage;
    if (in.labelsOnPage == LabelsOnPage::None)
        return kNoLabelsMessage;
    // Exactly one sheet's worth of records passes: the grid's rows include the header. The
    // sheet is the one that prints, not the catalogue sheet chosen before rows or columns
    // were typed over it.
    if (in.labelsPerSheet >= in.dataGridRows)
        return kFewerRecordsMessage;
    for (const QString *text : {&in.labelHeightText, &in.labelWidthText, &in.topMarginText, &in.leftMarginText}) {
        const auto value = numfmt::toInt32(*text);
        if (!value || *value < 0)
            return kOutsideSheetMessage;
    }
    // A label that would lie wholly or partly off the paper loses its record there.
    if (in.labelsOnPage == LabelsOnPage::OffThePage)
        return kLabelsOffSheetMessage;
    return std::nullopt;
}
