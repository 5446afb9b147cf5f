#pragma once
// Intel-hex text into a 64 KB code image, all or nothing: the loader of
// every simulated chip.

#include <cstdint>
#include <string_view>
#include <vector>

namespace core51 {

enum class HexError {
    None = 0,
    Unreadable = 1,
    Malformed = 2,
    BadChecksum = 3,
    BadRecordType = 4,
    PastEnd = 5,
    NoEndRecord = 6,
};

struct HexImage {
    HexError error = HexError::None;
    int line = 0;                     // of the refused record
    std::vector<std::uint8_t> bytes;  // 64 KB, 0 where the text gives nothing
};

// Records: data (00), end (01), extended segment (02) and linear (04)
// address, start address (03, 05: nothing to load). Blank lines are skipped;
// after the end record nothing more is read. Any fault refuses the whole
// text: the caller keeps its memory as it was.
HexImage parseIntelHex(std::string_view text);

// What went wrong, in a few words.
const char *hexErrorText(HexError error);

}  // namespace core51
