#pragma once
// The predefined SFR, bit and vector names of the three processor tables:
// lower-case names sorted alphabetically, each with one byte, and an index
// by first letter.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tovan51 {

struct SfrEntry {
    std::string name;
    std::uint8_t value;
};

class SfrTable {
public:
    // Processor code 2: the 80C515/80C535 table; 3: the 80C517/80C537
    // table; any other code: the 8052 table.
    static const SfrTable &forProcessor(int processorCode);

    // A name that does not begin with a letter is not found; otherwise its
    // first 15 characters, folded to lower case, must match a name exactly.
    std::optional<std::uint8_t> lookup(std::string_view name) const;

    const std::vector<SfrEntry> &entries() const { return entries_; }

private:
    explicit SfrTable(std::vector<SfrEntry> entries);

    struct Range {
        std::uint16_t begin = 0;
        std::uint16_t end = 0;
    };
    std::vector<SfrEntry> entries_;
    std::array<Range, 26> byLetter_{};
};

}  // namespace tovan51
