/*
 * Wraps a Stretch canvas and an optional container widget behind accessors for size, position and
 * scale in twips. Each getter and setter forwards to the canvas when there is one. Without a
 * canvas, getters give 0 (scale factors give 1) and setters do nothing. Container sizes come from
 * the widget's contents rectangle, converted from pixels. Scroll ranges are refreshed through a
 * callback that the owner may set.
 */
#include "layout/stretchcanvas.h"
#include "platform/units.h"

#include "design/stretch.h"

StretchLayoutCanvas::StretchLayoutCanvas(Stretch *canvas, QWidget *container)
    : m_canvas(canvas), m_container(container)
{
}

QWidget *StretchLayoutCanvas::container() const
{
    // A container given explicitly is used first; otherwise the canvas's parent widget, and null
    // when neither exists.
    if (m_container)
        return m_container;
    return m_canvas ? m_canvas->parentWidget() : nullptr;
}

float StretchLayoutCanvas::heightTwips() const { return m_canvas ? m_canvas->Height() : 0.0f; }
float StretchLayoutCanvas::widthTwips() const { return m_canvas ? m_canvas->Width() : 0.0f; }
float StretchLayoutCanvas::topTwips() const { return m_canvas ? m_canvas->Top() : 0.0f; }
float StretchLayoutCanvas::leftTwips() const { return m_canvas ? m_canvas->Left() : 0.0f; }

void StretchLayoutCanvas::setHeightTwips(float twips)
{
    if (m_canvas)
        m_canvas->setHeight(twips);
}

void StretchLayoutCanvas::setWidthTwips(float twips)
{
    if (m_canvas)
        m_canvas->setWidth(twips);
}

void StretchLayoutCanvas::setTopTwips(float twips)
{
    if (m_canvas)
        m_canvas->setTop(twips);
}

void StretchLayoutCanvas::setLeftTwips(float twips)
{
    if (m_canvas)
        m_canvas->setLeft(twips);
}

float StretchLayoutCanvas::containerInnerHeightTwips() const
{
    const QWidget *c = container();
    // contentsRect leaves out the container's contents margins; its pixel height times
    // twipsPerPixel gives twips, and no container gives 0.
    return c ? static_cast<float>(c->contentsRect().height()) * twipsPerPixel : 0.0f;
}

float StretchLayoutCanvas::containerInnerWidthTwips() const
{
    const QWidget *c = container();
    return c ? static_cast<float>(c->contentsRect().width()) * twipsPerPixel : 0.0f;
}

// A missing canvas scales by 1, so multiplying by it leaves sizes unchanged.
float StretchLayoutCanvas::scaleFactorWidth() const { return m_canvas ? m_canvas->ScaleFactorWidth() : 1.0f; }
float StretchLayoutCanvas::scaleFactorHeight() const { return m_canvas ? m_canvas->ScaleFactorHeight() : 1.0f; }

void StretchLayoutCanvas::refreshScrollRanges()
{
    if (scrollRangeRefresher)
        scrollRangeRefresher();
}
