// MOV: the destination's form chooses the encoding, then the source's.

#include "assembly.h"
#include "text.h"

namespace petrel {
namespace {

using M = isa51::Mnemonic;
using O = isa51::Operand;

// Looks up an opcode while compiling. A combination findOpcode does not know gives 0, which is
// also the opcode of NOP.
constexpr std::uint8_t mov(std::initializer_list<isa51::Form> forms)
{
    return isa51::findOpcode(M::MOV, forms).value_or(0);
}

// MOV's forms, destination first (register forms for register 0).
constexpr isa51::Form kA{O::A}, kD{O::Direct}, kI{O::Immediate}, kRi{O::AtRi, 0}, kRn{O::Rn, 0};
// The 8051 keeps the register number in an opcode's low bits, so the encoders add it to these
// values: MOV A,R3 is E8H + 3 = EBH.
constexpr std::uint8_t kAImmediate = mov({kA, kI}), kAIndirect = mov({kA, kRi}), kARegister = mov({kA, kRn}),
                       kADirect = mov({kA, kD});
constexpr std::uint8_t kRegisterImmediate = mov({kRn, kI}), kRegisterA = mov({kRn, kA}),
                       kRegisterDirect = mov({kRn, kD});
constexpr std::uint8_t kIndirectImmediate = mov({kRi, kI}), kIndirectA = mov({kRi, kA}),
                       kIndirectDirect = mov({kRi, kD});
constexpr std::uint8_t kDptrImmediate = mov({{O::DPTR}, {O::Immediate16}});
constexpr std::uint8_t kCBit = mov({{O::C}, {O::Bit}}), kBitC = mov({{O::Bit}, {O::C}});
constexpr std::uint8_t kDirectA = mov({kD, kA}), kDirectRegister = mov({kD, kRn}), kDirectIndirect = mov({kD, kRi}),
                       kDirectImmediate = mov({kD, kI}), kDirectDirect = mov({kD, kD});

// The longest source text EncodeMovToDirect looks at; characters beyond it are cut off.
constexpr std::size_t kSourceLength = 78;
// ACC's direct address on the 8051.
constexpr std::int32_t kAccumulator = 0xE0;

}  // namespace

// Tests the destinations with a fixed spelling first: A, R0 to R7, @R0 and @R1, DPTR and C.
// peekWord leaves the cursor where it was, so any other destination reaches EncodeMovToDirect
// unread. Each branch here takes its destination with word() before it looks at the source.
void Assembly::EncodeMov(OperandCursor &c)
{
    const std::string_view destination = c.peekWord();
    if (sameWord(destination, "A")) {
        c.word();
        if (c.peek() == '#') {
            // The operand is evaluated before the opcode is emitted, while programCounter_ still
            // stands at the start of the instruction.
            const std::int32_t data = EvaluateOperand(c.expression());
            EmitCodeByte(kAImmediate);
            EmitCodeByte(CheckedByte(data));
            return;
        }
        const std::string_view source = c.peekWord();
        if (!source.empty() && source.front() == '@') {
            // @ words and register names are sorted out first; whatever is left is evaluated as a
            // direct address.
            EmitIndirect(kAIndirect, source);
        } else if (const int n = registerNumber(source); n >= 0) {
            EmitCodeByte(static_cast<std::uint8_t>(kARegister + n));
        } else if (EmitDirect(kADirect, c.expression()) == kAccumulator) {
            // The test is on the value, so 0E0H is refused like ACC. Both bytes are already out by
            // then, so the addresses that follow do not depend on the error.
            ReportAsmError("MOV A,ACC is not a valid instruction");
        }
        return;
    }
    if (const int n = registerNumber(destination); n >= 0) {
        c.word();
        if (c.peek() == '#') {
            // EmitImmediate reports a value over 255 as an error in either pass, whereas
            // CheckedByte, used for A above, gives a warning in pass 2.
            EmitImmediate(static_cast<std::uint8_t>(kRegisterImmediate + n), c.expression());
        } else if (sameWord(c.peekWord(), "A")) {
            EmitCodeByte(static_cast<std::uint8_t>(kRegisterA + n));
        } else {
            const std::int32_t address = EvaluateOperand(c.expression());
            EmitCodeByte(static_cast<std::uint8_t>(kRegisterDirect + n));
            EmitCodeByte(CheckedByte(address));
        }
        return;
    }
    if (!destination.empty() && destination.front() == '@') {
        int i = sameWord(destination, "@R0") ? 0 : sameWord(destination, "@R1") ? 1 : -1;
        if (i < 0) {
            ReportAsmError(" Invalid register");
            // A wrong register is coded as @R0 after the message, so the instruction keeps its
            // length.
            i = 0;
        }
        c.word();
        if (c.peek() == '#')
            EmitImmediate(static_cast<std::uint8_t>(kIndirectImmediate + i), c.expression());
        else if (sameWord(c.peekWord(), "A"))
            EmitCodeByte(static_cast<std::uint8_t>(kIndirectA + i));
        else
            EmitDirect(static_cast<std::uint8_t>(kIndirectDirect + i), c.expression());
        return;
    }
    if (sameWord(destination, "DPTR")) {
        c.word();
        if (c.peek() != '#') {
            ReportAsmError("Source operand must be immediate data (#data16)");
            return;
        }
        // Set before the operand is evaluated, as EmitRelative does.
        sixteenBit_ = true;
        const std::string_view source = c.expression();
        const std::int32_t data = EvaluateOperand(source);
        EmitCodeByte(kDptrImmediate);
        // Must stand between the opcode and the data: the record stores programCounter_, which is
        // now the address of the operand's high byte.
        WriteLinkRecord(source);
        // The high byte goes first: MOV DPTR,#1234H gives 90H 12H 34H.
        EmitCodeByte(static_cast<std::uint8_t>(data >> 8));
        EmitCodeByte(static_cast<std::uint8_t>(data));
        return;
    }
    if (sameWord(destination, "C")) {
        c.word();
        // Reported in both passes; the bit byte keeps its place either way.
        int bit = FindBitName(c.word(), true);
        if (bit < 0) {
            ReportAsmError("Unknown source bit");
            bit = 0xFF;
        }
        EmitCodeByte(kCBit);
        EmitCodeByte(static_cast<std::uint8_t>(bit));
        return;
    }
    EncodeMovToDirect(c);
}

// Handles a destination that is a direct address or a bit. The source decides which: C makes it a
// bit, anything else a byte address. So the destination is taken both as an expression and as a
// word, and nothing is emitted until the source has been read.
void Assembly::EncodeMovToDirect(OperandCursor &c)
{
    const std::string_view destination = c.expression();
    const std::string_view bitName = c.peekWord();
    std::string_view source;
    if (c.nextOperand()) {
        const std::size_t start = skipBlanks(c.text, c.pos);
        source = c.text.substr(start, std::min(operandEnd(c.text, start) - start, kSourceLength));
        // A source of "R3 " with its blank would fail registerNumber's length test and be
        // evaluated as an address.
        while (!source.empty() && isBlank(source.back()))
            source.remove_suffix(1);
    }
    if (sameWord(source, "C")) {
        int bit = FindBitName(bitName, true);
        if (bit < 0) {
            ReportAsmError("Undefined destination bit address.");
            bit = 0xFF;
        }
        EmitCodeByte(kBitC);
        EmitCodeByte(static_cast<std::uint8_t>(bit));
        return;
    }
    // The tests of source.front() further down rely on this return.
    if (source.empty()) {
        ReportAsmError("No source operand specified");
        return;
    }
    const std::int32_t address = EvaluateOperand(destination);
    // As an unsigned number a negative address is huge, so one comparison covers both ends of the
    // range.
    if (static_cast<std::uint32_t>(address) > 0xFF)
        ReportAsmError("Direct address is out of (0 - 255) range.");
    const auto direct = static_cast<std::uint8_t>(address);
    if (sameWord(source, "A")) {
        EmitCodeByte(kDirectA);
        EmitCodeByte(direct);
    } else if (const int n = registerNumber(source); n >= 0) {
        EmitCodeByte(static_cast<std::uint8_t>(kDirectRegister + n));
        EmitCodeByte(direct);
    } else if (source.front() == '@') {
        // EmitIndirect writes the opcode alone, and the address follows: MOV 30H,@R1 gives 87H
        // 30H.
        EmitIndirect(kDirectIndirect, source);
        EmitCodeByte(direct);
    } else if (source.front() == '#') {
        const std::int32_t data = EvaluateOperand(source);
        EmitCodeByte(kDirectImmediate);
        EmitCodeByte(direct);
        EmitCodeByte(CheckedByte(data));
    } else {
        const std::int32_t from = EvaluateOperand(source);
        EmitCodeByte(kDirectDirect);
        // This form alone puts the source address before the destination, as the 8051 requires:
        // MOV 30H,40H gives 85H 40H 30H.
        EmitCodeByte(CheckedByte(from));
        EmitCodeByte(direct);
    }
}

}  // namespace petrel
