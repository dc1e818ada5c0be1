#pragma once
// How wide the docked pane groups beside the canvas open: the tool group on the left, the
// "Help"/"Properties" group on the right.
//
// Each group opens as wide as the widest form of its panes needs, so that nothing in it is
// cut, as long as the canvas area keeps room for the label at 100 %. In a window too narrow
// for that, the groups give up what they hold above the widths the panes are handed (their
// forms scroll), each in proportion to what it holds above that width; below those widths
// the canvas area gives way.

struct SidePaneGroup {
    int handedWidth = 0; // the width the docking hands the group's panes (the smallest)
    int neededWidth = 0; // what the group's widest pane form needs, at least handedWidth
};

struct SidePaneWidths {
    int left = 0;
    int right = 0;
    bool operator==(const SidePaneWidths &) const = default;
};

// `windowWidth` is the main window's width, `canvasAreaWidth` the width of the canvas area
// that shows the whole label at 100 %, `separators` what the splitters between the groups
// and the canvas area take together.
SidePaneWidths openingSidePaneWidths(int windowWidth, const SidePaneGroup &left, const SidePaneGroup &right,
                                     int canvasAreaWidth, int separators);
