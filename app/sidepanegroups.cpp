#include "app/sidepanegroups.h"

#include <algorithm>

SidePaneWidths openingSidePaneWidths(int windowWidth, const SidePaneGroup &left, const SidePaneGroup &right,
                                     int canvasAreaWidth, int separators)
{
    const int leftNeed = std::max(left.neededWidth, left.handedWidth);
    const int rightNeed = std::max(right.neededWidth, right.handedWidth);
    const int room = windowWidth - canvasAreaWidth - separators;
    if (room >= leftNeed + rightNeed)
        return {leftNeed, rightNeed};
    const int handed = left.handedWidth + right.handedWidth;
    if (room <= handed)
        return {left.handedWidth, right.handedWidth};
    // What is left above the handed widths is shared in proportion to what each group would
    // take above its handed width.
    const long long spare = room - handed;
    const long long leftWants = leftNeed - left.handedWidth;
    const long long rightWants = rightNeed - right.handedWidth;
    const int leftGets = int(spare * leftWants / (leftWants + rightWants));
    return {left.handedWidth + leftGets, right.handedWidth + int(spare) - leftGets};
}
