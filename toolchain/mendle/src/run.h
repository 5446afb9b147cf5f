#pragma once
// One preprocessor run: the state the main file and its includes share,
// and the run from the source to the three files.

#include "expander.h"
#include "macro_table.h"
#include "output_files.h"
#include "pending_comments.h"
#include "scanner.h"
#include "source_text.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace mendle_core {

class Run : public ScannerHost {
public:
    Run(std::string language, std::string includeDirectory, bool keepComments, OutputFiles &out);

    // Scans and parses one file (the main source or an include) under the
    // name it was opened by, then reports what it left open. 0, or the
    // result that ends the whole run.
    int processFile(const std::string &name, SourceText &text);

    // Writes an error line for the file a scanner reads; counted unless it
    // is a syntax error, which the file's parser counts itself.
    void report(const Scanner &scanner, int line, std::optional<std::string_view> token, std::string_view message,
                bool counted = true);

    // ScannerHost
    int macroParameters(std::string_view name) const override;
    void scanError(const Scanner &scanner, int line, std::optional<std::string_view> token,
                   std::string_view message) override;
    void continuationInDefinition(int line) override;

    const std::string &includeDirectory() const { return includeDirectory_; }
    bool cIncludeMarkers() const { return language_ == "C"; }

    OutputFiles &out;
    MacroTable macros;
    PendingComments pending;
    int errorCount = 0;
    int includeDepth = 0;
    // Nodes that macro expansions may still make in this run.
    std::size_t expansionRoom = Expander::kRunNodes;
    // Kept from one expansion to the next, with the room of its lists.
    Expander expander{macros, expansionRoom};
    // The nodes of the text being expanded and its rendering, kept from
    // one expansion to the next for their room.
    NodeArena nodes;
    std::string rendered;
    // The bytes each file's scanner reads at a time.
    std::size_t window = Scanner::kWindow;

private:
    std::string language_;
    std::string includeDirectory_;
    ScanSettings settings_;
    ScanShared shared_;
};

// The whole run behind the export: the result of mendle(). window: as Run's.
int preprocess(const char *source, const char *language, const char *includeDirectory, int keepComments,
               std::size_t window = Scanner::kWindow);
// What the last run could not write, one report per file
// (platform/output_file.h); empty when it wrote all it had to.
const std::vector<std::string> &lastOutputFailures();

}  // namespace mendle_core
