#pragma once
// What applying a catalogue sheet needs of the rest of the program, as two small
// interfaces: the layout pane with the sheet geometry, the canvas and the object
// rescaler on one side, the catalogue pane's own holders on the other. The applier
// writes through them in a fixed order; tests record that order with a fake.
#include "layout/objectrescaler.h" // LabelChange

#include <QSizeF>
#include <QString>

struct SheetCatalogueEntry;

// The layout pane's spinners.
enum class LayoutSpin { RowCount, ColumnCount, LabelHeight, LabelWidth, TopMargin, LeftMargin, HorizontalGap, VerticalGap };
// The layout pane's edits, each the buddy of one spinner.
enum class LayoutEdit { RowCount, ColumnCount, LabelHeight, LabelWidth, TopMargin, LeftMargin, HorizontalGap, VerticalGap };
// The text fields of the sheet geometry (the margin limits are the spinners' upper limits).
enum class GeometryField {
    sheetHeight, sheetWidth, rowCount, columnCount, labelHeight, labelWidth, blockHeight, blockWidth,
    freeHeight, freeWidth, freeHeightAfterGaps, freeWidthAfterGaps, topMargin, leftMargin,
    horizontalGap, verticalGap, sheetReference, labelSizeCaption, labelCount
};

class SheetLayoutPort
{
public:
    virtual ~SheetLayoutPort() = default;

    // A spinner write shows the value in its buddy edit and runs the spinner's reaction,
    // also when the value is unchanged.
    virtual void setSpinValue(LayoutSpin spin, double value) = 0;
    virtual double spinValue(LayoutSpin spin) const = 0;
    virtual void setSpinUpperLimit(LayoutSpin spin, double limit) = 0;
    // An edit write runs the edit's reaction unless the text is the one it shows.
    virtual void setEditText(LayoutEdit edit, const QString &text) = 0;
    virtual QString editText(LayoutEdit edit) const = 0;
    // Geometry fields and the pane's three sheet captions; stored, no reaction runs. A margin
    // or gap written so shows in its edit as written, since it is the one the print uses.
    virtual void setGeometryText(GeometryField field, const QString &text) = 0;
    virtual QString geometryText(GeometryField field) const = 0;

    // The design canvas: outer size in twips (each change runs its resize handling at
    // once, which updates the scale factors), background, grid and corner radius.
    virtual void setCanvasHeight(float twips) = 0;
    virtual void setCanvasWidth(float twips) = 0;
    virtual void clearCanvasPicture() = 0;
    virtual bool canvasGrid() const = 0;
    virtual void setCanvasGrid(bool on) = 0;
    virtual int canvasRadio() const = 0;
    virtual void setCanvasRadio(int radio) = 0;
    virtual float scaleFactorWidth() const = 0;
    virtual float scaleFactorHeight() const = 0;
    // The labels the design's objects were laid out on: that of the last sheet applied or
    // restored, and each object's own where the user added, moved or resized it on another
    // label since. Each with the canvas's factors at the canvas size the pane gives such a
    // label, whatever the zoom has done to the canvas since, and that size in twips (no zoom).
    // A size typed since moves nothing and does not count.
    virtual LaidOutLabels laidOutLabels() const = 0;
    // The canvas size the pane gives the label in force (no zoom), in twips, and the factor
    // the design zoom has enlarged the objects by (1 when it is not zoomed in).
    virtual QSizeF labelCanvasSizeTwips() const = 0;
    virtual double designZoomFactor() const = 0;

    // The fit indicator as the sheet in force gives it ("fits" for every catalogue sheet);
    // the row choice's markers on the layout pane.
    virtual void showFits() = 0;
    virtual void hideNotFitPicture() = 0;
    virtual void hideDesignPendingMarker() = 0;
    virtual void showLayoutPanel() = 0;
    virtual void showGapFrame() = 0;

    // The object rescaler: by the canvas's factors over those of the label the design lay
    // on before the canvas was resized, or by the catalogue pane's applied-scale texts. Each
    // keeps what lay on the label seen before the change on the new one, and the design's
    // label becomes the new one.
    virtual void rescaleObjectsToCanvas(float labelFactorWidth, float labelFactorHeight, const LabelChange &change) = 0;
    virtual void rescaleObjectsByAppliedScale(const LabelChange &change) = 0;
};

enum class ScaleAxis { Width, Height };

class CataloguePanePort
{
public:
    virtual ~CataloguePanePort() = default;

    virtual QString searchText() const = 0;
    // The applied-scale texts of the width and the height factor (hidden boxes of the pane).
    virtual QString appliedScaleText(ScaleAxis axis) const = 0;
    virtual void setAppliedScaleText(ScaleAxis axis, const QString &text) = 0;
    // The list: collapsed to the default sheet's single row, or the 35 listed rows again.
    virtual void collapseToDefaultRow() = 0;
    virtual void refillFullList() = 0;
    // The preview picture of the sheet in force.
    virtual void showSheetPreview(const SheetCatalogueEntry &entry) = 0;
};
