#pragma once
// The printed pages of a source: a header line with the document's name and
// the page number, a rule under it, then the page's lines. All sizes are in
// the printer's pixels.

#include <string>

namespace petrel {

// The header text: the path (the title when the path is longer than 68
// characters), blanks up to 81 characters, then "Page %d".
std::string printHeader(const std::string &path, const std::string &title, int page);

struct PrintPage {
    int width = 0;          // the paper's width
    int height = 0;         // the printable height
    int dotsPerInch = 0;    // horizontal resolution
    int physicalLeft = 0;   // what the printer cannot print on the left
    int physicalRight = 0;  // and on the right
};

struct PrintLayout {
    int lineHeight = 0;    // text height and external leading
    int linesPerPage = 0;  // at least 1
    int pageCount = 0;     // at least 1
    int leftMargin = 0;    // the physical offset, at least half an inch
    int rightMargin = 0;
    int printableWidth = 0;  // between the margins
    // Tops of the header line, of the rule and of the first text line.
    int headerTop() const { return 2 * lineHeight; }
    int ruleTop() const { return lineHeight * 7 / 2; }
    int textTop() const { return 5 * lineHeight; }
};

PrintLayout layoutPages(int lineCount, int textHeight, int externalLeading, const PrintPage &page);

}  // namespace petrel
