#pragma once
// What the sheet layout, the design zoom and the object rescaler need of the design
// canvas: its size and place in twips (single precision), the inner size of the container
// that centres it, and the scale factors it reports after a resize. The canvas adapter
// implements it over the real canvas; tests implement it over plain numbers.
class LayoutCanvas
{
public:
    virtual ~LayoutCanvas() = default;

    virtual float heightTwips() const = 0;
    virtual float widthTwips() const = 0;
    // A size change runs the canvas's own resize handling before it returns (new scale
    // factors, scroll ranges, corners and grid).
    virtual void setHeightTwips(float twips) = 0;
    virtual void setWidthTwips(float twips) = 0;

    virtual float topTwips() const = 0;
    virtual float leftTwips() const = 0;
    virtual void setTopTwips(float twips) = 0;
    virtual void setLeftTwips(float twips) = 0;

    // Inner size of the canvas's container (its scale height and width), in twips.
    virtual float containerInnerHeightTwips() const = 0;
    virtual float containerInnerWidthTwips() const = 0;

    // How large the canvas is now against its size when it was last shown.
    virtual float scaleFactorWidth() const = 0;
    virtual float scaleFactorHeight() const = 0;
    // The factors it would report at another size (twips), whatever size it has now,
    // worked out as its resize works them out.
    virtual float scaleFactorWidthAt(float twips) const = 0;
    virtual float scaleFactorHeightAt(float twips) const = 0;

    // Sets the hidden scroll ranges from the canvas's current size again.
    virtual void refreshScrollRanges() {}
};
