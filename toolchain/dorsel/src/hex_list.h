#pragma once
// The list of (address, data) pairs behind the HEXLIST_ functions, and the
// Intel-hex file written from it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace dorsel {

class HexList {
public:
    static constexpr std::size_t MaxRanges = 999;

    struct Node {
        std::optional<std::string> addressText;  // first node: the caller's text; later: 5 digits
        std::uint32_t address = 0;
        std::string data;  // upper-case hex, two digits a byte
    };
    struct Range {
        std::uint32_t start;
        std::uint32_t end;  // inclusive
    };

    // address may be absent: the data continue where the last pair ended.
    int insert(const char *address, const char *data);
    int save(const char *fileName, int recordLength) const;

    const std::vector<Node> &nodes() const { return nodes_; }
    const std::vector<Range> &ranges() const { return ranges_; }

    // The file text for these nodes (CR LF line ends).
    static std::string format(const std::vector<Node> &nodes, int recordLength);

private:
    std::vector<Node> nodes_;
    std::vector<Range> ranges_;
};

}  // namespace dorsel
