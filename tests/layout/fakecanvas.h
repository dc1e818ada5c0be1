#pragma once
// A canvas of plain numbers for the layout tests: it records the order of the size and
// place writes and reports scale factors against a reference size, as the real canvas does
// once it has been shown.
#include "layout/layoutcanvas.h"

#include <QStringList>

class FakeCanvas : public LayoutCanvas
{
public:
    float height = 3231.0f, width = 5953.0f, top = 0, left = 0;
    float innerHeight = 9000.0f, innerWidth = 15000.0f;
    float referenceHeight = 0, referenceWidth = 0; // 0 until "shown"
    QStringList log;
    int scrollRefreshes = 0;

    float heightTwips() const override { return height; }
    float widthTwips() const override { return width; }
    void setHeightTwips(float t) override { height = t; log << QStringLiteral("height"); }
    void setWidthTwips(float t) override { width = t; log << QStringLiteral("width"); }
    float topTwips() const override { return top; }
    float leftTwips() const override { return left; }
    void setTopTwips(float t) override { top = t; log << QStringLiteral("top"); }
    void setLeftTwips(float t) override { left = t; log << QStringLiteral("left"); }
    float containerInnerHeightTwips() const override { return innerHeight; }
    float containerInnerWidthTwips() const override { return innerWidth; }
    float scaleFactorWidth() const override { return referenceWidth == 0 ? 1.0f : width / referenceWidth; }
    float scaleFactorHeight() const override { return referenceHeight == 0 ? 1.0f : height / referenceHeight; }
    float scaleFactorWidthAt(float t) const override { return referenceWidth == 0 ? 1.0f : t / referenceWidth; }
    float scaleFactorHeightAt(float t) const override { return referenceHeight == 0 ? 1.0f : t / referenceHeight; }
    void refreshScrollRanges() override { ++scrollRefreshes; }

    void markShown()
    {
        referenceHeight = height;
        referenceWidth = width;
    }
};
