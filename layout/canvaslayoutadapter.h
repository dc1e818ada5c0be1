#pragma once
// The design canvas as the layout pane, the zoom and the rescaler see it: sizes and places
// in twips of the DesignCanvas, and the inner size of the area that holds it.
#include "layout/layoutcanvas.h"

#include <QPointer>
#include <functional>

class DesignCanvas;
class QWidget;

class CanvasLayoutAdapter : public LayoutCanvas
{
public:
    // `container` is the area the canvas is centred in ("Picture1"); null takes the
    // canvas's parent widget.
    explicit CanvasLayoutAdapter(DesignCanvas *canvas, QWidget *container = nullptr);

    float heightTwips() const override;
    float widthTwips() const override;
    void setHeightTwips(float twips) override;
    void setWidthTwips(float twips) override;
    float topTwips() const override;
    float leftTwips() const override;
    void setTopTwips(float twips) override;
    void setLeftTwips(float twips) override;
    float containerInnerHeightTwips() const override;
    float containerInnerWidthTwips() const override;
    float scaleFactorWidth() const override;
    float scaleFactorHeight() const override;
    float scaleFactorWidthAt(float twips) const override;
    float scaleFactorHeightAt(float twips) const override;
    void refreshScrollRanges() override;

    // The main window's scroll-range rule, run again by the zoom after it resized the canvas.
    std::function<void()> scrollRangeRefresher;

private:
    QWidget *container() const;

    QPointer<DesignCanvas> m_canvas;
    QPointer<QWidget> m_container;
};
