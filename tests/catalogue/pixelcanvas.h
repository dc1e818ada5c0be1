/*
 * A canvas test double that keeps size, place and scale factors in twips but derives the factors
 * from whole pixels. markShown stores the rounded pixel size as the reference, and each later
 * resize or "At" query divides a pixel size by it. Before markShown the references are 0, so
 * resizes leave the factors at 1.
 */
#pragma once
#include "layout/layoutcanvas.h"
#include "platform/numberformat.h"

// A canvas measured in whole screen pixels, as the real one is: its factors are ratios of
// its pixel size to the pixel size it had when first shown.
class PixelCanvas : public LayoutCanvas
{
public:
    float h = 0, w = 0, top = 0, left = 0;
    float refH = 0, refW = 0;
    float fW = 1, fH = 1;
    int resizes = 0;

    // Twips over 15, rounded half to even: 337.5 twips is 22.5 pixels and gives 22.
    static float pixels(float twips) { return float(numfmt::roundHalfEven(twips / 15.0)); }
    float heightTwips() const override { return h; }
    float widthTwips() const override { return w; }
    void setHeightTwips(float t) override { resize(t, w); }
    void setWidthTwips(float t) override { resize(h, t); }
    float topTwips() const override { return top; }
    float leftTwips() const override { return left; }
    void setTopTwips(float t) override { top = t; }
    void setLeftTwips(float t) override { left = t; }
    float containerInnerHeightTwips() const override { return 9000; }
    float containerInnerWidthTwips() const override { return 15000; }
    float scaleFactorWidth() const override { return fW; }
    float scaleFactorHeight() const override { return fH; }
    float scaleFactorWidthAt(float t) const override { return refW >= 1 ? pixels(t) / refW : fW; }
    float scaleFactorHeightAt(float t) const override { return refW >= 1 ? pixels(t) / refH : fH; }
    void markShown()
    {
        refH = pixels(h);
        refW = pixels(w);
    }

private:
    void resize(float nh, float nw)
    {
        // An unchanged size returns here, so resizes counts only real changes.
        if (nh == h && nw == w)
            return;
        h = nh;
        w = nw;
        ++resizes;
        if (refW >= 1) {
            fW = pixels(w) / refW;
            fH = pixels(h) / refH;
        }
    }
};
