/*
 * Shows an enlarged copy of the screen around the mouse pointer. While the widget is shown, a 50
 * ms timer polls the pointer and reports its position on each tick. When the pointer has moved,
 * the timer grabs the screen area that sourceRect works out from the zoom, the inner size and the
 * screen size. paintEvent then draws that shot scaled into the frame. The pointer source, screen
 * size and grabber are replaceable functions set up in the constructor.
 */
#include "design/magnifier.h"

#include "platform/messageservice.h"
#include "platform/numberformat.h"

#include <QCursor>
#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {
int roundEven(double v)
{
    return int(numfmt::roundHalfEven(v));
}
// Falls back to the primary screen when no screen lies under the point.
QScreen *screenForCursor(const QPoint &cursor)
{
    QScreen *screen = QGuiApplication::screenAt(cursor);
    return screen ? screen : QGuiApplication::primaryScreen();
}
} // namespace

Magnifier::Magnifier(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Ampliador"));
    m_timer.setInterval(50);
    connect(&m_timer, &QTimer::timeout, this, &Magnifier::timerTick);
    cursorSource = [] { return QCursor::pos(); };
    screenSizeSource = [this] {
        QScreen *screen = screenForCursor(m_lastCursorPos);
        return screen ? screen->geometry().size() : QSize();
    };
    screenGrabber = [](const QRect &source) {
        QScreen *screen = screenForCursor(source.center());
        return screen ? screen->grabWindow(0, source.x(), source.y(), source.width(), source.height()) : QPixmap();
    };
}

Magnifier *Magnifier::createForDataPane(QWidget *pane)
{
    auto *magnifier = new Magnifier(pane);
    magnifier->setObjectName(QStringLiteral("Ampliador11"));
    QVariantMap stored;
    stored.insert(QStringLiteral("zoomValue"), 2.0f);
    stored.insert(QStringLiteral("BorderStyle"), 0);
    magnifier->readProperties(stored);
    // The stored position and size are in twips, 15 to a pixel: 728, 48, 305 and 121 pixels.
    magnifier->setGeometry(10920 / 15, 720 / 15, 4575 / 15, 1815 / 15);
    return magnifier;
}

void Magnifier::readProperties(const QVariantMap &p)
{
    // Missing values fall back to zoom 1 and border style 1. The zoom is taken unchecked here.
    m_zoom = p.value(QStringLiteral("zoomValue"), 1.0f).toFloat();
    m_borderStyle = qint16(p.value(QStringLiteral("BorderStyle"), 1).toInt());
    update();
}

void Magnifier::setZoomValue(float zoom)
{
    // The negated test also catches NaN.
    if (!(zoom > 0)) {
        messageService().show(QStringLiteral(" Error "),
                              QStringLiteral("El factor de Zoom no puede ser menor o igual")
                                  + QStringLiteral("a 0. Se dejará en 1"),
                              MsgIcon::Critical, MsgButtons::Ok);
        zoom = 1;
    }
    m_zoom = zoom;
    emit propertyChanged(QStringLiteral("ZoomValue"));
}

void Magnifier::setBorderStyle(qint16 style)
{
    m_borderStyle = style;
    update();
    emit propertyChanged(QStringLiteral("BorderStyle"));
}

void Magnifier::Refresh()
{
    PaintMagnified(m_lastCursorPos);
}

void Magnifier::ZoomIn()
{
    // Steps of 1 from 1 upward and of 0,5 below: 0,5 goes to 1, and 1 goes to 2.
    m_zoom += m_zoom >= 1 ? 1.0f : 0.5f;
    PaintMagnified(m_lastCursorPos);
}

void Magnifier::ZoomOut()
{
    // Never goes below 0,5: 2 goes to 1, 1 goes to 0,5 and 0,5 stays; 1,5 goes to 0,5.
    if (m_zoom > 1)
        m_zoom -= 1;
    else if (m_zoom > 0.5f)
        m_zoom -= 0.5f;
    PaintMagnified(m_lastCursorPos);
}

QSize Magnifier::innerPixels() const
{
    // Border style 1 draws a one-pixel frame on every side, so two pixels of width and of height
    // go to it.
    const int border = m_borderStyle == 1 ? 2 : 0;
    return QSize(std::max(0, width() - border), std::max(0, height() - border));
}

QRect Magnifier::sourceRect(const QPoint &cursor, const QSize &control, double zoom, const QSize &screen)
{
    // A zoom that is not above 0 (a stored value is taken unchecked) shows the screen 1:1.
    const double z = (zoom > 0 && std::isfinite(zoom)) ? zoom : 1.0;
    const double W = control.width(), H = control.height();
    // With an inner area of 200 × 100 at zoom 2, 100 × 50 screen pixels are read. With the pointer
    // at (30, 40), top is 40 − 25 = 15 and left is 30 − 50 = −20, raised to 0, giving (0, 15, 100,
    // 50).
    const int srcH = roundEven(1 / z * H);
    const int srcW = roundEven(1 / z * W);
    int top = roundEven(cursor.y() - H / (2 * z));
    int left = roundEven(cursor.x() - W / (2 * z));
    if (top <= 0)
        top = 0;
    if (left <= 0)
        left = 0;
    // Near the bottom or right edge, the area is pulled back so that it ends on the screen's edge.
    if (screen.height() < srcH + top)
        top = roundEven(double(screen.height()) - srcH);
    if (screen.width() < srcW + left)
        left = roundEven(double(screen.width()) - srcW);
    return QRect(left, top, srcW, srcH);
}

void Magnifier::PaintMagnified(const QPoint &cursor)
{
    // Runs inside the tick only: no other events are processed here.
    if (!isVisible())
        return;
    const QRect source = sourceRect(cursor, innerPixels(), m_zoom, screenSizeSource ? screenSizeSource() : QSize());
    // An empty area or a missing grabber keeps the previous shot.
    if (source.width() > 0 && source.height() > 0 && screenGrabber)
        m_shot = screenGrabber(source);
    update();
}

void Magnifier::timerTick()
{
    const QPoint cursor = cursorSource ? cursorSource() : QPoint();
    // Reported on every tick; the screen is grabbed again only after the pointer moves.
    emit CursorValue(float(cursor.x()), float(cursor.y()));
    if (cursor != m_lastCursorPos) {
        m_lastCursorPos = cursor;
        PaintMagnified(cursor);
    }
}

void Magnifier::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_timer.start();
}

void Magnifier::hideEvent(QHideEvent *event)
{
    // Nothing ticks while nobody can see it, and the last copy of the screen is let go.
    m_timer.stop();
    m_shot = QPixmap();
    QWidget::hideEvent(event);
}

void Magnifier::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // The shot is stretched into the area inside the one-pixel frame, whatever its own size.
    const int border = m_borderStyle == 1 ? 1 : 0;
    const QRect inner(border, border, innerPixels().width(), innerPixels().height());
    painter.fillRect(rect(), palette().window());
    if (!m_shot.isNull())
        painter.drawPixmap(inner, m_shot);
    if (border) {
        painter.setPen(Qt::black);
        painter.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}
