#pragma once
// How a file is cut into the pieces a download sends: hex records in blocks
// (so a download can end between blocks and report its progress), text in
// lines.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vantor {

struct HexBlock {
    std::string text;  // whole records, as they stand in the file
    std::size_t records = 0;
};

// A hex file as the board takes it: data records below 10000H and the end
// record. Extended-address records (02, 04) are applied to the data records
// after them, which get their full address (and checksum) written in, and
// are left out with the start-address records (03, 05), which load
// nothing: a file the simulator loads goes to the board alike. Text that is
// not such a record stays as it is, for the link and the board to judge.
struct BoardHex {
    std::string text;
    int lineBeyond = 0;  // nonzero: the 1-based line of data beyond FFFFH
};
BoardHex boardRecords(std::string_view text);

// Records between 32 and 128 to a block, about ten blocks to a file. Each
// record runs from its ':' to the next one; text before the first ':' goes
// with the first block, so the blocks together are the whole file. Text
// without a record is one block of no records.
std::vector<HexBlock> planHexBlocks(std::string_view text);

// Lines with their own line ends (LF, CR LF or a lone CR); a last line
// without one is a line too.
std::vector<std::string_view> splitLines(std::string_view text);

}  // namespace vantor
