/*
 * Turns a line's flag into the colour, marker number and pixel shape of its mark. The place of a
 * flag in MarkerDrawOrder gives its number, from 1 up, and FlagsOfMarkerMask turns a mask of those
 * numbers back into flags. The shapes depend on the cell's top and bottom and the size s alone,
 * with no state kept between calls.
 */
#include "plover51/editor/marker_geometry.h"

#include <algorithm>

namespace plover51 {

namespace {

struct RoundMark {
    MarkerFlag flag;
    int ellipseWidth;
    int ellipseHeight;
    int steps;  // how many steps below the first
};

constexpr RoundMark RoundMarks[] = {
    {FindFlag, 3, 12, 0},
    {BuildErrorFlag, 6, 9, 1},
    {BreakpointFlag, 9, 6, 2},
    {BookmarkFlag, 12, 3, 3},
};
constexpr int LastStep = 3;

// An eighth of the size, a pixel at least where four marks stepped down by
// it still fit: each keeps a visible edge.
int stepOf(int s) { return s >= 8 ? s / 8 : s >= 5 ? 1 : 0; }

}  // namespace

Rgb MarkerColour(MarkerFlag flag)
{
    switch (flag) {
    case FindFlag: return {0, 255, 0};
    case BuildErrorFlag: return {255, 0, 0};
    case BreakpointFlag: return {128, 255, 255};
    case BookmarkFlag: return {0, 0, 255};
    case ExecutionFlag: return {255, 255, 0};
    }
    return {};
}

int MarkerNumber(MarkerFlag flag)
{
    for (std::size_t i = 0; i < MarkerDrawOrder.size(); ++i)
        if (MarkerDrawOrder[i] == flag)
            return static_cast<int>(i) + 1;
    return 0;
}

int FlagsOfMarkerMask(unsigned mask)
{
    int flags = 0;
    // Mask 0x18 has bits 3 and 4 set, the breakpoint and the bookmark, and gives 0x20 | 0x04 =
    // 0x24.
    for (MarkerFlag flag : MarkerDrawOrder)
        if ((mask & (1u << MarkerNumber(flag))) != 0)
            flags |= flag;
    return flags;
}

MarkerRoundRect MarkerRect(MarkerFlag flag, int top, int bottom, int s)
{
    const int step = stepOf(s);
    // With s = 16 the step is 2 and the height 15 - 6 = 9, so the bookmark, three steps down, ends
    // at 6 + 9 = 15, the square's last pixel.
    const int height = std::max(1, s - 1 - LastStep * step);
    for (const RoundMark &mark : RoundMarks) {
        if (mark.flag != flag)
            continue;
        const int y = top + (bottom - top) / 2 - s / 2 + mark.steps * step;
        return {0, y, s - 1, y + height, mark.ellipseWidth, mark.ellipseHeight};
    }
    return {};
}

std::array<MarkerPoint, 7> ExecutionArrow(int top, int bottom, int s)
{
    const int y0 = top + (bottom - top) / 2 - s / 2;
    const int y1 = y0 + s - 1;
    const int d = (y1 - y0) / 3;
    const int h = s / 2;
    return {{{0, y0 + d}, {h, y0 + d}, {h, y0}, {s - 1, y0 + (y1 - y0) / 2}, {h, y1}, {h, y1 - d}, {0, y1 - d}}};
}

}  // namespace plover51
