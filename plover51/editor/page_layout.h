#pragma once
// How a printed source falls onto pages: the body's place on the page from
// the margins, the characters per row and rows per page from the font, and
// where each page starts. Plain numbers in printer pixels, so the printed
// pages and the print preview agree and a table of cases tests them.

#include <span>
#include <vector>

namespace plover51 {

// Margins in tenths of an inch, 0 to 10.
struct PrintMargins {
    int left = 5;
    int right = 5;
    int top = 5;
    int bottom = 5;
    friend bool operator==(const PrintMargins &, const PrintMargins &) = default;
};

struct PrintDevice {
    int width = 0;  // the printable area, in pixels
    int height = 0;
    int dpiX = 0;
    int dpiY = 0;
};

struct PageLayout {
    // The page narrowed by the margins.
    int bodyLeft = 0;
    int bodyTop = 0;
    int bodyWidth = 0;
    int bodyHeight = 0;
    int lineHeight = 0;    // h: text height and leading
    int headerHeight = 0;  // h + 2 * (h / 4), or 0 without a header
    int footerHeight = 0;  // the same for the footer
    int columns = 1;       // characters in a row
    int rowsPerPage = 1;   // rows between header and footer
};

// Horizontal margins convert with the horizontal resolution, vertical ones
// with the vertical; columns count in the width between the margins.
// Never fewer than one column or one row, however small the page.
PageLayout LayoutPage(const PrintDevice &device, const PrintMargins &margins, int lineHeight, int charWidth,
                      bool header, bool footer);

// The lines a selection prints, first and last (0-based, both included),
// from its start line and its end's line and column: a selection that
// ends at the start of a line holds nothing of that line.
struct LineRange {
    int first = 0;
    int last = 0;
    friend bool operator==(const LineRange &, const LineRange &) = default;
};
LineRange SelectedLines(int fromLine, int toLine, int toColumn);

// The rows a line of that many characters (line end not counted) takes.
int RowsOfLine(int length, int columns);

struct PageStart {
    int line = 0;  // index into the printed lines
    int row = 0;   // the first row of that line on the page: 0 but for a
                   // line longer than a whole page
    friend bool operator==(const PageStart &, const PageStart &) = default;
};

// The pages of lines of these lengths: a line whose rows do not fit in
// what is left of a page starts the next; a full page ends before the next
// line; a line longer than a page runs on over as many pages as it needs.
// No lines still make one (empty) page.
std::vector<PageStart> PaginateLines(std::span<const int> lengths, int columns, int rowsPerPage);

}  // namespace plover51
