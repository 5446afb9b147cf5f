/*
 * Works out the printed page in device pixels, then splits source lines into rows and rows into
 * pages. LayoutPage yields the columns and rows per page that PaginateLines takes, and RowsOfLine
 * wraps a line at the column count. Line height, character width and columns are raised to at
 * least 1 before they divide, so a zero size still gives a result.
 */
#include "plover51/editor/page_layout.h"

#include <algorithm>

namespace plover51 {

PageLayout LayoutPage(const PrintDevice &device, const PrintMargins &margins, int lineHeight, int charWidth,
                      bool header, bool footer)
{
    PageLayout layout;
    layout.lineHeight = std::max(1, lineHeight);
    const int h = layout.lineHeight;
    // Multiplies before dividing, so fractions of an inch survive: 5 tenths at 600 dpi are 300
    // pixels.
    const auto across = [&](int tenths) { return tenths * device.dpiX / 10; };
    const auto down = [&](int tenths) { return tenths * device.dpiY / 10; };
    layout.bodyLeft = across(margins.left);
    layout.bodyTop = down(margins.top);
    layout.bodyWidth = std::max(0, device.width - across(margins.left) - across(margins.right));
    layout.bodyHeight = std::max(0, device.height - down(margins.top) - down(margins.bottom));
    const int block = h + 2 * (h / 4);
    layout.headerHeight = header ? block : 0;
    layout.footerHeight = footer ? block : 0;
    layout.columns = std::max(1, layout.bodyWidth / std::max(1, charWidth));
    layout.rowsPerPage = std::max(1, (layout.bodyHeight - layout.headerHeight - layout.footerHeight) / h);
    return layout;
}

LineRange SelectedLines(int fromLine, int toLine, int toColumn)
{
    return {fromLine, toColumn == 0 && toLine > fromLine ? toLine - 1 : toLine};
}

int RowsOfLine(int length, int columns)
{
    columns = std::max(1, columns);
    return length <= columns ? 1 : (length + columns - 1) / columns;
}

std::vector<PageStart> PaginateLines(std::span<const int> lengths, int columns, int rowsPerPage)
{
    const int rowsPer = std::max(1, rowsPerPage);
    std::vector<PageStart> pages;
    int used = 0;
    for (std::size_t i = 0; i < lengths.size(); ++i) {
        const int line = static_cast<int>(i);
        const int rows = RowsOfLine(lengths[i], columns);
        if (pages.empty() || used >= rowsPer || (used > 0 && used + rows > rowsPer)) {
            pages.push_back({line, 0});
            used = 0;
        }
        int row = 0;
        // The check above lets this loop run only with used at 0. With 10 rows a page, a line of
        // 25 rows adds starts at rows 10 and 20 and leaves used at 5.
        while (rows - row > rowsPer - used) {
            row += rowsPer - used;
            pages.push_back({line, row});
            used = 0;
        }
        used += rows - row;
    }
    if (pages.empty())
        pages.push_back({0, 0});
    return pages;
}

}  // namespace plover51
