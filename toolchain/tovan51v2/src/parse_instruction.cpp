/*
 * Turns one instruction statement into its bytes, error mask and relocations. parseInstruction
 * starts with the opcodes the mnemonic can have and lets parseOperand read one operand at a time,
 * dropping the opcodes that do not take what was written. The first opcode left is then encoded
 * operand by operand, with the error bits gathered in one mask. A syntax error returns before the
 * line is added or the counter moves; an error found while encoding still yields a line of full
 * length.
 */
#include "operand_checks.h"
#include "parser.h"
#include "terminals.h"

#include <algorithm>
#include <array>

namespace tovan51v2 {

namespace {

// Must list the same terminals as the cases of parseFactor: one missing here would be refused as
// an operand although parseExpr could read it.
bool startsExpression(int t)
{
    switch (t) {
    case T_NUMBER:
    case T_NAME:
    case '$':
    case '(':
    case '-':
    case '~':
    case '!':
    case T_LOW:
    case T_HIGH:
    case T_SHL:
    case T_SHR: return true;
    default: return false;
    }
}

// Whether some remaining form takes this written operand at the position.
bool allowed(std::span<const std::uint8_t> candidates, int position, Written written)
{
    return std::any_of(candidates.begin(), candidates.end(), [&](std::uint8_t op) {
        const isa51::Entry &e = isa51::entry(op);
        return position < e.count && writtenMatches(e.operands[position], written);
    });
}

}  // namespace

Operand Parser::parseBitOperand()
{
    // parseFactor has no case for T_BITSEL, so a bit selector stands alone here and cannot be part
    // of a larger expression.
    if (la() == T_BITSEL)
        return asm_.ResolveName(shift().text);
    return parseExpr();
}

// One operand, taking only what some remaining form accepts, so a wrong
// operand is refused at its first terminal.
Parser::WrittenOperand Parser::parseOperand(std::span<const std::uint8_t> candidates, int position)
{
    WrittenOperand w;
    // Refuses before the terminal is shifted, so the offending one stays in la_ for recover() to
    // deal with.
    const auto take = [&](Written written) {
        if (!allowed(candidates, position, written)) {
            error();
            return false;
        }
        w.written = written;
        return true;
    };
    switch (la()) {
    case T_A:
        if (take(Written::A))
            shift();
        return w;
    case T_AB:
        if (take(Written::AB))
            shift();
        return w;
    case T_C:
        if (take(Written::C))
            shift();
        return w;
    case T_DPTR:
        if (take(Written::DPTR))
            shift();
        return w;
    case T_REG:
        if (take(Written::Reg))
            w.reg = shift().value;
        return w;
    case '@':
        if (!allowed(candidates, position, Written::AtReg) && !allowed(candidates, position, Written::AtDPTR) &&
            !allowed(candidates, position, Written::AtAPlusDPTR) &&
            !allowed(candidates, position, Written::AtAPlusPC)) {
            error();
            return w;
        }
        shift();
        if (la() == T_REG) {
            if (take(Written::AtReg))
                w.reg = shift().value;
        } else if (la() == T_DPTR) {
            if (take(Written::AtDPTR))
                shift();
        } else if (la() == T_A) {
            if (!allowed(candidates, position, Written::AtAPlusDPTR) &&
                !allowed(candidates, position, Written::AtAPlusPC)) {
                error();
                return w;
            }
            shift();
            if (!expect('+'))
                return w;
            bool taken = false;
            if (la() == T_DPTR)
                taken = take(Written::AtAPlusDPTR);
            else if (la() == T_PC)
                taken = take(Written::AtAPlusPC);
            else
                error();
            if (taken)
                shift();
        } else {
            error();
        }
        return w;
    case '#': {
        if (!take(Written::Immediate))
            return w;
        shift();
        // Entries waiting are the mnemonic and '#', plus an operand and a comma for each earlier
        // position: 2 + 2*1 = 4 for the second operand. An expression without a prefix holds one
        // less.
        StackGuard guard(*this, 2 + 2 * position);
        w.value = parseExpr();
        return w;
    }
    case '/': {
        if (!take(Written::NotBit))
            return w;
        shift();
        StackGuard guard(*this, 2 + 2 * position);
        w.value = parseBitOperand();
        return w;
    }
    case T_BITSEL:
        if (take(Written::BitSel))
            w.value = asm_.ResolveName(shift().text);
        return w;
    default:
        if (!startsExpression(la())) {
            error();
            return w;
        }
        if (!take(Written::Expr))
            return w;
        StackGuard guard(*this, 1 + 2 * position);
        w.value = parseExpr();
        return w;
    }
}

void Parser::parseInstruction()
{
    const isa51::Mnemonic mnemonic = mnemonicOfTerminal(la());
    const int line = shift().line;
    const auto forms = isa51::formOpcodes(mnemonic);
    // The forms still possible, narrowed operand by operand (in place: a
    // mnemonic has a few dozen forms at most).
    std::array<std::uint8_t, 32> candidates{};
    std::size_t remaining = std::min(forms.size(), candidates.size());
    std::copy_n(forms.begin(), remaining, candidates.begin());
    const int count = isa51::entry(candidates.front()).count;

    WrittenOperand operands[3];
    for (int i = 0; i < count; ++i) {
        if (i > 0 && !expect(','))
            return;
        operands[i] = parseOperand(std::span<const std::uint8_t>(candidates.data(), remaining), i);
        if (failed_)
            return;
        // parseOperand took this operand only because some candidate accepts it, so at least one
        // survives and candidates.front() below is valid. The order is kept: if several forms
        // still match at the end, the first in formOpcodes order is encoded.
        const auto end = std::remove_if(candidates.begin(), candidates.begin() + remaining, [&](std::uint8_t op) {
            return !writtenMatches(isa51::entry(op).operands[i], operands[i].written);
        });
        remaining = static_cast<std::size_t>(end - candidates.begin());
    }
    const std::uint8_t base = candidates.front();
    const isa51::Entry &form = isa51::entry(base);
    const int address = asm_.locationCounter;
    // The 8051 counts relative displacements from the following instruction: a two-byte SJMP at
    // 0x100 has next = 0x102, so a target of 0x110 needs 0x0E.
    const int next = address + form.length;

    struct Relocation {
        int kind;
        int address;
        Operand value;
    };
    Relocation relocations[3];
    int relocationCount = 0;
    std::uint32_t mask = asm_.CheckSegment(SegmentType::Code);
    std::uint8_t bytes[3] = {base, 0, 0};
    for (int i = 0; i < count; ++i) {
        const WrittenOperand &w = operands[i];
        const Operand &v = w.value;
        const int at = address + isa51::operandOffset(base, i);
        int field = 0;
        int kind = -1;
        Operand relocated = v;
        switch (form.operands[i]) {
        // The register number is part of the opcode: MOV A,R3 is 0xE8 + 3 = 0xEB. It has no
        // operand byte, so placement and relocation are skipped.
        case isa51::Operand::Rn: bytes[0] = static_cast<std::uint8_t>(base + w.reg); continue;
        case isa51::Operand::AtRi:
            // @R2..@R7 keep their number in the register field.
            if (w.reg > 1)
                mask |= E_REGISTER;
            bytes[0] = static_cast<std::uint8_t>(base + w.reg);
            continue;
        case isa51::Operand::Direct:
            mask |= checkOperand(v, CLASS_DIRECT);
            field = v.value;
            kind = REL_LOW;
            break;
        case isa51::Operand::Immediate:
            mask |= checkOperand(v, CLASS_IMMEDIATE);
            field = v.value;
            kind = REL_LOW;
            break;
        case isa51::Operand::Immediate16:
        case isa51::Operand::Addr16:
            mask |= checkOperand(v, CLASS_CODE_ADDRESS);
            field = v.value;
            kind = REL_WORD;
            break;
        case isa51::Operand::Addr11:
            // An 11-bit target must lie in the 2K block of the following instruction: for a
            // two-byte one at 0x7FE, next is 0x800 and the block is 0x800 to 0xFFF.
            mask |= checkOperand(v, CLASS_CODE_ADDRESS) | BlockCheck(v, next, asm_.currentIndex);
            field = v.value;
            kind = REL_BLOCK;
            break;
        case isa51::Operand::Bit:
        case isa51::Operand::NotBit: {
            const ByteResult b = ConvertBit(v);
            mask |= checkOperand(v, CLASS_BIT) | b.errors;
            field = b.byte;
            if (v.type & VT_BITSEL) {
                kind = REL_BIT;
                relocated = bitRelocationOperand(v);
            } else {
                kind = REL_LOW;
            }
            break;
        }
        case isa51::Operand::Rel: {
            const RelativeResult r = RelativeByte(v, next, asm_.currentIndex);
            mask |= r.errors;
            field = r.byte;
            // The linker computes the displacement to another segment.
            kind = r.relocate ? REL_RELATIVE : -1;
            break;
        }
        default: continue;
        }
        isa51::placeOperand(base, i, field, bytes);
        // A negative kind means no relocation. REL_RELATIVE bypasses the absolute() test because a
        // displacement depends on the instruction's own address as well as on the target.
        // REL_BLOCK points at the instruction's first byte, as the 8051 keeps three bits of an
        // 11-bit address in the opcode.
        if (kind >= 0 && (kind == REL_RELATIVE || !v.absolute()))
            relocations[relocationCount++] = {kind, kind == REL_BLOCK ? address : at, relocated};
    }

    asm_.AddLine(form.length, mask, bytes, line);
    // Relocations are held back until here because a later operand can still set an error bit, and
    // a line with errors gets none.
    if (mask == 0)
        for (int i = 0; i < relocationCount; ++i)
            asm_.AddRelocation(relocations[i].kind, relocations[i].address, line, relocations[i].value);
    // Done even when mask is not 0: a forward reference in pass 1 must take up the same room as in
    // pass 2, or later labels would shift.
    asm_.advance(form.length);
}

}  // namespace tovan51v2
