/*
 * Adapts a DesignCanvas to the LayoutCanvas interface. Each getter and setter forwards to the
 * canvas through a QPointer, so once the canvas is destroyed it reads as absent and the setters do
 * nothing. Container sizes come from Qt's pixel contentsRect converted to twips, and the
 * scroll-range refresh goes to a callback the owner installs.
 */
#include "layout/canvaslayoutadapter.h"
#include "platform/units.h"

#include "design/designcanvas.h"

CanvasLayoutAdapter::CanvasLayoutAdapter(DesignCanvas *canvas, QWidget *container)
    : m_canvas(canvas), m_container(container)
{
}

QWidget *CanvasLayoutAdapter::container() const
{
    // An explicit container wins; otherwise the canvas's parent widget is used. With neither, the
    // result is null and the inner sizes read 0.
    if (m_container)
        return m_container;
    return m_canvas ? m_canvas->parentWidget() : nullptr;
}

// Without a canvas, sizes and places read 0.
float CanvasLayoutAdapter::heightTwips() const { return m_canvas ? m_canvas->Height() : 0.0f; }
float CanvasLayoutAdapter::widthTwips() const { return m_canvas ? m_canvas->Width() : 0.0f; }
float CanvasLayoutAdapter::topTwips() const { return m_canvas ? m_canvas->Top() : 0.0f; }
float CanvasLayoutAdapter::leftTwips() const { return m_canvas ? m_canvas->Left() : 0.0f; }

void CanvasLayoutAdapter::setHeightTwips(float twips)
{
    if (m_canvas)
        m_canvas->setHeight(twips);
}

void CanvasLayoutAdapter::setWidthTwips(float twips)
{
    if (m_canvas)
        m_canvas->setWidth(twips);
}

void CanvasLayoutAdapter::setTopTwips(float twips)
{
    if (m_canvas)
        m_canvas->setTop(twips);
}

void CanvasLayoutAdapter::setLeftTwips(float twips)
{
    if (m_canvas)
        m_canvas->setLeft(twips);
}

float CanvasLayoutAdapter::containerInnerHeightTwips() const
{
    const QWidget *c = container();
    // A contents area 400 pixels high reads as 400 × twipsPerPixel twips. The frame and margins
    // lie outside contentsRect and are not counted.
    return c ? static_cast<float>(c->contentsRect().height()) * twipsPerPixel : 0.0f;
}

float CanvasLayoutAdapter::containerInnerWidthTwips() const
{
    const QWidget *c = container();
    return c ? static_cast<float>(c->contentsRect().width()) * twipsPerPixel : 0.0f;
}

// Without a canvas every factor is 1, so a caller scaling by them leaves sizes unchanged.
float CanvasLayoutAdapter::scaleFactorWidth() const { return m_canvas ? m_canvas->ScaleFactorWidth() : 1.0f; }
float CanvasLayoutAdapter::scaleFactorHeight() const { return m_canvas ? m_canvas->ScaleFactorHeight() : 1.0f; }
float CanvasLayoutAdapter::scaleFactorWidthAt(float twips) const { return m_canvas ? m_canvas->scaleFactorWidthAt(twips) : 1.0f; }
float CanvasLayoutAdapter::scaleFactorHeightAt(float twips) const { return m_canvas ? m_canvas->scaleFactorHeightAt(twips) : 1.0f; }

void CanvasLayoutAdapter::refreshScrollRanges()
{
    // Nothing happens until the owner sets the callback.
    if (scrollRangeRefresher)
        scrollRangeRefresher();
}
