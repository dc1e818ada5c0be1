#pragma once
// The screen's fixed scale: 15 twips per pixel (96 dots per inch), whatever the display says,
// so that a label drawn at real size has the same pixels everywhere.
inline constexpr double twipsPerPixel = 15.0;
