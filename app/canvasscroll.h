#pragma once
// The canvas's two hidden scroll bars: their ranges follow the canvas size and, when a new
// range leaves the value outside, the value moves to the nearer end and the canvas moves
// with it. Values are 32-bit so that very large canvases cannot overflow.
#include <cstdint>
#include <functional>

struct HiddenScrollBar {
    std::int32_t min = 0;
    std::int32_t max = 0;
    std::int32_t value = 0;
    std::int32_t smallChange = 5;
    std::int32_t largeChange = 10;

    // Setting an end may leave the value outside [min, max] (either order): it then
    // moves to the nearer end. Returns true when the value moved.
    bool setMin(std::int32_t v);
    bool setMax(std::int32_t v);

private:
    bool clamp();
};

class CanvasScrollModel
{
public:
    static constexpr int kHorizontalOffsetTwips = 3000;
    static constexpr int kVerticalOffsetTwips = 1200;

    HiddenScrollBar hsEdit;
    HiddenScrollBar vsEdit;

    // Called with the new canvas Left (horizontal) or Top when a bar's value moved.
    std::function<void(bool horizontal, double positionTwips)> moveCanvas;

    // Canvas height/width and the container's outer height/width, all in twips.
    void setCanvasScrollRanges(double canvasHeight, double canvasWidth, double containerHeight, double containerWidth);

private:
    void applyRange(HiddenScrollBar &bar, double size, bool horizontal);
    void applyCanvasScroll(bool horizontal);
};
