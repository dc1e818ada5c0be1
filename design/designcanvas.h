#pragma once
// The design canvas: the main label at its real size, in twips (15 to the pixel). It keeps
// a drawing surface (background colour, background picture, drawn points), a white dot
// grid, rounded corners, the scale factors against the size at which it was last shown,
// and one child widget per object of the MainLabel, kept in step with the label through
// its signals.
//
// Nothing of the canvas reaches paper: printing draws the design model itself (see
// design/labelrenderer.h), through the same paint function per object kind.
#include "design/labelobjects.h"
#include "design/objectdrag.h"

#include <QImage>
#include <QRect>
#include <QVariantMap>
#include <QWidget>
#include <map>
#include <optional>

class GripControl;
class TextObjectWidget;
struct GripDragStep;

class DesignCanvas : public QWidget
{
    Q_OBJECT
public:
    // Without stored properties: factors 1 and 1, corner size 0, grid off, button-face
    // background, no border; the region is made at once.
    explicit DesignCanvas(QWidget *parent = nullptr);
    // The main window's canvas as the main window stores it: at (0, 360) of its
    // container, 5953 x 3231 twips, corner size 20, factors 1.178 and 1.114.
    static DesignCanvas *createMainCanvas(QWidget *container);

    // The design shown on the canvas. The canvas creates, updates and removes one child
    // widget per object as the label reports its changes. Not owned.
    void setMainLabel(MainLabel *label);
    MainLabel *mainLabel() const { return m_label; }

    // --- position and size, twips (single precision) ---
    float Left() const { return m_left; }
    float Top() const { return m_top; }
    float Width() const { return m_width; }
    float Height() const { return m_height; }
    void setLeft(float twips);
    void setTop(float twips);
    // Each size change runs the resize reaction at once (a value equal to the current one
    // changes nothing). Negative sizes count as 0; a side beyond maxSideTwips counts as
    // maxSideTwips.
    void setWidth(float twips);
    void setHeight(float twips);
    void setSize(float widthTwips, float heightTwips);
    // The longest side a canvas takes: a label of a metre (the most the layout pane accepts)
    // with room to spare. The dot grid and the surface picture grow with the canvas's area,
    // so a side read from a damaged file or typed by mistake must not reach kilometres.
    static constexpr float maxSideTwips = 60000;
    // Where the container shows the canvas: `offset` (pixels) is added to the place that
    // Left and Top give, which stay as they are; `view` is the part of the container
    // (container pixels) through which the canvas is seen. A null view: all of it is seen.
    void setView(const QRect &view, const QPoint &offset);
    // Where Left, Top, Width and Height put the canvas, in container pixels (before the offset).
    QRect placePixels() const;
    // The part of the canvas the user can see, in canvas twips (empty when none is).
    QRectF visibleRectTwips() const;
    // Inner size in twips: whole pixels times 15, less the border.
    float ScaleWidth() const;
    float ScaleHeight() const;

    // --- members ---
    void ShowAbout() {}
    OleColour BackColor() const { return m_backColor; }
    void setBackColor(OleColour colour);
    qint16 BorderStyle() const { return m_borderStyle; }
    void setBorderStyle(qint16 style);
    float ScaleFactorWidth() const { return m_factorWidth; }
    float ScaleFactorHeight() const { return m_factorHeight; }
    void setScaleFactorWidth(float factor);
    void setScaleFactorHeight(float factor);
    void SetScaleFactors(float widthFactor, float heightFactor);
    // The factors the canvas would report at another outer size, worked out as a resize
    // works them out (whole pixels, less the border, against the size last shown); before
    // it has been shown, the factors as they stand.
    float scaleFactorWidthAt(float widthTwips) const;
    float scaleFactorHeightAt(float heightTwips) const;
    // Background picture, drawn unscaled at the top left; a null image removes it.
    QImage Picture() const { return m_picture; }
    void setPicture(const QImage &picture);
    // The surface as it stands (colour, picture, drawn points), without the objects.
    QImage Image() const { return surfaceImage(); }
    void setImage(const QImage &picture);
    bool Grid() const { return m_grid; }
    void setGrid(bool on);
    bool AutoRedraw() const { return m_autoRedraw; }
    void setAutoRedraw(bool on);
    // Region, background picture and grid with this corner size (pixels); radio stays.
    void Radio1(int cornerSize);
    qint16 radio() const { return m_radio; }
    void setRadio(qint16 cornerSize);

    // The size recorded when the program last showed the canvas (0 until then), twips; a
    // show that the window system sends on its own (a restore from minimised) keeps it.
    float referenceWidth() const { return m_referenceWidth; }
    float referenceHeight() const { return m_referenceHeight; }
    // The corner size of the region now in force (pixels).
    int appliedCornerSize() const { return m_appliedCorner; }
    // The drawn points (the dot grid), in canvas pixels.
    const QList<QPoint> &drawnPoints() const { return m_points; }
    // Clears the drawn points.
    void clearDrawing();

    // Reads stored properties ("Radio", "AutoRedraw", "Grid", "BackColor", "BorderStyle",
    // "ScaleFactorWidth", "ScaleFactorHeight"); absent keys take their defaults.
    void readProperties(const QVariantMap &properties);

    // The widget that shows an object (nullptr when none).
    QWidget *objectWidget(ObjectKind kind, int index) const;
    TextObjectWidget *textWidget(int index) const;
    // The barcode under a point of the canvas (twips), in list order; 0 when none.
    int barcodeAt(const QPointF &twips) const;
    // Which object a widget of the canvas shows (none for other widgets).
    std::optional<ObjectRef> objectOf(const QWidget *widget) const;
    // Lets the grips move and resize objects through the label: each step of a drag is put
    // into the object's twips and the canvas then places the widget.
    void attachGripControl(GripControl *grips);
    // One step of a drag through the grips on an object's widget: the object goes where the
    // step's whole offset takes it from where it was when the drag began (15 twips a pixel),
    // kept on the label when the step says so. What the widget's box adds around the object
    // (a line's margin, the pixel that holds a line's far end) never reaches the twips.
    void dragObject(const GripDragStep &step);
    // Where the grips may take objects: a box up to the label's own size, a line's ends up to
    // the last pixel inside the canvas, where they are still drawn.
    DragLimits dragLimits() const;

signals:
    void Click();
    void DblClick();
    // The resize event: first step of every size change while the main window is not
    // minimised (the main window sets its scroll ranges from it).
    void canvasResize();
    // Left, Top, Width or Height changed (the container lays out its view of the canvas).
    void placeChanged();
    // Button (1 left, 2 right, 4 middle), Shift (1 Shift, 2 Ctrl, 4 Alt), X, Y in twips.
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    // Events of the objects, with the object's index (x, y in the object's pixels).
    void textClick(int index);
    void textDblClick(int index);
    void textMouseDown(int index, int button, int shift, float x, float y);
    void imageMouseDown(int index, int button, int shift, float x, float y);
    void imageClick(int index);
    void barcodeDblClick(int index);
    // A stored property changed (nothing needs to act on it).
    void propertyChanged(const QString &name);
    // The rescale pass ran.
    void contentsRescaled();

protected:
    void paintEvent(QPaintEvent *event) override;
    // Takes over the repaint that an object widget asks for when it is shown.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    void applyGeometry();
    void handleResize();
    bool parentMinimised() const;
    void ApplyScaleToContents();
    QImage surfaceImage() const;
    void paintSurface(QPainter &painter) const;
    QSize innerPixels() const;
    // Inner size in whole pixels of a canvas of that outer size (twips) with this border.
    QSize innerPixelsAt(float widthTwips, float heightTwips) const;

    void rebuildObjects();
    void objectAdded(ObjectKind kind, int index);
    void objectChanged(ObjectKind kind, int index);
    void objectRemoved(ObjectKind kind, int index);
    void removeAllObjectWidgets();
    std::map<int, QWidget *> &widgets(ObjectKind kind);
    const std::map<int, QWidget *> &widgets(ObjectKind kind) const;

    MainLabel *m_label = nullptr;
    float m_left = 0, m_top = 0, m_width = 0, m_height = 0;
    bool m_applyingGeometry = false;
    QRect m_view;
    QPoint m_viewOffset;

    OleColour m_backColor = systemButtonFaceColour;
    qint16 m_borderStyle = 0;
    float m_factorWidth = 1.0f, m_factorHeight = 1.0f;
    float m_referenceWidth = 0, m_referenceHeight = 0;
    bool m_grid = false;
    bool m_autoRedraw = false;
    qint16 m_radio = 0;
    int m_appliedCorner = 0;
    bool m_readingProperties = false;
    QImage m_picture;
    QList<QPoint> m_points;
    bool m_pressedOnSurface = false;
    // The box of the objects shown since the canvas was last painted, in canvas pixels.
    QRect m_shownObjectsBox;

    ObjectDrag m_drag;

    std::map<int, QWidget *> m_textWidgets, m_barcodeWidgets, m_imageWidgets, m_shapeWidgets, m_lineWidgets;
};
