#pragma once
// The installed manual made from its pages: each page as HTML, and the
// catalog of contents, index and search text. The contents follow the
// links from index.md: a page sits under the page that links to it first
// (in breadth-first order), after that page's own sections.

#include "platform/help_catalog.h"

#include <string>
#include <vector>

namespace helpgen {

struct SourcePage {
    std::string file;  // "index.md"
    std::string markdown;
};

struct HelpSet {
    std::vector<std::pair<std::string, std::string>> files;  // "index.html" and its HTML
    platform::HelpCatalog catalog;
    std::vector<std::string> problems;  // "index.md line 3: ..."
};

HelpSet buildHelpSet(const std::vector<SourcePage> &pages);

}  // namespace helpgen
