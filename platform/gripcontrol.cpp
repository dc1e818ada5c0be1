/*
 * Puts selection grips around one child widget and lets the user move, resize or delete it.
 * GripControl filters every application event, while a GripOverlay spanning the control's parent
 * paints the dashed frame, the grips, an optional delete mark and move handle, masked so only
 * these take the mouse. A press on the overlay or the control calls beginDrag; later moves go to
 * dragTo, which hands the offset to a writer or sets the geometry itself, and the left release
 * calls finishDrag, which emits controlMoved or controlResized. syncOverlay recomputes mask and
 * painting after changes to control, parent or options.
 */
#include "platform/gripcontrol.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <algorithm>
#include <cmath>

namespace {
// Unpacks 0x00BBGGRR: the low byte is red, so 0x0000FF gives pure red.
QColor colourFromBgr(quint32 bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}
// Delete mark size in pixels; the placement search in deleteMarkRect reaches four times each.
constexpr int kMarkWidth = 24;
constexpr int kMarkHeight = 13;
constexpr int kHandleSize = 11;
} // namespace

// The overlay that paints the grips; it covers the whole parent but takes the mouse only
// where its mask says (grips, frame, delete mark, move handle).
class GripOverlay : public QWidget
{
public:
    GripOverlay(GripControl *owner, QWidget *parent)
        : QWidget(parent), m_owner(owner)
    {
        setObjectName(QStringLiteral("sizer1Grips"));
        setAttribute(Qt::WA_NoSystemBackground);
        // The overlay shows only what it paints, so the parent and the control stay visible
        // through it.
        setAttribute(Qt::WA_TranslucentBackground);
        // Click focus lets the overlay hold focus, so the Delete key can reach the event filter
        // through it.
        setFocusPolicy(Qt::ClickFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QWidget *control = m_owner->attachedControl();
        if (!control)
            return;
        QPainter p(this);
        const QColor colour = colourFromBgr(m_owner->gripColour());
        // Dashed one-pixel frame in the grip colour.
        QPen framePen(colour, 1, Qt::DashLine);
        p.setPen(framePen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(m_owner->frameRect());
        // A grip picture larger than a grip is not squeezed into it (it would show as a
        // smudge): the grips are then drawn as plain squares.
        const QPixmap &picture = m_owner->gripPicture(0);
        const bool pictureFits = !picture.isNull() && picture.width() <= GripControl::gripSizePx
            && picture.height() <= GripControl::gripSizePx;
        // Empty rects are grips hidden by the attached mask or wholly covered by later grips, as
        // gripRects decides.
        for (const QRect &r : m_owner->gripRects()) {
            if (r.isEmpty())
                continue;
            if (pictureFits) {
                p.drawPixmap(r, picture);
            } else {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(colour);
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
        }
        const QRect mark = m_owner->deleteMarkRect();
        if (!mark.isEmpty()) {
            // Without a picture the mark is a filled box labelled with the text option, which
            // deleteMarkRect only allows when it reads "Del".
            if (!m_owner->gripPicture(1).isNull()) {
                p.drawPixmap(mark, m_owner->gripPicture(1));
            } else {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(colour);
                p.drawRect(mark.adjusted(0, 0, -1, -1));
                QFont f = font();
                f.setPixelSize(9);
                p.setFont(f);
                p.drawText(mark, Qt::AlignCenter, m_owner->gripTextOption());
            }
        }
        const QRect handle = m_owner->moveHandleRect();
        if (!handle.isEmpty()) {
            // The fallback move handle is a filled box with a plus sign whose arms reach three
            // pixels from its centre.
            if (!m_owner->gripPicture(2).isNull()) {
                p.drawPixmap(handle, m_owner->gripPicture(2));
            } else {
                p.setPen(QPen(Qt::black, 1));
                p.setBrush(colour);
                p.drawRect(handle.adjusted(0, 0, -1, -1));
                const QPoint c = handle.center();
                p.drawLine(c.x() - 3, c.y(), c.x() + 3, c.y());
                p.drawLine(c.x(), c.y() - 3, c.x(), c.y() + 3);
            }
        }
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // Other buttons are ignored so they pass on to the parent.
        if (event->button() != Qt::LeftButton) {
            event->ignore();
            return;
        }
        const QPoint pos = event->position().toPoint();
        const QPoint global = event->globalPosition().toPoint();
        // A press on a grip never deletes, whatever lies near it.
        const int grip = m_owner->gripAt(pos);
        // The delete mark is checked only off the grips; deleteMarkRect also keeps it clear of
        // them.
        if (grip < 0 && m_owner->deleteMarkRect().contains(pos)) {
            event->accept();
            m_owner->requestDelete();
            return;
        }
        // Any other press inside the mask (frame band, move handle or grip) starts a drag; later
        // moves and the release are handled in GripControl::eventFilter.
        if (grip >= 0)
            m_owner->beginDrag(GripControl::Mode::Resize, grip, global);
        else
            m_owner->beginDrag(GripControl::Mode::Move, -1, global);
        event->accept();
    }

    // Accepted so they do not reach the parent; the drag itself is driven from the
    // application-wide filter.
    void mouseReleaseEvent(QMouseEvent *event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent *event) override { event->accept(); }

private:
    GripControl *m_owner;
};

GripControl::GripControl(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("sizer1"));
    // Filtering the whole application lets presses on the control and moves over any widget drive
    // the drag; without a QApplication no filter is installed.
    if (qApp)
        qApp->installEventFilter(this);
}

GripControl::~GripControl()
{
    if (qApp)
        qApp->removeEventFilter(this);
    // The overlay is a child of the control's parent; the pointer is null if that parent already
    // deleted it.
    delete m_overlay.data();
}

// Returns -1 for a null or parentless control and 0 once the grips are shown; the two integer
// arguments are not used.
int GripControl::attachControl(QWidget *control, qint32, qint32)
{
    if (!control || !control->parentWidget())
        return -1;
    QWidget *parent = control->parentWidget();
    // Re-attaching the same control keeps its filter and connection but still refreshes mask and
    // option below.
    if (m_control != control) {
        if (m_control)
            m_control->removeEventFilter(this);
        m_mode = Mode::None;
        m_control = control;
        control->installEventFilter(this);
        disconnect(m_destroyedConnection);
        // When the control dies any drag is dropped and the overlay hidden.
        m_destroyedConnection = connect(control, &QObject::destroyed, this, [this] {
            m_mode = Mode::None;
            if (m_overlay)
                m_overlay->hide();
        });
    }
    // Every attachment takes the mask and option in force now, also on the same control.
    m_attachedMask = m_gripMask;
    m_attachedBoolOption = m_boolOption;
    // One overlay per parent: attaching to a control with another parent replaces the overlay and
    // moves the filter that keeps it sized.
    if (!m_overlay || m_overlay->parentWidget() != parent) {
        if (m_overlay) {
            m_overlay->parentWidget()->removeEventFilter(this);
            delete m_overlay.data();
        }
        m_overlay = new GripOverlay(this, parent);
        parent->installEventFilter(this);
    }
    syncOverlay();
    m_overlay->show();
    // raise puts it above the control so the grips lie on top; focus lets the Delete key be seen
    // on the overlay.
    m_overlay->raise();
    m_overlay->setFocus(Qt::OtherFocusReason);
    // The press that led here keeps going as a drag of the object, and its release is
    // no click on the ground below.
    if (m_pressButton != Qt::NoButton)
        m_swallowRelease = m_pressButton;
    // When a left press picked the object, a move starts at once from where that press began, so
    // the same gesture drags it.
    if (m_leftDown && m_mode == Mode::None)
        beginDrag(Mode::Move, -1, m_pressGlobal);
    return 0;
}

void GripControl::releaseControls()
{
    // Only hides the overlay; it is kept for the next attach on the same parent.
    m_mode = Mode::None;
    disconnect(m_destroyedConnection);
    if (m_control)
        m_control->removeEventFilter(this);
    m_control = nullptr;
    if (m_overlay)
        m_overlay->hide();
}

int GripControl::hitTestControl(QWidget *control, double xTwips, double yTwips) const
{
    if (!control || !control->isVisible())
        return 0;
    // A control that implements GripHitTarget decides the hit itself, from twips.
    if (const auto *target = dynamic_cast<const GripHitTarget *>(control))
        return target->gripHitTestTwips(xTwips, yTwips) ? 1 : 0;
    // Checked before the conversion, since converting a non-finite double to int is undefined.
    if (!std::isfinite(xTwips) || !std::isfinite(yTwips))
        return 0;
    // Twips to pixels at 15 per pixel, rounded down: (1500, 745) gives (100, 49). The point is
    // compared with the geometry, so it is in the parent's coordinates.
    const QPoint px(int(std::floor(xTwips / 15.0)), int(std::floor(yTwips / 15.0)));
    const QRect geometry = control->geometry();
    if (!geometry.contains(px))
        return 0;
    // A shaped control is hit only inside its mask, tested relative to its own top left.
    if (!control->mask().isEmpty())
        return control->mask().contains(px - geometry.topLeft()) ? 1 : 0;
    return 1;
}

void GripControl::setGripTextOption(const QString &text)
{
    m_textOption = text;
    syncOverlay();
}

void GripControl::setShowToolbox(bool on)
{
    m_showToolbox = on;
    syncOverlay();
}

void GripControl::setGripColour(quint32 bgr)
{
    // Only the low 24 bits are kept.
    m_gripColour = bgr & 0xFFFFFFu;
    if (m_overlay)
        m_overlay->update();
}

void GripControl::setGripPictures(const QPixmap &grip, const QPixmap &deleteMark, const QPixmap &moveHandle)
{
    m_pictures = {grip, deleteMark, moveHandle};
    if (m_overlay)
        m_overlay->update();
}

QRect GripControl::frameRect() const
{
    if (!m_control)
        return {};
    // In parent coordinates, grown by framePaddingPx on every side.
    const QRect g = m_control->geometry();
    return g.adjusted(-framePaddingPx, -framePaddingPx, framePaddingPx, framePaddingPx);
}

bool GripControl::isGripShown(Grip grip) const
{
    return !gripRect(grip).isEmpty();
}

bool GripControl::isGripUnmasked(Grip grip) const
{
    if (!m_control)
        return false;
    // Reads the mask copied at the last attach rather than m_gripMask.
    const int m = m_attachedMask;
    const bool top = grip == TopLeft || grip == Top || grip == TopRight;
    const bool bottom = grip == BottomLeft || grip == Bottom || grip == BottomRight;
    const bool left = grip == TopLeft || grip == Left || grip == BottomLeft;
    const bool right = grip == TopRight || grip == Right || grip == BottomRight;
    // Corner grips belong to a row and a column: TopRight is hidden by either HideTopRow or
    // HideRightColumn.
    if (top && (m & HideTopRow))
        return false;
    if (bottom && (m & HideBottomRow))
        return false;
    if (left && (m & HideLeftColumn))
        return false;
    if (right && (m & HideRightColumn))
        return false;
    return true;
}

QRect GripControl::gripRect(Grip grip) const
{
    // Out-of-range values give an empty rect instead of indexing past the array.
    if (grip < 0 || grip >= GripCount)
        return {};
    return gripRects()[static_cast<size_t>(grip)];
}

std::array<QRect, GripControl::GripCount> GripControl::gripRects() const
{
    std::array<QRect, GripCount> rects;
    for (int g = 0; g < GripCount; ++g)
        if (isGripUnmasked(Grip(g)))
            rects[static_cast<size_t>(g)] = placedGripRect(Grip(g));
    // On a small object, or one that crowds into a corner of the canvas, grips kept in view
    // overlap. They are drawn in the order of Grip, each over the ones before it, and a press
    // takes the one drawn on top; a grip wholly under those drawn after it would show nothing
    // a press could take, so it is not drawn at all.
    QRegion above;
    // Walks from the last grip to the first, collecting the area already covered: when two grips
    // land on the same square, the later one keeps it and the earlier one becomes empty.
    for (int g = GripCount - 1; g >= 0; --g) {
        QRect &r = rects[static_cast<size_t>(g)];
        if (r.isEmpty())
            continue;
        if (QRegion(r).subtracted(above).isEmpty())
            r = QRect();
        else
            above += r;
    }
    return rects;
}

QRect GripControl::placedGripRect(Grip grip) const
{
    const QRect f = frameRect();
    const int x0 = f.left(), x1 = f.center().x(), x2 = f.right();
    const int y0 = f.top(), y1 = f.center().y(), y2 = f.bottom();
    QPoint c;
    switch (grip) {
    case TopLeft: c = {x0, y0}; break;
    case Top: c = {x1, y0}; break;
    case TopRight: c = {x2, y0}; break;
    case Right: c = {x2, y1}; break;
    case BottomRight: c = {x2, y2}; break;
    case Bottom: c = {x1, y2}; break;
    case BottomLeft: c = {x0, y2}; break;
    case Left: c = {x0, y1}; break;
    default: return {};
    }
    // Centred on a corner or edge middle of the frame, then shifted into view.
    const int h = gripSizePx / 2;
    return keptInView(QRect(c.x() - h, c.y() - h, gripSizePx, gripSizePx));
}

QRect GripControl::keptInView(QRect r) const
{
    QWidget *parent = m_control ? m_control->parentWidget() : nullptr;
    if (!parent)
        return r;
    const QRect area = parent->rect();
    // A parent smaller than the grip leaves it where it is, as std::clamp needs its low bound not
    // above its high one.
    if (area.width() < r.width() || area.height() < r.height())
        return r;
    // QRect::right is left + width - 1, hence the + 1: in a 400-pixel-wide parent an 11-pixel grip
    // can start at most at x 389.
    r.moveLeft(std::clamp(r.left(), area.left(), area.right() - r.width() + 1));
    r.moveTop(std::clamp(r.top(), area.top(), area.bottom() - r.height() + 1));
    // Rounded corners cut the parent's shown area: a grip in a corner steps towards the
    // middle until all of it shows.
    const QRegion mask = parent->mask();
    if (mask.isEmpty())
        return r;
    const QRegion shown = mask.intersected(area);
    const QPoint middle = area.center();
    QRect tried = r;
    // Moves one pixel per step on each axis towards the centre, for at most 4 * gripSizePx steps;
    // if no fully shown place is found, the clamped rect is used.
    for (int step = 0; step < 4 * gripSizePx; ++step) {
        if (QRegion(tried).subtracted(shown).isEmpty())
            return tried;
        const QPoint c = tried.center();
        tried.translate(c.x() < middle.x() ? 1 : c.x() > middle.x() ? -1 : 0,
                        c.y() < middle.y() ? 1 : c.y() > middle.y() ? -1 : 0);
    }
    return r;
}

QRect GripControl::deleteMarkRect() const
{
    // Shown only when the text option reads "Del", in any letter case.
    if (!m_control || m_textOption.isEmpty() || m_textOption.compare(QLatin1String("Del"), Qt::CaseInsensitive) != 0)
        return {};
    const QRect f = frameRect();
    // Right of the frame, one grip size away, centred on the top edge (kMarkHeight / 2 is 6).
    QRect r(f.right() + gripSizePx, f.top() - kMarkHeight / 2, kMarkWidth, kMarkHeight);
    QWidget *parent = m_control->parentWidget();
    if (!parent)
        return r;
    // Flipped inside the frame's right edge when it would pass the parent, and below the top edge
    // when it would rise above it.
    if (r.right() >= parent->width())
        r.moveRight(f.right() - gripSizePx);
    if (r.top() < 0)
        r.moveTop(f.top() + gripSizePx);
    // Grips kept inside the parent may stand where the mark would: a press meant for a grip
    // must never delete the object, so the mark steps down, then left, until it is clear.
    // Where no place is clear (a label a few millimetres wide), the grips win and there is no
    // mark: the Delete key still deletes.
    QList<QRect> grips;
    for (const QRect &g : gripRects())
        if (!g.isEmpty())
            grips.append(g.adjusted(-1, -1, 1, 1));
    auto clear = [&](const QRect &m) {
        return std::none_of(grips.cbegin(), grips.cend(), [&](const QRect &g) { return g.intersects(m); });
    };
    if (clear(r))
        return r;
    const QRect area = parent->rect();
    // Tries leftward shifts in 2-pixel steps up to 96 and, for each, downward shifts of 0 to 52
    // pixels; the first spot that lies inside the parent and is clear of the grips wins.
    for (int across = 0; across <= 4 * kMarkWidth; across += 2)
        for (int down = 0; down <= 4 * kMarkHeight; ++down) {
            const QRect m = r.translated(-across, down);
            if (area.contains(m) && clear(m))
                return m;
        }
    return {};
}

QRect GripControl::moveHandleRect() const
{
    if (!m_control || !m_showToolbox)
        return {};
    const QRect f = frameRect();
    // Placed diagonally outside the frame's top-left corner, beyond the top-left grip.
    QRect r(f.left() - gripSizePx - kHandleSize, f.top() - gripSizePx - kHandleSize + 4, kHandleSize, kHandleSize);
    if (r.left() < 0 || r.top() < 0)
        return {}; // no room outside the frame: the frame itself still moves the control
    return r;
}

QWidget *GripControl::overlay() const
{
    return m_overlay.data();
}

// Overlay positions can be passed straight in, as the overlay covers the parent's rect at its
// origin.
int GripControl::gripAt(const QPoint &parentPos) const
{
    // The grip drawn last is on top: a press takes the grip it shows.
    const auto rects = gripRects();
    for (int g = GripCount - 1; g >= 0; --g)
        if (rects[static_cast<size_t>(g)].contains(parentPos))
            return g;
    return -1;
}

void GripControl::syncOverlay()
{
    if (!m_overlay)
        return;
    QWidget *parent = m_overlay->parentWidget();
    // The overlay always spans the whole parent, so its coordinates equal the parent's.
    if (parent && m_overlay->geometry() != parent->rect())
        m_overlay->setGeometry(parent->rect());
    if (!m_control) {
        m_overlay->hide();
        return;
    }
    QRegion region;
    const QRect f = frameRect();
    // The frame line takes the mouse along a band from one pixel outside to one pixel inside it,
    // while the control's interior stays out of the mask and reachable.
    region += QRegion(f.adjusted(-1, -1, 1, 1)).subtracted(QRegion(f.adjusted(2, 2, -2, -2)));
    for (const QRect &g : gripRects())
        region += g;
    // An empty mark or handle rect adds nothing to the region.
    region += deleteMarkRect();
    region += moveHandleRect();
    m_overlay->setMask(region);
    m_overlay->update();
}

void GripControl::requestDelete()
{
    QWidget *control = m_control.data();
    if (!control)
        return;
    // The drag is dropped before emitting, since a slot may delete the control.
    m_mode = Mode::None;
    emit deleteRequested(control, 0);
}

void GripControl::beginDrag(Mode mode, int grip, const QPoint &globalPress)
{
    if (!m_control)
        return;
    m_mode = mode;
    m_grip = grip;
    m_dragOrigin = globalPress;
    // Start rect and press point are the base from which every later dragTo offset is measured.
    m_startRect = m_control->geometry();
    m_lastRect = m_startRect;
    m_lastOffset = QPoint();
    // The next writer step will be marked as the first.
    m_written = false;
}

QRect GripControl::limitedRect(QRect r) const
{
    // Limits apply only when the option copied at attach was set.
    if (!m_attachedBoolOption || !m_control || !m_control->parentWidget())
        return r;
    int margin = 0;
    if (const auto *target = dynamic_cast<const GripHitTarget *>(m_control.data()))
        margin = std::max(0, target->gripBoxMarginPixels());
    const QRect bounds = m_control->parentWidget()->rect().adjusted(-margin, -margin, margin, margin);
    // Right and bottom are pulled in before left and top, so a rect larger than the bounds ends up
    // aligned to their top left.
    if (m_mode == Mode::Move) {
        if (r.right() > bounds.right())
            r.moveRight(bounds.right());
        if (r.bottom() > bounds.bottom())
            r.moveBottom(bounds.bottom());
        if (r.left() < bounds.left())
            r.moveLeft(bounds.left());
        if (r.top() < bounds.top())
            r.moveTop(bounds.top());
        return r;
    }
    // A resize stops the edges it drags at the bounds and leaves the others where they are,
    // also an edge that already lies outside.
    const auto g = static_cast<Grip>(m_grip);
    int l = r.left(), t = r.top();
    // Right and bottom as exclusive edges, matching bounds.left() + bounds.width().
    int rr = l + r.width(), b = t + r.height();
    if (g == TopLeft || g == Left || g == BottomLeft)
        l = std::max(l, bounds.left());
    if (g == TopRight || g == Right || g == BottomRight)
        rr = std::min(rr, bounds.left() + bounds.width());
    if (g == TopLeft || g == Top || g == TopRight)
        t = std::max(t, bounds.top());
    if (g == BottomLeft || g == Bottom || g == BottomRight)
        b = std::min(b, bounds.top() + bounds.height());
    if (rr <= l || b <= t)
        return m_lastRect; // no room left inside: the edge stays where it was
    return QRect(l, t, rr - l, b - t);
}

void GripControl::dragTo(const QPoint &global)
{
    if (!m_control)
        return;
    const QPoint d = global - m_dragOrigin;
    if (m_writer) {
        // The writer works from where the control was when the drag began: each step hands it
        // the whole offset, and a step that brings nothing new is not handed on.
        if (d == m_lastOffset)
            return;
        GripDragStep step;
        step.control = m_control.data();
        step.grip = m_mode == Mode::Resize ? m_grip : -1;
        step.offset = d;
        // The writer gets the keep-inside option itself, as limitedRect is not applied on this
        // path.
        step.keepInside = m_attachedBoolOption;
        step.first = !m_written;
        m_lastOffset = d;
        m_written = true;
        m_writer(step);
        syncOverlay();
        return;
    }
    // Recomputed from the start rect each time, so limits met in earlier steps do not accumulate.
    QRect r = m_startRect;
    if (m_mode == Mode::Move) {
        r.translate(d);
    } else {
        int l = m_startRect.left(), t = m_startRect.top();
        int rr = l + m_startRect.width(), b = t + m_startRect.height();
        const auto g = static_cast<Grip>(m_grip);
        // Each dragged edge stops one pixel short of the opposite one: dragging the left grip of a
        // rect at x 10, 50 wide, by +70 gives a left of 59 and a width of 1.
        if (g == TopLeft || g == Left || g == BottomLeft)
            l = std::min(l + d.x(), rr - 1);
        if (g == TopRight || g == Right || g == BottomRight)
            rr = std::max(rr + d.x(), l + 1);
        if (g == TopLeft || g == Top || g == TopRight)
            t = std::min(t + d.y(), b - 1);
        if (g == BottomLeft || g == Bottom || g == BottomRight)
            b = std::max(b + d.y(), t + 1);
        r = QRect(l, t, rr - l, b - t);
    }
    r = limitedRect(r);
    // Only a real change is applied, which also spares a resync on every mouse move.
    if (r != m_lastRect) {
        m_lastRect = r;
        m_control->setGeometry(r);
        syncOverlay();
    }
}

void GripControl::finishDrag()
{
    const Mode mode = m_mode;
    m_mode = Mode::None;
    // Kept guarded because a slot on controlMoved may delete the control before controlResized
    // would be emitted.
    QPointer<QWidget> control = m_control;
    if (mode == Mode::None || !control)
        return;
    const QRect now = control->geometry();
    // Compared with the geometry at the start of the drag; a drag that ends where it began emits
    // nothing.
    const bool moved = now.topLeft() != m_startRect.topLeft();
    const bool resized = now.size() != m_startRect.size();
    if (moved)
        emit controlMoved(control.data());
    if (resized && control)
        emit controlResized(control.data());
}

bool GripControl::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Each press resets the release to swallow, so only a press under way at attach has its
        // release eaten.
        m_pressButton = me->button();
        m_swallowRelease = Qt::NoButton;
        if (me->button() == Qt::LeftButton) {
            m_leftDown = true;
            m_pressGlobal = me->globalPosition().toPoint();
            auto *w = qobject_cast<QWidget *>(watched);
            // A left press on the control or any of its children starts a move, as long as no drag
            // is already running.
            if (w && m_control && m_mode == Mode::None && (w == m_control || m_control->isAncestorOf(w)))
                beginDrag(Mode::Move, -1, m_pressGlobal);
        }
        break;
    }
    case QEvent::MouseMove: {
        if (m_mode == Mode::None)
            break;
        auto *me = static_cast<QMouseEvent *>(event);
        // A move without the left button means its release was not seen, so the drag ends here.
        if (!(me->buttons() & Qt::LeftButton)) {
            m_leftDown = false;
            finishDrag();
            break;
        }
        dragTo(me->globalPosition().toPoint());
        // Moves during a drag are consumed so the widgets below do not react to them.
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *me = static_cast<QMouseEvent *>(event);
        // Decided before the reset below, so the swallowed release itself is still eaten.
        const bool swallow = m_swallowRelease != Qt::NoButton && me->button() == m_swallowRelease;
        if (me->button() == m_pressButton) {
            m_pressButton = Qt::NoButton;
            m_swallowRelease = Qt::NoButton;
        }
        // Releases of other buttons pass on unless theirs is the release to swallow.
        if (me->button() != Qt::LeftButton) {
            if (swallow)
                return true;
            break;
        }
        m_leftDown = false;
        // A left release with no drag running and nothing to swallow passes through.
        if (m_mode == Mode::None && !swallow)
            break;
        finishDrag();
        // The release ends the gesture that picked the object: the canvas must not take
        // it as a click on empty ground, which would drop the grips again.
        return true;
    }
    case QEvent::KeyPress: {
        auto *ke = static_cast<QKeyEvent *>(event);
        // Delete counts only when the overlay or the control receives it, so a Delete typed in
        // another widget stays there.
        if (ke->key() == Qt::Key_Delete && m_control) {
            auto *w = qobject_cast<QWidget *>(watched);
            if (w && (w == m_overlay || w == m_control)) {
                requestDelete();
                return true;
            }
        }
        break;
    }
    case QEvent::Move:
    case QEvent::Resize:
        // Moving or resizing the control or its parent moves the grips and the mask with it.
        if (watched == m_control || (m_overlay && watched == m_overlay->parentWidget()))
            syncOverlay();
        break;
    case QEvent::Hide:
        if (watched == m_control)
            syncOverlay();
        break;
    case QEvent::Destroy:
        break;
    default:
        break;
    }
    // Events not consumed above go on to their target.
    return QObject::eventFilter(watched, event);
}
