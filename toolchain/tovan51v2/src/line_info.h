#pragma once
// The preprocessor's line-information file: which source file and line
// each line of the expanded source came from. It holds file lines
// ("#path" in double quotes) and pairs of an expanded line number and the
// source line in the file named last.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovan51v2 {

struct SourcePosition {
    std::string file;
    int line = 0;
};

class LineInfo {
public:
    // Nothing when the file cannot be read.
    static std::optional<LineInfo> load(const std::string &path);
    static LineInfo fromText(std::string_view text);

    // The source file and line of expanded line n (1-based). Lookups with
    // rising n go through the file once; a lower n starts again from its
    // beginning. Line 0 gives the first file named, with line 0.
    std::optional<SourcePosition> LookupLine(int n);
    // Forgets the last hit: the next lookup starts from the beginning.
    void reset() { lastHit_.reset(); }

    // The files named, each once (compared without regard to case), in
    // order of first appearance.
    std::vector<std::string> fileNames() const;
    // The highest expanded line that has a pair.
    int lastExpandedLine() const { return lastExpanded_; }

private:
    struct Entry {
        bool isFile = false;
        std::string file;  // of a file line
        int expanded = 0;  // of a pair
        int source = 0;
    };

    std::vector<Entry> entries_;
    int lastExpanded_ = 0;

    // The cursor.
    std::size_t next_ = 0;
    std::string current_;
    std::optional<int> lastHit_;
    SourcePosition lastResult_;
};

}  // namespace tovan51v2
