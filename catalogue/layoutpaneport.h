#pragma once
// The catalogue's writes carried out on the real layout pane (LayoutPane), its sheet geometry
// and the design canvas behind it. Parts that are built elsewhere and reached through
// the main window (the canvas's grid, corners and background picture, the object
// rescaler) come in as small callbacks, so the pane works with whatever is wired.
#include "catalogue/catalogueports.h"

#include <functional>

class LayoutPane;
class SheetGeometry;
class LayoutCanvas;

class LayoutPanePort : public SheetLayoutPort
{
public:
    explicit LayoutPanePort(LayoutPane &pane);

    // The canvas's looks; unset ones read as grid off, corner size 0 and do nothing.
    std::function<bool()> canvasGridGetter;
    std::function<void(bool)> canvasGridSetter;
    std::function<int()> canvasRadioGetter;
    std::function<void(int)> canvasRadioSetter;
    std::function<void()> canvasPictureClearer;
    // The object rescaler's two passes; unset ones do nothing.
    std::function<void(float labelFactorWidth, float labelFactorHeight, const LabelChange &change)> rescaleToCanvas;
    std::function<void(const LabelChange &change)> rescaleByAppliedScale;

    void setSpinValue(LayoutSpin spin, double value) override;
    double spinValue(LayoutSpin spin) const override;
    void setSpinUpperLimit(LayoutSpin spin, double limit) override;
    void setEditText(LayoutEdit edit, const QString &text) override;
    QString editText(LayoutEdit edit) const override;
    void setGeometryText(GeometryField field, const QString &text) override;
    QString geometryText(GeometryField field) const override;

    void setCanvasHeight(float twips) override;
    void setCanvasWidth(float twips) override;
    void clearCanvasPicture() override;
    bool canvasGrid() const override;
    void setCanvasGrid(bool on) override;
    int canvasRadio() const override;
    void setCanvasRadio(int radio) override;
    float scaleFactorWidth() const override;
    float scaleFactorHeight() const override;
    LaidOutLabels laidOutLabels() const override;
    QSizeF labelCanvasSizeTwips() const override;
    double designZoomFactor() const override;

    void showFits() override;
    void hideNotFitPicture() override;
    void hideDesignPendingMarker() override;
    void showLayoutPanel() override;
    void showGapFrame() override;

    void rescaleObjectsToCanvas(float labelFactorWidth, float labelFactorHeight, const LabelChange &change) override;
    void rescaleObjectsByAppliedScale(const LabelChange &change) override;

private:
    QString *field(GeometryField f) const;
    LayoutCanvas *canvas() const;
    LayoutPane &m_pane;
};
