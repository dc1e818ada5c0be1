#include "platform/olecolor.h"

QColor oleToColor(std::uint32_t ole)
{
    if (ole & 0x80000000u) {
        // A system colour, by its index in the low byte. Labels must print the same on every
        // desktop, so each stands for the classic light scheme's colour, not the current theme's.
        switch (ole & 0xFFu) {
        case 0x00: return QColor(200, 200, 200); // scroll bar
        case 0x01: return QColor(0, 0, 0);       // desktop
        case 0x04: return QColor(240, 240, 240); // menu
        case 0x05: return QColor(255, 255, 255); // window
        case 0x07: return QColor(0, 0, 0);       // menu text
        case 0x08: return QColor(0, 0, 0);       // window text
        case 0x0C: return QColor(171, 171, 171); // application workspace
        case 0x0D: return QColor(0, 120, 215);   // highlight
        case 0x0E: return QColor(255, 255, 255); // highlight text
        case 0x0F: return QColor(240, 240, 240); // button face
        case 0x10: return QColor(160, 160, 160); // button shadow
        case 0x11: return QColor(109, 109, 109); // grey text
        case 0x12: return QColor(0, 0, 0);       // button text
        case 0x14: return QColor(255, 255, 255); // button highlight
        case 0x17: return QColor(0, 0, 0);       // tooltip text
        case 0x18: return QColor(255, 255, 225); // tooltip background
        default: return QColor(240, 240, 240);
        }
    }
    return QColor(int(ole & 0xFFu), int((ole >> 8) & 0xFFu), int((ole >> 16) & 0xFFu));
}

std::uint32_t colorToOle(const QColor &colour)
{
    const QColor c = colour.toRgb();
    return std::uint32_t(c.red()) | (std::uint32_t(c.green()) << 8) | (std::uint32_t(c.blue()) << 16);
}
