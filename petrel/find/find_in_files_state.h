// Find in Files: every line of the files of a folder (and, when asked, of
// its subdirectories) that holds the text, listed in the output list as
// "<path> (<line>): <text>", a slice of at most 500 lines per idle call.
//
//   CFindInFilesState find;
//   find.Start("mov", "/work/src", "*.a51", output, false, false, true);
//   while (find.IsRunning())
//       find.Step();                    // ends with "%d occurrences have been found."
//
// The folder's own files come first, then its subdirectories in the order
// they were met, each adding its own to the end of the list. A file that
// cannot be read is skipped; a folder that does not exist gives nothing at
// all. Links to folders are not followed, so a link cycle cannot make the
// search endless.
#pragma once

#include "petrel/asm/buffered_file.h"
#include "petrel/find/file_pattern.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace petrel {

class COutputList;

class CFindInFilesState {
public:
    static constexpr int kLinesPerStep = 500;

    void Start(const std::string &text, const std::string &folder, const std::string &filter, COutputList &output,
               bool matchCase, bool wholeWords, bool subdirectories);
    void Step();
    bool IsRunning() const { return running_; }
    int GetOccurrences() const { return occurrences_; }

    // The next file to search; nothing when none is left.
    std::optional<std::filesystem::path> NextFile();

    // Whether the line holds the text as the search's options ask: with
    // whole words, any one occurrence between non-alphanumerics counts.
    bool LineMatches(const std::string &line) const;

private:
    void OpenFile(const std::filesystem::path &path);

    COutputList *output_ = nullptr;
    std::string text_;  // upper case unless the case matches
    bool matchCase_ = false;
    bool wholeWords_ = false;
    bool subdirectories_ = false;
    FilterPatterns patterns_;
    int occurrences_ = 0;
    bool running_ = false;

    std::vector<std::filesystem::path> entries_;  // of the directory being searched
    std::size_t nextEntry_ = 0;
    std::vector<std::filesystem::path> directories_;  // still to search
    std::size_t nextDirectory_ = 0;

    CBufferedFile file_;
    std::string path_;
    int lineNumber_ = 0;
};

}  // namespace petrel
