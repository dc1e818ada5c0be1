#pragma once
// The control of every text object: paints its caption horizontally or turned by 90, 180
// or 270 degrees, at the start, the end or the middle of its rectangle. Inside the control
// everything is pixels. The same paint function draws on screen and, through the label
// renderer, on paper.
#include "design/labelobjects.h"

#include <QFont>
#include <QWidget>

// Where the turned text starts: the top left corner of its first character, and the turn
// in tenths of a degree counter-clockwise.
struct TextPlacement {
    int angleTenths = 0;
    int x = 0;
    int y = 0;
    bool operator==(const TextPlacement &) const = default;
};

class TextObjectWidget : public QWidget
{
    Q_OBJECT
public:
    explicit TextObjectWidget(QWidget *parent = nullptr);

    qint32 Direction() const { return m_direction; }
    void setDirection(qint32 direction);
    qint32 Alignment() const { return m_alignment; }
    void setAlignment(qint32 alignment);
    QString Caption() const { return m_caption; }
    void setCaption(const QString &caption);
    // At run time the same as Caption.
    QString CaptionUnicode() const { return m_caption; }
    void setCaptionUnicode(const QString &caption) { setCaption(caption); }
    QFont labelFont() const { return m_font; }
    void setLabelFont(const QFont &font);
    OleColour ForeColor() const { return m_foreColor; }
    void setForeColor(OleColour colour);

    // Takes every shown value of a text object (caption, font, colour, direction,
    // alignment, tooltip); position and size are the canvas's business.
    void showObject(const TextObject &object);

    // The placement table: W x H the control's inner size, cx x cy the caption's extent,
    // all pixels; results rounded half to even.
    static TextPlacement placement(qint32 direction, qint32 alignment, double W, double H, double cx, double cy);
    // Paints a caption into a W x H rectangle at the painter's origin, the painter's units
    // being the canvas's pixels. `font` may be drawn `magnified` times larger than the size it
    // stands for (a printer needs that for an exact size): the caption is then measured and
    // placed in the canvas's pixels all the same, and only its glyphs are drawn scaled down.
    static void paintCaption(QPainter &painter, const QSizeF &size, const QString &caption, const QFont &font,
                             OleColour colour, qint32 direction, qint32 alignment, double magnified = 1);
    static QFont toQFont(const FontSpec &font);

signals:
    void Click();
    void DblClick();
    void MouseDown(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    QString m_caption;
    qint32 m_alignment = 0;
    qint32 m_direction = 1;
    OleColour m_foreColor = 0;
    QFont m_font;
    bool m_pressedInside = false;
};

// Mouse button and modifier codes as the label's events carry them: button 1 left,
// 2 right, 4 middle; shift 1 Shift, 2 Ctrl, 4 Alt.
int mouseButtonCode(Qt::MouseButtons buttons);
int mouseShiftCode(Qt::KeyboardModifiers modifiers);
