/*
 * Keeps a label-sized widget whose place and size live in twips and are turned into pixels only
 * when applied, with a guard flag so that the resize and move events this causes are not read
 * back. Each size change runs the resize reaction: a canvasResize signal, new scale factors
 * against the reference size taken at the last show the program asked for, and a redo of the
 * corner mask, flattened surface picture and dot grid in Radio1. One child widget per MainLabel
 * object is kept in per-kind maps, created, placed and removed as the label's signals arrive. Grip
 * drags are routed back into the label's twips through ObjectDrag.
 */
#include "design/designcanvas.h"

#include "design/textobjectwidget.h"
#include "design/mainlabel.h"
#include "design/objectpainter.h"
#include "design/objectwidgets.h"
#include "platform/gripcontrol.h"
#include "platform/numberformat.h"

#include <QMouseEvent>
#include <QMoveEvent>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {
// NaN, infinities and sizes of 0 or less become 0, and the rest are capped; for example, -5 gives
// 0 and 90000 gives 60000.
float validSize(float twips)
{
    return std::isfinite(twips) && twips > 0 ? std::min(twips, DesignCanvas::maxSideTwips) : 0.0f;
}
// Positions may be negative; only NaN and infinities are replaced with 0.
float validPosition(float twips)
{
    return std::isfinite(twips) ? twips : 0.0f;
}
} // namespace

DesignCanvas::DesignCanvas(QWidget *parent) : QWidget(parent)
{
    // Own palette and roles: the canvas draws its own background, and what lies on it is
    // drawn in the objects' own colours, black on white when printed.
    QPalette pal;
    pal.setColor(QPalette::Window, Qt::white);
    pal.setColor(QPalette::WindowText, Qt::black);
    pal.setColor(QPalette::Base, Qt::white);
    pal.setColor(QPalette::Text, Qt::black);
    setPalette(pal);
    setAutoFillBackground(false);
    // paintSurface covers the widget itself, so Qt is told not to erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setObjectName(QStringLiteral("stretch"));
    m_factorWidth = 1.0f;
    m_factorHeight = 1.0f;
    // With no size yet the inner size is empty, so this only clears the mask.
    Radio1(m_radio);
}

DesignCanvas *DesignCanvas::createMainCanvas(QWidget *container)
{
    auto *canvas = new DesignCanvas(container);
    canvas->setObjectName(QStringLiteral("picture2"));
    QVariantMap stored;
    stored.insert(QStringLiteral("Radio"), 20);
    stored.insert(QStringLiteral("ScaleFactorWidth"), 1.178f);
    stored.insert(QStringLiteral("ScaleFactorHeight"), 1.114f);
    // The properties are read before setSize, so the first resize reaction already uses corner
    // size 20. The reference size is still 0, so that reaction leaves the stored factors as they
    // are.
    canvas->readProperties(stored);
    canvas->setLeft(0);
    canvas->setTop(360);
    canvas->setSize(5953, 3231);
    return canvas;
}

void DesignCanvas::readProperties(const QVariantMap &p)
{
    // While this flag is set, ApplyScaleToContents returns at once.
    m_readingProperties = true;
    m_radio = qint16(p.value(QStringLiteral("Radio"), 0).toInt());
    m_autoRedraw = p.value(QStringLiteral("AutoRedraw"), false).toBool();
    m_grid = p.value(QStringLiteral("Grid"), false).toBool();
    m_backColor = OleColour(p.value(QStringLiteral("BackColor"), systemButtonFaceColour).toUInt());
    m_borderStyle = qint16(p.value(QStringLiteral("BorderStyle"), 0).toInt());
    m_factorWidth = p.value(QStringLiteral("ScaleFactorWidth"), 1.0f).toFloat();
    m_factorHeight = p.value(QStringLiteral("ScaleFactorHeight"), 1.0f).toFloat();
    m_readingProperties = false;
    // Only a repaint follows. The mask and grid are not rebuilt here, so a new Radio or Grid shows
    // at the next Radio1 call.
    update();
}

// --- geometry ---

QSize DesignCanvas::innerPixels() const
{
    return innerPixelsAt(m_width, m_height);
}

QSize DesignCanvas::innerPixelsAt(float widthTwips, float heightTwips) const
{
    // A border style of 1 takes one pixel from each side, two from each dimension; for example,
    // 3000 twips is 200 pixels, 198 inside.
    const int border = m_borderStyle == 1 ? 2 : 0;
    const int w = std::max(0, twipsToPixels(widthTwips) - border);
    const int h = std::max(0, twipsToPixels(heightTwips) - border);
    return QSize(w, h);
}

float DesignCanvas::scaleFactorWidthAt(float widthTwips) const
{
    // Before the first program show there is no reference to divide by, so the stored factor is
    // returned.
    if (m_referenceWidth == 0 || m_referenceHeight == 0)
        return m_factorWidth;
    // This is the same sum handleResize makes. For example, 4500 twips wide with no border and a
    // reference of 3000 gives 300 px × 15 / 3000 = 1.5.
    return float(innerPixelsAt(validSize(widthTwips), m_height).width() * twipsPerPixel) / m_referenceWidth;
}

float DesignCanvas::scaleFactorHeightAt(float heightTwips) const
{
    if (m_referenceWidth == 0 || m_referenceHeight == 0)
        return m_factorHeight;
    return float(innerPixelsAt(m_width, validSize(heightTwips)).height() * twipsPerPixel) / m_referenceHeight;
}

float DesignCanvas::ScaleWidth() const
{
    return float(innerPixels().width() * twipsPerPixel);
}

float DesignCanvas::ScaleHeight() const
{
    return float(innerPixels().height() * twipsPerPixel);
}

void DesignCanvas::applyGeometry()
{
    // The flag tells resizeEvent and moveEvent that this geometry comes from the twips, so they
    // must not write it back.
    m_applyingGeometry = true;
    setGeometry(twipsToPixels(m_left) + m_viewOffset.x(), twipsToPixels(m_top) + m_viewOffset.y(),
                twipsToPixels(m_width), twipsToPixels(m_height));
    m_applyingGeometry = false;
    // Emitted even when the pixel geometry came out the same.
    emit placeChanged();
}

void DesignCanvas::setView(const QRect &view, const QPoint &offset)
{
    m_view = view;
    // The view is always stored; the widget moves only when the offset differs.
    if (offset == m_viewOffset)
        return;
    m_viewOffset = offset;
    m_applyingGeometry = true;
    // Only a move, so the size is untouched and no resize reaction runs.
    move(twipsToPixels(m_left) + m_viewOffset.x(), twipsToPixels(m_top) + m_viewOffset.y());
    m_applyingGeometry = false;
}

QRect DesignCanvas::placePixels() const
{
    return QRect(twipsToPixels(m_left), twipsToPixels(m_top), twipsToPixels(m_width), twipsToPixels(m_height));
}

QRectF DesignCanvas::visibleRectTwips() const
{
    QRect seen = rect();
    // The view is in container pixels; shifting it by minus the canvas's position puts it in
    // canvas pixels before the intersection.
    if (!m_view.isNull())
        seen &= m_view.translated(-pos());
    // No visible part gives a null rectangle.
    if (seen.isEmpty())
        return QRectF();
    return QRectF(seen.left() * twipsPerPixel, seen.top() * twipsPerPixel, seen.width() * twipsPerPixel,
                  seen.height() * twipsPerPixel);
}

void DesignCanvas::setLeft(float twips)
{
    m_left = validPosition(twips);
    applyGeometry();
}

void DesignCanvas::setTop(float twips)
{
    m_top = validPosition(twips);
    applyGeometry();
}

void DesignCanvas::setWidth(float twips)
{
    // Width and height both go through setSize, so both sides are validated and the resize
    // reaction runs once.
    setSize(twips, m_height);
}

void DesignCanvas::setHeight(float twips)
{
    setSize(m_width, twips);
}

void DesignCanvas::setSize(float widthTwips, float heightTwips)
{
    widthTwips = validSize(widthTwips);
    heightTwips = validSize(heightTwips);
    // The comparison comes after validation. So -3 on a 0-wide canvas, or 70000 on one already at
    // 60000, changes nothing and runs no reaction.
    if (widthTwips == m_width && heightTwips == m_height)
        return;
    m_width = widthTwips;
    m_height = heightTwips;
    // The geometry is applied first, so the inner size that handleResize reads is already the new
    // one.
    applyGeometry();
    handleResize();
}

bool DesignCanvas::parentMinimised() const
{
    const QWidget *top = window();
    // A canvas that is its own top window never counts as minimised.
    return top && top != this && (top->windowState() & Qt::WindowMinimized);
}

void DesignCanvas::handleResize()
{
    // While minimised, the whole reaction is skipped: the signal, the factors and the redo of mask
    // and grid.
    if (parentMinimised())
        return;
    emit canvasResize();
    // The factors follow the inner size against the reference; for example, a reference of 3000
    // and a new inner width of 3600 give 1.2.
    if (m_referenceWidth != 0 && m_referenceHeight != 0)
        SetScaleFactors(ScaleWidth() / m_referenceWidth, ScaleHeight() / m_referenceHeight);
    // Rebuilds the mask, flattened picture and grid for the new inner size.
    Radio1(m_radio);
}

void DesignCanvas::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_applyingGeometry)
        return;
    // A size given to the widget directly (not through the twips setters): take it over.
    const QSize expected(twipsToPixels(m_width), twipsToPixels(m_height));
    // A size the twips already give is skipped too, which keeps fractional twips from being
    // replaced by whole pixels times 15.
    if (event->size() == expected)
        return;
    // A size taken over is whole pixels times 15, so it is always a multiple of 15 twips.
    m_width = float(event->size().width() * twipsPerPixel);
    m_height = float(event->size().height() * twipsPerPixel);
    emit placeChanged();
    handleResize();
}

void DesignCanvas::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (m_applyingGeometry)
        return;
    // Moved directly (the container centring it): keep the twips in step, so that a later
    // size change does not put it back.
    const QPoint place = event->pos() - m_viewOffset;
    // The view offset is removed first, because Left and Top exclude it.
    if (place.x() == twipsToPixels(m_left) && place.y() == twipsToPixels(m_top))
        return;
    // Each axis is rewritten only if its pixel differs, so an unchanged axis keeps its fractional
    // twips.
    if (place.x() != twipsToPixels(m_left))
        m_left = float(place.x() * twipsPerPixel);
    if (place.y() != twipsToPixels(m_top))
        m_top = float(place.y() * twipsPerPixel);
    emit placeChanged();
}

void DesignCanvas::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // Only a showing the program asks for sets the reference: the window system shows the
    // canvas again on its own when a minimised window is restored (or the screen wakes),
    // and taking the size then would scale every later sheet against the wrong one.
    if (event->spontaneous())
        return;
    // Recorded in the same measure ScaleWidth gives later, so a resize back to this size yields
    // factors of exactly 1.
    m_referenceWidth = ScaleWidth();
    m_referenceHeight = ScaleHeight();
}

// --- scale factors and the rescale pass ---

void DesignCanvas::setScaleFactorWidth(float factor)
{
    // An equal factor changes nothing and starts no rescale pass.
    if (factor == m_factorWidth)
        return;
    m_factorWidth = factor;
    emit propertyChanged(QStringLiteral("ScaleFactorWidth"));
    ApplyScaleToContents();
}

void DesignCanvas::setScaleFactorHeight(float factor)
{
    if (factor == m_factorHeight)
        return;
    m_factorHeight = factor;
    emit propertyChanged(QStringLiteral("ScaleFactorHeight"));
    ApplyScaleToContents();
}

void DesignCanvas::SetScaleFactors(float widthFactor, float heightFactor)
{
    // While minimised the factors are not stored at all; the next resize works them out afresh.
    if (parentMinimised())
        return;
    if (widthFactor == m_factorWidth && heightFactor == m_factorHeight)
        return;
    m_factorWidth = widthFactor;
    m_factorHeight = heightFactor;
    emit propertyChanged(QStringLiteral("ScaleFactorWidth"));
    emit propertyChanged(QStringLiteral("ScaleFactorHeight"));
    // Before the first show the reference is 0, so the factors are stored without a rescale pass.
    if (m_referenceWidth >= 1)
        ApplyScaleToContents();
}

void DesignCanvas::ApplyScaleToContents()
{
    if (m_readingProperties)
        return;
    // Clears the drawn points, the dot grid included; they come back at the next Radio1 call,
    // which handleResize makes right after.
    clearDrawing();
    if (m_label) {
        // Visible text objects below 8 points are raised to 8; nothing moves or resizes.
        QList<int> raised;
        // Key 0 is skipped, as objectChanged also ignores index 0.
        for (auto &[key, text] : m_label->textObjects)
            if (key != 0 && text.Visible && text.font.size < 8) {
                text.font.size = 8;
                raised.append(key);
            }
        // Changes are announced only after every font has been raised.
        for (int index : raised)
            m_label->notifyChanged(ObjectKind::Text, index);
    }
    emit contentsRescaled();
}

// --- surface ---

void DesignCanvas::clearDrawing()
{
    m_points.clear();
    update();
}

void DesignCanvas::setBackColor(OleColour colour)
{
    m_backColor = colour;
    // A colour change drops the drawn points but keeps the background picture.
    m_points.clear();
    update();
    emit propertyChanged(QStringLiteral("BackColor"));
}

void DesignCanvas::setBorderStyle(qint16 style)
{
    m_borderStyle = style;
    update();
    emit propertyChanged(QStringLiteral("BorderStyle"));
    // The border changes the inner size by two pixels each way; this runs the rescale pass but not
    // Radio1.
    ApplyScaleToContents();
}

void DesignCanvas::setPicture(const QImage &picture)
{
    m_points.clear();
    m_picture = picture;
    // Radio1 then flattens the new picture onto the background colour at the inner size, cropping
    // or padding it, and lays the grid again.
    Radio1(m_radio);
    emit propertyChanged(QStringLiteral("Picture"));
}

void DesignCanvas::setImage(const QImage &picture)
{
    // Same as setPicture except for the property name reported.
    m_points.clear();
    m_picture = picture;
    Radio1(m_radio);
    emit propertyChanged(QStringLiteral("Image"));
}

void DesignCanvas::setGrid(bool on)
{
    m_grid = on;
    // Turning the grid off clears the points first, so Radio1 has none to lay again.
    if (!on)
        clearDrawing();
    Radio1(m_radio);
    emit propertyChanged(QStringLiteral("Grid"));
}

void DesignCanvas::setAutoRedraw(bool on)
{
    m_autoRedraw = on;
    emit propertyChanged(QStringLiteral("AutoRedraw"));
    Radio1(m_radio);
}

void DesignCanvas::setRadio(qint16 cornerSize)
{
    m_radio = cornerSize;
    emit propertyChanged(QStringLiteral("Radio"));
    Radio1(m_radio);
}

void DesignCanvas::paintSurface(QPainter &painter) const
{
    const QSize inner = innerPixels();
    // With border style 1 the surface is drawn one pixel in, and a black one-pixel frame goes
    // round it.
    const int border = m_borderStyle == 1 ? 1 : 0;
    painter.save();
    painter.translate(border, border);
    painter.fillRect(QRect(QPoint(0, 0), inner), oleToColor(m_backColor));
    if (!m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_picture);
    if (!m_points.isEmpty()) {
        painter.setPen(QPen(Qt::white, 1));
        // Points are drawn after the picture, so the white dots sit on top.
        painter.drawPoints(m_points.constData(), int(m_points.size()));
    }
    painter.restore();
    if (border) {
        painter.save();
        painter.setPen(QPen(Qt::black, 1));
        painter.setBrush(Qt::NoBrush);
        // The half-pixel offset centres the 1 px pen on whole pixels, so the frame fills the
        // outermost pixel row and column.
        painter.drawRect(QRectF(0.5, 0.5, inner.width() + 1, inner.height() + 1));
        painter.restore();
    }
}

QImage DesignCanvas::surfaceImage() const
{
    const QSize inner = innerPixels();
    // No inner area gives a null image, so Radio1 then drops any picture.
    if (inner.isEmpty())
        return QImage();
    QImage image(inner, QImage::Format_RGB32);
    image.fill(oleToColor(m_backColor));
    QPainter painter(&image);
    if (!m_picture.isNull())
        painter.drawImage(QPoint(0, 0), m_picture);
    // Points outside the image are skipped.
    for (const QPoint &p : m_points)
        if (image.rect().contains(p))
            image.setPixel(p, 0xFFFFFFFFu);
    return image;
}

void DesignCanvas::Radio1(int cornerSize)
{
    const QSize inner = innerPixels();
    const int w = inner.width(), h = inner.height();
    // With no corner or no inner area, the mask is a plain rectangle, or none at all with a border
    // so the frame is not cut off.
    if (cornerSize <= 0 || w <= 0 || h <= 0) {
        clearMask();
        if (w > 0 && h > 0 && m_borderStyle != 1)
            setMask(QRegion(0, 0, w, h));
    } else {
        QPainterPath path;
        // The corner size is a diameter: radio 20 rounds each corner with a 10-pixel radius.
        const double r = cornerSize / 2.0;
        path.addRoundedRect(QRectF(0, 0, w, h), r, r);
        // setMask takes a region, so the rounded path goes through a fill polygon.
        setMask(QRegion(path.toFillPolygon().toPolygon()));
    }
    // A negative corner size is recorded as 0.
    m_appliedCorner = std::max(0, cornerSize);

    // The surface as it stands becomes the background picture. A surface that is nothing
    // but its colour needs no picture: the colour layer shows the same, and print keeps
    // a plain vector background.
    if (!m_picture.isNull() || !m_points.isEmpty())
        m_picture = surfaceImage();
    m_points.clear();
    if (m_grid) {
        // Every 100 twips across, every 100 twips down from 150; one pixel per point.
        const double innerW = ScaleWidth();
        // For example, 3000 × 1500 inner twips give 31 columns (0 to 3000) and 14 rows (150 to
        // 1450), 434 points.
        const double innerH = numfmt::roundHalfEven(ScaleHeight());
        for (qint64 x = 0; x <= innerW; x += 100)
            for (qint64 y = 150; y <= innerH; y += 100)
                m_points.append(QPoint(twipsToPixels(double(x)), twipsToPixels(double(y))));
    }
    update();
}

void DesignCanvas::paintEvent(QPaintEvent *)
{
    // Each paint starts a fresh box for the objects shown after it.
    m_shownObjectsBox = QRect();
    QPainter painter(this);
    // Only the surface is drawn here; Qt paints the child widgets within the updated area.
    paintSurface(painter);
}

bool DesignCanvas::eventFilter(QObject *watched, QEvent *event)
{
    // A widget that is shown asks, a moment later, to have its box painted as a widget of
    // its own; Qt then weighs each such widget against every sibling stacked above it, so
    // the first paint of a label of thousands of objects would take time in the square of
    // their number. The canvas paints the box of the objects shown instead, objects
    // included, in one pass. Kept as one rectangle, the area stays cheap to extend.
    if (event->type() == QEvent::UpdateLater && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->parentWidget() == this) {
        // The child's geometry is already in canvas pixels, because the canvas is its parent.
        m_shownObjectsBox |= static_cast<QWidget *>(watched)->geometry();
        update(m_shownObjectsBox);
        // Returning true swallows the widget's own repaint request.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// --- mouse ---

void DesignCanvas::mousePressEvent(QMouseEvent *event)
{
    m_pressedOnSurface = true;
    // Pixel positions times 15 give twips, with fractions kept.
    emit MouseDown(mouseButtonCode(event->button()), mouseShiftCode(event->modifiers()),
                   float(event->position().x() * twipsPerPixel), float(event->position().y() * twipsPerPixel));
}

void DesignCanvas::mouseMoveEvent(QMouseEvent *event)
{
    // buttons() reports every button held, while press and release report only the button that
    // changed.
    emit MouseMove(mouseButtonCode(event->buttons()), mouseShiftCode(event->modifiers()),
                   float(event->position().x() * twipsPerPixel), float(event->position().y() * twipsPerPixel));
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    // A Click needs a press on the canvas and a release still inside it; pressing inside and
    // releasing outside gives MouseUp but no Click.
    const bool click = m_pressedOnSurface && rect().contains(event->position().toPoint());
    m_pressedOnSurface = false;
    emit MouseUp(mouseButtonCode(event->button()), mouseShiftCode(event->modifiers()),
                 float(event->position().x() * twipsPerPixel), float(event->position().y() * twipsPerPixel));
    if (click)
        emit Click();
}

void DesignCanvas::mouseDoubleClickEvent(QMouseEvent *event)
{
    const QPointF twips = event->position() * twipsPerPixel;
    if (event->button() == Qt::LeftButton) {
        // A left double-click over a barcode reports only that barcode and no DblClick; 0 means no
        // barcode was hit.
        if (const int index = barcodeAt(twips)) {
            emit barcodeDblClick(index);
            return;
        }
    }
    emit DblClick();
}

int DesignCanvas::barcodeAt(const QPointF &twips) const
{
    if (!m_label)
        return 0;
    // The first barcode in list order whose box holds the point wins, even where others overlap
    // it.
    for (int index : m_label->indicesInOrder(ObjectKind::Barcode)) {
        const auto rect = m_label->objectRectTwips(ObjectKind::Barcode, index);
        if (rect && rect->contains(twips))
            return index;
    }
    return 0;
}

// --- objects ---

std::optional<ObjectRef> DesignCanvas::objectOf(const QWidget *widget) const
{
    if (!widget)
        return std::nullopt;
    // A linear search through every map of every kind.
    for (ObjectKind kind : allObjectKinds)
        for (const auto &[index, w] : widgets(kind))
            if (w == widget)
                return ObjectRef{kind, index};
    return std::nullopt;
}

void DesignCanvas::attachGripControl(GripControl *grips)
{
    if (!grips)
        return;
    // Each drag step that the grips report is passed to dragObject.
    grips->setDragWriter([this](const GripDragStep &step) { dragObject(step); });
}

DragLimits DesignCanvas::dragLimits() const
{
    DragLimits limits;
    limits.labelWidth = m_width;
    limits.labelHeight = m_height;
    // A line's ends stop one pixel short of the inner size; for example, 3000 inner twips give
    // 2985.
    limits.lineRight = std::max(0.0, double(ScaleWidth()) - twipsPerPixel);
    limits.lineBottom = std::max(0.0, double(ScaleHeight()) - twipsPerPixel);
    return limits;
}

void DesignCanvas::dragObject(const GripDragStep &step)
{
    const auto ref = objectOf(step.control);
    if (!ref || !m_label)
        return;
    // The limits are passed only when the step asks to keep the object inside.
    m_drag.step(*m_label, *ref, step, step.keepInside ? std::optional<DragLimits>(dragLimits()) : std::nullopt);
}

std::map<int, QWidget *> &DesignCanvas::widgets(ObjectKind kind)
{
    switch (kind) {
    case ObjectKind::Text: return m_textWidgets;
    case ObjectKind::Barcode: return m_barcodeWidgets;
    case ObjectKind::Picture: return m_imageWidgets;
    case ObjectKind::Shape: return m_shapeWidgets;
    case ObjectKind::Line: return m_lineWidgets;
    }
    // Reached by no listed kind; it keeps every path returning.
    return m_textWidgets;
}

const std::map<int, QWidget *> &DesignCanvas::widgets(ObjectKind kind) const
{
    // The const form reuses the non-const switch and modifies nothing.
    return const_cast<DesignCanvas *>(this)->widgets(kind);
}

QWidget *DesignCanvas::objectWidget(ObjectKind kind, int index) const
{
    const auto &map = widgets(kind);
    auto it = map.find(index);
    return it == map.end() ? nullptr : it->second;
}

TextObjectWidget *DesignCanvas::textWidget(int index) const
{
    return static_cast<TextObjectWidget *>(objectWidget(ObjectKind::Text, index));
}

void DesignCanvas::setMainLabel(MainLabel *label)
{
    // Setting the same label again keeps its widgets as they are.
    if (m_label == label)
        return;
    if (m_label) {
        // Cuts every connection from the old label and clears its canvas pointer only if that
        // pointer still refers to this canvas.
        disconnect(m_label, nullptr, this, nullptr);
        if (m_label->canvas == this)
            m_label->canvas = nullptr;
    }
    removeAllObjectWidgets();
    m_label = label;
    if (!m_label)
        return;
    m_label->canvas = this;
    connect(m_label, &MainLabel::objectAdded, this, &DesignCanvas::objectAdded);
    connect(m_label, &MainLabel::objectChanged, this, &DesignCanvas::objectChanged);
    connect(m_label, &MainLabel::objectRemoved, this, &DesignCanvas::objectRemoved);
    connect(m_label, &MainLabel::designCleared, this, &DesignCanvas::rebuildObjects);
    // A destroyed label takes its widgets with it, so no widget is left showing a gone object.
    connect(m_label, &QObject::destroyed, this, [this] {
        m_label = nullptr;
        removeAllObjectWidgets();
    });
    rebuildObjects();
}

void DesignCanvas::removeAllObjectWidgets()
{
    for (ObjectKind kind : allObjectKinds) {
        // The widgets are children of the canvas and are deleted here; each map is emptied
        // afterwards.
        for (auto &[index, widget] : widgets(kind))
            delete widget;
        widgets(kind).clear();
    }
}

void DesignCanvas::rebuildObjects()
{
    removeAllObjectWidgets();
    if (!m_label)
        return;
    // Every object there is, whatever the lists say, stacked as print draws them.
    for (const ObjectRef &ref : m_label->paintOrder())
        objectAdded(ref.kind, ref.index);
}

void DesignCanvas::objectAdded(ObjectKind kind, int index)
{
    // Ignores objects the label does not hold, and replaces any widget already shown for this
    // index.
    if (!m_label || !m_label->hasObject(kind, index))
        return;
    if (QWidget *old = objectWidget(kind, index))
        delete old;
    QWidget *widget = nullptr;
    switch (kind) {
    case ObjectKind::Text: {
        auto *w = new TextObjectWidget(this);
        w->setObjectName(QStringLiteral("Label1_%1").arg(index));
        connect(w, &TextObjectWidget::Click, this, [this, index] { emit textClick(index); });
        connect(w, &TextObjectWidget::DblClick, this, [this, index] { emit textDblClick(index); });
        connect(w, &TextObjectWidget::MouseDown, this,
                [this, index](int b, int s, float x, float y) { emit textMouseDown(index, b, s, x, y); });
        widget = w;
        break;
    }
    case ObjectKind::Barcode: {
        auto *w = new BarcodeObjectWidget(this);
        w->setObjectName(QStringLiteral("ZazOdadUdo1_%1").arg(index));
        connect(w, &BarcodeControl::barOnLDblClk, this, [this, index] { emit barcodeDblClick(index); });
        widget = w;
        break;
    }
    case ObjectKind::Picture: {
        auto *w = new ImageObjectWidget(this);
        w->setObjectName(QStringLiteral("Image7_%1").arg(index));
        connect(w, &ImageObjectWidget::MouseDown, this,
                [this, index](int b, int s, float x, float y) { emit imageMouseDown(index, b, s, x, y); });
        connect(w, &ImageObjectWidget::Click, this, [this, index] { emit imageClick(index); });
        widget = w;
        break;
    }
    case ObjectKind::Shape:
        widget = new ShapeObjectWidget(this);
        widget->setObjectName(QStringLiteral("Shape1_%1").arg(index));
        break;
    case ObjectKind::Line:
        widget = new LineObjectWidget(this);
        widget->setObjectName(QStringLiteral("Line1_%1").arg(index));
        break;
    }
    // The map entry is made before objectChanged, which looks the widget up by index.
    widgets(kind)[index] = widget;
    widget->installEventFilter(this);
    // Place, contents and visibility come from objectChanged, so a new widget matches its object
    // at once.
    objectChanged(kind, index);
    // A new widget is the last child, already on top; raising it would only look for it
    // among all the others.
    if (children().constLast() != widget)
        widget->raise();
}

void DesignCanvas::objectChanged(ObjectKind kind, int index)
{
    // Index 0 never gets its widget placed or updated.
    if (!m_label || index == 0)
        return;
    QWidget *widget = objectWidget(kind, index);
    if (!widget)
        return;
    // Each edge is turned from twips to pixels, and a negative size is held at 0.
    auto place = [&](float l, float t, float w, float h) {
        widget->setGeometry(twipsToPixels(l), twipsToPixels(t), std::max(0, twipsToPixels(w)),
                            std::max(0, twipsToPixels(h)));
    };
    bool visible = false;
    switch (kind) {
    case ObjectKind::Text:
        if (const TextObject *o = m_label->textObject(index)) {
            place(o->Left, o->Top, o->Width, o->Height);
            static_cast<TextObjectWidget *>(widget)->showObject(*o);
            visible = o->Visible;
        }
        break;
    case ObjectKind::Barcode:
        if (const BarcodeObject *o = m_label->barcodeObject(index)) {
            place(o->Left, o->Top, o->Width, o->Height);
            static_cast<BarcodeObjectWidget *>(widget)->showObject(*o);
            visible = o->Visible;
        }
        break;
    case ObjectKind::Picture:
        if (const ImageObject *o = m_label->imageObject(index)) {
            place(o->Left, o->Top, o->Width, o->Height);
            static_cast<ImageObjectWidget *>(widget)->showObject(*o);
            visible = o->Visible;
        }
        break;
    case ObjectKind::Shape:
        if (const ShapeObject *o = m_label->shapeObject(index)) {
            place(o->Left, o->Top, o->Width, o->Height);
            static_cast<ShapeObjectWidget *>(widget)->showObject(*o);
            visible = o->Visible;
        }
        break;
    case ObjectKind::Line:
        // Lines get no place() call; only showObject receives the object.
        if (const LineObject *o = m_label->lineObject(index)) {
            static_cast<LineObjectWidget *>(widget)->showObject(*o);
            visible = o->Visible;
        }
        break;
    }
    // An object the label no longer returns leaves visible false, so its widget is hidden rather
    // than removed.
    widget->setVisible(visible);
}

void DesignCanvas::objectRemoved(ObjectKind kind, int index)
{
    auto &map = widgets(kind);
    auto it = map.find(index);
    if (it == map.end())
        return;
    // Deleting the widget also takes it out of the canvas's children.
    delete it->second;
    map.erase(it);
}
