// How wide the side pane groups open, for every window width from too narrow for anything to
// far wider than all of it needs.
#include "app/sidepanegroups.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>

TEST(SidePaneGroups, TheGroupsTakeWhatTheyNeedAndGiveWayOnlyToTheCanvasUpToTheirHandedWidths)
{
    struct Case {
        SidePaneGroup left, right;
    };
    // The main window's groups as they stand, groups needing nothing above their handed
    // widths (a form narrower than that opens at the handed width), and both needing more.
    const Case cases[] = {
        {{125, 125}, {200, 366}},
        {{125, 90}, {200, 150}},
        {{100, 180}, {200, 420}},
    };
    const int canvas = 399, separators = 8;
    for (Case c : cases) {
        c.left.neededWidth = std::max(c.left.neededWidth, c.left.handedWidth);
        c.right.neededWidth = std::max(c.right.neededWidth, c.right.handedWidth);
        const int all = c.left.neededWidth + c.right.neededWidth + canvas + separators;
        const int handed = c.left.handedWidth + c.right.handedWidth + canvas + separators;
        SidePaneWidths before{};
        for (int window = 300; window <= 2000; ++window) {
            const SidePaneWidths w = openingSidePaneWidths(window, c.left, c.right, canvas, separators);
            const std::string at = std::to_string(window) + " wide, right needs " + std::to_string(c.right.neededWidth);
            // Never narrower than handed, never wider than needed, never narrower in a wider window.
            EXPECT_GE(w.left, c.left.handedWidth) << at;
            EXPECT_GE(w.right, c.right.handedWidth) << at;
            EXPECT_LE(w.left, c.left.neededWidth) << at;
            EXPECT_LE(w.right, c.right.neededWidth) << at;
            EXPECT_GE(w.left, before.left) << at;
            EXPECT_GE(w.right, before.right) << at;
            before = w;
            if (window >= all) {
                EXPECT_EQ(w, (SidePaneWidths{c.left.neededWidth, c.right.neededWidth})) << at;
            } else if (window >= handed) {
                // The canvas area keeps exactly the label's width; the groups share the rest.
                EXPECT_EQ(w.left + w.right + canvas + separators, window) << at;
            } else {
                EXPECT_EQ(w, (SidePaneWidths{c.left.handedWidth, c.right.handedWidth})) << at;
            }
        }
    }
    // In between, each gives up in proportion to what it would take above its handed width.
    EXPECT_EQ(openingSidePaneWidths(800, {100, 180}, {200, 420}, canvas, separators), (SidePaneWidths{124, 269}));
}
