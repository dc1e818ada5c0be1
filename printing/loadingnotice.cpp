#include "printing/loadingnotice.h"

#include "platform/olecolor.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

LoadingNotice::LoadingNotice(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    setObjectName(QStringLiteral("Form9"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto *col = new QVBoxLayout(this);
    col->addStretch(1);
    struct Caption { const char *name; const char *text; int points; std::uint32_t colour; };
    const Caption captions[] = {
        {"Label1", "LOADING DATA...", 72, 0xFFFF80},
        {"Label2", " Showing Print Form !!!", 48, 0xFFFF00},
        {"Label3", "please...", 72, 0xC0C000},
        {"Label4", "a few seconds", 48, 0x808000},
    };
    for (const Caption &c : captions) {
        auto *l = new QLabel(QString::fromLatin1(c.text), this);
        l->setObjectName(QString::fromLatin1(c.name));
        l->setAlignment(Qt::AlignCenter);
        QFont f(QStringLiteral("Snap ITC"), c.points);
        f.setStyleHint(QFont::Decorative);
        l->setFont(f);
        QPalette lp = l->palette();
        lp.setColor(QPalette::WindowText, oleToColor(c.colour));
        l->setPalette(lp);
        col->addWidget(l);
    }
    col->addStretch(1);
}

void LoadingNotice::paintEvent(QPaintEvent *)
{
    // Our emblem behind the captions: a ring joined by spokes to smaller rings.
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = rect().center();
    const double r = std::min(width(), height()) * 0.28;
    QPen pen(QColor(0x1e, 0x2a, 0x6e, 60), std::max(4.0, r / 12));
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < 6; ++i) {
        const double a = i * 3.14159265358979 / 3;
        const QPointF end(c.x() + 1.6 * r * std::cos(a), c.y() + 1.6 * r * std::sin(a));
        p.drawLine(c + (end - c) * 0.62, end);
        p.drawEllipse(end, r / 4, r / 4);
    }
    p.drawEllipse(c, r, r);
}
