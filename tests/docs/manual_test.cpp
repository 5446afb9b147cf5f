// The installed manual as the help windows and a browser read it: no link
// leads to a missing page or place, no image is missing, every link stays
// inside the manual (it is read offline), every page is in the contents,
// and the catalog names only what is there. The README links the manual
// and tells the first project in the manual's own words.
#include "interfaces/optboxutil/property_string.h"
#include "platform/help_catalog.h"
#include "plover51/make/headless_build.h"
#include "tests/support/scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <algorithm>
#include <map>
#include <set>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::string readText(const fs::path &path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

fs::path manualFolder() { return fs::path(SUITE_BINARY_DIR) / "Documents" / platform::ManualFolderName; }

// The values of one attribute in the order they appear.
std::vector<std::string> attributeValues(const std::string &html, const std::string &attribute)
{
    std::vector<std::string> values;
    const std::string key = " " + attribute + "=\"";
    for (std::size_t at = html.find(key); at != std::string::npos; at = html.find(key, at + 1)) {
        const std::size_t start = at + key.size();
        values.push_back(html.substr(start, html.find('"', start) - start));
    }
    return values;
}

struct Manual {
    std::map<std::string, std::set<std::string>> ids;  // page -> its ids
    std::map<std::string, std::string> html;
    std::set<std::string> files;
};

Manual readManual()
{
    Manual manual;
    for (const fs::directory_entry &entry : fs::directory_iterator(manualFolder())) {
        const std::string name = entry.path().filename().string();
        manual.files.insert(name);
        if (entry.path().extension() == ".html") {
            manual.html[name] = readText(entry.path());
            const std::vector<std::string> ids = attributeValues(manual.html[name], "id");
            manual.ids[name] = {ids.begin(), ids.end()};
        }
    }
    return manual;
}

TEST(Manual, NoLinkIsBrokenAndNoImageMissing)
{
    const Manual manual = readManual();
    ASSERT_GT(manual.html.size(), 50u) << manualFolder();
    for (const auto &[page, html] : manual.html) {
        for (const std::string &href : attributeValues(html, "href")) {
            EXPECT_EQ(href.find("://"), std::string::npos) << page << " leaves the manual: " << href;
            const std::size_t hash = href.find('#');
            const std::string file = hash == 0 ? page : href.substr(0, hash);
            const auto target = manual.ids.find(file);
            if (target == manual.ids.end()) {
                ADD_FAILURE() << page << " links to a missing page: " << href;
                continue;
            }
            if (hash != std::string::npos) {
                EXPECT_TRUE(target->second.count(href.substr(hash + 1))) << page << " links to a missing place: " << href;
            }
        }
        for (const std::string &src : attributeValues(html, "src"))
            EXPECT_TRUE(manual.files.count(src)) << page << " shows a missing image: " << src;
    }
}

TEST(Manual, TheCatalogHoldsEveryPageInItsContentsAndNamesOnlyWhatIsThere)
{
    const Manual manual = readManual();
    std::string error;
    const std::optional<platform::HelpCatalog> catalog = platform::HelpCatalog::load(manualFolder(), &error);
    ASSERT_TRUE(catalog) << error;
    std::set<std::string> inContents;
    for (const platform::HelpTopic &topic : catalog->contents) {
        EXPECT_TRUE(catalog->hasTarget(topic.target)) << topic.target;
        inContents.insert(topic.target.substr(0, topic.target.find('#')));
    }
    for (const auto &[page, html] : manual.html)
        EXPECT_TRUE(inContents.count(page)) << page << " is not in the contents";
    for (const std::string &target : catalog->targets) {
        const std::size_t hash = target.find('#');
        const std::string page = target.substr(0, hash);
        ASSERT_TRUE(manual.ids.count(page)) << target;
        if (hash != std::string::npos) {
            EXPECT_TRUE(manual.ids.at(page).count(target.substr(hash + 1))) << target;
        }
    }
    for (const platform::HelpIndexEntry &entry : catalog->index)
        EXPECT_TRUE(catalog->hasTarget(entry.target)) << entry.term << " " << entry.target;
}

// The text of a Markdown section: from the line after its heading to the
// next heading of the same level (or the end).
std::string sectionOf(const std::string &markdown, const std::string &heading)
{
    const std::size_t at = markdown.find("\n" + heading + "\n");
    if (at == std::string::npos)
        return {};
    const std::size_t start = at + heading.size() + 2;
    const std::string level = heading.substr(0, heading.find(' ') + 1);
    const std::size_t end = markdown.find("\n" + level, start);
    return markdown.substr(start, end == std::string::npos ? std::string::npos : end + 1 - start);
}

TEST(Readme, TellsTheFirstProjectInTheManualsWords)
{
    const fs::path source(SUITE_SOURCE_DIR);
    const std::string readme = readText(source / "README.md");
    std::string page = "\n" + readText(source / "docs/manual/first-project.md");
    const std::string title = "# A first project in five minutes";
    ASSERT_EQ(page.find("\n" + title + "\n"), 0u);
    std::string manualText = sectionOf(page, title);
    // The manual's links lead from docs/manual, the README's from the top.
    for (std::size_t at = manualText.find("]("); at != std::string::npos; at = manualText.find("](", at + 2))
        manualText.insert(at + 2, "docs/manual/");
    const std::string readmeText = sectionOf(readme, "#" + title);
    ASSERT_FALSE(readmeText.empty()) << "README has no section " << title;
    EXPECT_EQ(readmeText, manualText + "\n");
}

// The first project's program, as the manual gives it, builds with the
// suite's tools and the installation's Include folder into code at 0000H
// with a line for each instruction in the map file.
TEST(Manual, TheFirstProjectsProgramBuildsAsTheManualSays)
{
    const fs::path source(SUITE_SOURCE_DIR);
    const std::string page = readText(source / "docs/manual/first-project.md");
    const std::size_t open = page.find("   ```\n");
    const std::size_t close = page.find("   ```\n", open + 1);
    ASSERT_NE(close, std::string::npos);
    std::string program;
    std::istringstream lines(page.substr(open + 7, close - open - 7));
    for (std::string line; std::getline(lines, line);)
        program += (line.size() > 3 ? line.substr(3) : "") + "\n";

    suite_test::ScratchDir scratch;
    const std::string path = (scratch.path() / "main.asm").string();
    std::ofstream(path) << program;
    plover51::BuildSettings settings;
    settings.includeDirectory = (fs::path(SUITE_BINARY_DIR) / "Include").string();
    _ModifyStrProperty(settings.defaultAsmOptions, "AsmIncludeDirectory", settings.includeDirectory);
    _ModifyIntProperty(settings.defaultAsmOptions, "GenerateDebugInfo", 1);
    plover51::HeadlessBuild build(settings, nullptr);
    ASSERT_EQ(build.BuildSource(path, false), 0) << program;
    EXPECT_EQ(readText(scratch.path() / "main.hex").substr(0, 9), ":0A000000");
    const std::string map = readText(scratch.path() / "main.map");
    EXPECT_NE(map.find("#\"" + path + "\""), std::string::npos) << map;
    EXPECT_EQ(std::count(map.begin(), map.end(), '\n'), 6) << map;
}

TEST(Readme, LinksTheManualAndEachLinkOfItLeadsToAFile)
{
    const fs::path source(SUITE_SOURCE_DIR);
    const std::string readme = readText(source / "README.md");
    EXPECT_NE(readme.find("](docs/manual/index.md)"), std::string::npos);
    for (std::size_t at = readme.find("]("); at != std::string::npos; at = readme.find("](", at + 2)) {
        std::string link = readme.substr(at + 2, readme.find(')', at) - at - 2);
        link = link.substr(0, link.find('#'));
        if (link.find("://") == std::string::npos) {
            EXPECT_TRUE(fs::exists(source / link)) << link;
        }
    }
}

}  // namespace
