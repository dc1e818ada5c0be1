/*
 * Builds two backstage pages from widgets placed at designed twip positions. The colour page holds
 * six palette buttons, their captions, four titles and a preview picture over custom-drawn lines
 * and boxes. A button click runs choosePalette, which hands the palette's pane part to
 * applyPalette, recolours the page's own labels and stored drawing colours, then repaints.
 * Releasing the mouse on the preview calls closeBackstage through an event filter. The help page
 * stacks circles, a ring of decorative emblems, labels and four buttons in creation order, and its
 * buttons open help guides or send messages through the message service.
 */
#include "themes/backstagepages.h"

#include "platform/messageservice.h"
#include "platform/olecolor.h"
#include "platform/units.h"
#include "themes/helpdocuments.h"

#include <algorithm>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
// Places and sizes on these pages are designed in twips.
constexpr int px(int twips) { return int(twips / twipsPerPixel); }

// A font of the pages at its designed size. The designed faces are Windows' own; where they
// are missing a condensed stand-in takes their place, and a text still wider than its box is
// narrowed, never made smaller, so that it keeps its designed height and place.
QFont pageFont(const QString &face, double points, bool bold, bool italic = false, const QString &text = QString(),
               int boxWidth = 0)
{
    QFont f;
    f.setFamilies({face, QStringLiteral("DejaVu Sans Condensed"), QStringLiteral("DejaVu Sans")});
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    // With no text or no box width there is nothing to fit, so the font keeps its designed size
    // and stretch.
    if (text.isEmpty() || boxWidth <= 0 || QFontMetrics(f).horizontalAdvance(text) <= boxWidth)
        return f;
    // Stretch drops one percent at a time from 100 and stops at the first value whose advance
    // fits; if even 50 is too wide, the font stays at 50, still at its full point size.
    for (int stretch = 100; stretch >= 50; --stretch) {
        f.setStretch(stretch);
        if (QFontMetrics(f).horizontalAdvance(text) <= boxWidth)
            break;
    }
    return f;
}

// pane goes to applyPalette for the design window; the other fields colour this page itself.
// pageColour is optional: only the first two rows change the page background, and the rest keep
// whatever it shows.
struct PagePalette {
    ColourPalette pane;
    const char *preview;
    std::optional<std::uint32_t> pageColour;
    std::uint32_t pageBoxColour, pageLineColour, pageTitleColour, previewFrameColour;
};

const PagePalette &pagePalette(int button)
{
    // Row n-1 belongs to button n, in the same order as the buttons built in the constructor. The
    // first row's pane palette equals mainWindowPalette(1); the other five carry no list colour,
    // so applying them leaves the catalogue list text as it was.
    static const PagePalette table[6] = {
        {{0x80FF80, 0xC0FFC0, 0x80FF80, 0x008000, 0x008000, 0x008000, 0x008000, 0x00FF00}, ":/pic/verde.jpg", 0xC0FFC0, 0x80FFC0, 0x00C000, 0x80FF80, 0x80FF80},
        {{0x00C0C0, 0xC0FFFF, 0x80FFFF, 0x008080, 0x008080, 0x00C0C0, std::nullopt, 0x00FFFF}, ":/pic/amarillo.bmp", 0xC0FFFF, 0x80FFFF, 0x00C0C0, 0x00FFFF, 0x00FFFF},
        {{0xFF80FF, 0xFFC0FF, 0xFF80FF, 0xFF00FF, 0xFF80FF, 0xFF80FF, std::nullopt, 0xFF00FF}, ":/pic/rosa.bmp", std::nullopt, 0xFF80FF, 0xC000C0, 0xFFC0FF, 0xFF80FF},
        {{0xC0C0C0, 0xFFFFFF, 0x80000004, 0x808080, 0x808080, 0xC0C0C0, std::nullopt, 0xFFFFFF}, ":/pic/blanco.bmp", std::nullopt, 0xFFFFFF, 0x808080, 0xE0E0EE, 0xE0E0EE},
        {{0xFF8080, 0xFFC0C0, 0xFF8080, 0xC00000, 0xC00000, 0xC0C0C0, std::nullopt, 0x800000}, ":/pic/azul.bmp", std::nullopt, 0xFFC0C0, 0xFF8080, 0xFF8000, 0xFF8000},
        {{0x8080FF, 0xC0C0FF, 0x8080FF, 0x0000FF, 0x0000FF, 0xC0C0C0, std::nullopt, 0x0000C0}, ":/pic/rojo1.bmp", std::nullopt, 0xC0C0FF, 0x0000C0, 0x8080FF, 0x8080FF},
    };
    // Out-of-range buttons are clamped: 0 gives row 0 and 9 gives row 5.
    return table[qBound(1, button, 6) - 1];
}

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, QRect twips, const QColor &back, const QFont &font)
{
    // The label is parented, so the page owns it; autofill makes its Window colour visible, and
    // setLabelBack later relies on that.
    auto *l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setGeometry(px(twips.x()), px(twips.y()), px(twips.width()), px(twips.height()));
    l->setFont(font);
    l->setAutoFillBackground(true);
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, back);
    l->setPalette(pal);
    return l;
}

void setLabelBack(QLabel *l, const QColor &c)
{
    // Only the Window role changes; the label's text colour and the autofill set by makeLabel are
    // kept.
    QPalette pal = l->palette();
    pal.setColor(QPalette::Window, c);
    l->setPalette(pal);
}

// Corner boxes (left, top, width, height in twips); the preview frame is Shape1.
const QRect kShapes[4] = {{120, 240, 4095, 735}, {13440, 8760, 4215, 735}, {13320, 240, 4215, 735}, {120, 8760, 4215, 735}};
// The preview label sits 120 twips inside this frame, at 6360, 3720.
const QRect kShape1{6240, 3600, 5415, 3015};
// Indices 0 to 5 are drawn dash-dot-dot: a rectangle from 6000, 3360 to 11880, 6840 around the
// frame, plus two lines at height 5160 running out to the sides. Indices 6 to 9 are dashed and run
// from the rectangle's corners toward the corner boxes.
const QLine kLines[10] = {{6000, 5160, 360, 5160},   {6000, 3360, 6000, 6840},  {17400, 5160, 11880, 5160},
                          {6000, 3360, 11880, 3360}, {11880, 3360, 11880, 6840}, {6000, 6840, 11880, 6840},
                          {6000, 3360, 4200, 960},   {11880, 6840, 13440, 8760}, {11880, 3360, 13320, 960},
                          {4320, 8760, 6000, 6840}};
} // namespace

PageBackstageInfo::PageBackstageInfo(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageBackstageInfo"));
    // 17850 by 9615 twips covers the corner boxes, which reach 13440 + 4215 = 17655 across and
    // 8760 + 735 = 9495 down.
    setMinimumSize(px(17850), px(9615));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(0xFFCCC0));
    setPalette(pal);
    // Index 3 starts with its own border colour; choosePalette overwrites all four unless button 1
    // is chosen, so this start lasts until another palette is picked.
    for (auto &c : m_shapeBorder)
        c = oleToColor(0xC00000);
    m_shapeBorder[3] = oleToColor(0x00C000);

    // Each entry gives a button's object name, position and fixed background, then a heading label
    // and a description label with their own names, texts and places; dw is the description's
    // width in twips.
    struct ButtonSpec { const char *name; int x, y; std::uint32_t colour; const char *head; const char *headText; int hx, hy; const char *desc; const char *descText; int dx, dy, dw; };
    const ButtonSpec buttons[6] = {
        {"PushButton1", 6240, 1680, 0x80FFC0, "Label1", "Green Color Label", 7800, 1920, "Label2", "Change the color of the label. Green color theme", 7800, 2280, 3855},
        {"PushButton2", 360, 3600, 0x80FFFF, "Label4", "Yellow Color Label", 1920, 3600, "Label3", "Change the color of the label.Yellow color theme", 1920, 3960, 3855},
        {"PushButton3", 360, 5400, 0xFFC0FF, "Label7", "Pink Color Label", 1920, 6000, "Label6", "Change the color of the label. Pink color theme", 1920, 6360, 3975},
        {"PushButton4", 6240, 7320, 0xFFFFFF, "Label5", "White Color Label", 7800, 7560, "Label8", "Change the color of the label. White color theme", 7800, 7920, 3855},
        {"PushButton5", 12120, 5400, 0xFFCCCC, "Label9", "Blue Color Label", 13680, 6000, "Label10", "Change the color of the label. Blue color theme", 13680, 6360, 3735},
        {"PushButton6", 12120, 3600, 0xC0C0FF, "Label11", "Red Color Label", 13680, 3600, "Label12", "Change the color of the label. Red color theme", 13680, 3960, 3735},
    };
    const QIcon icon(QStringLiteral(":/ico/app32.png"));
    // Button i selects palette i + 1, so array order is palette order: PushButton6, the last
    // entry, is the sixth palette.
    for (int i = 0; i < 6; ++i) {
        const ButtonSpec &b = buttons[i];
        auto *btn = new QPushButton(this);
        btn->setObjectName(QString::fromLatin1(b.name));
        btn->setGeometry(px(b.x), px(b.y), px(1335), px(1215));
        btn->setIcon(icon);
        btn->setIconSize(QSize(32, 32));
        // The button colour is set once here, and choosePalette never changes it.
        btn->setStyleSheet(QStringLiteral("background-color: %1;").arg(oleToColor(b.colour).name()));
        btn->setAccessibleName(QString::fromLatin1(b.headText));
        // i is captured by value, so each button keeps its own number after the loop ends.
        connect(btn, &QPushButton::clicked, this, [this, i] { choosePalette(i + 1); });
        const QString headText = QString::fromLatin1(b.headText), descText = QString::fromLatin1(b.descText);
        // Each label's font is fitted to that label's own box width, so a text wider than its box
        // is narrowed.
        auto *head = makeLabel(this, b.head, headText, {b.hx, b.hy, 2535, 375}, oleToColor(0xFFC0C0),
                               pageFont(QStringLiteral("Segoe UI"), 9.75, true, false, headText, px(2535)));
        QPalette hp = head->palette();
        hp.setColor(QPalette::WindowText, oleToColor(0x5B5B5B));
        head->setPalette(hp);
        auto *desc = makeLabel(this, b.desc, descText, {b.dx, b.dy, b.dw, 255}, oleToColor(0xFFC0C0),
                               pageFont(QStringLiteral("Segoe UI"), 8.25, false, false, descText, px(b.dw)));
        // Headings and descriptions both go into m_boxLabels, twelve labels in all, and
        // choosePalette resets their backgrounds together.
        m_boxLabels << head << desc;
    }
    struct TitleSpec { const char *name; const char *text; QRect r; double points; bool centred; };
    const TitleSpec titles[4] = {
        {"label16", "Change the color of theme", {240, 360, 3855, 495}, 15.75, false},
        {"Label13", "Press Image and Return Menu", {13440, 360, 3975, 495}, 14.25, false},
        {"Label14", "Change the color of theme", {13560, 8880, 3975, 495}, 15.75, true},
        {"Label15", "Press Image and Return Menu", {240, 8880, 3975, 495}, 14.25, false},
    };
    // The four corner titles go into m_titleLabels for choosePalette; only Label14 is centred in
    // its box.
    for (const TitleSpec &t : titles) {
        const QString text = QString::fromLatin1(t.text);
        auto *l = makeLabel(this, t.name, text, t.r, oleToColor(0xFF8080),
                            pageFont(QStringLiteral("Segoe UI Semibold"), t.points, true, false, text, px(t.r.width())));
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, oleToColor(0x3B3B3B));
        l->setPalette(lp);
        if (t.centred)
            l->setAlignment(Qt::AlignCenter);
        m_titleLabels << l;
    }
    // The preview opens on the green picture, matching the first palette, and sizes itself to it.
    m_preview = new QLabel(this);
    m_preview->setObjectName(QStringLiteral("ImagePreview"));
    m_preview->move(px(6360), px(3720));
    m_preview->setPixmap(QPixmap(QStringLiteral(":/pic/verde.jpg")));
    m_preview->adjustSize();
    m_preview->setCursor(Qt::PointingHandCursor);
    // Clicks on the preview are caught in this page's eventFilter, which closes the view.
    m_preview->installEventFilter(this);
    // These replace the member defaults from the header before the first paint.
    m_frameColour = oleToColor(0xFFC0C0);
    m_boxColour = oleToColor(0xFFC0C0);
    m_lineColour = oleToColor(0xC00000);
}

void PageBackstageInfo::choosePalette(int button)
{
    // The steps run in this order: preview picture, palette hand-off, page background, labels,
    // then the colours paintEvent reads, which show only after update() triggers a repaint.
    const PagePalette &p = pagePalette(button);
    // A missing preview picture leaves the old one and the palette is still applied.
    const QPixmap picture(QString::fromLatin1(p.preview));
    if (!picture.isNull()) {
        m_preview->setPixmap(picture);
        m_preview->adjustSize();
    }
    // Without an applyPalette callback, only this page changes.
    if (applyPalette)
        applyPalette(p.pane);
    // Rows without pageColour, buttons 3 to 6, keep the current background, so after buttons 2
    // then 5 the page still shows row 2's colour.
    if (p.pageColour) {
        QPalette pal = palette();
        pal.setColor(QPalette::Window, oleToColor(*p.pageColour));
        setPalette(pal);
    }
    m_boxColour = oleToColor(p.pageBoxColour);
    for (QLabel *l : std::as_const(m_boxLabels))
        setLabelBack(l, m_boxColour);
    m_lineColour = oleToColor(p.pageLineColour);
    // The green palette leaves the corner boxes' borders as they are.
    if (button != 1)
        for (auto &c : m_shapeBorder)
            c = m_lineColour;
    // Titles take the row's own title colour, not the box colour.
    for (QLabel *l : std::as_const(m_titleLabels))
        setLabelBack(l, oleToColor(p.pageTitleColour));
    m_frameColour = oleToColor(p.previewFrameColour);
    update();
}

void PageBackstageInfo::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QPen dashDotDot(m_lineColour, 1, Qt::DashDotDotLine);
    p.setPen(dashDotDot);
    for (int i = 0; i < 10; ++i) {
        // The first six lines in kLines are drawn dash-dot-dot and the last four dashed, all in
        // the current line colour.
        p.setPen(QPen(m_lineColour, 1, i < 6 ? Qt::DashDotDotLine : Qt::DashLine));
        const QLine &l = kLines[i];
        p.drawLine(px(l.x1()), px(l.y1()), px(l.x2()), px(l.y2()));
    }
    // Boxes are drawn after the lines, so their fill covers any line ending inside them; each box
    // has its own border colour from m_shapeBorder.
    for (int i = 0; i < 4; ++i) {
        p.setPen(QPen(m_shapeBorder[i], 1, Qt::DashDotDotLine));
        p.setBrush(m_boxColour);
        const QRect &r = kShapes[i];
        p.drawRect(px(r.x()), px(r.y()), px(r.width()), px(r.height()));
    }
    // The preview frame is drawn last, over the lines and boxes; the preview label is a child
    // widget and still paints over it.
    p.setPen(QPen(m_lineColour, 1, Qt::DashLine));
    p.setBrush(m_frameColour);
    p.drawRect(px(kShape1.x()), px(kShape1.y()), px(kShape1.width()), px(kShape1.height()));
}

bool PageBackstageInfo::eventFilter(QObject *watched, QEvent *event)
{
    // Only the release closes the view; the press passes on to the label. The release is consumed
    // even when no closeBackstage callback is set.
    if (watched == m_preview && event->type() == QEvent::MouseButtonRelease) {
        if (closeBackstage)
            closeBackstage();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// ---------------------------------------------------------------- help page

namespace {

// The ring of small emblems around the buttons: top-left corners in twips, element 0 … 37.
const QPoint kRingTwips[38] = {
    {11340, 2400}, {10920, 1800}, {10520, 1320}, {6240, 480},   {8160, 320},   {7440, 260},   {9960, 960},   {9120, 480},
    {6840, 360},   {5640, 720},   {5040, 1080},  {4560, 1560},  {4080, 2160},  {3720, 2760},  {3480, 3480},  {3480, 4200},
    {3480, 4920},  {3600, 5640},  {3840, 6240},  {4200, 6840},  {4680, 7440},  {5160, 7920},  {5760, 8280},  {6360, 8520},
    {11640, 3000}, {11840, 3600}, {11875, 4200}, {11880, 4800}, {11760, 5400}, {11640, 6000}, {11280, 6600}, {10920, 7200},
    {10440, 7680}, {9840, 8040},  {9120, 8400},  {8400, 8640},  {7680, 8760},  {6960, 8640},
};

// Uses the same truncating conversion as px for all four values, so at 15 twips per pixel an
// emblem's 480-twip side becomes 32 pixels.
QRect twipRect(int left, int top, int width, int height)
{
    return QRect(px(left), px(top), px(width), px(height));
}

// A picture of the page: one emblem of the ring. Decoration only: clicks go through it.
class RingEmblem : public QWidget
{
public:
    // element indexes kRingTwips and must be 0 to 37; the object name carries it, as Image1_7 for
    // element 7.
    RingEmblem(const QPixmap &picture, int element, QWidget *parent) : QWidget(parent), m_picture(picture)
    {
        setObjectName(QStringLiteral("Image1_%1").arg(element));
        const QPoint &at = kRingTwips[element];
        setGeometry(twipRect(at.x(), at.y(), 480, 480));
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        // The picture is scaled to the widget's whole rect, with smooth filtering of the scaled
        // pixels.
        p.drawPixmap(rect(), m_picture);
    }

private:
    QPixmap m_picture;
};

// An opaque circle of the page: the smaller side of its box as diameter, centred in the box.
class CircleShape : public QWidget
{
public:
    CircleShape(const char *name, QRect twips, std::uint32_t fill, std::uint32_t border, int borderWidth, QWidget *parent)
        : QWidget(parent), m_twips(twips), m_fill(oleToColor(fill)), m_border(oleToColor(border)), m_borderWidth(borderWidth)
    {
        setObjectName(QString::fromLatin1(name));
        setGeometry(twipRect(twips.x(), twips.y(), twips.width(), twips.height()));
        // The widget does not fill its background, so the widgets beneath show outside the circle;
        // mouse events pass through to them as well.
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The diameter is the smaller side of the twip box in pixels, and the radius subtracts
        // half the pen width so the border stays inside. Shape1, 1215 twips square with a 5-pixel
        // border, gives d = 81 and r = 38 at 15 twips per pixel.
        const double d = std::min(m_twips.width(), m_twips.height()) / twipsPerPixel;
        const QPointF centre(m_twips.width() / twipsPerPixel / 2, m_twips.height() / twipsPerPixel / 2);
        p.setPen(QPen(m_border, m_borderWidth));
        p.setBrush(m_fill);
        const double r = d / 2 - m_borderWidth / 2.0;
        p.drawEllipse(centre, r, r);
    }

private:
    QRect m_twips;
    QColor m_fill, m_border;
    int m_borderWidth;
};

// A backstage button: its title and, 3 pixels below, a wrapped second line in grey.
class BackstageButton : public QPushButton
{
public:
    BackstageButton(const char *name, const QString &title, const QString &line, QWidget *parent) : QPushButton(parent)
    {
        setObjectName(QString::fromLatin1(name));
        setAccessibleName(title);
        setAccessibleDescription(line);
        auto *column = new QVBoxLayout(this);
        // Margins and spacing are in pixels; the 3-pixel spacing is the gap between the title and
        // the second line.
        column->setContentsMargins(5, 3, 5, 3);
        column->setSpacing(3);
        auto *titleLabel = new QLabel(title, this);
        titleLabel->setObjectName(QStringLiteral("BackstageButtonTitle"));
        auto *lineLabel = new QLabel(line, this);
        lineLabel->setObjectName(QStringLiteral("BackstageButtonLine"));
        lineLabel->setWordWrap(true);
        // A style sheet, not a palette: the window's own style sheet would put the palette back.
        lineLabel->setStyleSheet(QStringLiteral("color: #6f6f6f;"));
        for (QLabel *l : {titleLabel, lineLabel}) {
            // The labels ignore the mouse, so a click anywhere on the button reaches the button
            // itself.
            l->setAttribute(Qt::WA_TransparentForMouseEvents);
            l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
            column->addWidget(l);
        }
        // The stretch keeps both labels at the top of a taller button.
        column->addStretch(1);
    }
};

} // namespace

PageBackstageHelp::PageBackstageHelp(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("pageBackstageHelp"));
    // The tests resize the page to this minimum so that pixel samples land at the designed twip
    // places.
    setMinimumSize(px(13710), px(10605));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, oleToColor(0xFFFFC0));
    setPalette(pal);

    // The emblem of the ring; element 7 shows it with its hub filled blue.
    m_icon = QPixmap(QStringLiteral(":/ico/app32.png"));
    // Without the icon resource, a transparent 32-pixel square takes its place, so the copy and
    // painting below still have a pixmap and the emblems draw nothing visible.
    if (m_icon.isNull()) {
        m_icon = QPixmap(32, 32);
        m_icon.fill(Qt::transparent);
    }
    // copy() gives a separate pixmap, so painting the hub leaves m_icon untouched.
    m_iconFilledHub = m_icon.copy();
    {
        QPainter p(&m_iconFilledHub);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0x00, 0x40, 0xC0));
        // The hub is a centred ellipse with radii of 0.17 of each side, which is 5.44 pixels for a
        // 32-pixel icon.
        p.drawEllipse(QPointF(m_iconFilledHub.width() / 2.0, m_iconFilledHub.height() / 2.0), m_iconFilledHub.width() * 0.17,
                      m_iconFilledHub.height() * 0.17);
    }
    // Each emblem is parented to the page, which owns it; only element 7 uses the filled-hub
    // picture.
    auto emblem = [this](int element) { new RingEmblem(element == 7 ? m_iconFilledHub : m_icon, element, this); };

    // The pieces are made bottom to top: each lies above those made before it.
    emblem(0);
    // Shape2, the large circle, lies over element 0 and under everything made later; Shape1 sits
    // above it with element 7 over its centre.
    new CircleShape("Shape2", {2400, 840, 11055, 7815}, 0xFFC0CC, 0xFF0000, 10, this);
    new CircleShape("Shape1", {8760, 120, 1215, 1215}, 0xFFFFFF, 0x80FFC0, 5, this);
    emblem(7);

    auto *name = new QLabel(QStringLiteral("Lintavo  Open"), this);
    name->setObjectName(QStringLiteral("Label3"));
    name->setGeometry(twipRect(7200, 1440, 2535, 255));
    name->setAlignment(Qt::AlignCenter);
    // The fitting width is the label's pixel width, already converted from twips by setGeometry.
    name->setFont(pageFont(QStringLiteral("Segoe UI"), 9.75, true, false, name->text(), name->width()));
    name->setStyleSheet(QStringLiteral("color: %1; background: %2;").arg(oleToColor(0xC00000).name(), oleToColor(0xFFFFFF).name()));
    auto *version = new QLabel(QStringLiteral("Version 4.0.3"), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setGeometry(twipRect(7200, 1800, 4815, 375));
    version->setFont(pageFont(QStringLiteral("Segoe UI"), 9, false, false, version->text(), version->width()));

    // These elements are made after the name and version labels, so they lie over them wherever
    // they overlap.
    for (int element : {1, 2, 3, 4, 5, 6, 8})
        emblem(element);
    new CircleShape("Shape3", {5400, 6480, 5295, 2175}, 0xFFFFFF, 0x80FFC0, 5, this);

    auto *site = new QLabel(QStringLiteral("Website:"), this);
    site->setObjectName(QStringLiteral("Label4"));
    site->setGeometry(twipRect(7200, 6960, 1695, 375));
    site->setAlignment(Qt::AlignCenter);
    site->setFont(pageFont(QStringLiteral("Segoe UI"), 12, true, true, site->text(), site->width()));
    site->setStyleSheet(QStringLiteral("color: %1; background: %2;").arg(oleToColor(0x800000).name(), oleToColor(0xFF8080).name()));
    auto *address = new QLabel(QStringLiteral("lintavo-open.example"), this);
    address->setObjectName(QStringLiteral("Label6"));
    address->setGeometry(twipRect(6960, 7560, 3375, 420));
    address->setFont(pageFont(QStringLiteral("Segoe UI"), 11.25, true, false, address->text(), address->width()));
    address->setStyleSheet(QStringLiteral("color: %1; background: transparent;").arg(oleToColor(0x800000).name()));

    // Elements 9 to 37 come after the website labels, so they lie over them wherever they overlap.
    for (int element = 9; element <= 37; ++element)
        emblem(element);

    // The four buttons lie above everything else.
    auto *about = new QPushButton(QStringLiteral("LintavoOpen is free software, offered without any warranty."), this);
    about->setObjectName(QStringLiteral("PushButton1"));
    about->setGeometry(twipRect(5040, 2160, 5775, 615));
    // About sends its two messages through the message service.
    connect(about, &QPushButton::clicked, this, &PageBackstageHelp::about);

    // The twip rect is applied after construction, and the button's own layout then arranges its
    // two labels inside it.
    auto makeButton = [this](const char *objectName, const QString &title, const QString &line, QRect twips) {
        auto *b = new BackstageButton(objectName, title, line, this);
        b->setGeometry(twipRect(twips.x(), twips.y(), twips.width(), twips.height()));
        return b;
    };
    auto *help = makeButton("btnHelp", QStringLiteral("Help"), QStringLiteral("Get help "), {6120, 2880, 5175, 1095});
    // Both guide buttons pass a document constant to openHelpDocument; this page itself does no
    // file handling.
    connect(help, &QAbstractButton::clicked, this, [] { openHelpDocument(kUserGuide); });
    auto *start = makeButton("btnGettingStarted", QStringLiteral("Getting Started"), QStringLiteral("Quick start guide"), {4200, 4080, 5055, 1095});
    connect(start, &QAbstractButton::clicked, this, [] { openHelpDocument(kQuickStartGuide); });
    auto *contact = makeButton("btnContactUs", QStringLiteral("Contact Us"),
                               QStringLiteral("Let us know if you need help or how we can make our Products better."), {6360, 5280, 5055, 1095});
    connect(contact, &QAbstractButton::clicked, this, &PageBackstageHelp::contactUs);
}

void PageBackstageHelp::contactUs()
{
    // The four info messages go out in this fixed order; no title is passed here.
    MessageService &m = messageService();
    m.info(QStringLiteral(" !] :] :>- - -< We will try to help you as quickly as possible >- - -<: [: [\u00A1"));
    m.info(QStringLiteral("- - - - [:-)  support@lintavo-open.example  (-:] - - - -"));
    m.info(QStringLiteral("- - We look forward to your questions or suggestions - -"));
    m.info(QStringLiteral(" :] :] -oo -oo -oo  [:-Thank you for helping us improve, every day we try to be better-:] +oo +oo +oo  [: [:"));
}

void PageBackstageHelp::about()
{
    MessageService &m = messageService();
    m.info(QStringLiteral("LintavoOpen is free software. It comes with no warranty of any kind."));
    m.info(QStringLiteral("thanks for trying :] Lintavo Open [:"));
}
