#pragma once
// Move-and-resize grips on one widget of the design canvas ("sizer1").
//
// The grips are drawn by an overlay that covers the attached widget's parent (the canvas);
// only the grips, the dashed frame, the delete mark and the move handle take the mouse, so a
// press inside the attached widget still reaches the widget (or the canvas under it). A left
// press that lands on the attached widget, or that attaches the grips while it is held, drags
// the widget until the button goes up: picking an object and moving it is one gesture.
//
// Positions are widget pixels of the parent; hit tests take twips of the canvas
// (15 twips per pixel). Colours are 0x00BBGGRR.
//
// A grip stays where the user can see and press it: one that would fall outside the parent
// (or outside its rounded corners) is drawn and taken just inside, so an object that touches
// the parent's edge keeps every grip.
#include <QObject>
#include <QPixmap>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>
#include <array>
#include <functional>

class GripOverlay;

// A widget that is not a plain rectangle (a line) can tell the hit test where it lies.
class GripHitTarget
{
public:
    virtual ~GripHitTarget() = default;
    // True when the point, in twips of the parent's surface, lies on the widget.
    virtual bool gripHitTestTwips(double xTwips, double yTwips) const = 0;
    // How far the widget's box reaches past what it shows on every side, in pixels (a line's
    // box holds a margin around its ends); keeping it inside its parent lets that margin
    // stick out, so the line's ends can reach the parent's edges.
    virtual int gripBoxMarginPixels() const { return 0; }
};

// One step of a drag, for a writer that places the control itself: the whole offset since the
// press, never the difference from the step before, so a drag that comes back to where it began
// can leave the control as it was.
struct GripDragStep {
    QWidget *control = nullptr;
    int grip = -1;           // the GripControl::Grip held, or -1 when the control itself is dragged
    QPoint offset;           // the pointer's offset since the press, pixels
    bool keepInside = false; // the option the grips were attached with
    bool first = false;      // the drag's first step: the control is still where the drag began
};

class GripControl : public QObject
{
    Q_OBJECT
public:
    enum Grip { TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left, GripCount };

    // Bits of the grip mask: each hides one side's grips. 3 keeps only the left and right
    // grips (a horizontal line), 12 only the top and bottom ones (a vertical line).
    enum MaskBit { HideTopRow = 1, HideBottomRow = 2, HideLeftColumn = 4, HideRightColumn = 8 };

    static constexpr int gripSizePx = 7;
    static constexpr int framePaddingPx = 3;

    explicit GripControl(QObject *parent = nullptr);
    ~GripControl() override;

    // Puts the grips on `control` (dropping them from any other). The two numbers are
    // accepted for the callers' sake and not used. Returns 0, or -1 for a null control or one
    // without a parent widget.
    int attachControl(QWidget *control, qint32 first = 0, qint32 second = 0);
    // No grip stays on the canvas; harmless when none is attached.
    void releaseControls();
    // 1 when the point (twips of the control's parent) lies on the control, else 0.
    int hitTestControl(QWidget *control, double xTwips, double yTwips) const;

    QWidget *attachedControl() const { return m_control.data(); }
    bool isDragging() const { return m_mode != Mode::None; }

    // Mask and boolean option apply from the next attachment on; the grips on show keep theirs.
    void setGripMask(int mask) { m_gripMask = mask; }
    int gripMask() const { return m_gripMask; }
    int attachedMask() const { return m_attachedMask; }
    // True: the control is kept inside its parent while it is moved or resized: a move stops
    // at the parent's edges, a resize stops the edges it drags there (the edges it does not
    // drag stay where they are).
    void setGripBoolOption(bool on) { m_boolOption = on; }
    bool gripBoolOption() const { return m_boolOption; }
    bool attachedBoolOption() const { return m_attachedBoolOption; }
    // "Del" shows a small delete mark beside the frame; any other text shows none.
    void setGripTextOption(const QString &text);
    QString gripTextOption() const { return m_textOption; }
    // A small move handle at the top-left corner of the frame.
    void setShowToolbox(bool on);
    bool showToolbox() const { return m_showToolbox; }

    void setGripColour(quint32 bgr);
    quint32 gripColour() const { return m_gripColour; }
    // Picture of a grip, of the delete mark and of the move handle; a null picture draws
    // the built-in look, and so does a grip picture larger than a grip.
    void setGripPictures(const QPixmap &grip, const QPixmap &deleteMark, const QPixmap &moveHandle);
    const QPixmap &gripPicture(int which) const { return m_pictures.at(static_cast<size_t>(which)); }

    // Who moves the widget: by default its own setGeometry, from the rectangle it had when the
    // drag began and the pointer's whole offset; the canvas may place it through its model
    // instead (which then moves the widget), from the steps of the drag.
    using DragWriter = std::function<void(const GripDragStep &step)>;
    void setDragWriter(DragWriter writer) { m_writer = std::move(writer); }

    // Where things are, in parent pixels (for painting and tests); empty when not shown.
    // Grips that overlap are drawn in the order of Grip, each over those before it; a grip
    // that the grips drawn after it cover whole is not shown.
    QRect gripRect(Grip grip) const;
    std::array<QRect, GripCount> gripRects() const;
    bool isGripShown(Grip grip) const;
    QRect deleteMarkRect() const;
    QRect moveHandleRect() const;
    QRect frameRect() const;
    QWidget *overlay() const;

    // The Delete key, or a click on the delete mark, while the grips are on a control.
    void requestDelete();

signals:
    void controlMoved(QWidget *control);
    void controlResized(QWidget *control);
    // The argument is 0 for the Delete key and the delete mark alike.
    void deleteRequested(QWidget *control, qint16 argument);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class GripOverlay;
    enum class Mode { None, Move, Resize };

    void beginDrag(Mode mode, int grip, const QPoint &globalPress);
    void dragTo(const QPoint &global);
    void finishDrag();
    QRect limitedRect(QRect r) const;
    // A grip's rectangle moved, where needed, to lie whole on what the parent shows.
    QRect keptInView(QRect r) const;
    // Where a grip goes around the frame, kept in view, before other grips cover it.
    QRect placedGripRect(Grip grip) const;
    // Not hidden by the grip mask (it may still be covered by other grips).
    bool isGripUnmasked(Grip grip) const;
    void syncOverlay();
    int gripAt(const QPoint &parentPos) const;

    QPointer<QWidget> m_control;
    QMetaObject::Connection m_destroyedConnection;
    QPointer<GripOverlay> m_overlay;
    int m_gripMask = 0;
    int m_attachedMask = 0;
    bool m_boolOption = false;
    bool m_attachedBoolOption = false;
    QString m_textOption;
    bool m_showToolbox = true;
    quint32 m_gripColour = 65280;
    std::array<QPixmap, 3> m_pictures;
    DragWriter m_writer;

    // The left press in progress, seen by the application filter before any widget.
    bool m_leftDown = false;
    Qt::MouseButton m_pressButton = Qt::NoButton;
    Qt::MouseButton m_swallowRelease = Qt::NoButton;
    QPoint m_pressGlobal;
    Mode m_mode = Mode::None;
    int m_grip = -1;
    QPoint m_dragOrigin;
    QRect m_startRect;
    QRect m_lastRect;   // where the drag last put the control (no writer)
    QPoint m_lastOffset; // the offset the writer was last given in this drag
    bool m_written = false;
};
