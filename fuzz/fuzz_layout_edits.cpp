// Edits, spinner clicks and keys on the layout pane (fuzz/layouteditscript.h): the pane
// never converts what it cannot hold, and the sheet geometry only ever holds numbers.
#include "fuzzsupport.h"
#include "layouteditscript.h"

#include "layout/sheetgeometry.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzzsupport::environment();
    SheetGeometry geometry;
    LayoutPane pane(geometry);
    pane.writeStartSheet();
    layoutscript::run(pane, layoutscript::decode(fuzzsupport::bytes(data, size)));
    for (const QString *field : {&geometry.rowCount, &geometry.columnCount, &geometry.labelHeight, &geometry.labelWidth,
                                 &geometry.blockHeight, &geometry.blockWidth, &geometry.freeHeight, &geometry.freeWidth,
                                 &geometry.freeHeightAfterGaps, &geometry.freeWidthAfterGaps, &geometry.topMargin,
                                 &geometry.leftMargin, &geometry.horizontalGap, &geometry.verticalGap})
        if (!SheetGeometry::number(*field))
            fuzzsupport::broken("the sheet geometry holds a text that is no number");
    return 0;
}
