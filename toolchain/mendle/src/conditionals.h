#pragma once
// The levels of #ifdef / #ifndef open in one file, and which of their
// branches are copied.

#include <vector>

namespace mendle_core {

class ConditionalStack {
public:
    // Opening this level ends the run.
    static constexpr int kLevels = 200;

    int level() const { return static_cast<int>(levels_.size()); }
    bool skipping() const { return !levels_.empty() && levels_.back().skip; }

    // #ifdef / #ifndef: the new level copies when its condition holds and
    // the enclosing one copies. line: the scanner's line when it was read.
    void open(bool condition, int line);
    // #elseif, #else, #endif: only with a level open.
    void elseIf(bool condition);
    void otherwise();
    void close();

    // The lines recorded for the levels still open, in order of opening.
    std::vector<int> openingLines() const;

private:
    struct Level {
        bool skip = false;
        bool noBranchTaken = true;
        int openingLine = 0;
    };
    bool enclosingSkips() const { return levels_.size() >= 2 && levels_[levels_.size() - 2].skip; }

    std::vector<Level> levels_;
};

}  // namespace mendle_core
