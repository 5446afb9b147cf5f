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

// A missing form becomes 0, which is also the real opcode of NOP. So 0 can mean "no such form"
// only for fields with operands, and those are the ones the encoders compare with 0 (cBit, onA,
// immediate).
constexpr std::uint8_t opcode(M m, std::initializer_list<isa51::Form> forms)
{
    return isa51::findOpcode(m, forms).value_or(0);
}

// The opcodes of the forms the encoders emit, per mnemonic, read from the
// instruction table at compile time (0: no such form). Register forms are
// given for register 0.
struct Opcodes {
    // The order of these fields is fixed by opcodesOf, which fills them by position. They share
    // one type, so the compiler would accept two swapped fields and the wrong opcode would be
    // emitted.
    std::uint8_t none, a, c, ab, dptr, bit, direct, rel, addr11, addr16, atAPlusDptr;
    std::uint8_t aImmediate, aIndirect, aRegister, aDirect;  // A,#data  A,@Ri  A,Rn  A,direct
    std::uint8_t indirect, registers;                        // @Ri  Rn
    std::uint8_t cBit, cNotBit, directA, directImmediate;    // C,bit  C,/bit  direct,A  direct,#data
    std::uint8_t bitRel, registerRel, directRel;             // bit,rel  Rn,rel  direct,rel
    std::uint8_t aImmediateRel, aDirectRel, indirectImmediateRel, registerImmediateRel;
    std::uint8_t aAtAPlusDptr, aAtAPlusPc, aAtDptr, atDptrA, indirectA;
};

// Builds the row for one mnemonic by looking up each operand pattern. The initialisers must follow
// the declaration order of Opcodes one for one; a new field needs its lookup at the same position
// here.
constexpr Opcodes opcodesOf(M m)
{
    // The @Ri and Rn forms are looked up for register 0, so an encoder gets another register by
    // adding its number: ADD A,Rn is 28h for R0 and 2Bh for R3.
    const isa51::Form a{O::A}, c{O::C}, d{O::Direct}, i{O::Immediate}, r{O::Rel}, ri{O::AtRi, 0}, rn{O::Rn, 0};
    return {opcode(m, {}),
            opcode(m, {a}),
            opcode(m, {c}),
            opcode(m, {{O::AB}}),
            opcode(m, {{O::DPTR}}),
            opcode(m, {{O::Bit}}),
            opcode(m, {d}),
            opcode(m, {r}),
            opcode(m, {{O::Addr11}}),
            opcode(m, {{O::Addr16}}),
            opcode(m, {{O::AtAPlusDPTR}}),
            opcode(m, {a, i}),
            opcode(m, {a, ri}),
            opcode(m, {a, rn}),
            opcode(m, {a, d}),
            opcode(m, {ri}),
            opcode(m, {rn}),
            opcode(m, {c, {O::Bit}}),
            opcode(m, {c, {O::NotBit}}),
            opcode(m, {d, a}),
            opcode(m, {d, i}),
            opcode(m, {{O::Bit}, r}),
            opcode(m, {rn, r}),
            opcode(m, {d, r}),
            opcode(m, {a, i, r}),
            opcode(m, {a, d, r}),
            opcode(m, {ri, i, r}),
            opcode(m, {rn, i, r}),
            opcode(m, {a, {O::AtAPlusDPTR}}),
            opcode(m, {a, {O::AtAPlusPC}}),
            opcode(m, {a, {O::AtDPTR}}),
            opcode(m, {{O::AtDPTR}, a}),
            opcode(m, {ri, a})};
}

// Indexed by the numeric value of the mnemonic, which opcodes() depends on. The loop runs over
// kMnemonicCount values, so a mnemonic without a given form still has a row, with 0 in that field.
constexpr std::array<Opcodes, isa51::kMnemonicCount> kOpcodes = [] {
    std::array<Opcodes, isa51::kMnemonicCount> table{};
    for (int m = 0; m < isa51::kMnemonicCount; ++m)
        table[static_cast<std::size_t>(m)] = opcodesOf(static_cast<M>(m));
    return table;
}();

constexpr const Opcodes &opcodes(M m) { return kOpcodes[static_cast<std::size_t>(m)]; }

}  // namespace

// Handles one statement by choosing the encoder from the mnemonic row and passing it a cursor that
// is consumed from left to right. The encoders emit the opcode first and then the operand bytes in
// machine order. Several error paths return before emitting anything, so such a statement takes up
// no code bytes.
void Assembly::Encode(int row, std::string_view operands)
{
    const M m = kMnemonicTable[static_cast<std::size_t>(row)].encoder;
    // EncodeLongBranch and EncodeAbsolute set this flag and leave it set. Without the reset, a -1
    // in the next byte-sized operand would be turned into 65535 instead of 255 by EvaluateOperand.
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
        const Opcodes &f = opcodes(m);
        EncodeAccumulatorSource(c, f.aImmediate, f.aIndirect, f.aRegister, f.aDirect);
        return;
    }
    case M::ANL:
    case M::ORL:
    case M::XRL: EncodeLogic(c, m); return;
    case M::CJNE: EncodeCjne(c); return;
    case M::CLR:
        EncodeBitOperation(c, opcodes(m).a, opcodes(m).c, opcodes(m).bit, " Unknown destination operand.");
        return;
    case M::CPL:
        EncodeBitOperation(c, opcodes(m).a, opcodes(m).c, opcodes(m).bit, " Unknown destination operand.");
        return;
    // The 0 for the accumulator form switches off that test in EncodeBitOperation, since SETB has
    // no A form. A word "A" is then looked up as a bit name like other words.
    case M::SETB: EncodeBitOperation(c, 0, opcodes(m).c, opcodes(m).bit, "Unknown destination bit"); return;
    case M::DA:
    case M::RL:
    case M::RLC:
    case M::RR:
    case M::RRC:
    case M::SWAP: {
        if (sameWord(c.word(), "A")) {
            EmitCodeByte(opcodes(m).a);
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
            EmitCodeByte(opcodes(m).ab);
        else
            ReportAsmError(m == M::DIV ? " AB must be source/destination"
                                       : "Invalid source/destination, valid: MUL AB");
        return;
    case M::INC:
    case M::DEC: EncodeIncDec(c, m == M::INC); return;
    case M::DJNZ: EncodeDjnz(c); return;
    case M::JB:
    case M::JNB:
    case M::JBC: EncodeBitJump(c, opcodes(m).bitRel); return;
    case M::JC:
    case M::JNC:
    case M::JZ:
    case M::JNZ:
    case M::SJMP:
        // These jumps are two bytes long, opcode and displacement, and the 2 passed on matches
        // that length. Encoders whose instruction has one more byte before the displacement pass
        // 3.
        EmitCodeByte(opcodes(m).rel);
        EmitRelative(c.expression(), 2);
        return;
    // JMP covers two instructions. Blanks are squeezed out of the operand first, so "@A + DPTR" is
    // recognised as well as "@A+DPTR". Other operands are encoded as a three-byte LJMP, whatever
    // the distance to the target. The operand is read a second time for that, which relies on
    // expression() leaving the cursor where it was.
    case M::JMP: {
        std::string compact;
        for (char ch : c.expression()) {
            if (endsStatement(ch))
                break;
            if (!isBlank(ch))
                compact += ch;
        }
        if (sameWord(compact, "@A+DPTR"))
            EmitCodeByte(opcodes(m).atAPlusDptr);
        else
            EncodeLongBranch(c.expression(), opcodes(M::LJMP).addr16);
        return;
    }
    case M::LJMP:
    case M::LCALL: EncodeLongBranch(c.expression(), opcodes(m).addr16); return;
    case M::ACALL:
        EncodeAbsolute(c.expression(), opcodes(m).addr11,
                       " This CALL referenced a subroutine outside the current 2k block");
        return;
    case M::AJMP:
        EncodeAbsolute(c.expression(), opcodes(m).addr11, " Branch location is outside 2k page boundry");
        return;
    case M::MOV: EncodeMov(c); return;
    case M::MOVC: EncodeMovc(c); return;
    case M::MOVX: EncodeMovx(c); return;
    case M::NOP:
    case M::RET:
    case M::RETI: EmitCodeByte(opcodes(m).none); return;
    case M::PUSH:
    case M::POP: {
        // Evaluated before the opcode goes out, so a $ in the operand reads the location counter
        // as it stands ahead of both EmitCodeByte calls.
        const std::int32_t value = EvaluateOperand(c.expression());
        EmitCodeByte(opcodes(m).direct);
        EmitCodeByte(CheckedByte(value));
        return;
    }
    case M::XCH: EncodeXch(c); return;
    case M::XCHD: EncodeXchd(c); return;
    case M::Undefined: return;
    }
}

// Encodes the second operand of instructions whose first is A, after the caller has consumed the
// A. The kind of operand is decided in the order immediate, indirect, register, and whatever
// remains is taken as a direct address. An immediate opcode of 0 disables the first test, as XCH
// does.
void Assembly::EncodeAccumulatorSource(OperandCursor &c, int immediate, int indirect, int registers, int direct)
{
    if (immediate != 0 && c.peek() == '#') {
        EmitImmediate(static_cast<std::uint8_t>(immediate), c.expression());
        return;
    }
    // Peeked and not consumed, because the direct case must still read the operand as an
    // expression from its start. The branches that recognise the word consume it themselves.
    const std::string_view source = c.peekWord();
    if (!source.empty() && source.front() == '@') {
        c.word();
        EmitIndirect(static_cast<std::uint8_t>(indirect), source);
        return;
    }
    // Register opcodes are consecutive, so the number is added to the R0 opcode: ADD A,R5 is 28h +
    // 5 = 2Dh.
    if (const int n = registerNumber(source); n >= 0) {
        c.word();
        EmitCodeByte(static_cast<std::uint8_t>(registers + n));
        return;
    }
    EmitDirect(static_cast<std::uint8_t>(direct), c.expression());
}

// The first operand selects one of three families: A with a general source, the carry with a bit,
// or a direct address as destination. It is peeked first, since the direct case has to evaluate it
// as an expression.
void Assembly::EncodeLogic(OperandCursor &c, isa51::Mnemonic m)
{
    const Opcodes &f = opcodes(m);
    const std::string_view first = c.peekWord();
    if (sameWord(first, "A")) {
        c.word();
        EncodeAccumulatorSource(c, f.aImmediate, f.aIndirect, f.aRegister, f.aDirect);
        return;
    }
    // XRL has no carry form, so its cBit is 0 and a first operand "C" goes on to the direct case,
    // where it is evaluated like a name.
    if (sameWord(first, "C") && f.cBit != 0) {
        c.word();
        // The slash has to be noted before BitOperand runs, because that call moves the cursor
        // beyond the operand.
        const bool negated = c.peek() == '/';
        const std::uint8_t bit = BitOperand(c);
        EmitCodeByte(negated ? f.cNotBit : f.cBit);
        EmitCodeByte(bit);
        return;
    }
    // A direct destination, then ,A or ,#data.
    const std::int32_t destination = EvaluateOperand(c.expression());
    // A missing comma ends the statement before a byte is emitted, in pass 1 as in pass 2; the
    // message waits for pass 2.
    if (!c.nextOperand()) {
        if (pass_ == 2)
            ReportAsmError(" Comma (,) expected");
        return;
    }
    if (c.peek() == '#') {
        const std::int32_t data = EvaluateOperand(c.expression());
        // The destination address comes before the data in the machine code: ANL 30H,#0FH gives
        // 53h 30h 0Fh.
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

// The result is three bytes: opcode, comparison byte, displacement. A can be compared with
// immediate data or a direct address, while Rn and @Ri take immediate data alone. For example,
// CJNE R2,#5,target starts with B8h + 2 = BAh, followed by 05h and the displacement.
void Assembly::EncodeCjne(OperandCursor &c)
{
    const std::string_view first = c.word();
    if (sameWord(first, "A")) {
        if (c.peek() == '#') {
            const std::int32_t data = EvaluateOperand(c.expression());
            EmitCodeByte(opcodes(M::CJNE).aImmediateRel);
            // The unsigned cast lets one comparison catch both ends of the range. EvaluateOperand
            // turns -1 into 255, which passes, but -300 becomes -44, which as unsigned is
            // 4294967252 and is reported.
            if (static_cast<std::uint32_t>(data) > 0xFF)
                ReportAsmError("Immediate data is to large to fit in a single byte.");
            EmitCodeByte(static_cast<std::uint8_t>(data));
        } else {
            EmitDirect(opcodes(M::CJNE).aDirectRel, c.expression());
        }
    } else {
        int base = opcodes(M::CJNE).registerImmediateRel;
        int n = registerNumber(first);
        // An indirect operand replaces both the opcode base and the number found by
        // registerNumber. Only R0 and R1 can hold an indirect address, so other names give -1 and
        // are reported below.
        if (!first.empty() && first.front() == '@') {
            base = opcodes(M::CJNE).indirectImmediateRel;
            n = sameWord(first, "@R0") ? 0 : sameWord(first, "@R1") ? 1 : -1;
        }
        if (n < 0) {
            ReportAsmError(" Invalid register");
            // Going on with register 0 after the message lets the statement still produce its
            // bytes, so the code after it keeps its place.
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
    // expression() does not move the cursor, so it still stands at the second operand and has to
    // be advanced to the jump target.
    c.nextOperand();
    EmitRelative(c.expression(), 3);
}

// Shared by CLR, CPL and SETB. The word is tested as A, then as the carry, and finally looked up
// as a bit name. The A and C forms take one byte and the bit form two. An onA of 0 means the
// instruction has no accumulator form.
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

// The special words are tested before the direct address, because the latter accepts arbitrary
// expressions and would otherwise swallow them. DPTR is recognised for INC alone, as the processor
// has no DEC DPTR; there the word is evaluated as a direct address.
void Assembly::EncodeIncDec(OperandCursor &c, bool increment)
{
    const M m = increment ? M::INC : M::DEC;
    const std::string_view word = c.peekWord();
    if (sameWord(word, "A")) {
        EmitCodeByte(opcodes(m).a);
    } else if (increment && sameWord(word, "DPTR")) {
        EmitCodeByte(opcodes(m).dptr);
    } else if (!word.empty() && word.front() == '@') {
        EmitIndirect(opcodes(m).indirect, word);
    } else if (const int n = registerNumber(word); n >= 0) {
        EmitCodeByte(static_cast<std::uint8_t>(opcodes(m).registers + n));
    } else {
        EmitDirect(opcodes(m).direct, c.expression());
    }
}

// The register form is two bytes and the direct form three, hence the different lengths given to
// EmitRelative. DJNZ R5,target starts with D8h + 5 = DDh. In the register form word() has already
// moved on to the target, whereas the direct form needs nextOperand() after expression().
void Assembly::EncodeDjnz(OperandCursor &c)
{
    if (const int n = registerNumber(c.peekWord()); n >= 0) {
        c.word();
        EmitCodeByte(static_cast<std::uint8_t>(opcodes(M::DJNZ).registerRel + n));
        EmitRelative(c.expression(), 2);
        return;
    }
    EmitDirect(opcodes(M::DJNZ).directRel, c.expression());
    c.nextOperand();
    EmitRelative(c.expression(), 3);
}

void Assembly::EncodeBitJump(OperandCursor &c, std::uint8_t op)
{
    // The bit is resolved first because it is the first operand, and this also brings the cursor
    // to the jump target read below.
    const std::uint8_t bit = BitOperand(c);
    EmitCodeByte(op);
    EmitCodeByte(bit);
    EmitRelative(c.expression(), 3);
}

// Emits the opcode and then the target with its high byte first: LJMP 1234H gives 02h 12h 34h. The
// link record is written between the opcode and the address, when the two address bytes are still
// to come.
void Assembly::EncodeLongBranch(std::string_view operands, std::uint8_t op)
{
    // Must be set before the evaluation: a target of -1 then becomes FFFFh. With the byte-sized
    // adjustment it would become 00FFh.
    sixteenBit_ = true;
    const std::int32_t target = EvaluateOperand(operands);
    EmitCodeByte(op);
    WriteLinkRecord(operands);
    EmitCodeByte(static_cast<std::uint8_t>(target >> 8));
    EmitCodeByte(static_cast<std::uint8_t>(target));
}

// ACALL and AJMP hold just the low 11 bits of the target; the processor takes the upper five from
// the address of the following instruction. Two bytes are emitted even when the target is reported
// as out of reach.
void Assembly::EncodeAbsolute(std::string_view operands, std::uint8_t op, const char *outside)
{
    sixteenBit_ = true;
    const std::int32_t target = EvaluateOperand(operands);
    // The block that counts is that of the next instruction, two bytes on. A statement at 07FEh
    // therefore reaches 0810h, since its next address is 0800h, but not 0700h.
    const std::int32_t next = wrapAdd(statementAddress_, 2);
    // The range is tested before the casts to 16 bits, which would otherwise turn a target such as
    // 10010h into 0010h and let it pass.
    auto in16 = [](std::int32_t a) { return a >= 0 && a <= 0xFFFF; };
    // In pass 1 a label defined further down may still evaluate to 0, so the distance is judged in
    // pass 2.
    if (pass_ == 2 &&
        !(in16(target) && in16(next) &&
          isa51::addr11Reaches(static_cast<std::uint16_t>(next), static_cast<std::uint16_t>(target))))
        ReportAsmError(outside);
    std::uint8_t bytes[3];  // the table's widest instruction
    isa51::placeOpcode(op, bytes);
    // Bits 8 to 10 of the target go into the top three bits of the opcode and the low eight bits
    // into the second byte. ACALL to 0345h thus becomes 71h 45h, from the base opcode 11h.
    isa51::placeOperand(op, 0, target, bytes);
    EmitCodeByte(bytes[0]);
    EmitCodeByte(bytes[1]);
}

// Both forms are a single byte, because the addressing is implied by the opcode. A wrong
// destination or source is reported and leaves the statement without code.
void Assembly::EncodeMovc(OperandCursor &c)
{
    if (!sameWord(c.word(), "A")) {
        ReportAsmError("Invalid destination, valid destination: A");
        return;
    }
    const std::string_view source = c.word();
    if (sameWord(source, "@A+DPTR"))
        EmitCodeByte(opcodes(M::MOVC).aAtAPlusDptr);
    else if (sameWord(source, "@A+PC"))
        EmitCodeByte(opcodes(M::MOVC).aAtAPlusPc);
    else
        ReportAsmError("Invalid source, valid sources: @A+DPTR or @A+PC");
}

// The direction is decided by the first operand: A means a read from external memory, an @ word a
// write to it. The instruction is one byte in either direction, and a rejected operand emits none.
void Assembly::EncodeMovx(OperandCursor &c)
{
    const std::string_view destination = c.word();
    if (sameWord(destination, "A")) {
        const std::string_view source = c.word();
        if (sameWord(source, "@DPTR"))
            EmitCodeByte(opcodes(M::MOVX).aAtDptr);
        else if (sameWord(source, "@R0") || sameWord(source, "@R1"))
            EmitCodeByte(static_cast<std::uint8_t>(opcodes(M::MOVX).aIndirect + source[2] - '0'));
        else
            ReportAsmError("Invalid source, valid sources: @Ri and @DPTR");
        return;
    }
    // The empty test has to come first, because front() on an empty view is undefined.
    if (destination.empty() || destination.front() != '@') {
        ReportAsmError("Invalid destination, Valid destinations: A, @Ri or DPTR");
        return;
    }
    // Remembered here because the source is still to be checked; the opcode is chosen after A has
    // been found there.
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
        EmitCodeByte(opcodes(M::MOVX).atDptrA);
    else
        EmitCodeByte(static_cast<std::uint8_t>(opcodes(M::MOVX).indirectA + destination[2] - '0'));
}

void Assembly::EncodeXch(OperandCursor &c)
{
    if (!sameWord(c.word(), "A")) {
        ReportAsmError(" The accumulator (A) must be the first operand");
        return;
    }
    const Opcodes &f = opcodes(M::XCH);
    // The 0 stands for the missing A,#data form of XCH and turns off the immediate branch.
    EncodeAccumulatorSource(c, 0, f.aIndirect, f.aRegister, f.aDirect);
}

// Exchanges low nibbles with indirect memory, so @R0 and @R1 are the sole sources accepted. The
// digit in the word selects the opcode: @R1 gives D6h + 1 = D7h.
void Assembly::EncodeXchd(OperandCursor &c)
{
    if (!sameWord(c.word(), "A")) {
        ReportAsmError(" A, must be the first operand");
        return;
    }
    const std::string_view source = c.word();
    if (sameWord(source, "@R0") || sameWord(source, "@R1"))
        EmitCodeByte(static_cast<std::uint8_t>(opcodes(M::XCHD).aIndirect + source[2] - '0'));
    else
        ReportAsmError(" Invalid second operand, valid operands: @R0 and @R1");
}

}  // namespace petrel
