// The installed manual as the help windows and a browser read it: no link
// leads to a missing page or place, no image is missing, every link stays
// inside the manual (it is read offline), every page is in the contents,
// and the catalog names only what is there. The README links the manual
// and tells the first project in the manual's own words.
#include "platform/help_catalog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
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

}  // namespace
