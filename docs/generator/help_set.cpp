/*
 * Converts every source page first, then derives the contents, the index, the search sections and
 * the link targets from the converted pages. The walk over the links needs the complete map of
 * page names, because a link counts as a page of the manual when its name is found there. It
 * records each page under the one that reached it first, and the contents are then written by
 * recursion over that record. Faults in the pages are gathered as texts while the work goes on, so
 * one run reports many of them.
 */
#include "help_set.h"

#include "markdown.h"

#include <algorithm>
#include <cctype>
#include <deque>
#include <map>
#include <set>

namespace helpgen {

namespace {

constexpr std::string_view kKeywordAnchor = "kw-";

std::string target(const std::string &page, const Section &section)
{
    // The level-1 heading stands for its whole page, so its target is "a.html"; a deeper one gives
    // "a.html#id".
    return section.level == 1 ? page : page + "#" + section.id;
}

}  // namespace

HelpSet buildHelpSet(const std::vector<SourcePage> &pages)
{
    HelpSet set;
    std::map<std::string, ConvertedPage> converted;  // by HTML name
    std::vector<std::string> order;
    for (const SourcePage &source : pages) {
        const std::string name = htmlTarget(source.file);
        ConvertedPage page = convertMarkdown(source.markdown);
        for (const std::string &problem : page.problems)
            set.problems.push_back(source.file + " " + problem);
        if (page.title.empty())
            set.problems.push_back(source.file + ": the page has no title (a first-level heading)");
        set.files.emplace_back(name, htmlDocument(page));
        order.push_back(name);
        // The page is moved only after its HTML was made. emplace keeps the first page of a name,
        // while order holds both, so the check for duplicates below finds the repeated name.
        converted.emplace(name, std::move(page));
    }

    // The contents: pages in breadth-first order of the links from index.
    std::map<std::string, std::vector<std::string>> children;
    std::set<std::string> reached;
    const std::string root(platform::HelpContentsPage);
    if (converted.count(root)) {
        std::deque<std::string> queue{root};
        reached.insert(root);
        while (!queue.empty()) {
            const std::string page = queue.front();
            queue.pop_front();
            for (const std::string &link : converted.at(page).links) {
                const std::string linked = link.substr(0, link.find('#'));
                // insert tells whether the name is new, so a page gets one parent and links that
                // run in a circle end the walk.
                if (!linked.empty() && converted.count(linked) && reached.insert(linked).second) {
                    children[page].push_back(linked);
                    queue.push_back(linked);
                }
            }
        }
    } else {
        set.problems.push_back("there is no " + root);
    }
    for (const std::string &name : order)
        if (!reached.count(name))
            set.problems.push_back(name + " is not linked from the contents");

    platform::HelpCatalog &catalog = set.catalog;
    const auto addPage = [&](const auto &self, const std::string &page, int level) -> void {
        const ConvertedPage &p = converted.at(page);
        catalog.contents.push_back({std::min(level, 9), page, p.title});
        for (const Section &s : p.sections)
            if (s.level == 2)
                catalog.contents.push_back({std::min(level + 1, 9), target(page, s), s.title});
        // A leaf gets an empty entry here while outer calls still iterate over their own lists;
        // std::map leaves references to its elements valid when it grows.
        for (const std::string &child : children[page])
            self(self, child, level + 1);
    };
    if (converted.count(root)) {
        // The root's children stand beside it at level 1, not below it.
        catalog.contents.push_back({1, root, converted.at(root).title});
        for (const std::string &child : children[root])
            addPage(addPage, child, 1);
    }

    for (const std::string &name : order) {
        const ConvertedPage &p = converted.at(name);
        catalog.targets.push_back(name);
        for (const std::string &anchor : p.anchors) {
            catalog.targets.push_back(name + "#" + anchor);
            if (anchor.starts_with(kKeywordAnchor))
                catalog.index.push_back(
                    {upperCase(anchor.substr(kKeywordAnchor.size())), name + "#" + anchor, p.title, true});
        }
        for (const Section &s : p.sections) {
            if (s.level <= 3)
                catalog.index.push_back({s.title, target(name, s), p.title, false});
            catalog.sections.push_back(
                {target(name, s), s.level == 1 ? s.title : p.title + ": " + s.title, s.text});
        }
    }
    std::stable_sort(catalog.index.begin(), catalog.index.end(),
                     [](const platform::HelpIndexEntry &a, const platform::HelpIndexEntry &b) {
                         return lowerCase(a.term) < lowerCase(b.term);
                     });
    // Sorting puts equal targets side by side for adjacent_find; the first pair found is reported.
    std::sort(catalog.targets.begin(), catalog.targets.end());
    const auto duplicate = std::adjacent_find(catalog.targets.begin(), catalog.targets.end());
    if (duplicate != catalog.targets.end())
        set.problems.push_back(*duplicate + " is named twice");
    return set;
}

}  // namespace helpgen
