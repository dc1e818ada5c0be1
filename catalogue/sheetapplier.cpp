#include "catalogue/sheetapplier.h"

#include "layout/objectrescaler.h"
#include "platform/numberformat.h"

#include <cmath>

namespace {

// Before a sheet changes the label: the labels the design's objects were laid out on, and the
// label the user sees (twips, at no zoom).
struct LabelBefore {
    LaidOutLabels laidOut;
    QSizeF seenTwips;
};

LabelBefore labelBefore(const SheetLayoutPort &layout)
{
    return {layout.laidOutLabels(), layout.labelCanvasSizeTwips()};
}

// The change as the design's objects see it once the new label is in force: a zoom that
// enlarged them enlarges every label alike.
LabelChange labelChange(const SheetLayoutPort &layout, const LabelBefore &before)
{
    const double zoom = layout.designZoomFactor();
    LabelChange change{before.seenTwips * zoom, layout.labelCanvasSizeTwips() * zoom, before.laidOut, zoom};
    change.laidOut.design.twips *= zoom;
    for (auto &[key, label] : change.laidOut.objects)
        label.twips *= zoom;
    return change;
}

QString fmt(double value)
{
    return numfmt::formatNumber(value);
}

// A number the applier wrote itself (or a reaction derived from its values); a text
// that is not a number reads as 0 rather than stopping the application half-way.
double num(const QString &text)
{
    return numfmt::parseUserNumber(text).value_or(0.0);
}

double geometryNumber(const SheetLayoutPort &layout, GeometryField field)
{
    return num(layout.geometryText(field));
}

double sheetSide(const SheetLayoutPort &layout, GeometryField field, int fallbackTenthMm)
{
    const auto value = numfmt::parseUserNumber(layout.geometryText(field));
    return value ? *value : double(fallbackTenthMm);
}

// One write of a margin value into the pane or the geometry.
void writeMargin(SheetLayoutPort &layout, MarginWriteTarget target, double mm)
{
    switch (target) {
    case MarginWriteTarget::TopMarginEdit: layout.setEditText(LayoutEdit::TopMargin, fmt(mm)); break;
    case MarginWriteTarget::TopMarginSpinner: layout.setSpinValue(LayoutSpin::TopMargin, mm); break;
    case MarginWriteTarget::LeftMarginEdit: layout.setEditText(LayoutEdit::LeftMargin, fmt(mm)); break;
    case MarginWriteTarget::LeftMarginSpinner: layout.setSpinValue(LayoutSpin::LeftMargin, mm); break;
    case MarginWriteTarget::TopMargin: layout.setGeometryText(GeometryField::topMargin, fmt(mm)); break;
    case MarginWriteTarget::LeftMargin: layout.setGeometryText(GeometryField::leftMargin, fmt(mm)); break;
    }
}

double valueOf(const MarginWrite &w, double centred)
{
    return w.centred ? centred : w.mm;
}

// Rows, columns and label size through the pane's spinners and edits, whose reactions
// derive the counts and centre the canvas.
void writeCountsAndSize(SheetLayoutPort &layout, const SheetCatalogueEntry &e)
{
    layout.setSpinValue(LayoutSpin::RowCount, e.rowCount);
    layout.setSpinValue(LayoutSpin::ColumnCount, e.columnCount);
    layout.setSpinValue(LayoutSpin::LabelWidth, e.labelWidthMm());
    layout.setSpinValue(LayoutSpin::LabelHeight, e.labelHeightMm());
    layout.setEditText(LayoutEdit::LabelHeight, e.shownHeightText());
    layout.setEditText(LayoutEdit::LabelWidth, e.shownWidthText());
}

void writeCaptions(SheetLayoutPort &layout, CataloguePanePort &pane, const SheetCatalogueEntry &e)
{
    layout.setGeometryText(GeometryField::sheetReference, pane.searchText());
    layout.setGeometryText(GeometryField::labelSizeCaption,
                           layout.editText(LayoutEdit::LabelHeight) + QStringLiteral(" mm x  ")
                               + layout.editText(LayoutEdit::LabelWidth) + QStringLiteral(" mm"));
    layout.setGeometryText(GeometryField::labelCount, e.labelCountText());
}

void writeCanvasSize(SheetLayoutPort &layout, const SheetCatalogueEntry &e)
{
    layout.setCanvasHeight(SheetCatalogue::canvasHeightTwips(e));
    layout.setCanvasWidth(SheetCatalogue::canvasWidthTwips(e));
}

void writeNoGaps(SheetLayoutPort &layout)
{
    layout.setGeometryText(GeometryField::horizontalGap, QStringLiteral("0"));
    layout.setGeometryText(GeometryField::verticalGap, QStringLiteral("0"));
    layout.setSpinValue(LayoutSpin::HorizontalGap, 0);
    layout.setSpinValue(LayoutSpin::VerticalGap, 0);
}

// Label height, block and free height, and the top-margin limit; gives the centred top margin.
double writeHeightGeometry(SheetLayoutPort &layout, const SheetCatalogueEntry &e)
{
    layout.setGeometryText(GeometryField::labelHeight, QString::number(e.labelHeight));
    const double block = geometryNumber(layout, GeometryField::rowCount) * geometryNumber(layout, GeometryField::labelHeight);
    layout.setGeometryText(GeometryField::blockHeight, fmt(block));
    const double sheet = sheetSide(layout, GeometryField::sheetHeight, SheetCatalogue::sheetHeightTenthMm);
    layout.setGeometryText(GeometryField::freeHeight, fmt(sheet - geometryNumber(layout, GeometryField::blockHeight)));
    const double c = geometryNumber(layout, GeometryField::freeHeight) / 10.0 / 2.0;
    layout.setSpinUpperLimit(LayoutSpin::TopMargin, 2.0 * c);
    return c;
}

double writeWidthGeometry(SheetLayoutPort &layout, const SheetCatalogueEntry &e)
{
    layout.setGeometryText(GeometryField::labelWidth, QString::number(e.labelWidth));
    const double block = geometryNumber(layout, GeometryField::labelWidth) * geometryNumber(layout, GeometryField::columnCount);
    layout.setGeometryText(GeometryField::blockWidth, fmt(block));
    const double sheet = sheetSide(layout, GeometryField::sheetWidth, SheetCatalogue::sheetWidthTenthMm);
    layout.setGeometryText(GeometryField::freeWidth, fmt(sheet - geometryNumber(layout, GeometryField::blockWidth)));
    const double c = geometryNumber(layout, GeometryField::freeWidth) / 10.0 / 2.0;
    layout.setSpinUpperLimit(LayoutSpin::LeftMargin, 2.0 * c);
    return c;
}

// The margin of one side: the pane's control first, then the geometry field, so that
// the value written last is the entry's own.
void writeSideMargin(SheetLayoutPort &layout, MarginWriteTarget control, GeometryField field, double mm)
{
    writeMargin(layout, control, mm);
    layout.setGeometryText(field, fmt(mm));
}

void writeTopMargin(SheetLayoutPort &layout, const SheetCatalogueEntry &e, double c)
{
    if (e.gapSteps) {
        writeSideMargin(layout, e.gapSteps->topWrite.target, GeometryField::topMargin, valueOf(e.gapSteps->topWrite, c));
    } else {
        const double mm = e.topMarginRule.isCentred() ? c : e.topMarginRule.fixedMm;
        writeSideMargin(layout, MarginWriteTarget::TopMarginEdit, GeometryField::topMargin, mm);
    }
}

void writeLeftMargin(SheetLayoutPort &layout, const SheetCatalogueEntry &e, double c)
{
    if (e.gapSteps) {
        writeSideMargin(layout, e.gapSteps->leftWrite.target, GeometryField::leftMargin, valueOf(e.gapSteps->leftWrite, c));
    } else {
        const double mm = e.leftMarginRule.isCentred() ? c : e.leftMarginRule.fixedMm;
        writeSideMargin(layout, MarginWriteTarget::LeftMarginEdit, GeometryField::leftMargin, mm);
    }
}

// The gap between columns into the pane and the geometry; the left margin recomputed
// from the width the labels and the gaps leave. Then the gap between rows where the
// sheet has one, and last the writes the sheet repeats.
void writeGapSteps(SheetLayoutPort &layout, const SheetCatalogueEntry &e, double centredTop, double centredLeft)
{
    const GapSteps &g = *e.gapSteps;
    // The number form and the text form show the same digits in the edit.
    layout.setEditText(LayoutEdit::HorizontalGap, fmt(e.horizontalGap));
    layout.setGeometryText(GeometryField::horizontalGap, fmt(e.horizontalGap));
    const double columns = numfmt::roundHalfEven(layout.spinValue(LayoutSpin::ColumnCount));
    const double freeWidthAfterGaps =
        geometryNumber(layout, GeometryField::freeWidth) - (columns - 1) * (10.0 * e.horizontalGap);
    layout.setGeometryText(GeometryField::freeWidthAfterGaps, fmt(freeWidthAfterGaps));
    layout.setGeometryText(GeometryField::leftMargin, fmt(freeWidthAfterGaps / 10.0 / 2.0));

    if (g.verticalEditText) {
        layout.setEditText(LayoutEdit::VerticalGap, QString::fromUtf16(g.verticalEditText));
        layout.setGeometryText(GeometryField::verticalGap, fmt(g.verticalGapMm));
        const double rows = numfmt::roundHalfEven(layout.spinValue(LayoutSpin::RowCount));
        const double freeHeightAfterGaps =
            geometryNumber(layout, GeometryField::freeHeight) - (rows - 1) * (10.0 * g.verticalGapMm);
        layout.setGeometryText(GeometryField::freeHeightAfterGaps, fmt(freeHeightAfterGaps));
        layout.setGeometryText(GeometryField::topMargin, fmt(freeHeightAfterGaps / 10.0 / 2.0));
    }

    for (const MarginWrite &w : g.closingWrites()) {
        const bool top = w.target == MarginWriteTarget::TopMarginEdit || w.target == MarginWriteTarget::TopMarginSpinner
                         || w.target == MarginWriteTarget::TopMargin;
        const bool leftControl =
            w.target == MarginWriteTarget::LeftMarginEdit || w.target == MarginWriteTarget::LeftMarginSpinner;
        // The left margin's controls set the margin the print uses; the sheet's labels stand
        // where its own `leftMargin` writes put them, so the margin in force stays, and the
        // pane shows it.
        const QString placed = layout.geometryText(GeometryField::leftMargin);
        writeMargin(layout, w.target, valueOf(w, top ? centredTop : centredLeft));
        if (leftControl)
            layout.setGeometryText(GeometryField::leftMargin, placed);
    }
}

// The canvas takes up its new size: no background picture kept, grid and rounded
// corners drawn again where they are on.
void redrawCanvas(SheetLayoutPort &layout)
{
    if (layout.canvasGrid())
        layout.setCanvasGrid(true);
    if (layout.canvasRadio() == 20)
        layout.setCanvasRadio(20);
}

} // namespace

void applySheetEntry(const SheetCatalogueEntry &e, SheetLayoutPort &layout, CataloguePanePort &pane)
{
    // Read before the first write: the pane's reactions resize the canvas.
    const LabelBefore before = labelBefore(layout);
    if (e.setsCornerRadiusFirst)
        layout.setCanvasRadio(20);

    writeCountsAndSize(layout, e);
    writeCaptions(layout, pane, e);
    pane.showSheetPreview(e);
    writeCanvasSize(layout, e);
    writeNoGaps(layout);
    const double centredTop = writeHeightGeometry(layout, e);
    writeTopMargin(layout, e, centredTop);
    const double centredLeft = writeWidthGeometry(layout, e);
    writeLeftMargin(layout, e, centredLeft);
    if (e.gapSteps)
        writeGapSteps(layout, e, centredTop, centredLeft);

    layout.clearCanvasPicture();
    redrawCanvas(layout);
    // The factors the objects are scaled by: from the label the design was laid out on to
    // the sheet's.
    pane.setAppliedScaleText(ScaleAxis::Width, numfmt::formatSingle(ObjectRescaler::labelChangeFactor(
                                                   layout.scaleFactorWidth(), before.laidOut.design.factorWidth)));
    pane.setAppliedScaleText(ScaleAxis::Height, numfmt::formatSingle(ObjectRescaler::labelChangeFactor(
                                                    layout.scaleFactorHeight(), before.laidOut.design.factorHeight)));
    layout.showFits();
    pane.collapseToDefaultRow();
    layout.rescaleObjectsToCanvas(before.laidOut.design.factorWidth, before.laidOut.design.factorHeight,
                                  labelChange(layout, before));
}

void restoreDefaultSheet(SheetLayoutPort &layout, CataloguePanePort &pane)
{
    const SheetCatalogueEntry &d = SheetCatalogue::defaultSheet();
    const LabelBefore before = labelBefore(layout);

    writeCountsAndSize(layout, d);
    writeCaptions(layout, pane, d);
    pane.showSheetPreview(d);
    writeCanvasSize(layout, d);
    writeNoGaps(layout);

    // The default sheet's top margin is fixed and goes through the spinner; its left
    // margin is the centred one, also through the spinner. The edits are left to the
    // spinners, which show the values in them.
    writeHeightGeometry(layout, d);
    writeSideMargin(layout, MarginWriteTarget::TopMarginSpinner, GeometryField::topMargin, d.topMarginRule.fixedMm);
    const double centredLeft = writeWidthGeometry(layout, d);
    writeSideMargin(layout, MarginWriteTarget::LeftMarginSpinner, GeometryField::leftMargin, centredLeft);

    layout.clearCanvasPicture();
    // From the label the design was laid out on to the default one: the applied sheet's
    // factors undone when the design still lies on its label.
    pane.setAppliedScaleText(ScaleAxis::Height, labelChangeFactorText(layout.scaleFactorHeight(), before.laidOut.design.factorHeight));
    pane.setAppliedScaleText(ScaleAxis::Width, labelChangeFactorText(layout.scaleFactorWidth(), before.laidOut.design.factorWidth));
    layout.rescaleObjectsByAppliedScale(labelChange(layout, before));
    redrawCanvas(layout);
    layout.showFits();
    pane.refillFullList();
}

QString labelChangeFactorText(float canvasFactor, float labelFactor)
{
    const double factor = double(canvasFactor) / double(labelFactor);
    if (!(factor > 0.0) || !std::isfinite(factor))
        return QStringLiteral("1");
    return numfmt::formatNumber(factor, 15);
}
