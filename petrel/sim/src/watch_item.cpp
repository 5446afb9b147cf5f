/*
 * Turns watch items into WATCH.DAT lines and back, reads and writes the byte-order text, and
 * formats the coverage report. Reading is tolerant: readNumber moves a shared position through the
 * text, and the parsers then check the numbers and put defaults in place of bad ones.
 * ParseWatchFile splits the text into lines and hands each one that isn't blank to
 * ParseWatchFileLine. Parsed items carry no usable address, so they must be resolved from their
 * expression before use.
 */
#include "petrel/sim/watch_item.h"

#include <cstdio>
#include <limits>

namespace petrel {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isBlank(char c) { return c == ' ' || c == '\t'; }

// A decimal number at p (leading blanks and a sign allowed), as far as it
// goes; p moves past it. Saturates instead of overflowing.
std::int32_t readNumber(std::string_view text, std::size_t &p)
{
    while (p < text.size() && isBlank(text[p]))
        ++p;
    bool negative = false;
    if (p < text.size() && (text[p] == '-' || text[p] == '+'))
        negative = text[p++] == '-';
    std::int64_t value = 0;
    // Once the value has passed the 32-bit maximum it stops growing but the digits are still
    // consumed, so the 64-bit value can't overflow and p ends after the whole number. 99999999999
    // becomes 2147483647.
    for (; p < text.size() && isDigit(text[p]); ++p)
        if (value <= std::numeric_limits<std::int32_t>::max())
            value = value * 10 + (text[p] - '0');
    if (value > std::numeric_limits<std::int32_t>::max())
        value = std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(negative ? -value : value);
}

bool inRange(std::int32_t value, std::int32_t low, std::int32_t high) { return value >= low && value <= high; }

}  // namespace

ByteOrder ParseByteOrder(std::string_view text, std::int32_t format)
{
    ByteOrder order;
    std::size_t p = 0;
    for (std::size_t k = 0; k < order.entries.size() && p < text.size(); ++k) {
        order.entries[k] = readNumber(text, p);
        while (p < text.size() && !isDigit(text[p]))
            ++p;
    }
    // Only the entries the format uses are checked; for formats other than Word and Double Word
    // nothing is.
    const std::size_t used = format == 1 ? 2 : format == 2 ? 4 : 0;
    for (std::size_t k = 0; k < used; ++k)
        if (!inRange(order.entries[k], 0, static_cast<std::int32_t>(used) - 1))
            order.valid = false;
    // One bad entry resets all four: 2,1 for a Word fails because 2 is above 1, and the result is
    // 0,1,2,3 with valid false.
    if (!order.valid)
        order.entries = kDefaultByteOrder;
    return order;
}

std::string FormatByteOrder(const WatchItem &item)
{
    const auto &e = item.byteOrder;
    char text[64] = "";
    if (item.format == WatchWord)
        std::snprintf(text, sizeof text, "%d,%d", e[0], e[1]);
    else if (item.format == WatchDoubleWord)
        std::snprintf(text, sizeof text, "%d,%d,%d,%d", e[0], e[1], e[2], e[3]);
    return text;
}

std::string FormatWatchFileLine(const WatchItem &item)
{
    const auto &e = item.byteOrder;
    // Eleven numbers of at most 11 characters, each with a comma and a blank, take 143 characters,
    // so they fit. The expression has no such bound and is therefore appended as a string.
    char numbers[160];
    std::snprintf(numbers, sizeof numbers, "%d, %d, %d, %d, %d, %d, %d, %d, %d, %d, %d, ", item.resourceType,
                  item.format, item.bitIndex, item.address, e[0], e[1], e[2], e[3], item.nullTerminated,
                  item.stringLength, item.radix);
    return numbers + item.expression + "\r\n";
}

// Eleven numbers, each followed by blanks and commas, then the expression.
// A number that is missing counts as -1; each field is checked, since the
// file may have been edited or damaged.
WatchItem ParseWatchFileLine(std::string_view line)
{
    if (line.size() > kWatchLineLimit)
        line = line.substr(0, kWatchLineLimit);
    std::array<std::int32_t, 11> n{};
    std::size_t p = 0;
    for (std::int32_t &field : n) {
        // Stops at a minus as well as at a digit, so that the -1 of an item without a resource
        // keeps its sign.
        while (p < line.size() && !isDigit(line[p]) && line[p] != '-')
            ++p;
        const std::size_t start = p;
        field = readNumber(line, p);
        // Nothing was read, or only a sign without digits. The -1 then fails the range checks
        // below, except for the resource type, where it means no resource.
        if (p == start || !isDigit(line[p - 1]))
            field = -1;
        while (p < line.size() && (isBlank(line[p]) || line[p] == ','))
            ++p;
    }
    WatchItem item;
    item.resourceType = inRange(n[0], -1, 4) ? n[0] : WatchNoResource;
    item.format = inRange(n[1], 0, 4) ? n[1] : WatchByte;
    item.bitIndex = inRange(n[2], 0, 7) ? n[2] : 0;
    // The stored address is read only to keep the fields in step. The expression decides the
    // address anew.
    item.address = -1;
    for (std::size_t k = 0; k < 4; ++k)
        item.byteOrder[k] = n[4 + k];
    // The first two entries must fit the format, so outside a Double Word they are limited to 0-1.
    // The other two may always be 0-3.
    const std::int32_t last = item.format == WatchDoubleWord ? 3 : 1;
    // A reset replaces the whole order, and the remaining passes then check the defaults, which
    // are in range.
    for (std::size_t k = 0; k < 4; ++k)
        if (!inRange(item.byteOrder[k], 0, k <= 1 ? last : 3))
            item.byteOrder = kDefaultByteOrder;
    item.nullTerminated = n[8] > 0 ? 1 : 0;
    item.stringLength = inRange(n[9], 0, kMaxStringLength) ? n[9] : 0;
    item.radix = inRange(n[10], 0, 4) ? n[10] : 0;
    if (p < line.size())
        item.expression = std::string(line.substr(p));
    return item;
}

std::vector<WatchItem> ParseWatchFile(std::string_view text)
{
    std::vector<WatchItem> items;
    std::size_t p = 0;
    while (p < text.size()) {
        std::size_t end = text.find_first_of("\r\n", p);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(p, end - p);
        if (line.find_first_not_of(" \t") != std::string_view::npos)
            items.push_back(ParseWatchFileLine(line));
        // CR LF is taken as one line end and a lone CR or LF as one too. At least one character is
        // consumed here unless the text has ended, so the loop always moves on.
        p = end;
        if (p < text.size() && text[p] == '\r')
            ++p;
        if (p < text.size() && text[p] == '\n')
            ++p;
    }
    return items;
}

std::string FormatCoverageReport(const std::uint32_t *counts, std::size_t size)
{
    std::string report = "Coverage report\r\n\r\nAddress   Execution Count\r\n-------------------------------\r\n";
    char line[40];
    for (std::size_t address = 0; address < size; ++address) {
        // Addresses that were never executed are left out. The address column is decimal, so 100H
        // appears as 256.
        if (counts[address] == 0)
            continue;
        std::snprintf(line, sizeof line, "%6zu %10u\r\n", address, counts[address]);
        report += line;
    }
    return report;
}

}  // namespace petrel
