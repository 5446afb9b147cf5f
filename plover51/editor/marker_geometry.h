#pragma once
// The line marks of the source views: bits of a line's flag word, their
// colours and where each is drawn in the margin cell of its line. Plain
// geometry, so a table of cases checks it.

#include "plover51/editor/editor_settings.h"

#include <array>

namespace plover51 {

enum MarkerFlag : int {
    BookmarkFlag = 0x04,
    ExecutionFlag = 0x08,
    BuildErrorFlag = 0x10,
    BreakpointFlag = 0x20,
    FindFlag = 0x40,
};

// Every mark, in the order they are drawn: the rounded marks overlap from
// the top down, the execution arrow comes last.
inline constexpr std::array<MarkerFlag, 5> MarkerDrawOrder = {FindFlag, BuildErrorFlag, BreakpointFlag, BookmarkFlag,
                                                              ExecutionFlag};

Rgb MarkerColour(MarkerFlag flag);
// The editor's marker number of a flag: numbers rise in drawing order, as
// the editor draws the higher numbers on top.
int MarkerNumber(MarkerFlag flag);
// The flag word of a line from the editor's mask of marker numbers.
int FlagsOfMarkerMask(unsigned mask);

struct MarkerPoint {
    int x;
    int y;
    friend bool operator==(const MarkerPoint &, const MarkerPoint &) = default;
};

// A rounded rectangle from (left, top) to (right, bottom) with the corner
// ellipse's width and height.
struct MarkerRoundRect {
    int left, top, right, bottom;
    int ellipseWidth, ellipseHeight;
    friend bool operator==(const MarkerRoundRect &, const MarkerRoundRect &) = default;
};

// The rounded mark of a flag (not the execution point) in the line's cell
// from top to bottom, for the marker size s (the line height). The marks
// overlap from the top down, each a step lower than the one before, and the
// lowest still ends inside the cell: an s by s square, from 0 to s - 1.
MarkerRoundRect MarkerRect(MarkerFlag flag, int top, int bottom, int s);
// The execution arrow, pointing right, inside the s by s square. It has a
// margin column of its own beside the rounded marks, so a breakpoint and
// the execution point on one line both show whole.
std::array<MarkerPoint, 7> ExecutionArrow(int top, int bottom, int s);

}  // namespace plover51
