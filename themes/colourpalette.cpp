/*
 * Holds the five main window palettes and spreads one of them onto the design window's panes.
 * paletteApply turns the OLE values into colours, finds each target control by object name under
 * the pane pointers of PaletteTargets, and recolours it; canvas, grips and the two grids go
 * through optional callbacks instead when those are set. setBackColour and setForeColour also
 * store the colour as a widget property, which backColour and foreColour read back. A null pane or
 * a name that is not found is skipped, and every write depends only on the palette, so applying
 * one twice gives the same result.
 */
#include "themes/colourpalette.h"

#include "platform/olecolor.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QWidget>

const ColourPalette &mainWindowPalette(int n)
{
    static const ColourPalette palettes[5] = {
        {0x80FF80, 0xC0FFC0, 0x80FF80, 0x008000, 0x008000, 0x008000, 0x008000, 0x00FF00}, // green
        {0xFF8080, 0xFFFFC0, 0xFFFF80, 0xFF8080, 0xFF8080, 0xFF8080, 0xFF8080, 0xFF0000, true}, // blue
        {0x80C0FF, 0xC0E0FF, 0x80C0FF, 0x0080FF, 0x0080FF, 0x0080FF, 0x0080FF, 0x0040C0}, // orange
        {0x00C0C0, 0xC0FFFF, 0x80FFFF, 0x00C0C0, 0x00C0C0, 0x00C0C0, 0x00C0C0, 0x00FFFF}, // yellow
        {0xFF80FF, 0xFFC0FF, 0xFF80FF, 0xFF80FF, 0xFF80FF, 0xFF80FF, 0xFF80FF, 0xFF00FF}, // pink
    };
    // n is clamped to 1..5, so 0 gives green and 6 gives pink. Only the blue row passes a ninth
    // value, true, which the tests show keeps the properties pane background.
    return palettes[qBound(1, n, 5) - 1];
}

void setBackColour(QWidget *w, const QColor &c)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, c);
    pal.setColor(QPalette::Button, c);
    // Item views paint their cells with Base, so they need that role too for the colour to show.
    if (qobject_cast<QAbstractItemView *>(w))
        pal.setColor(QPalette::Base, c);
    w->setPalette(pal);
    // Autofill is what makes a plain widget draw its Window colour at all.
    w->setAutoFillBackground(true);
    // backColour reads this property, not the palette, so a colour set by other means is not
    // reported.
    w->setProperty("backColour", c);
}

void setForeColour(QWidget *w, const QColor &c)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::ButtonText, c);
    pal.setColor(QPalette::Text, c);
    w->setPalette(pal);
    w->setProperty("foreColour", c);
}

QColor backColour(const QWidget *w)
{
    // A widget never coloured through setBackColour gives an invalid QColor.
    return w ? w->property("backColour").value<QColor>() : QColor();
}

QColor foreColour(const QWidget *w)
{
    return w ? w->property("foreColour").value<QColor>() : QColor();
}

namespace {
QWidget *child(QWidget *pane, const char *name)
{
    // findChild searches all descendants, not only direct children; a null pane gives null, which
    // every setter here ignores.
    return pane ? pane->findChild<QWidget *>(QString::fromLatin1(name)) : nullptr;
}

// A second colour of a grid or of the property panel: the selection and the header.
void setAccent(QWidget *w, const QColor &c)
{
    if (!w)
        return;
    QPalette pal = w->palette();
    pal.setColor(QPalette::Highlight, c);
    pal.setColor(QPalette::AlternateBase, c);
    w->setPalette(pal);
    w->setProperty("accentColour", c);
}
} // namespace

void paletteApply(const ColourPalette &p, const PaletteTargets &t)
{
    const QColor pane = oleToColor(p.paneColour);
    const QColor accent = oleToColor(p.accentColour);
    const QColor title = oleToColor(p.titleTextColour);

    // The canvas: its background, then an empty picture so it redraws grid and corners.
    if (t.setCanvasColour)
        t.setCanvasColour(oleToColor(p.canvasColour));

    // Pane colour.
    setBackColour(t.layoutPane, pane);
    setBackColour(t.toolPane, pane);
    // Frame1 in the tool pane and every button anywhere inside it take the pane colour too.
    if (QWidget *frame = child(t.toolPane, "Frame1")) {
        setBackColour(frame, pane);
        for (auto *b : frame->findChildren<QAbstractButton *>())
            setBackColour(b, pane);
    }
    setBackColour(t.projectPane, pane);
    // This guard covers only the properties pane widget itself; its Frame1 and Frame2 children are
    // recoloured just below either way.
    if (!p.keepsPropertiesPaneBack)
        setBackColour(t.propertiesPane, pane);
    setBackColour(child(t.projectPane, "Label1"), pane);
    setBackColour(child(t.projectPane, "Frame2"), pane);
    setBackColour(child(t.projectPane, "Frame3"), pane);
    // With a grid callback, Grid1 is left alone and the callback gets both colours; without one,
    // Grid1 takes pane as its background and accent as its selection.
    if (!t.setGridColours)
        setBackColour(child(t.projectPane, "Grid1"), pane);
    setBackColour(child(t.propertiesPane, "Frame2"), pane);
    setBackColour(child(t.propertiesPane, "Frame1"), pane);
    if (!t.setPropertyGridColours)
        setBackColour(child(t.propertiesPane, "PropertyGrid1"), pane);

    // Accent colour.
    for (const char *name : {"PushButton2", "PushButton3", "PushButton4", "PushButton5", "PushButton6", "PushButton7"})
        setBackColour(child(t.projectPane, name), accent);
    if (t.setGridColours)
        t.setGridColours(pane, accent);
    else
        setAccent(child(t.projectPane, "Grid1"), accent);
    // The properties pane's Label1 takes accent as its background, and its text gets the title
    // colour below.
    setBackColour(child(t.propertiesPane, "Label1"), accent);
    if (t.setPropertyGridColours)
        t.setPropertyGridColours(pane, accent);
    else
        setAccent(child(t.propertiesPane, "PropertyGrid1"), accent);

    // Caption texts, catalogue caption first.
    setForeColour(child(t.propertiesPane, "Label1"), title);
    setForeColour(child(t.projectPane, "Label1"), title);

    // Marker box behind the sheet loader button.
    setBackColour(child(t.projectPane, "Label2"), oleToColor(p.markerColour));

    // Search button.
    setBackColour(child(t.propertiesPane, "PushButton1"), oleToColor(p.searchButtonColour));

    // Catalogue list text, only when the palette carries one.
    if (p.listTextColour)
        setForeColour(child(t.propertiesPane, "List1"), oleToColor(*p.listTextColour));

    // Grips.
    if (t.setGripColour)
        t.setGripColour(oleToColor(p.gripColour));
}
