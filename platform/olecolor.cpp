#include "platform/olecolor.h"

#include <QGuiApplication>
#include <QPalette>

QColor oleToColor(std::uint32_t ole)
{
    if (ole & 0x80000000u) {
        // System colours: the few the program uses map onto the application palette.
        const QPalette pal = QGuiApplication::palette();
        switch (ole & 0xFFu) {
        case 4: return pal.color(QPalette::Window);      // menu
        case 5: return pal.color(QPalette::Base);        // window
        case 8: return pal.color(QPalette::WindowText);  // window text
        case 15: return pal.color(QPalette::Button);     // button face
        case 18: return pal.color(QPalette::ButtonText); // button text
        default: return pal.color(QPalette::Window);
        }
    }
    return QColor(int(ole & 0xFFu), int((ole >> 8) & 0xFFu), int((ole >> 16) & 0xFFu));
}

std::uint32_t colorToOle(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}
