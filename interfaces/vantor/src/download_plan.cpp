#include "download_plan.h"

#include <algorithm>

namespace vantor {

namespace {
constexpr std::size_t kBlocksPerFile = 10;
constexpr std::size_t kFewestRecords = 32;
constexpr std::size_t kMostRecords = 128;
}  // namespace

std::vector<HexBlock> planHexBlocks(std::string_view text)
{
    // Where each record after the first begins.
    std::vector<std::size_t> starts;
    for (std::size_t at = text.find(':'); at != std::string_view::npos; at = text.find(':', at + 1))
        starts.push_back(at);
    const std::size_t records = starts.size();
    if (records == 0)
        return {HexBlock{std::string(text), 0}};  // the link judges text without records
    starts.front() = 0;
    const std::size_t perBlock =
        std::clamp((records + kBlocksPerFile - 1) / kBlocksPerFile, kFewestRecords, kMostRecords);
    std::vector<HexBlock> blocks;
    for (std::size_t first = 0; first < records; first += perBlock) {
        const std::size_t last = std::min(first + perBlock, records);
        const std::size_t end = last < records ? starts[last] : text.size();
        blocks.push_back({std::string(text.substr(starts[first], end - starts[first])), last - first});
    }
    return blocks;
}

std::vector<std::string_view> splitLines(std::string_view text)
{
    std::vector<std::string_view> lines;
    std::size_t begin = 0;
    while (begin < text.size()) {
        std::size_t end = text.find_first_of("\r\n", begin);
        if (end == std::string_view::npos) {
            end = text.size();
        } else {
            end += text.compare(end, 2, "\r\n") == 0 ? 2 : 1;
        }
        lines.push_back(text.substr(begin, end - begin));
        begin = end;
    }
    return lines;
}

}  // namespace vantor
