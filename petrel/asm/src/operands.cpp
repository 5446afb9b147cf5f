// Reading operands, and the operand helpers the encoders share.

#include "assembly.h"
#include "text.h"

namespace petrel {
namespace {

// word() returns at most this many characters; the cursor then stays inside the longer word.
constexpr std::size_t kOperandWordLength = 32;

constexpr bool separates(char c) { return isBlank(c) || c == ',' || c == ':'; }

}  // namespace

void OperandCursor::skipBlanks() { pos = petrel::skipBlanks(text, pos); }

// Moves past separators and stays on the character it returns. A NUL means that the statement has
// no more operands.
char OperandCursor::peek()
{
    while (pos < text.size() && separates(text[pos]))
        ++pos;
    return pos < text.size() && !endsStatement(text[pos]) ? text[pos] : '\0';
}

// On "A, #5" this returns "A" and leaves the cursor on the #: one separator is taken after the
// word, then blanks. At the end of a statement the word is empty.
std::string_view OperandCursor::word()
{
    while (pos < text.size() && separates(text[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < text.size() && pos - start < kOperandWordLength && !separates(text[pos]) && !endsStatement(text[pos]))
        ++pos;
    const std::string_view found = text.substr(start, pos - start);
    if (pos < text.size() && separates(text[pos]))
        ++pos;
    skipBlanks();
    return found;
}

std::string_view OperandCursor::peekWord()
{
    const std::size_t saved = pos;
    const std::string_view found = word();
    pos = saved;
    return found;
}

std::string_view OperandCursor::expression()
{
    // Called to move the cursor to the operand's first character; the result is not needed.
    peek();
    return rest();
}

// On success the cursor is just behind the comma, with blanks still ahead of it. Otherwise it
// stays at the operand's end.
bool OperandCursor::nextOperand()
{
    pos = operandEnd(text, pos);
    if (pos >= text.size() || text[pos] != ',')
        return false;
    ++pos;
    return true;
}

int registerNumber(std::string_view word)
{
    // The length must be exactly two, so R10 is no register, and neither is R8.
    if (word.size() == 2 && toUpper(word[0]) == 'R' && word[1] >= '0' && word[1] <= '7')
        return word[1] - '0';
    return -1;
}

void Assembly::EmitIndirect(std::uint8_t base, std::string_view word)
{
    if (sameWord(word, "@R0") || sameWord(word, "@R1")) {
        // word[2] is the digit: base 86H with @R1 gives 87H.
        EmitCodeByte(static_cast<std::uint8_t>(base + word[2] - '0'));
        return;
    }
    ReportAsmError(" Invalid register");
    EmitCodeByte(base);
}

void Assembly::EmitImmediate(std::uint8_t base, std::string_view text)
{
    const std::int32_t value = EvaluateOperand(text);
    EmitCodeByte(base);
    // The cast turns negative values into large ones, so they are reported too.
    if (static_cast<std::uint32_t>(value) > 0xFF)
        ReportAsmError("Data is to large to fit in a single byte.");
    EmitCodeByte(static_cast<std::uint8_t>(value));
}

std::int32_t Assembly::EmitDirect(std::uint8_t base, std::string_view text)
{
    const std::int32_t value = EvaluateOperand(text);
    EmitCodeByte(base);
    if (static_cast<std::uint32_t>(value) > 0xFF)
        ReportAsmError("Direct address is out of (0 - 255) range.");
    EmitCodeByte(static_cast<std::uint8_t>(value));
    // Returned uncut, so EncodeMov can compare it with ACC's address.
    return value;
}

std::uint8_t Assembly::CheckedByte(std::int32_t value)
{
    // The value is cut in either pass, 300 becoming 2CH, but the warning waits for pass 2.
    if (static_cast<std::uint32_t>(value) > 0xFF && pass_ == 2)
        ReportAsmError(" Immediate data to large to fit in a single byte", MessageKind::Warning);
    return static_cast<std::uint8_t>(value);
}

std::uint8_t Assembly::BitOperand(OperandCursor &c)
{
    // The slash of a complemented bit, as in ANL C,/bit, does not change the address returned.
    if (c.peek() == '/')
        ++c.pos;
    const std::string_view word = c.word();
    int bit = FindBitName(word, true);
    // Only a word that is no bit name is evaluated as a number. If that is negative as well, 0
    // holds the byte's place.
    if (bit < 0)
        bit = EvaluateOperand(word);
    if (bit < 0) {
        if (pass_ == 2)
            ReportAsmError(" Unknown source operand");
        bit = 0;
    }
    if (bit > 0xFF)
        ReportAsmError("Specified bit address is out of (0 - 255) range.");
    return static_cast<std::uint8_t>(bit);
}

void Assembly::EmitRelative(std::string_view text, int length)
{
    sixteenBit_ = true;
    const std::int32_t target = EvaluateOperand(text);
    // The offset counts from the next instruction: at 100H with length 2, target 0FEH gives 0FEH -
    // 102H = -4, stored as FCH. programCounter_ would not do, since it moves with each byte
    // emitted.
    const std::int32_t offset = wrapSub(target, wrapAdd(statementAddress_, length));
    if (pass_ == 2 && (offset < -128 || offset > 127))
        ReportAsmError(" Branch is outside relative address range of current PC.");
    EmitCodeByte(static_cast<std::uint8_t>(offset));
}

}  // namespace petrel
