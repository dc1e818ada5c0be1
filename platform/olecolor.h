#pragma once
// Colours are kept as the program's files and palettes write them: 0x00BBGGRR, red in the
// low byte; 0x80000000 plus an index stands for a system colour.
#include <QColor>
#include <cstdint>

QColor oleToColor(std::uint32_t ole);
std::uint32_t colorToOle(const QColor &colour);
