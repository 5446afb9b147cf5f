/*
 * Builds the error, map and hex texts from the records of an assembled program, and reads an error
 * text back. Each formatter walks the records once in their given order and takes what it needs:
 * lines with error bits, instructions, or instructions and data. Hex bytes pass through
 * HexRecords, which joins adjacent bytes across records and must be flushed before the end record
 * is appended. parseErrorFile relies on the layout formatErrorFile writes, so the two change
 * together.
 */
#include "output_files.h"

#include "error_bits.h"

#include "isa51/hex_record.h"
#include "platform/textfile.h"

#include <charconv>
#include <cstdio>

namespace tovan51 {
namespace {

constexpr std::size_t kBytesPerRecord = 16;

// Collects bytes into data records; a record never crosses the end of the
// 64 KB code space (the address wraps to 0 as the location counter does).
class HexRecords {
public:
    explicit HexRecords(std::string &out) : out_(out) {}

    // Bytes that go on where the last call ended join the pending record. As a first call, 20
    // bytes at 0x0100 write a record of 16 and leave 4 pending with start_ at 0x0110.
    void add(std::uint16_t address, std::span<const std::uint8_t> bytes)
    {
        if (!active_ || address != next_) {
            flush();
            start_ = address;
            next_ = address;
            active_ = true;
        }
        for (std::uint8_t byte : bytes) {
            pending_[count_++] = byte;
            next_ = static_cast<std::uint16_t>(next_ + 1);
            // next_ is 0 right after the byte at 0xFFFF, so the record closes there and the next
            // one starts at 0.
            if (count_ == kBytesPerRecord || next_ == 0)
                flush();
        }
    }

    void flush()
    {
        if (count_ == 0)
            return;
        isa51::appendHexRecord(out_, start_, isa51::HexData, std::span(pending_, count_));
        out_.push_back('\n');
        // Keeps start_ equal to next_ while nothing is pending, so add can go on without setting
        // it.
        start_ = next_;
        count_ = 0;
    }

private:
    std::string &out_;
    bool active_ = false;
    std::uint16_t start_ = 0;
    std::uint16_t next_ = 0;
    std::uint8_t pending_[kBytesPerRecord] = {};
    std::size_t count_ = 0;
};

}  // namespace

std::string formatErrorFile(const AssembledProgram &program, int errorCount, const RunStop *stop)
{
    std::string out = std::to_string(errorCount) + " error(s) encountered\n\n";
    for (const LineRecord &record : program.records) {
        if (record.errors == 0)
            continue;
        out += program.filePaths[record.file];
        out += '\t';
        out += std::to_string(record.line);
        out += '\t';
        for (int bit = 0; bit < kErrorBitCount; ++bit) {
            if (record.errors & (1u << bit)) {
                out += errorBitText(bit);
                out += '\n';
            }
        }
    }
    if (stop != nullptr)
        out += program.filePaths[stop->file] + '\t' + std::to_string(stop->line) + '\t' + stop->text + '\n';
    return out;
}

std::optional<toolchain::ErrorList> parseErrorFile(std::string_view text)
{
    const std::string_view header = toolchain::firstLine(text);
    toolchain::ErrorList list;
    list.count = toolchain::parseCountLine(header, "", " error(s) encountered");
    if (!list.count)
        return std::nullopt;
    platform::LineReader reader(text.substr(header.size()));
    while (const auto line = reader.next()) {
        if (line->empty())
            continue;
        // <path> TAB <line> TAB <text>, or a further text of the same line.
        const std::size_t first = line->find('\t');
        const std::size_t second = first == std::string_view::npos ? first : line->find('\t', first + 1);
        int number = 0;
        // A new error needs two tabs, and the number parse must stop exactly at the second. Other
        // text counts as a further message for the previous error, and is dropped if there is none
        // yet.
        if (second != std::string_view::npos &&
            std::from_chars(line->data() + first + 1, line->data() + second, number).ptr == line->data() + second) {
            list.errors.push_back({std::string(line->substr(0, first)), number, std::string(line->substr(second + 1))});
        } else if (!list.errors.empty()) {
            list.errors.push_back({list.errors.back().file, list.errors.back().line, std::string(*line)});
        }
    }
    return list;
}

std::string formatMapFile(const AssembledProgram &program)
{
    std::string out;
    // 13 is 4 address digits, 2 blanks, 6 line digits and the line end; path lines come on top.
    out.reserve(program.records.size() * 13);
    const std::string *named = nullptr;
    std::uint32_t namedFile = 0;
    for (const LineRecord &record : program.records) {
        if (!record.isInstruction())
            continue;
        if (named == nullptr || record.file != namedFile) {
            const std::string &path = program.filePaths[record.file];
            namedFile = record.file;
            // Two file indexes can carry the same path, so the text is compared as well and no
            // second '#' line is written.
            if (named == nullptr || *named != path) {
                out += '#';
                out += path;
                out += '\n';
                named = &path;
            }
        }
        // "%04X  %06u\n", written out: the map has a line an instruction.
        static constexpr char digits[] = "0123456789ABCDEF";
        char line[24];
        char *p = line;
        for (int shift = 12; shift >= 0; shift -= 4)
            *p++ = digits[(record.address >> shift) & 0xF];
        *p++ = ' ';
        *p++ = ' ';
        char number[10];
        int n = 0;
        // Digits come out lowest first: 42 is stored as '2', '4', then gets four zeros and is
        // copied backwards as 000042. Testing n == 0 gives 0 its one digit.
        for (std::uint32_t value = record.line; value != 0 || n == 0; value /= 10)
            number[n++] = static_cast<char>('0' + value % 10);
        for (int pad = n; pad < 6; ++pad)
            *p++ = '0';
        while (n > 0)
            *p++ = number[--n];
        *p++ = '\n';
        out.append(line, static_cast<std::size_t>(p - line));
    }
    return out;
}

std::string formatHexFile(const AssembledProgram &program)
{
    std::string out;
    if (program.records.empty())
        return out;
    out.reserve(program.records.size() * 6 + 64);
    HexRecords hex(out);
    for (const LineRecord &record : program.records) {
        // For an instruction, kind is also its number of code bytes.
        if (record.isInstruction())
            hex.add(record.address, std::span(record.code).first(record.kind));
        else if (record.kind == KindData)
            hex.add(record.address, program.data.subspan(record.dataOffset, record.dataCount));
    }
    hex.flush();
    out += isa51::hexRecord(0, isa51::HexEnd, {});
    out += '\n';
    return out;
}

}  // namespace tovan51
