// Labels and symbols of the program, and the names of bits.

#include "assembly.h"
#include "text.h"

#include "petrel/asm/predefined_names.h"

#include <algorithm>
#include <cstdio>

namespace petrel {

std::string Assembly::QuotedLine() const
{
    // A line of a usual length whole, a huge one only in part.
    constexpr std::size_t kQuoted = 254;
    return current_.line.substr(0, kQuoted);
}

void Assembly::DefineLabel(std::string_view name)
{
    if (isDigit(name.front())) {
        ReportAsmError(" Label: " + QuotedLine() + " can not begin with a numeric character.");
        return;
    }
    if (pass_ == 2) {
        symbols_.SetLabel(name, programCounter_);
        return;
    }
    if (symbols_.LabelCount() >= labelsExpected_)
        ExpectMoreLabels();
    if (!symbols_.AddLabel(name, programCounter_)) {
        ReportAsmError(" Label/Symbol: " + std::string(name) + " has already been declared.");
        return;
    }
    WriteSymLine(name, programCounter_, true);
}

void Assembly::ExpectMoreLabels()
{
    // The index is sized from the share of the source read so far, not
    // doubled time after time: each doubling fills a larger new block.
    const std::size_t count = symbols_.LabelCount();
    std::size_t expected = 2 * count;
    if (includes_.empty() && current_.reader && current_.reader->Position() > 0) {
        const double bytes = static_cast<double>(current_.reader->Size());
        const double share = static_cast<double>(current_.reader->Position()) / bytes;
        // A label takes at least "a:" and a line end.
        const double most = bytes / 3;
        const double estimate = std::min(most, static_cast<double>(count) / share * 1.125);
        if (estimate > static_cast<double>(expected))
            expected = static_cast<std::size_t>(estimate);
    }
    symbols_.ExpectLabels(expected);
    labelsExpected_ = expected;
}

void Assembly::DefineSymbol(std::string_view name, DefinitionKind kind, std::string_view expression)
{
    if (isDigit(name.front())) {
        ReportAsmError(" Symbol: " + QuotedLine() + " can not begin with a numeric character.");
        return;
    }
    // A name is defined once, by SET too: pass 2 does not run definitions
    // again, so a second value could not reach the code between the two.
    if (symbols_.FindSymbol(name) != nullptr || symbols_.FindLabel(name) != nullptr) {
        ReportAsmError(" Duplicate label/symbol " + std::string(name) + "\r\n");
        return;
    }
    definitionContext_ = true;
    sixteenBit_ = true;
    const std::int32_t value = EvaluateOperand(expression);
    definitionContext_ = false;
    std::int32_t stored = value;
    std::int32_t type = kPlainSymbol;
    switch (kind) {
    case DefinitionKind::Equ:
    case DefinitionKind::Set: type = evaluatorCalls_ == 1 && bitReference_ ? kBitSymbol : kPlainSymbol; break;
    case DefinitionKind::Bit: type = kBitSymbol; break;
    case DefinitionKind::Ds:
        stored = dataCounter_;
        dataCounter_ = wrapAdd(dataCounter_, value);
        break;
    case DefinitionKind::Dd:
        stored = dataCounter_;
        dataCounter_ = wrapAdd(dataCounter_, wrapMul(value, 2));
        break;
    }
    symbols_.InsertSymbol(name, stored, type);
    WriteSymLine(name, stored, false);
}

int Assembly::FindBitName(std::string_view name, bool symbolsAllowed)
{
    if (name.empty())
        return -1;
    if (isDigit(name.front()))
        return EvaluateOperand(name);
    if (std::optional<int> bit = FindPredefinedBit(name))
        return *bit;
    const std::size_t dot = name.find('.');
    if (!symbolsAllowed && dot == std::string_view::npos)
        return -1;
    if (const SymbolNode *symbol = symbols_.FindSymbol(name)) {
        if (static_cast<std::uint32_t>(symbol->value) > 0xFF && !quiet_)
            ReportAsmError("Bit label is outside (0 - 255) range.");
        return symbol->value;
    }
    if (dot != std::string_view::npos && dot + 1 < name.size() && isDigit(name[dot + 1])) {
        if (const SymbolNode *symbol = symbols_.FindSymbol(name.substr(0, dot)))
            return BitAddress(symbol->value, name[dot + 1] - '0');
    }
    return -1;
}

// Bytes 20H to 2FH hold bits 0 to 7FH; of the higher bytes only the SFRs
// at multiples of 8 from 80H on are bit-addressable.
std::int32_t Assembly::BitAddress(std::int32_t byte, std::int32_t bit)
{
    bitReference_ = true;
    const bool inRam = byte >= 0x20 && byte <= 0x2F;
    const bool inSfr = byte >= 0x80 && byte <= 0xF8 && (byte & 7) == 0;
    if (bit < 0 || bit > 7 || !(inRam || inSfr)) {
        if (EvaluatorMayReport()) {
            char text[64];
            std::snprintf(text, sizeof text, " Invalid bit address %02XH.%d", static_cast<unsigned>(byte), bit);
            EvaluatorError(text);
        }
        return 0;
    }
    return inRam ? (byte - 0x20) * 8 + bit : byte + bit;
}

int Assembly::FindSfrName(std::string_view name, bool alsoBits)
{
    if (std::optional<int> sfr = FindPredefinedSfr(name))
        return *sfr;
    return alsoBits ? FindBitNameQuietly(name, false) : -1;
}

int Assembly::FindBitNameQuietly(std::string_view name, bool symbolsAllowed)
{
    const bool wasQuiet = quiet_;
    quiet_ = true;
    const int bit = FindBitName(name, symbolsAllowed);
    quiet_ = wasQuiet;
    return bit;
}

}  // namespace petrel
