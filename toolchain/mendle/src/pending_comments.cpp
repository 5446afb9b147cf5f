/*
 * Ends the last held piece with a newline unless it already has one, and restamps its line only
 * when adding it.
 */
#include "pending_comments.h"

namespace mendle_core {

void PendingComments::endLine(int line)
{
    if (pieces_.empty() || (!pieces_.back().text.empty() && pieces_.back().text.back() == '\n'))
        return;
    pieces_.back().text.push_back('\n');
    pieces_.back().line = line;
}

void PendingComments::endLine()
{
    if (!pieces_.empty())
        endLine(pieces_.back().line);
}

}  // namespace mendle_core
