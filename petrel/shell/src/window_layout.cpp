/*
 * Computes window rectangles and turns placements into profile text and back. Each pair of format
 * and parse functions shares one field order, which must change on both sides together or stored
 * placements are read into the wrong edges.
 */
#include "petrel/shell/window_layout.h"

#include "petrel/shell/shell_helpers.h"

#include <algorithm>

namespace petrel {

// The result points into the constant table, so the caller does not own it; an unknown id gives
// null.
const WindowKind *FindWindowKind(int templateId)
{
    for (const WindowKind &k : kWindowKinds)
        if (k.templateId == templateId)
            return &k;
    return nullptr;
}

std::optional<WindowRect> ArrangedRect(int templateId, const FrameMetrics &frame, const WindowRect &client)
{
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    // The frame's own borders, so that neighbours meet edge to edge; the
    // bottom keeps room for two captions (minimised windows).
    const int bx = frame.windowWidth - frame.clientWidth - 2;
    const int by = 2 * (frame.windowHeight - frame.clientHeight);
    // For a client area of 1000 by 800 at 0,0 and a frame 10 wider and 30 higher than its view, bx
    // is 8 and by is 60. X is then 793 and Y 581, so sources take 0,0 to 793,581 and output 0,581
    // to 793,742.
    const int X = R - (R - L) / 5 - bx + 1;
    const int Y = B - (B - T) / 5 - by + 1;
    const int H = (B - T) / 2;
    switch (templateId) {
    case kind::Source: return WindowRect{L, T, X, Y};
    case kind::Output: return WindowRect{L, Y, X, B - by + 2};
    case kind::Registers: return WindowRect{X, T, R - bx + 2, B - H - by + 2};
    case kind::Watch: return WindowRect{X, H + T - by + 1, R - bx + 2, B - by + 2};
    default: return std::nullopt;
    }
}

WindowRect KeepOnScreen(WindowRect rect, int screenWidth, int screenHeight)
{
    // Negative edges go first, so the far edges are tested on the moved rectangle. A span from -20
    // to 300 becomes 0 to 320.
    if (rect.left < 0) {
        rect.right -= rect.left;
        rect.left = 0;
    }
    if (rect.top < 0) {
        rect.bottom -= rect.top;
        rect.top = 0;
    }
    if (rect.right > screenWidth) {
        // On a screen 1024 wide, 900 to 1100 moves to 824 to 1024, while 0 to 1200 cannot move
        // left and is cut to 0 to 1024.
        rect.left = std::max(0, rect.left - (rect.right - screenWidth));
        rect.right = screenWidth;
    }
    if (rect.bottom > screenHeight) {
        rect.top = std::max(0, rect.top - (rect.bottom - screenHeight));
        rect.bottom = screenHeight;
    }
    return rect;
}

std::string FormatMainFramePlacement(bool zoomed, const MainFramePlacement &p)
{
    std::string text = std::to_string(zoomed ? 1 : 0);
    for (int field : {p.flags, p.showCommand, p.minX, p.minY, p.maxX, p.maxY, p.normal.left, p.normal.top,
                      p.normal.right, p.normal.bottom})
        text += ", " + std::to_string(field);
    return text;
}

MainFramePlacement ApplyMainFramePlacement(std::string_view text, MainFramePlacement current)
{
    TakeField(text, ',');  // the zoomed flag: start-up reads its own value
    for (int *field : {&current.flags, &current.showCommand, &current.minX, &current.minY, &current.maxX, &current.maxY,
                       &current.normal.left, &current.normal.top, &current.normal.right, &current.normal.bottom})
        *field = TakeIntField(text, *field);
    return current;
}

std::string FormatChildPlacement(const WindowRect &rect)
{
    return std::to_string(rect.top) + "," + std::to_string(rect.left) + "," + std::to_string(rect.bottom) + "," +
        std::to_string(rect.right);
}

WindowRect ParseChildPlacement(std::string_view text)
{
    WindowRect rect;
    // Separate statements fix the reading order, since each call consumes a field; top comes
    // before left, unlike in the struct.
    rect.top = TakeIntField(text, 0);
    rect.left = TakeIntField(text, 0);
    rect.bottom = TakeIntField(text, 0);
    rect.right = TakeIntField(text, 0);
    return rect;
}

}  // namespace petrel
