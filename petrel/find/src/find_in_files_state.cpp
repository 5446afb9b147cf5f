/*
 * Searches the files of a folder for a text in small steps, so that the caller is never held up
 * for a whole search. Start lists the folder and opens the first file that qualifies; each Step
 * then reads a few lines or goes on to the file NextFile gives. Subfolders are walked breadth
 * first through directories_, which grows while it is being read. Hits go to the output list
 * passed to Start, kept as a pointer, so it must outlive the search.
 */
#include "petrel/find/find_in_files_state.h"

#include "petrel/shell/output_list.h"

#include <algorithm>
#include <cctype>

namespace petrel {

namespace fs = std::filesystem;

namespace {

std::string upper(std::string text)
{
    // The cast matters: toupper is undefined for negative values, which a plain char above 127 may
    // be.
    for (char &c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

bool isWordCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0; }

// The entries of the folder by name; none when it cannot be read.
std::vector<fs::path> entriesOf(const fs::path &folder)
{
    std::vector<fs::path> entries;
    std::error_code error;
    // The error_code overloads keep a failure from throwing; one midway ends the loop with the
    // entries read so far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        entries.push_back(it->path());
    std::sort(entries.begin(), entries.end());
    return entries;
}

bool isRegularFile(const fs::path &path)
{
    std::error_code error;
    return fs::is_regular_file(path, error);
}

// Links are not followed here, so a link back to a parent folder cannot make the walk endless.
bool isRealDirectory(const fs::path &path)
{
    std::error_code error;
    return fs::is_directory(fs::symlink_status(path, error));
}

}  // namespace

void CFindInFilesState::Start(const std::string &text, const std::string &folder, const std::string &filter,
                              COutputList &output, bool matchCase, bool wholeWords, bool subdirectories)
{
    directories_.clear();
    nextDirectory_ = 0;
    output_ = &output;
    matchCase_ = matchCase;
    wholeWords_ = wholeWords;
    subdirectories_ = subdirectories;
    occurrences_ = 0;
    running_ = false;
    file_.Close();
    // LineMatches upper-cases the line under the same condition; the two must agree.
    text_ = matchCase ? text : upper(text);
    patterns_ = SplitFilter(filter);

    entries_ = entriesOf(folder);
    nextEntry_ = 0;
    if (!subdirectories) {
        // The folder's own search returns the files the filter names.
        std::erase_if(entries_, [&](const fs::path &entry) {
            return !isRegularFile(entry) || !MatchesWildcard(entry.filename().string(), filter);
        });
    }
    if (entries_.empty())
        return;
    // When nothing qualifies, running_ stays false and the output list keeps its old contents.
    const std::optional<fs::path> first = NextFile();
    if (!first)
        return;
    output.Clear();
    OpenFile(*first);
    running_ = true;
}

std::optional<fs::path> CFindInFilesState::NextFile()
{
    for (;;) {
        while (nextEntry_ < entries_.size()) {
            const fs::path &entry = entries_[nextEntry_++];
            // Start has already thinned this list, so no test is needed.
            if (!subdirectories_)
                return entry;
            if (isRealDirectory(entry))
                directories_.push_back(entry);
            else if (isRegularFile(entry) && MatchesFilter(entry.filename().string(), patterns_))
                return entry;
        }
        if (!subdirectories_ || nextDirectory_ >= directories_.size())
            return std::nullopt;
        entries_ = entriesOf(directories_[nextDirectory_++]);
        nextEntry_ = 0;
    }
}

void CFindInFilesState::OpenFile(const fs::path &path)
{
    file_.Open(path.string());
    path_ = path.string();
    lineNumber_ = 0;
}

bool CFindInFilesState::LineMatches(const std::string &line) const
{
    const std::string compared = matchCase_ ? line : upper(line);
    // A rejected hit does not end the line: for the whole word "cat" in "concat cat", the hit at 3
    // fails on the "n" before it, and the one at 7 passes.
    for (std::size_t at = compared.find(text_); at != std::string::npos; at = compared.find(text_, at + 1)) {
        if (!wholeWords_)
            return true;
        const std::size_t after = at + text_.size();
        if ((at == 0 || !isWordCharacter(compared[at - 1])) &&
            (after >= compared.size() || !isWordCharacter(compared[after])))
            return true;
    }
    return false;
}

void CFindInFilesState::Step()
{
    if (!running_)
        return;
    if (!file_.IsOpen()) {
        const std::optional<fs::path> next = NextFile();
        if (!next) {
            running_ = false;
            output_->AddLine(occurrences_ == 1 ? std::string("1 occurrence has been found.")
                                               : std::to_string(occurrences_) + " occurrences have been found.");
            return;
        }
        OpenFile(*next);
    }
    std::string line;
    for (int n = 0; n < kLinesPerStep; ++n) {
        // A file that could not be opened ends here too and is passed over; the next Step opens
        // another.
        if (!file_.IsOpen() || !file_.ReadLine(line)) {
            file_.Close();
            return;
        }
        ++lineNumber_;
        // A line counts once, however often it holds the text.
        if (LineMatches(line)) {
            output_->AddLine(path_ + " (" + std::to_string(lineNumber_) + "): " + line);
            ++occurrences_;
        }
    }
}

}  // namespace petrel
