/*
 * Holds a text object's caption, font, colour, direction and alignment, and repaints after each
 * change. It paints through the static paintCaption, which the label renderer also calls for
 * paper. paintCaption measures the caption, asks placement where the turned text starts, and draws
 * it there; placement is plain arithmetic on sizes in canvas pixels. The mouse handlers turn Qt
 * events into the label's button and shift codes and emit them as signals. Click follows MouseUp
 * only when both the press and the release happen inside the control.
 */
#include "design/textobjectwidget.h"
#include "platform/paintclip.h"

#include "design/objectpainter.h"
#include "platform/numberformat.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QTransform>

TextObjectWidget::TextObjectWidget(QWidget *parent) : QWidget(parent)
{
    // The canvas shows through around the text.
    setAttribute(Qt::WA_TranslucentBackground, false);
    setAutoFillBackground(false);
    // The default font spec goes through toQFont like any loaded one.
    m_font = toQFont(FontSpec{});
}

void TextObjectWidget::setDirection(qint32 direction)
{
    m_direction = direction;
    update();
}

void TextObjectWidget::setAlignment(qint32 alignment)
{
    m_alignment = alignment;
    update();
}

void TextObjectWidget::setCaption(const QString &caption)
{
    m_caption = caption;
    update();
}

void TextObjectWidget::setLabelFont(const QFont &font)
{
    m_font = font;
    update();
}

void TextObjectWidget::setForeColor(OleColour colour)
{
    m_foreColor = colour;
    update();
}

void TextObjectWidget::showObject(const TextObject &o)
{
    m_caption = o.Caption;
    m_alignment = o.Alignment;
    m_direction = o.Direction;
    m_foreColor = o.ForeColor;
    m_font = toQFont(o.font);
    setToolTip(o.calcSheetField);
    update();
}

QFont TextObjectWidget::toQFont(const FontSpec &spec)
{
    QFont font(spec.name);
    // A size of zero, below zero or NaN fails the test and falls back to 8.25 points.
    font.setPointSizeF(spec.size > 0 ? spec.size : 8.25);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setStrikeOut(spec.strikethrough);
    return font;
}

TextPlacement TextObjectWidget::placement(qint32 direction, qint32 alignment, double W, double H, double cx, double cy)
{
    // Rounds half to even: 41.5 becomes 42 and 40.5 becomes 40.
    auto r = [](double v) { return int(numfmt::roundHalfEven(v)); };
    switch (direction) {
    case 0: {
        // At 900 tenths the text runs upward, so its start is low. y is H for alignment 0, cx for
        // alignment 1, and the middle for any other value. Example: W 100, H 20, cy 12 and
        // alignment 0 give x 50 - 6 - 3 = 41 and y 20.
        const double y = alignment == 0 ? H : alignment == 1 ? cx : cx / 2 + H / 2;
        return {900, r(W / 2 - cy / 2 - 3), r(y)};
    }
    case 1: {
        const double y = alignment == 0 ? 0 : alignment == 1 ? H - cx : H / 2 - cx / 2;
        return {2700, r(cy / 2 + W / 2 + 2), r(y)};
    }
    case 2: {
        const double x = alignment == 0 ? W : alignment == 1 ? cx : (W + cx) / 2;
        return {1800, r(x), r(cy)};
    }
    case 3: {
        const double x = alignment == 0 ? 0 : alignment == 1 ? W - cx : W / 2 - cx / 2;
        // Horizontal text. With W 100 and cx 40, alignment 2 gives x 50 - 20 = 30, and y stays 0.
        return {0, r(x), 0};
    }
    // Any other direction draws unturned at the top left corner.
    default: return {0, 0, 0};
    }
}

void TextObjectWidget::paintCaption(QPainter &painter, const QSizeF &size, const QString &caption, const QFont &font,
                             OleColour colour, qint32 direction, qint32 alignment, double magnified)
{
    // An empty caption draws nothing. So does a magnification that is zero, negative or NaN, which
    // the measuring below would otherwise divide by.
    if (caption.isEmpty() || !(magnified > 0))
        return;
    painter.save();
    // Measure on the target device so that a printer or picture lays out like the screen.
    painter.setFont(font);
    const QFontMetricsF metrics(painter.font(), painter.device());
    // The placement's offsets and its whole pixels are the canvas's: a magnified font is
    // measured back in canvas pixels, so that paper and screen share one geometry.
    const double cx = metrics.horizontalAdvance(caption) / magnified;
    // With magnified 4, a caption 160 device pixels wide counts as 40 canvas pixels.
    const double cy = metrics.height() / magnified;
    const TextPlacement p = placement(direction, alignment, size.width(), size.height(), cx, cy);
    // The caption stays inside its rectangle. A clip costs a printed label a path of its
    // own, so it is set only for a caption that would reach out of its rectangle.
    const QRectF box(QPointF(0, 0), size);
    QTransform turned;
    turned.translate(p.x, p.y);
    turned.rotate(-p.angleTenths / 10.0);
    // The caption's box gets the same translate and rotate that the painter receives below, so the
    // test sees where the glyphs will land.
    if (!box.contains(turned.mapRect(QRectF(0, 0, cx, cy))))
        painter.setClipRect(box, Qt::IntersectClip);
    painter.translate(p.x, p.y);
    painter.rotate(-p.angleTenths / 10.0);
    // The scale is applied after the turn, so only the glyphs shrink back to canvas size. The
    // placement point stays in canvas pixels.
    painter.scale(1 / magnified, 1 / magnified);
    painter.setPen(oleToColor(colour));
    // drawText takes a baseline point. Dropping it by the ascent puts the top of the text on the
    // placement point.
    painter.drawText(QPointF(0, metrics.ascent()), caption);
    painter.restore();
}

void TextObjectWidget::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    clipToParentArea(painter, *this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    paintCaption(painter, size(), m_caption, m_font, m_foreColor, m_direction, m_alignment);
}

int mouseButtonCode(Qt::MouseButtons buttons)
{
    int code = 0;
    // The bits combine: left and right held together give 3.
    if (buttons & Qt::LeftButton)
        code |= 1;
    if (buttons & Qt::RightButton)
        code |= 2;
    if (buttons & Qt::MiddleButton)
        code |= 4;
    return code;
}

int mouseShiftCode(Qt::KeyboardModifiers modifiers)
{
    int code = 0;
    if (modifiers & Qt::ShiftModifier)
        code |= 1;
    if (modifiers & Qt::ControlModifier)
        code |= 2;
    if (modifiers & Qt::AltModifier)
        code |= 4;
    return code;
}

void TextObjectWidget::mousePressEvent(QMouseEvent *event)
{
    m_pressedInside = true;
    emit MouseDown(mouseButtonCode(event->button()), mouseShiftCode(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void TextObjectWidget::mouseMoveEvent(QMouseEvent *event)
{
    // A move reports every button held, through buttons(); press and release report only the
    // button that changed.
    emit MouseMove(mouseButtonCode(event->buttons()), mouseShiftCode(event->modifiers()), float(event->position().x()),
                   float(event->position().y()));
}

void TextObjectWidget::mouseReleaseEvent(QMouseEvent *event)
{
    const bool click = m_pressedInside && rect().contains(event->position().toPoint());
    m_pressedInside = false;
    // MouseUp goes out before Click. The press flag was already cleared, so a release without a
    // new press gives no Click.
    emit MouseUp(mouseButtonCode(event->button()), mouseShiftCode(event->modifiers()), float(event->position().x()),
                 float(event->position().y()));
    if (click)
        emit Click();
}

void TextObjectWidget::mouseDoubleClickEvent(QMouseEvent *)
{
    emit DblClick();
}
