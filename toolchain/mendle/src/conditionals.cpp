/*
 * Tracks nested conditionals as a stack on which at most one branch of each level is copied. A
 * level inside a skipped one stays skipped throughout.
 */
#include "conditionals.h"

namespace mendle_core {

void ConditionalStack::open(bool condition, int line)
{
    Level level;
    level.openingLine = line;
    if (skipping()) {
        // noBranchTaken keeps its initial true here; the enclosingSkips test is what stops a later
        // branch from copying.
        level.skip = true;
    } else {
        level.skip = !condition;
        level.noBranchTaken = !condition;
    }
    levels_.push_back(level);
}

void ConditionalStack::elseIf(bool condition)
{
    Level &level = levels_.back();
    // Once a branch has been copied, later ones are skipped even if their condition holds.
    if (enclosingSkips() || !level.noBranchTaken) {
        level.skip = true;
        return;
    }
    level.skip = !condition;
    level.noBranchTaken = !condition;
}

void ConditionalStack::otherwise()
{
    Level &level = levels_.back();
    if (enclosingSkips() || !level.noBranchTaken) {
        level.skip = true;
        return;
    }
    level.skip = false;
    level.noBranchTaken = false;
}

void ConditionalStack::close() { levels_.pop_back(); }

std::vector<int> ConditionalStack::openingLines() const
{
    std::vector<int> lines;
    lines.reserve(levels_.size());
    for (const Level &level : levels_)
        lines.push_back(level.openingLine);
    return lines;
}

}  // namespace mendle_core
