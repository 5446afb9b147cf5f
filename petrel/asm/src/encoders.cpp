// The instruction encoders: one per mnemonic, with the opcodes read from
// the shared instruction table and this assembler's own operand rules and
// messages.

#include "assembly.h"
#include "keywords.h"
#include "text.h"

#include "isa51/isa51.h"

namespace petrel {
namespace {

using M = isa51::Mnemonic;
using O = isa51::Operand;

constexpr std::uint8_t opcode(M m, std::initializer_list<isa51::Form> forms)
{
    return isa51::findOpcode(m, forms).value_or(0);
}

// The accumulator forms A,#data  A,@Ri  A,Rn  A,direct (register 0 for the
// register forms); 0 where a mnemonic lacks one.
struct AccumulatorForms {
    std::uint8_t immediate, indirect, registers, direct;
};

constexpr AccumulatorForms accumulatorForms(M m)
{
    return {opcode(m, {{O::A}, {O::Immediate}}), opcode(m, {{O::A}, {O::AtRi, 0}}), opcode(m, {{O::A}, {O::Rn, 0}}),
            opcode(m, {{O::A}, {O::Direct}})};
}

// ANL, ORL, XRL: also C,bit  C,/bit (ANL, ORL)  direct,A  direct,#data.
struct LogicForms {
    AccumulatorForms accumulator;
    std::uint8_t carryBit, carryNotBit, directA, directImmediate;
};

constexpr LogicForms logicForms(M m)
{
    return {accumulatorForms(m), opcode(m, {{O::C}, {O::Bit}}), opcode(m, {{O::C}, {O::NotBit}}),
            opcode(m, {{O::Direct}, {O::A}}), opcode(m, {{O::Direct}, {O::Immediate}})};
}

constexpr std::uint8_t single(M m, O o = O::None) { return o == O::None ? opcode(m, {}) : opcode(m, {{o}}); }

}  // namespace

void Assembly::Encode(int row, std::string_view operands)
{
    const M m = kMnemonicTable[static_cast<std::size_t>(row)].encoder;
    sixteenBit_ = false;
    OperandCursor c{operands, 0};
    switch (m) {
    case M::ADD:
    case M::ADDC:
    case M::SUBB: {
        if (!sameWord(c.word(), "A")) {
            ReportAsmError(m == M::SUBB ? " The accumulator (A) must be the first operand"
                                        : " The accumulator (A) must be the destination");
            return;
        }
        const AccumulatorForms f = accumulatorForms(m);
        EncodeAccumulatorSource(c, f.immediate, f.indirect, f.registers, f.direct);
        return;
    }
    case M::ANL:
    case M::ORL:
    case M::XRL: EncodeLogic(c, m); return;
    case M::CJNE: EncodeCjne(c); return;
    case M::CLR:
        EncodeBitOperation(c, single(m, O::A), single(m, O::C), single(m, O::Bit), " Unknown destination operand.");
        return;
    case M::CPL:
        EncodeBitOperation(c, single(m, O::A), single(m, O::C), single(m, O::Bit), " Unknown destination operand.");
        return;
    case M::SETB: EncodeBitOperation(c, 0, single(m, O::C), single(m, O::Bit), "Unknown destination bit"); return;
    case M::DA:
    case M::RL:
    case M::RLC:
    case M::RR:
    case M::RRC:
    case M::SWAP: {
        if (sameWord(c.word(), "A")) {
            EmitCodeByte(single(m, O::A));
            return;
        }
        ReportAsmError(m == M::DA         ? " A must be source/destination"
                           : m == M::SWAP ? " Only A may be swapped"
                                          : " Only the A may be rotated");
        return;
    }
    case M::DIV:
    case M::MUL:
        if (sameWord(c.word(), "AB"))
            EmitCodeByte(single(m, O::AB));
        else
            ReportAsmError(m == M::DIV ? " AB must be source/destination"
                                       : "Invalid source/destination, valid: MUL AB");
        return;
    case M::INC:
    case M::DEC: EncodeIncDec(c, m == M::INC); return;
    case M::DJNZ: EncodeDjnz(c); return;
    case M::JB:
    case M::JNB:
    case M::JBC: EncodeBitJump(c, opcode(m, {{O::Bit}, {O::Rel}})); return;
    case M::JC:
    case M::JNC:
    case M::JZ:
    case M::JNZ:
    case M::SJMP:
        EmitCodeByte(single(m, O::Rel));
        EmitRelative(c.expression(), 2);
        return;
    case M::JMP: {
        std::string compact;
        for (char ch : c.expression()) {
            if (endsStatement(ch))
                break;
            if (!isBlank(ch))
                compact += ch;
        }
        if (sameWord(compact, "@A+DPTR"))
            EmitCodeByte(single(m, O::AtAPlusDPTR));
        else
            EncodeLongBranch(c.expression(), single(M::LJMP, O::Addr16));
        return;
    }
    case M::LJMP:
    case M::LCALL: EncodeLongBranch(c.expression(), single(m, O::Addr16)); return;
    case M::ACALL:
        EncodeAbsolute(c.expression(), single(m, O::Addr11),
                       " This CALL referenced a subroutine outside the current 2k block");
        return;
    case M::AJMP:
        EncodeAbsolute(c.expression(), single(m, O::Addr11), " Branch location is outside 2k page boundry");
        return;
    case M::MOV: EncodeMov(c); return;
    case M::MOVC: EncodeMovc(c); return;
    case M::MOVX: EncodeMovx(c); return;
    case M::NOP:
    case M::RET:
    case M::RETI: EmitCodeByte(single(m)); return;
    case M::PUSH:
    case M::POP: {
        const std::int32_t value = EvaluateOperand(c.expression());
        EmitCodeByte(single(m, O::Direct));
        EmitCodeByte(CheckedByte(value));
        return;
    }
    case M::XCH: EncodeXch(c); return;
    case M::XCHD: EncodeXchd(c); return;
    case M::Undefined: return;
    }
}

void Assembly::EncodeAccumulatorSource(OperandCursor &c, int immediate, int indirect, int registers, int direct)
{
    if (immediate != 0 && c.peek() == '#') {
        EmitImmediate(static_cast<std::uint8_t>(immediate), c.expression());
        return;
    }
    const std::string_view source = c.peekWord();
    if (!source.empty() && source.front() == '@') {
        c.word();
        EmitIndirect(static_cast<std::uint8_t>(indirect), source);
        return;
    }
    if (const int n = registerNumber(source); n >= 0) {
        c.word();
        EmitCodeByte(static_cast<std::uint8_t>(registers + n));
        return;
    }
    EmitDirect(static_cast<std::uint8_t>(direct), c.expression());
}

void Assembly::EncodeLogic(OperandCursor &c, isa51::Mnemonic m)
{
    const LogicForms f = logicForms(m);
    const std::string_view first = c.peekWord();
    if (sameWord(first, "A")) {
        c.word();
        EncodeAccumulatorSource(c, f.accumulator.immediate, f.accumulator.indirect, f.accumulator.registers,
                                f.accumulator.direct);
        return;
    }
    if (sameWord(first, "C") && f.carryBit != 0) {
        c.word();
        const bool negated = c.peek() == '/';
        const std::uint8_t bit = BitOperand(c);
        EmitCodeByte(negated ? f.carryNotBit : f.carryBit);
        EmitCodeByte(bit);
        return;
    }
    // A direct destination, then ,A or ,#data.
    const std::int32_t destination = EvaluateOperand(c.expression());
    if (!c.nextOperand()) {
        if (pass_ == 2)
            ReportAsmError(" Comma (,) expected");
        return;
    }
    if (c.peek() == '#') {
        const std::int32_t data = EvaluateOperand(c.expression());
        EmitCodeByte(f.directImmediate);
        EmitCodeByte(static_cast<std::uint8_t>(destination));
        EmitCodeByte(CheckedByte(data));
    } else if (sameWord(c.peekWord(), "A")) {
        EmitCodeByte(f.directA);
        EmitCodeByte(static_cast<std::uint8_t>(destination));
    } else if (pass_ == 2) {
        ReportAsmError(" Invalid source operand");
    }
}

void Assembly::EncodeCjne(OperandCursor &c)
{
    const std::string_view first = c.word();
    if (sameWord(first, "A")) {
        if (c.peek() == '#') {
            const std::int32_t data = EvaluateOperand(c.expression());
            EmitCodeByte(opcode(M::CJNE, {{O::A}, {O::Immediate}, {O::Rel}}));
            if (static_cast<std::uint32_t>(data) > 0xFF)
                ReportAsmError("Immediate data is to large to fit in a single byte.");
            EmitCodeByte(static_cast<std::uint8_t>(data));
        } else {
            EmitDirect(opcode(M::CJNE, {{O::A}, {O::Direct}, {O::Rel}}), c.expression());
        }
    } else {
        int base = opcode(M::CJNE, {{O::Rn, 0}, {O::Immediate}, {O::Rel}});
        int n = registerNumber(first);
        if (!first.empty() && first.front() == '@') {
            base = opcode(M::CJNE, {{O::AtRi, 0}, {O::Immediate}, {O::Rel}});
            n = sameWord(first, "@R0") ? 0 : sameWord(first, "@R1") ? 1 : -1;
        }
        if (n < 0) {
            ReportAsmError(" Invalid register");
            n = 0;
        }
        if (c.peek() != '#') {
            ReportAsmError("Second operand must be immediate data (#data)");
            return;
        }
        const std::int32_t data = EvaluateOperand(c.expression());
        EmitCodeByte(static_cast<std::uint8_t>(base + n));
        if (static_cast<std::uint32_t>(data) > 0xFF)
            ReportAsmError("Immediate data is to large to fit in a single byte.");
        EmitCodeByte(static_cast<std::uint8_t>(data));
    }
    c.nextOperand();
    EmitRelative(c.expression(), 3);
}

void Assembly::EncodeBitOperation(OperandCursor &c, std::uint8_t onA, std::uint8_t onC, std::uint8_t onBit,
                                  const char *unknown)
{
    const std::string_view word = c.word();
    if (onA != 0 && sameWord(word, "A")) {
        EmitCodeByte(onA);
        return;
    }
    if (sameWord(word, "C")) {
        EmitCodeByte(onC);
        return;
    }
    // An unknown bit is reported in both passes and still takes its byte.
    int bit = FindBitName(word, true);
    if (bit < 0) {
        ReportAsmError(unknown);
        bit = 0xFF;
    }
    EmitCodeByte(onBit);
    EmitCodeByte(static_cast<std::uint8_t>(bit));
}

void Assembly::EncodeIncDec(OperandCursor &c, bool increment)
{
    const M m = increment ? M::INC : M::DEC;
    const std::string_view word = c.peekWord();
    if (sameWord(word, "A")) {
        EmitCodeByte(single(m, O::A));
    } else if (increment && sameWord(word, "DPTR")) {
        EmitCodeByte(single(m, O::DPTR));
    } else if (!word.empty() && word.front() == '@') {
        EmitIndirect(opcode(m, {{O::AtRi, 0}}), word);
    } else if (const int n = registerNumber(word); n >= 0) {
        EmitCodeByte(static_cast<std::uint8_t>(opcode(m, {{O::Rn, 0}}) + n));
    } else {
        EmitDirect(single(m, O::Direct), c.expression());
    }
}

void Assembly::EncodeDjnz(OperandCursor &c)
{
    if (const int n = registerNumber(c.peekWord()); n >= 0) {
        c.word();
        EmitCodeByte(static_cast<std::uint8_t>(opcode(M::DJNZ, {{O::Rn, 0}, {O::Rel}}) + n));
        EmitRelative(c.expression(), 2);
        return;
    }
    EmitDirect(opcode(M::DJNZ, {{O::Direct}, {O::Rel}}), c.expression());
    c.nextOperand();
    EmitRelative(c.expression(), 3);
}

void Assembly::EncodeBitJump(OperandCursor &c, std::uint8_t op)
{
    const std::uint8_t bit = BitOperand(c);
    EmitCodeByte(op);
    EmitCodeByte(bit);
    EmitRelative(c.expression(), 3);
}

void Assembly::EncodeLongBranch(std::string_view operands, std::uint8_t op)
{
    sixteenBit_ = true;
    const std::int32_t target = EvaluateOperand(operands);
    EmitCodeByte(op);
    WriteLinkRecord(operands);
    EmitCodeByte(static_cast<std::uint8_t>(target >> 8));
    EmitCodeByte(static_cast<std::uint8_t>(target));
}

void Assembly::EncodeAbsolute(std::string_view operands, std::uint8_t op, const char *outside)
{
    sixteenBit_ = true;
    const std::int32_t target = EvaluateOperand(operands);
    const std::int32_t next = wrapAdd(statementAddress_, 2);
    auto in16 = [](std::int32_t a) { return a >= 0 && a <= 0xFFFF; };
    if (pass_ == 2 &&
        !(in16(target) && in16(next) &&
          isa51::addr11Reaches(static_cast<std::uint16_t>(next), static_cast<std::uint16_t>(target))))
        ReportAsmError(outside);
    std::uint8_t bytes[3];  // the table's widest instruction
    isa51::placeOpcode(op, bytes);
    isa51::placeOperand(op, 0, target, bytes);
    EmitCodeByte(bytes[0]);
    EmitCodeByte(bytes[1]);
}

void Assembly::EncodeMovc(OperandCursor &c)
{
    if (!sameWord(c.word(), "A")) {
        ReportAsmError("Invalid destination, valid destination: A");
        return;
    }
    const std::string_view source = c.word();
    if (sameWord(source, "@A+DPTR"))
        EmitCodeByte(opcode(M::MOVC, {{O::A}, {O::AtAPlusDPTR}}));
    else if (sameWord(source, "@A+PC"))
        EmitCodeByte(opcode(M::MOVC, {{O::A}, {O::AtAPlusPC}}));
    else
        ReportAsmError("Invalid source, valid sources: @A+DPTR or @A+PC");
}

void Assembly::EncodeMovx(OperandCursor &c)
{
    const std::string_view destination = c.word();
    if (sameWord(destination, "A")) {
        const std::string_view source = c.word();
        if (sameWord(source, "@DPTR"))
            EmitCodeByte(opcode(M::MOVX, {{O::A}, {O::AtDPTR}}));
        else if (sameWord(source, "@R0") || sameWord(source, "@R1"))
            EmitCodeByte(static_cast<std::uint8_t>(opcode(M::MOVX, {{O::A}, {O::AtRi, 0}}) + source[2] - '0'));
        else
            ReportAsmError("Invalid source, valid sources: @Ri and @DPTR");
        return;
    }
    if (destination.empty() || destination.front() != '@') {
        ReportAsmError("Invalid destination, Valid destinations: A, @Ri or DPTR");
        return;
    }
    const bool dptr = sameWord(destination, "@DPTR");
    if (!dptr && !sameWord(destination, "@R0") && !sameWord(destination, "@R1")) {
        ReportAsmError("Inavalid destination, valid destinations: @Ri and @DPTR");
        return;
    }
    if (!sameWord(c.word(), "A")) {
        ReportAsmError("Invalid source, valid source: A");
        return;
    }
    if (dptr)
        EmitCodeByte(opcode(M::MOVX, {{O::AtDPTR}, {O::A}}));
    else
        EmitCodeByte(static_cast<std::uint8_t>(opcode(M::MOVX, {{O::AtRi, 0}, {O::A}}) + destination[2] - '0'));
}

void Assembly::EncodeXch(OperandCursor &c)
{
    if (!sameWord(c.word(), "A")) {
        ReportAsmError(" The accumulator (A) must be the first operand");
        return;
    }
    const AccumulatorForms f = accumulatorForms(M::XCH);
    EncodeAccumulatorSource(c, 0, f.indirect, f.registers, f.direct);
}

void Assembly::EncodeXchd(OperandCursor &c)
{
    if (!sameWord(c.word(), "A")) {
        ReportAsmError(" A, must be the first operand");
        return;
    }
    const std::string_view source = c.word();
    if (sameWord(source, "@R0") || sameWord(source, "@R1"))
        EmitCodeByte(static_cast<std::uint8_t>(opcode(M::XCHD, {{O::A}, {O::AtRi, 0}}) + source[2] - '0'));
    else
        ReportAsmError(" Invalid second operand, valid operands: @R0 and @R1");
}

}  // namespace petrel
