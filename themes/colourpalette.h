#pragma once
// A colour palette recolours the canvas, the four panes and the grips in one step.
#include <QColor>
#include <cstdint>
#include <functional>
#include <optional>

class QWidget;

struct ColourPalette {
    std::uint32_t canvasColour;
    std::uint32_t paneColour;
    std::uint32_t accentColour;
    std::uint32_t titleTextColour;
    std::uint32_t markerColour;
    std::uint32_t searchButtonColour;
    std::optional<std::uint32_t> listTextColour;
    std::uint32_t gripColour;
    // The blue palette of the main window leaves the properties pane's own background as it was.
    bool keepsPropertiesPaneBack = false;
};

// The five palettes of the main window, 1 (start, green) … 5 (pink); n is 1 … 5.
const ColourPalette &mainWindowPalette(int n);

// What a palette writes into. Panes are found by their controls' names, so any of them may be
// missing (a test with only some panes); the canvas and the grips are reached through setters.
struct PaletteTargets {
    QWidget *layoutPane = nullptr;    // "Dimensions Labels"
    QWidget *toolPane = nullptr;      // "Tools"
    QWidget *projectPane = nullptr;   // "Calc"
    QWidget *propertiesPane = nullptr;// "Properties"
    std::function<void(const QColor &)> setCanvasColour; // also clears the canvas picture
    std::function<void(const QColor &)> setGripColour;
    // The data grid's cells take the pane colour; its background, headings and lines the accent.
    std::function<void(const QColor &pane, const QColor &accent)> setGridColours;
    // The property panel: one pane colour and two accent colours.
    std::function<void(const QColor &pane, const QColor &accent)> setPropertyGridColours;
};

void paletteApply(const ColourPalette &palette, const PaletteTargets &targets);

// Background and text colours as the palettes set them; tests read them back.
void setBackColour(QWidget *w, const QColor &c);
void setForeColour(QWidget *w, const QColor &c);
QColor backColour(const QWidget *w);
QColor foreColour(const QWidget *w);
