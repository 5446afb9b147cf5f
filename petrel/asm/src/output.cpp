// What a run writes: messages to the output list and the listing, code
// bytes to the session and the hex file, and the listing, symbol and link
// files' lines.

#include "assembly.h"
#include "text.h"

#include "petrel/asm/hex_digits.h"
#include "petrel/sim/simulator.h"

#include <cstdio>
#include <cstring>

namespace petrel {
namespace {

constexpr std::size_t kLinkNameLength = 32;
// Twelve bytes of numbers and the 32-byte name leave four bytes at the end, which stay zero.
constexpr std::size_t kLinkRecordSize = 48;

// Shifting fixes the byte order whatever the host's is: -2 becomes FEH FFH FFH FFH.
void putLittleEndian(char *at, std::int32_t value)
{
    const auto v = static_cast<std::uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<char>(v >> (8 * i));
}

}  // namespace

void Assembly::ReportAsmError(std::string_view text, MessageKind kind)
{
    const bool error = kind == MessageKind::Error;
    std::string line = error ? "Error: " : "Warning: ";
    line += current_.fileName;
    line += " (";
    // Line numbers are kept from 0 and shown from 1.
    line += std::to_string(current_.lineNumber + 1);
    line += "): ";
    line += text;
    // Found again in pass 2, a message is neither shown nor counted again,
    // but the listing, written in pass 2 only, gets it once, after its line.
    const bool fresh = reported_.insert(line).second;
    if (fresh)
        output_.AddLine(line);
    if (listing_.IsOpen() && listed_.insert(line).second)
        pendingListing_.push_back(std::string(error ? " **** Error  : " : " **** Warning: ") + std::string(text));
    if (fresh)
        ++(error ? errors_ : warnings_);
}

// Both passes store the byte and move the program counter, even when the session refuses it, so
// addresses go on counting. Only pass 2 collects bytes for the listing and the hex file.
void Assembly::EmitCodeByte(std::uint8_t value)
{
    if (pass_ == 2)
        statementBytes_.push_back(value);
    // StoreCode stands first in the condition so that it runs for every byte; the flag only limits
    // the message to one.
    if (!session_.StoreCode(programCounter_, value, current_.lineNumber, current_.fileIndex) &&
        !outsideMemoryReported_) {
        outsideMemoryReported_ = true;
        ReportAsmError(" Program counter outside memory boundry.");
    }
    // Bytes outside the 64 KB code space have no place in the hex file.
    if (pass_ == 2 && hexFile_.isOpen() && programCounter_ >= 0 && programCounter_ <= 0xFFFF)
        hex_.Add(static_cast<std::uint16_t>(programCounter_), value, hexSink_);
    programCounter_ = wrapAdd(programCounter_, 1);
}

void Assembly::FlushHex()
{
    if (hexFile_.isOpen())
        hex_.Flush(hexSink_);
}

// Records where a named 16-bit operand goes in the code. The caller must have emitted the opcode,
// but not yet the data, for the stored address to be the operand's. An operand whose first word is
// neither a symbol nor a label gets no record.
void Assembly::WriteLinkRecord(std::string_view operand)
{
    if (pass_ != 2 || !linkFile_.isOpen())
        return;
    OperandCursor c{operand, 0};
    std::string_view name = c.word();
    if (!name.empty() && name.front() == '#')
        name.remove_prefix(1);
    std::string_view found;
    std::int32_t value = 0;
    // Symbols are searched before labels, so a symbol wins if both have the name.
    if (const SymbolNode *node = symbols_.FindSymbol(name)) {
        found = node->name;
        value = node->value;
    } else if (const SymbolTables::Label *label = symbols_.FindLabel(name)) {
        found = symbols_.LabelName(*label);
        value = label->value;
    } else {
        return;
    }
    // Zero-filled, so a name shorter than 32 characters is padded with NULs; a longer one is cut.
    char record[kLinkRecordSize] = {};
    putLittleEndian(record + 0, 0);
    putLittleEndian(record + 4, value);
    putLittleEndian(record + 8, programCounter_);
    std::memcpy(record + 12, found.data(), std::min(found.size(), kLinkNameLength));
    // The size is given explicitly, because the record holds NULs that would end a C string.
    linkFile_.write(std::string_view(record, sizeof record));
}

void Assembly::ListStatement()
{
    if (!listing_.IsOpen())
        return;
    listing_.BuildLine([this](std::string &line) {
        // The block may already hold earlier lines, so the padding has to count from where this
        // one begins.
        const std::size_t start = line.size();
        appendDecimal(line, current_.lineNumber + 1, 5);
        line += ' ';
        appendHex(line, static_cast<std::uint32_t>(statementAddress_), 4);
        if (!statementBytes_.empty()) {
            line += ' ';
            appendHexBytes(line, statementBytes_, false);
        }
        padToSourceColumn(line, start);
        line += current_.line;
    });
    ListPendingMessages();
}

void Assembly::ListDataLines(bool words)
{
    if (!listing_.IsOpen())
        return;
    // Three bytes or one word a line; the first line carries the source.
    const std::size_t perLine = words ? 2 : 3;
    // The test for i == 0 gives a statement without bytes its source line all the same. Seven data
    // bytes make three lines, at offsets 0, 3 and 6.
    for (std::size_t i = 0; i == 0 || i < statementBytes_.size(); i += perLine) {
        listing_.BuildLine([&](std::string &line) {
            const std::size_t start = line.size();
            if (i == 0)
                appendDecimal(line, current_.lineNumber + 1, 5);
            else
                line.append(5, ' ');
            line += ' ';
            appendHex(line, static_cast<std::uint32_t>(wrapAdd(statementAddress_, static_cast<std::int32_t>(i))), 4);
            // The last line takes what is left: with seven bytes and i at 6 that is min(3, 1) = 1.
            const std::size_t count = std::min(perLine, statementBytes_.size() - std::min(i, statementBytes_.size()));
            appendHexBytes(line, std::span(statementBytes_).subspan(std::min(i, statementBytes_.size()), count), true);
            if (i == 0) {
                padToSourceColumn(line, start);
                line += current_.line;
            }
        });
    }
    ListPendingMessages();
}

// For a line listed without address or code: the number, then the source in its usual column.
void Assembly::ListNumberedSource()
{
    if (!listing_.IsOpen())
        return;
    std::string line;
    appendDecimal(line, current_.lineNumber + 1, 5);
    padToSourceColumn(line);
    line += current_.line;
    listing_.Line(line);
    ListPendingMessages();
}

void Assembly::ListSourceOnly()
{
    if (!listing_.IsOpen())
        return;
    std::string line;
    // An empty text is padded to 24 blanks, so the source lines up with that of numbered lines.
    padToSourceColumn(line);
    line += current_.line;
    listing_.Line(line);
    ListPendingMessages();
}

void Assembly::ListPendingMessages()
{
    // Set even when no message waits, because it tells ListLineMessages that the source line is
    // already out.
    lineListed_ = true;
    for (const std::string &message : pendingListing_)
        listing_.Line(message);
    pendingListing_.clear();
}

// Makes sure that a message follows its source line. If one is waiting and no other listing method
// has run for the line, the numbered source goes out first.
void Assembly::ListLineMessages()
{
    if (!pendingListing_.empty() && !lineListed_)
        ListNumberedSource();
    ListPendingMessages();
    // Cleared last, since ListPendingMessages has just set it; the next line starts unlisted.
    lineListed_ = false;
}

void Assembly::ListSymbolTables()
{
    // One row format serves both tables, passed to each visit in turn.
    const auto row = [this](std::string_view name, std::int32_t value) {
        // "  %-40s  %06lX  %ld"
        listing_.BuildLine([&](std::string &line) {
            line.append(2, ' ');
            line += name;
            // Pads the name to 42 characters: one of 5 gets 37 blanks. From 40 on, two blanks
            // still keep it apart from the value.
            line.append(name.size() < 40 ? 42 - name.size() : 2, ' ');
            appendHex(line, static_cast<std::uint32_t>(value), 6);
            line.append(2, ' ');
            appendDecimal(line, value);
        });
    };
    listing_.Line("");
    listing_.Line("Defined Symbols:");
    symbols_.VisitSortedSymbols(row);
    listing_.Line("");
    listing_.Line("Defined Labels:");
    symbols_.VisitSortedLabels(row);
}

void Assembly::WriteSymLine(std::string_view name, std::int32_t value, bool label)
{
    if (!symFile_.isOpen())
        return;
    // "%s %ld\r\n" for a label, "%-10s %5ld\r\n" for a symbol, in the
    // 127 characters of the old line buffer; built in the file's block.
    constexpr std::size_t kLineBuffer = 127;
    std::string &line = block_.Text();
    // The length limit applies to this line alone, not to what the block already holds.
    const std::size_t start = line.size();
    line += name;
    // The symbol MAX gets 7 blanks here and the separating one below, so values start in the same
    // column for names of up to ten characters.
    if (!label && name.size() < 10)
        line.append(10 - name.size(), ' ');
    line += ' ';
    appendDecimal(line, value, label ? 0 : 5);
    line += '\r';
    line += '\n';
    if (line.size() - start > kLineBuffer)
        line.resize(start + kLineBuffer);
    block_.Appended(symFile_);
}

}  // namespace petrel
