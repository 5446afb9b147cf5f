/*
 * Works out the header text and the measures of a printed page by arithmetic alone.
 */
#include "petrel/editor/print_layout.h"

#include <algorithm>

namespace petrel {

namespace {

constexpr std::size_t kLongestPath = 68;
constexpr std::size_t kHeaderWidth = 81;

}  // namespace

std::string printHeader(const std::string &path, const std::string &title, int page)
{
    const std::string name = path.size() > kLongestPath ? title : path;
    const std::string number = "Page " + std::to_string(page);
    const std::size_t used = name.size() + number.size();
    // Blanks push the page number to the right edge: a name of 68 characters and "Page 12" leave 6
    // blanks. If both together are too wide, they follow each other without a gap.
    return name + std::string(used < kHeaderWidth ? kHeaderWidth - used : 0, ' ') + number;
}

PrintLayout layoutPages(int lineCount, int textHeight, int externalLeading, const PrintPage &page)
{
    PrintLayout layout;
    // The line height is a divisor below, so it must not be zero.
    layout.lineHeight = std::max(textHeight + externalLeading, 1);
    // The header takes the first five line heights, and two stay free below.
    layout.linesPerPage = std::max((page.height - 7 * layout.lineHeight) / layout.lineHeight, 1);
    // Rounds up: 101 lines at 50 per page take 3 pages, and an empty text still gets one.
    layout.pageCount = std::max((lineCount + layout.linesPerPage - 1) / layout.linesPerPage, 1);
    const int halfInch = page.dotsPerInch / 2;
    // Half an inch is the least margin; a larger physical one wins.
    layout.leftMargin = std::max(page.physicalLeft, halfInch);
    layout.rightMargin = std::max(page.physicalRight, halfInch);
    layout.printableWidth = std::max(page.width - layout.leftMargin - layout.rightMargin, 0);
    return layout;
}

}  // namespace petrel
