#pragma once
// A screen magnifier: shows the part of the screen around the mouse cursor, enlarged by
// ZoomValue, and follows the cursor by itself (checked every 50 ms while it is shown).
#include <QPixmap>
#include <QTimer>
#include <QVariantMap>
#include <QWidget>
#include <functional>

class Magnifier : public QWidget
{
    Q_OBJECT
public:
    // Without stored properties: ZoomValue 1, border 1.
    explicit Magnifier(QWidget *parent = nullptr);
    // The magnifier of the project data pane: at (10920, 720) twips of the
    // pane, 4575 x 1815 twips, ZoomValue 2, no border.
    static Magnifier *createForDataPane(QWidget *pane);

    void Refresh();
    void ZoomIn();
    void ZoomOut();
    float ZoomValue() const { return m_zoom; }
    // A value not greater than 0 is refused with an error message and 1 is stored.
    void setZoomValue(float zoom);
    qint16 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);
    // Stored properties "zoomValue" (stored as it is) and "BorderStyle".
    void readProperties(const QVariantMap &properties);

    QPoint lastCursorPos() const { return m_lastCursorPos; }
    bool isTicking() const { return m_timer.isActive(); }
    // One tick of the timer (also what the timer runs).
    void timerTick();
    // The screen rectangle copied for a cursor position, in screen pixels.
    static QRect sourceRect(const QPoint &cursor, const QSize &controlPixels, double zoom, const QSize &screenPixels);
    // The copy last shown (empty while hidden).
    QPixmap magnified() const { return m_shot; }

    // Where the cursor and the screen come from; tests replace them.
    std::function<QPoint()> cursorSource;
    std::function<QSize()> screenSizeSource;
    std::function<QPixmap(const QRect &)> screenGrabber;

signals:
    void CursorValue(float x, float y);
    void propertyChanged(const QString &name);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void PaintMagnified(const QPoint &cursor);
    QSize innerPixels() const;

    float m_zoom = 1.0f;
    qint16 m_borderStyle = 1;
    QPoint m_lastCursorPos{0, 0};
    QPixmap m_shot;
    QTimer m_timer;
};
