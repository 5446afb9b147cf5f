#pragma once
// Comments met inside a multi-line #define: they reach the expanded source
// when the definition ends, each with the source line it ended on.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace mendle_core {

class PendingComments {
public:
    struct Piece {
        std::string text;
        int line = 0;
    };

    void add(std::string_view text, int line) { pieces_.push_back(Piece{std::string(text), line}); }
    // The line of the last piece ends here (a continuation, or the end of
    // the definition): it gets a newline unless it has one.
    void endLine(int line);
    void endLine();

    // Hands out the pieces in order and forgets them.
    std::vector<Piece> take() { return std::exchange(pieces_, {}); }
    void clear() { pieces_.clear(); }
    bool empty() const { return pieces_.empty(); }

private:
    std::vector<Piece> pieces_;
};

}  // namespace mendle_core
