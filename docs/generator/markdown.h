#pragma once
// The manual's pages are Markdown in the repository (readable there) and
// HTML in the installation (what the help window and a browser show). This
// turns one into the other. It reads the part of Markdown the manual uses:
// headings, paragraphs, lists (nested by indenting), tables, fenced code,
// block quotes; inline code, bold, italics, links, images and the anchor
// tag <a id="..."></a>. Headings get the ids GitHub gives them, so a link
// to page.md#some-heading works in the repository and in the help.

#include <string>
#include <string_view>
#include <vector>

namespace helpgen {

// A heading and the plain text from it to the next heading.
struct Section {
    int level = 0;
    std::string id;
    std::string title;
    std::string text;
};

struct ConvertedPage {
    std::string title;  // the first level-1 heading
    std::string body;   // the HTML inside <body>
    std::vector<Section> sections;
    std::vector<std::string> anchors;  // every id on the page
    std::vector<std::string> links;    // as written in the HTML: page.html#id, #id
    std::vector<std::string> images;
    std::vector<std::string> problems;  // "line 12: ..." for what could not be read
};

ConvertedPage convertMarkdown(std::string_view markdown);

// GitHub's id of a heading: lower case, letters, digits, '-' and '_' kept,
// blanks to '-', everything else dropped. Markup is taken off first.
std::string headingId(std::string_view title);

// A link target as the HTML names it: page.md becomes page.html.
std::string htmlTarget(std::string_view target);

// The whole HTML file of a page.
std::string htmlDocument(const ConvertedPage &page);

std::string escapeHtml(std::string_view text);

// ASCII letters folded; every other byte as it is.
std::string lowerCase(std::string_view text);
std::string upperCase(std::string_view text);

}  // namespace helpgen
