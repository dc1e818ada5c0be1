/*
 * Builds the borderless white notice window: four transparent captions placed in twips, over the
 * emblem painted at a fixed picture size from the top-left corner. paintEvent counts its calls, so
 * a print can wait until the notice has been drawn at least once.
 */
#include "printing/loadingnotice.h"

#include "design/objectwidgets.h"
#include "platform/olecolor.h"
#include "printing/emblem.h"

#include <QLabel>
#include <QPainter>

namespace {
// The background picture's size, pixels: the emblem lies on it from the top-left corner.
constexpr int kPictureWidth = 1354;
// A fixed size, not the window's: drawEmblem takes half of the shorter side, 584.5, as its reach
// and centres the emblem at (677, 584.5) whatever the window's size.
constexpr int kPictureHeight = 1169;
} // namespace

LoadingNotice::LoadingNotice(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form9"));
    // Closing only hides the notice, so it can be shown again.
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    struct Caption {
        const char *name;
        const char *text;
        int points;
        std::uint32_t colour;
        int left, top, width, height; // twips
    };
    // Label1 and Label3 have negative left edges, so their boxes start beyond the window's left
    // side; the text is centred in each box.
    const Caption captions[] = {
        {"Label1", "LOADING DATA...", 72, 0xFFFF80, -960, 1920, 18255, 2535},
        {"Label2", " Showing Print Form !!!", 48, 0xFFFF00, 1200, 3960, 18255, 3735},
        {"Label3", "please...", 72, 0xC0C000, -5160, 5160, 17175, 2535},
        {"Label4", "a few seconds", 48, 0x808000, 0, 6840, 18255, 3735},
    };
    for (const Caption &c : captions) {
        auto *l = new QLabel(QString::fromLatin1(c.text), this);
        l->setObjectName(QString::fromLatin1(c.name));
        l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        l->setAutoFillBackground(false);
        // Translucent, so the emblem painted by the window shows behind the text.
        l->setAttribute(Qt::WA_TranslucentBackground);
        QFont f(QStringLiteral("Snap ITC"), c.points);
        // Where the named font is missing, the hint steers the choice of a substitute.
        f.setStyleHint(QFont::Decorative);
        l->setFont(f);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, oleToColor(c.colour));
        l->setPalette(lp);
        // All four values are twips and go through twipsToPixels.
        l->setGeometry(twipsToPixels(c.left), twipsToPixels(c.top), twipsToPixels(c.width), twipsToPixels(c.height));
    }
}

void LoadingNotice::paintEvent(QPaintEvent *)
{
    // Counted before painting, on every paint event.
    ++m_paintCount;
    QPainter p(this);
    drawEmblem(p, QRectF(0, 0, kPictureWidth, kPictureHeight));
}
