// One watch of the watch list, its byte-order text and its line in
// WATCH.DAT.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace petrel {

enum WatchResource : std::int32_t {
    WatchNoResource = -1,
    WatchRegister = 0,
    WatchIndirectMemory = 1,
    WatchDirectMemory = 2,
    WatchExternalMemory = 3,
    WatchSimulationResult = 4
};

enum WatchFormat : std::int32_t { WatchByte = 0, WatchWord = 1, WatchDoubleWord = 2, WatchString = 3, WatchBit = 4 };

struct WatchItem {
    std::int32_t resourceType = WatchNoResource;
    std::int32_t format = WatchByte;
    std::int32_t bitIndex = 0;  // 0-7, format Bit
    // Register or result index, or memory address; -1: resolve before use.
    std::int32_t address = -1;
    // Entry k: the offset from the address of the k-th most significant byte.
    std::array<std::int32_t, 4> byteOrder{0, 1, 2, 3};
    std::int32_t nullTerminated = 0;
    std::int32_t stringLength = 0;  // a String without the null-terminated flag
    std::int32_t radix = 0;
    std::string expression;
    bool operator==(const WatchItem &) const = default;
};

inline constexpr std::array<std::int32_t, 4> kDefaultByteOrder{0, 1, 2, 3};
inline constexpr const char *kByteOrderMessage = "Invalid values specified for watch byte order.";
inline constexpr const char *kWatchFileName = "WATCH.DAT";
// The longest string a watch writes, and the longest WATCH.DAT line read.
inline constexpr std::int32_t kMaxStringLength = 0x10000;
inline constexpr std::size_t kWatchLineLimit = 510;

struct ByteOrder {
    std::array<std::int32_t, 4> entries = kDefaultByteOrder;
    bool valid = true;  // false: out of range for the format, entries reset
};
// "1,0", "3 2 1 0": up to four numbers, each the next entry; the entries
// not named keep 0, 1, 2, 3. A Word needs entries 0 and 1 in 0-1, a Double
// Word all four in 0-3.
ByteOrder ParseByteOrder(std::string_view text, std::int32_t format);
// The dialog's text for the item: "%d,%d" for a Word, "%d,%d,%d,%d" for a
// Double Word, empty otherwise.
std::string FormatByteOrder(const WatchItem &item);

// "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %s\r\n".
std::string FormatWatchFileLine(const WatchItem &item);
// A line without its end. Every number keeps its sign; a field out of its
// range takes its default (no resource, Byte, bit 0, order 0,1,2,3, radix
// Default, length 0); the address always comes back as -1.
WatchItem ParseWatchFileLine(std::string_view line);
// A whole file: one item per line (CR LF, LF or CR); a blank line is no item.
std::vector<WatchItem> ParseWatchFile(std::string_view text);

// The coverage report of execution counts, one per code address.
std::string FormatCoverageReport(const std::uint32_t *counts, std::size_t size);

}  // namespace petrel
