#pragma once
// The manual both IDEs show, in place of the help files of the original
// platform: HTML pages in the installation's Documents folder (manual/),
// and this catalog beside them, which the build writes, with the contents
// tree, the index and the text of each section for the search.
//
// A target names a page and, after '#', a place in it: "isa-mov.html",
// "projects.html#modules". Keyword entries (mnemonics, directives, SFR and
// bit names) are what F1 in an editor looks up.

#include "platform/export.h"

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

inline constexpr std::string_view ManualFolderName = "manual";
inline constexpr std::string_view HelpCatalogFileName = "catalog.txt";
// The page Help Topics opens.
inline constexpr std::string_view HelpContentsPage = "index.html";

// A window or dialog and its page: name is a class ("plover51::CModuleDlg")
// or an object name.
struct HelpTopicName {
    const char *name;
    const char *target;
};

struct HelpTopic {
    int level = 1;  // 1 for a page, 2 and more for its parts
    std::string target;
    std::string title;
};

struct HelpIndexEntry {
    std::string term;
    std::string target;
    std::string title;     // of the page it is on
    bool keyword = false;  // a word of a source, which F1 looks up
};

struct HelpSection {
    std::string target;
    std::string title;  // "Page: Section"
    std::string text;
};

class PLATFORM_API HelpCatalog {
public:
    std::vector<HelpTopic> contents;
    std::vector<HelpIndexEntry> index;
    std::vector<HelpSection> sections;
    std::vector<std::string> targets;  // every page and place, sorted

    std::string serialize() const;
    // Nothing, with the reason in error, for a text that is not a catalog.
    static std::optional<HelpCatalog> parse(std::string_view text, std::string *error);
    // <folder>/catalog.txt.
    static std::optional<HelpCatalog> load(const std::string &folder, std::string *error);

    bool hasTarget(std::string_view target) const;

    // The keyword's entry on the first of the pages that has one: a page is
    // named by its file name or by the start of it ("isa-"). A word is taken
    // without the characters around it that no keyword has ("#define",
    // "loop:"), in any letter case.
    std::optional<std::string> keywordTarget(std::string_view word, std::span<const std::string_view> pages) const;

    // Sections that hold every word of the query, in any letter case; those
    // with a word in their title first.
    std::vector<const HelpSection *> search(std::string_view query) const;
};

// What of a word F1 looks up: "#include" gives "include", "loop:" "loop".
PLATFORM_API std::string helpKeyword(std::string_view word);

}  // namespace platform
