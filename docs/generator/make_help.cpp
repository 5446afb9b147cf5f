// Makes the installed manual: the written pages of SOURCE (*.md, with the
// images beside them) and the reference pages made from the tools' tables,
// as HTML in OUTPUT, with the catalog the help windows read.
//
//   make-help SOURCE OUTPUT
#include "help_set.h"
#include "reference.h"

#include "platform/files.h"
#include "platform/output_file.h"

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <set>

namespace fs = std::filesystem;

namespace {

// Writes only what changed, so that an unchanged page keeps its time; the
// empty text, or the failure report.
std::string writeText(const fs::path &path, const std::string &text)
{
    const platform::FileRead old = platform::readWholeFile(path.string(), platform::kMaxTextFileBytes);
    if (old.ok() && old.bytes == text)
        return {};
    return platform::writeOutputFile(path.string(), text);
}

bool isImage(const fs::path &path) { return path.extension() == ".png" || path.extension() == ".svg"; }

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3) {
        std::cerr << "usage: make-help SOURCE OUTPUT\n";
        return 2;
    }
    const fs::path source = argv[1], output = argv[2];
    std::vector<helpgen::SourcePage> pages;
    std::vector<fs::path> images;
    std::error_code error;
    for (const fs::directory_entry &entry : fs::directory_iterator(source, error)) {
        if (entry.path().extension() == ".md") {
            const platform::FileRead read = platform::readWholeFile(entry.path().string(), platform::kMaxTextFileBytes);
            if (!read.ok()) {
                std::cerr << "make-help: cannot read " << entry.path().string() << ": "
                          << platform::readFailureText(read) << "\n";
                return 1;
            }
            pages.push_back({entry.path().filename().string(), read.bytes});
        } else if (isImage(entry.path())) {
            images.push_back(entry.path());
        }
    }
    if (error) {
        std::cerr << "make-help: " << source.string() << ": " << error.message() << "\n";
        return 1;
    }
    std::sort(pages.begin(), pages.end(), [](const auto &a, const auto &b) { return a.file < b.file; });
    for (helpgen::GeneratedPage &page : helpgen::referencePages())
        pages.push_back({page.file, std::move(page.markdown)});

    const helpgen::HelpSet set = helpgen::buildHelpSet(pages);
    if (!set.problems.empty()) {
        for (const std::string &problem : set.problems)
            std::cerr << "make-help: " << problem << "\n";
        return 1;
    }

    fs::create_directories(output, error);
    std::set<fs::path> written;
    for (const auto &[name, html] : set.files) {
        if (const std::string failure = writeText(output / name, html); !failure.empty()) {
            std::cerr << "make-help: " << failure << "\n";
            return 1;
        }
        written.insert(output / name);
    }
    for (const fs::path &image : images) {
        fs::copy_file(image, output / image.filename(), fs::copy_options::update_existing, error);
        if (error) {
            std::cerr << "make-help: cannot copy " << image.string() << ": " << error.message() << "\n";
            return 1;
        }
        written.insert(output / image.filename());
    }
    // Pages and images that were dropped from the manual go from the output.
    for (const fs::directory_entry &entry : fs::directory_iterator(output)) {
        const fs::path &path = entry.path();
        if ((path.extension() == ".html" || isImage(path)) && !written.count(path))
            fs::remove(path, error);
    }
    if (const std::string failure =
            writeText(output / std::string(platform::HelpCatalogFileName), set.catalog.serialize());
        !failure.empty()) {
        std::cerr << "make-help: " << failure << "\n";
        return 1;
    }
    return 0;
}
