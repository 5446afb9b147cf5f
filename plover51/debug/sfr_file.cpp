/*
 * Turns the text of an SFR definition file into watched values: the bytes are split into lines, a
 * line into its first three words, and those into a register or bit definition that ends up as a
 * MEMVAL. Registers are indexed as they are read, so a bit that names its register must stand
 * below it in the file. The number parsers report unreadable text as an empty optional, never as
 * zero, and a line that gives no definition is dropped without stopping the rest.
 */
#include "plover51/debug/sfr_file.h"

#include "isa51/hex_record.h"
#include "platform/files.h"
#include "platform/textfile.h"

#include <strings.h>

#include <cctype>
#include <unordered_map>

namespace plover51 {

namespace {

// Longer lines are not of this format.
constexpr std::size_t MaxLineLength = 511;
constexpr int LastSfrBitNumber = 15;
constexpr std::uint16_t LastSfrAddress = 0xFF;
constexpr std::uint16_t FirstSfrBit = 0x80;
constexpr std::uint16_t BitBytesStart = 0x20;

// Reads the whole text in the given base; empty text, a foreign character or a digit too large for
// the base gives nothing, so "1A" fails in base 10 and gives 26 in base 16.
std::optional<std::uint32_t> digits(std::string_view text, unsigned base)
{
    if (text.empty())
        return std::nullopt;
    std::uint64_t value = 0;
    for (const char c : text) {
        const int digit = isa51::hexDigitValue(c);
        if (digit < 0 || static_cast<unsigned>(digit) >= base)
            return std::nullopt;
        value = value * base + static_cast<unsigned>(digit);
        // Checked after each digit, so the 64-bit value stays below 2^32 before the next
        // multiplication and cannot wrap, however long the text is.
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    return static_cast<std::uint32_t>(value);
}

bool sameName(std::string_view a, const std::string &b)
{
    return a.size() == b.size() && ::strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Stops at three words, so anything further on the line is ignored. The views point into the
// caller's text and must not outlive it.
std::vector<std::string_view> words(std::string_view line)
{
    std::vector<std::string_view> found;
    std::size_t at = 0;
    while (found.size() < 3) {
        at = line.find_first_not_of(" \t", at);
        if (at == std::string_view::npos)
            break;
        // The last word has no blank after it; find_first_of then gives npos, which min turns into
        // the end of the line.
        const std::size_t end = std::min(line.find_first_of(" \t", at), line.size());
        found.push_back(line.substr(at, end - at));
        at = end;
    }
    return found;
}

std::string folded(std::string_view name)
{
    std::string text(name);
    for (char &c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// The registers defined so far, by folded name: the first of a name is the
// one a bit refers to.
using RegisterIndex = std::unordered_map<std::string, std::size_t>;

std::optional<SfrDefinition> bitEntry(std::string_view name, std::string_view value,
                                      const std::vector<SfrDefinition> &entries, const RegisterIndex &registers)
{
    std::string_view number = value;
    // A dot is first tried as register.bit: with P1 defined at 90H, "P1.3" gives address 90H, bit
    // 3 and bit address 0, under the register's name as its own line spelled it.
    if (const std::size_t dot = value.find('.'); dot != std::string_view::npos) {
        const auto found = registers.find(folded(value.substr(0, dot)));
        const SfrDefinition *reg = found == registers.end() ? nullptr : &entries[found->second];
        const std::optional<std::uint32_t> bit = digits(value.substr(dot + 1), 10);
        if (reg != nullptr && bit && *bit <= LastSfrBitNumber)
            return SfrDefinition{std::string(name), reg->name, reg->address, static_cast<int>(*bit), 0, reg->space};
        // The text before the dot now has to read as a number, so a register name not defined so
        // far, such as "P9", yields no entry.
        number = value.substr(0, dot);
    }
    const std::optional<std::uint32_t> bitAddress = ParseSfrNumber(number);
    if (!bitAddress || *bitAddress > LastSfrAddress)
        return std::nullopt;
    const auto at = static_cast<std::uint16_t>(*bitAddress);
    const BitLocation where = LocateBit(at);
    return SfrDefinition{std::string(name), {}, where.address, where.bitNumber, at, where.space};
}

}  // namespace

std::optional<std::uint32_t> ParseSfrNumber(std::string_view text)
{
    // The suffix is tested before the prefix, and the size check keeps a lone "H" from counting as
    // a number. "90H" and "0x90" both give 144, "90" gives 90.
    if (text.size() >= 2 && (text.back() == 'H' || text.back() == 'h'))
        return digits(text.substr(0, text.size() - 1), 16);
    if (text.size() >= 2 && (text[1] == 'X' || text[1] == 'x'))
        return digits(text.substr(2), 16);
    return digits(text, 10);
}

// Unlike ParseSfrNumber, plain digits are hexadecimal here: "90" gives 144.
std::optional<std::uint32_t> ParseHexText(std::string_view text)
{
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X'))
        return digits(text.substr(2), 16);
    if (text.size() >= 2 && (text.back() == 'H' || text.back() == 'h'))
        return digits(text.substr(0, text.size() - 1), 16);
    return digits(text, 16);
}

std::optional<std::uint32_t> ParseDecimalText(std::string_view text) { return digits(text, 10); }

BitLocation LocateBit(std::uint16_t bitAddress)
{
    const int bit = bitAddress % 8;
    // Eight bits share a byte: bit address 0FH gives byte 20H + 1 = 21H, bit 7, and 7FH gives 2FH,
    // bit 7. From 80H on the byte address is the bit address less its low three bits, so 93H gives
    // 90H, bit 3.
    if (bitAddress < FirstSfrBit)
        return {static_cast<std::uint16_t>(BitBytesStart + bitAddress / 8), bit, IDataSpace};
    return {static_cast<std::uint16_t>(bitAddress - bit), bit, SfrSpace};
}

std::vector<SfrDefinition> ParseSfrDefinitions(std::string_view text)
{
    std::vector<SfrDefinition> entries;
    RegisterIndex registers;
    platform::LineReader lines(text);
    while (std::optional<std::string_view> line = lines.next()) {
        if (line->size() > MaxLineLength)
            continue;
        // The comment is cut off before splitting, so a line that is blank or only a comment has
        // too few words and is skipped below.
        const std::vector<std::string_view> w = words(line->substr(0, line->find(';')));
        if (w.size() < 3)
            continue;
        if (sameName(w[1], "data")) {
            const std::optional<std::uint32_t> address = ParseSfrNumber(w[2]);
            if (address && *address <= LastSfrAddress) {
                // The position is taken before the push, so it is that of the entry about to be
                // added. try_emplace keeps the first register of a name, though a repeated one
                // still gets its own entry. Positions rather than pointers are kept because the
                // vector moves its elements as it grows.
                registers.try_emplace(folded(w[0]), entries.size());
                entries.push_back({std::string(w[0]), {}, static_cast<std::uint16_t>(*address), -1, 0, SfrSpace});
            }
        } else if (sameName(w[1], "bit")) {
            if (std::optional<SfrDefinition> bit = bitEntry(w[0], w[2], entries, registers))
                entries.push_back(std::move(*bit));
        }
    }
    return entries;
}

// "inc" and 52 give "inc/sfr52.inc"; an empty directory gives the bare file name, without a
// leading separator.
std::string SfrDefinitionPath(const std::string &includeDirectory, int processor)
{
    std::string path = includeDirectory;
    if (!path.empty() && path.back() != '/' && path.back() != '\\')
        path += '/';
    return path + "sfr" + std::to_string(processor) + ".inc";
}

WatchList LoadSfrDefinitionFile(const std::string &path, MemoryPages *pages, std::string *problem)
{
    WatchList list;
    const platform::FileRead file = platform::readWholeFile(path, platform::kMaxSmallFileBytes);
    // Only an oversized file sets the problem text; after any other read error it stays as the
    // caller passed it, and the list is simply empty.
    if (file.error == platform::FileError::TooLarge && problem != nullptr)
        *problem = platform::tooLargeText("SFR definition file", path, file.size, platform::kMaxSmallFileBytes);
    if (!file.ok())
        return list;
    // The definitions are a temporary of this loop, so their strings can be moved out. A register
    // carries bit number -1 into its MEMVAL.
    for (SfrDefinition &d : ParseSfrDefinitions(file.bytes))
        list.push_back(std::make_unique<MEMVAL>(pages, d.space, std::move(d.name), d.address, std::move(d.registerName),
                                                d.bitNumber, d.bitAddress, 0));
    return list;
}

}  // namespace plover51
