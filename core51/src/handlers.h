/*
 * Executes 8051 instructions on a Core's state. dispatch switches on the opcode, execute takes
 * that opcode's handler from kHandlers at compile time, and the returned cycles go back to the
 * step, which charges them to the timers. Handlers are largely templates joining an operand kind
 * (where, get, put) to an operation, and buildTable assigns them to opcodes. Operand bytes are
 * fetched relative to the program counter, so a handler must read them before moving it. Writes
 * that may reach an SFR with side effects go through WriteDirect, which also ends the quiet loop;
 * registers written straight into the direct array bypass both.
 */
#pragma once
// The instruction handlers and their dispatch. A handler performs one
// instruction at the program counter, moves the counter and returns its
// machine cycles; lengths and cycles come from the instruction table. Only
// the execution step includes this: each handler is inlined into its case
// of the step's switch, with its opcode (and so its length and cycles) a
// constant there.
#include "core51/core51.h"
#include "isa51/isa51.h"

#include <array>
#include <cstdint>
#include <cstdio>

namespace core51 {

namespace {

using psw::AC;
using psw::CY;
using psw::OV;

// Length and cycles by opcode, copied out of isa51::kTable into two plain byte arrays.
struct Sizes {
    std::array<std::uint8_t, 256> length{}, cycles{};
};
// The lambda runs at compile time, so with a constant opcode a lookup in kSizes folds to a
// literal.
constexpr Sizes kSizes = [] {
    Sizes s;
    for (int op = 0; op < 256; ++op) {
        s.length[op] = isa51::kTable[op].length;
        s.cycles[op] = isa51::kTable[op].cycles;
    }
    return s;
}();

// Where an operand lives.
enum class L { A, Imm, Dir, Ind, Reg };

}  // namespace

// Core names this struct a friend, which is what lets the static functions reach s_, memory_,
// host_, touched_ and Push.
struct Handlers {
    // ---- small accessors -------------------------------------------------
    [[gnu::always_inline]] static std::uint8_t *d(Core &c) { return c.s_.direct.data(); }
    // code() masks the address to 16 bits, so an instruction at FFFFH takes its operand from
    // 0000H.
    [[gnu::always_inline]] static std::uint8_t op1(Core &c) { return c.code(c.s_.pc + 1); }
    [[gnu::always_inline]] static std::uint8_t op2(Core &c) { return c.code(c.s_.pc + 2); }
    // The counter is not masked here: a 3-byte instruction at FFFEH leaves 10001H. The quiet loop
    // stops on such a value, and the next Step wraps it to 0001H and tells the host.
    [[gnu::always_inline]] static int next(Core &c, std::uint8_t op)
    {
        c.s_.pc += kSizes.length[op];
        return kSizes.cycles[op];
    }
    // offsetPosition is where the signed offset byte stands: 1 in two-byte jumps, 2 in three-byte
    // ones. The offset counts from the next instruction, so SJMP with offset FEH at 0100H gives
    // 0100H + 2 - 2, a jump to itself. The cycles are the same whether or not the jump is taken.
    [[gnu::always_inline]] static int jumpIf(Core &c, std::uint8_t op, bool taken, int offsetPosition)
    {
        const int length = kSizes.length[op];
        c.s_.pc = taken ? c.RelativeTarget(c.s_.pc, offsetPosition, length) : c.s_.pc + length;
        return kSizes.cycles[op];
    }
    [[gnu::always_inline]] static std::uint8_t a(Core &c) { return d(c)[ACC]; }
    // Does what WriteDirect does for ACC, parity included, but without setting touched_, so
    // ordinary accumulator work does not end the quiet loop.
    [[gnu::always_inline]] static void setA(Core &c, std::uint8_t v)
    {
        d(c)[ACC] = v;
        c.UpdateParity();
    }
    [[gnu::always_inline]] static bool carry(Core &c) { return d(c)[PSW] & CY; }
    // flags must lie within mask, because bits outside it would be ORed into PSW. No caller's mask
    // includes the bank select bits, which is why registerBankBase needs no refresh here.
    [[gnu::always_inline]] static void setFlags(Core &c, std::uint8_t mask, std::uint8_t flags)
    {
        d(c)[PSW] = static_cast<std::uint8_t>((d(c)[PSW] & ~mask) | flags);
    }
    [[gnu::always_inline]] static void setCarry(Core &c, bool on) { setFlags(c, CY, on ? CY : 0); }
    [[gnu::always_inline]] static int dptr(Core &c) { return (d(c)[DPH] << 8) | d(c)[DPL]; }
    // The bank base is 00H, 08H, 10H or 18H and the low three opcode bits pick the register: R3
    // with only RS0 set is 08H + 3 = 0BH.
    [[gnu::always_inline]] static int regAddress(Core &c, std::uint8_t op) { return c.s_.registerBankBase + (op & 7); }
    // The pointer held in R0 or R1, chosen by the lowest opcode bit; it is an address from 00H to
    // FFH, not yet the operand.
    [[gnu::always_inline]] static int riValue(Core &c, std::uint8_t op)
    {
        return d(c)[c.s_.registerBankBase + (op & 1)];
    }

    // Operand locations by kind: the address resolved once, then read/written.
    template <L l> [[gnu::always_inline]] static int where(Core &c, std::uint8_t op)
    {
        // A and Imm have no address; the 0 they get here is ignored by get and put.
        if constexpr (l == L::Dir)
            return op1(c);
        else if constexpr (l == L::Ind)
            return riValue(c, op);
        else if constexpr (l == L::Reg)
            return regAddress(c, op);
        else
            return 0;
    }
    // Ind must go through ReadIndirect, since indirect addresses 80H-FFH mean the upper RAM while
    // the same direct addresses mean SFRs. Imm reads the code byte again, so the program counter
    // must still be on the instruction.
    template <L l> [[gnu::always_inline]] static std::uint8_t get(Core &c, int at)
    {
        if constexpr (l == L::A)
            return a(c);
        else if constexpr (l == L::Imm)
            return op1(c);
        else if constexpr (l == L::Ind)
            return c.ReadIndirect(at);
        else
            return d(c)[at];
    }
    // A direct destination may be an SFR, hence WriteDirect; WriteIndirect sends 80H-FFH to the
    // upper RAM instead, where a write has no side effects.
    template <L l> [[gnu::always_inline]] static void put(Core &c, int at, std::uint8_t v)
    {
        if constexpr (l == L::A)
            setA(c, v);
        else if constexpr (l == L::Dir)
            c.WriteDirect(at, v);
        else if constexpr (l == L::Ind)
            c.WriteIndirect(at, v);
        else
            d(c)[at] = v;  // R0-R7: plain RAM
    }

    // ---- bits ------------------------------------------------------------
    [[gnu::always_inline]] static bool readBit(Core &c, int bit)
    {
        // Bits 00H-7FH lie in bytes 20H-2FH, higher ones in the SFR whose address is the bit
        // number with its low three bits cleared. Bit 0FH is bit 7 of byte 21H; bit D7H is bit 7
        // of D0H, the carry in PSW.
        return (d(c)[Core::BitToByteAddress(bit)] >> (bit & 7)) & 1;
    }
    // Rewrites the whole byte through WriteDirect even if the bit already has the wanted value. A
    // bit write to IE or IP therefore holds interrupts back for one instruction, and one to a port
    // reports the full port value to the host.
    [[gnu::always_inline]] static void writeBit(Core &c, int bit, bool on)
    {
        const int at = Core::BitToByteAddress(bit);
        c.WriteDirect(at, Core::SetBitTo(d(c)[at], on, bit & 7));
    }

    // ---- arithmetic and logic on two bytes ----------------------------------
    [[gnu::always_inline]] static std::uint8_t addWith(Core &c, std::uint8_t x, std::uint8_t y, int in)
    {
        // The carries out of bits 7 and 3 from the sum's bits: a carry into
        // a bit shows as x ^ y ^ sum there; overflow is the carry into bit 7
        // unlike the one out of it. Every instruction that adds comes here.
        const unsigned sum = static_cast<unsigned>(x + y + in);
        // For 7FH + 01H the sum is 80H and this gives FEH: bit 4 is set, so AC is 1, and bit 7 is
        // set while nothing carries out of the byte, so OV is 1 and CY is 0.
        const unsigned carries = x ^ y ^ sum;  // bit n: the carry into bit n
        const unsigned cy = sum >> 8;
        const unsigned ac = (carries >> 4) & 1;
        const unsigned ov = ((carries >> 7) ^ cy) & 1;
        // The shifts put the three results at the positions of CY (80H), AC (40H) and OV (04H).
        setFlags(c, CY | AC | OV, static_cast<std::uint8_t>((cy << 7) | (ac << 6) | (ov << 2)));
        return static_cast<std::uint8_t>(sum);
    }
    [[gnu::always_inline]] static std::uint8_t add(Core &c, std::uint8_t x, std::uint8_t y)
    {
        return addWith(c, x, y, 0);
    }
    [[gnu::always_inline]] static std::uint8_t addc(Core &c, std::uint8_t x, std::uint8_t y)
    {
        return addWith(c, x, y, carry(c));
    }
    // Each comparison asks whether a part of x needs a borrow: the whole byte, the low nibble, the
    // low seven bits. OV is set when the borrow into bit 7 differs from the one out of it. 80H -
    // 01H with carry clear gives 7FH with AC and OV set and CY clear. The sums are made in int, so
    // y = FFH with carry set counts as 256 and always borrows.
    [[gnu::always_inline]] static std::uint8_t subb(Core &c, std::uint8_t x, std::uint8_t y)
    {
        const int in = carry(c);
        const bool cy = x < y + in;
        const bool ac = (x & 0x0F) < (y & 0x0F) + in;
        const bool b6 = (x & 0x7F) < (y & 0x7F) + in;
        setFlags(c, CY | AC | OV, (cy ? CY : 0) | (ac ? AC : 0) | (cy != b6 ? OV : 0));
        return static_cast<std::uint8_t>(x - y - in);
    }
    // The logic operations leave the flags alone; they take the Core only to match the Alu
    // signature that the templates expect.
    [[gnu::always_inline]] static std::uint8_t orl(Core &, std::uint8_t x, std::uint8_t y) { return x | y; }
    [[gnu::always_inline]] static std::uint8_t anl(Core &, std::uint8_t x, std::uint8_t y) { return x & y; }
    [[gnu::always_inline]] static std::uint8_t xrl(Core &, std::uint8_t x, std::uint8_t y) { return x ^ y; }
    using Alu = std::uint8_t (*)(Core &, std::uint8_t, std::uint8_t);

    template <Alu f, L src> [[gnu::always_inline]] static int aluA(Core &c, std::uint8_t op)
    {
        // The operands are read before f changes any flag, so ADD A,PSW adds the old PSW. setA
        // comes last and sets the parity of the result, a bit f's flag mask leaves out.
        setA(c, f(c, a(c), get<src>(c, where<src>(c, op))));
        return next(c, op);
    }
    // Reads, combines and writes back one direct byte. WriteDirect matters here: ORL PSW,A can
    // switch the register bank and ANL P1,A must reach the host.
    template <Alu f> [[gnu::always_inline]] static int aluDirA(Core &c, std::uint8_t op)
    {
        const int at = op1(c);
        c.WriteDirect(at, f(c, d(c)[at], a(c)));
        return next(c, op);
    }
    template <Alu f> [[gnu::always_inline]] static int aluDirImm(Core &c, std::uint8_t op)
    {
        const int at = op1(c);
        c.WriteDirect(at, f(c, d(c)[at], op2(c)));
        return next(c, op);
    }

    // ---- moves -----------------------------------------------------------
    template <L dst, L src> [[gnu::always_inline]] static int mov(Core &c, std::uint8_t op)
    {
        const std::uint8_t v = get<src>(c, where<src>(c, op));
        put<dst>(c, where<dst>(c, op), v);
        return next(c, op);
    }
    template <L dst> [[gnu::always_inline]] static int movImm(Core &c, std::uint8_t op)
    {  // dst,#data
        put<dst>(c, where<dst>(c, op), op1(c));
        return next(c, op);
    }
    [[gnu::always_inline]] static int movDirImm(Core &c, std::uint8_t op)
    {
        c.WriteDirect(op1(c), op2(c));
        return next(c, op);
    }
    [[gnu::always_inline]] static int movDirDir(Core &c, std::uint8_t op)
    {  // 85 src dst
        // The code bytes hold the source first, the reverse of the assembler's order: 85 30 40 is
        // MOV 40H,30H.
        c.WriteDirect(op2(c), d(c)[op1(c)]);
        return next(c, op);
    }
    template <L dst> [[gnu::always_inline]] static int movFromDir(Core &c, std::uint8_t op)
    {  // @Ri/Rn,direct
        put<dst>(c, where<dst>(c, op), d(c)[op1(c)]);
        return next(c, op);
    }
    template <L src> [[gnu::always_inline]] static int movToDir(Core &c, std::uint8_t op)
    {  // direct,@Ri/Rn
        c.WriteDirect(op1(c), get<src>(c, where<src>(c, op)));
        return next(c, op);
    }
    // The high byte comes first in the code. WriteDirect has no action for DPH or DPL, so writing
    // them straight into the array loses nothing and keeps the quiet loop going.
    [[gnu::always_inline]] static int movDptr(Core &c, std::uint8_t op)
    {
        d(c)[DPH] = op1(c);
        d(c)[DPL] = op2(c);
        return next(c, op);
    }
    [[gnu::always_inline]] static int movcDptr(Core &c, std::uint8_t op)
    {
        // The sum can pass FFFFH; code() wraps it, so DPTR = FFFFH with A = 2 reads 0001H.
        setA(c, c.code(dptr(c) + a(c)));
        return next(c, op);
    }
    [[gnu::always_inline]] static int movcPc(Core &c, std::uint8_t op)
    {
        // The base is the address of the next instruction, and the counter has not moved yet,
        // hence the 1: at 0200H with A = 3 the byte comes from 0204H.
        setA(c, c.code(c.s_.pc + 1 + a(c)));
        return next(c, op);
    }
    [[gnu::always_inline]] static int movxADptr(Core &c, std::uint8_t op)
    {
        // Built from two bytes, the address cannot exceed FFFFH and needs no mask for the
        // kMemorySize entries of external RAM.
        setA(c, c.memory_.xram[dptr(c)]);
        return next(c, op);
    }
    [[gnu::always_inline]] static int movxDptrA(Core &c, std::uint8_t op)
    {
        c.memory_.xram[dptr(c)] = a(c);
        return next(c, op);
    }
    // @Ri reaches external RAM page P2, as the chip drives it.
    [[gnu::always_inline]] static int xramRi(Core &c, std::uint8_t op) { return (d(c)[P2] << 8) | riValue(c, op); }
    [[gnu::always_inline]] static int movxARi(Core &c, std::uint8_t op)
    {
        setA(c, c.memory_.xram[xramRi(c, op)]);
        return next(c, op);
    }
    [[gnu::always_inline]] static int movxRiA(Core &c, std::uint8_t op)
    {
        c.memory_.xram[xramRi(c, op)] = a(c);
        return next(c, op);
    }
    template <L l> [[gnu::always_inline]] static int xch(Core &c, std::uint8_t op)
    {
        const int at = where<l>(c, op);
        // The old operand has to be saved before A overwrites it.
        const std::uint8_t v = get<l>(c, at);
        put<l>(c, at, a(c));
        setA(c, v);
        return next(c, op);
    }
    [[gnu::always_inline]] static int xchd(Core &c, std::uint8_t op)
    {
        const int at = riValue(c, op);
        // Both bytes are read before either is written. Only the low nibbles change places: A =
        // 12H and memory 34H become 14H and 32H.
        const std::uint8_t m = c.ReadIndirect(at), x = a(c);
        c.WriteIndirect(at, static_cast<std::uint8_t>((m & 0xF0) | (x & 0x0F)));
        setA(c, static_cast<std::uint8_t>((x & 0xF0) | (m & 0x0F)));
        return next(c, op);
    }

    // ---- increments ------------------------------------------------------
    template <L l, int by> [[gnu::always_inline]] static int step(Core &c, std::uint8_t op)
    {
        // One address serves both the read and the write. The cast wraps the result, so FFH + 1 is
        // 00H and 00H - 1 is FFH, and no carry or overflow is computed.
        const int at = where<l>(c, op);
        put<l>(c, at, static_cast<std::uint8_t>(get<l>(c, at) + by));
        return next(c, op);
    }
    [[gnu::always_inline]] static int incDptr(Core &c, std::uint8_t op)
    {
        // The addition is made on the joined 16 bits so that a carry out of DPL reaches DPH: 12FFH
        // becomes 1300H, and FFFFH becomes 0000H.
        const int v = dptr(c) + 1;
        d(c)[DPL] = static_cast<std::uint8_t>(v);
        d(c)[DPH] = static_cast<std::uint8_t>(v >> 8);
        return next(c, op);
    }

    // ---- accumulator -----------------------------------------------------
    [[gnu::always_inline]] static int clrA(Core &c, std::uint8_t op)
    {
        setA(c, 0);
        return next(c, op);
    }
    [[gnu::always_inline]] static int cplA(Core &c, std::uint8_t op)
    {
        setA(c, static_cast<std::uint8_t>(~a(c)));
        return next(c, op);
    }
    [[gnu::always_inline]] static int swapA(Core &c, std::uint8_t op)
    {
        setA(c, static_cast<std::uint8_t>((a(c) << 4) | (a(c) >> 4)));
        return next(c, op);
    }
    [[gnu::always_inline]] static int rlA(Core &c, std::uint8_t op)
    {
        // Bit 7 comes back in at bit 0: 81H becomes 03H. The carry takes no part, unlike in rlcA.
        setA(c, static_cast<std::uint8_t>((a(c) << 1) | (a(c) >> 7)));
        return next(c, op);
    }
    [[gnu::always_inline]] static int rrA(Core &c, std::uint8_t op)
    {
        setA(c, static_cast<std::uint8_t>((a(c) >> 1) | (a(c) << 7)));
        return next(c, op);
    }
    [[gnu::always_inline]] static int rlcA(Core &c, std::uint8_t op)
    {
        const std::uint8_t x = a(c);
        // The old carry must be taken before setCarry replaces it, as it becomes the new bit 0: A
        // = 80H with CY set gives A = 01H and CY still set.
        const bool in = carry(c);
        setCarry(c, x & 0x80);
        setA(c, static_cast<std::uint8_t>((x << 1) | in));
        return next(c, op);
    }
    [[gnu::always_inline]] static int rrcA(Core &c, std::uint8_t op)
    {
        const std::uint8_t x = a(c);
        // Saved for the same reason as in rlcA; here the old carry enters at bit 7.
        const bool in = carry(c);
        setCarry(c, x & 0x01);
        setA(c, static_cast<std::uint8_t>((x >> 1) | (in ? 0x80 : 0)));
        return next(c, op);
    }
    // DA A never clears CY.
    [[gnu::always_inline]] static int daA(Core &c, std::uint8_t op)
    {
        // Corrects a binary sum of two packed decimal numbers. 45H + 57H leaves 9CH: the low
        // nibble is above 9, so adding 06H gives A2H; the high nibble is now above 9, so adding
        // 60H gives 102H. A becomes 02H with CY set, which reads as 102.
        int x = a(c);
        bool cy = carry(c);
        if ((x & 0x0F) > 9 || (d(c)[PSW] & AC)) {
            x += 0x06;
            cy = cy || x > 0xFF;
            x &= 0xFF;
        }
        // The carry counts on its own: 90H + 90H leaves 20H with CY set, and adding 60H gives 80H,
        // the 180 expected.
        if ((x >> 4) > 9 || cy) {
            x += 0x60;
            cy = cy || x > 0xFF;
        }
        setCarry(c, cy);
        setA(c, static_cast<std::uint8_t>(x));
        return next(c, op);
    }
    [[gnu::always_inline]] static int mul(Core &c, std::uint8_t op)
    {
        // The low byte goes to A, the high byte to B, and OV tells that B is not zero: 20H * 10H =
        // 200H gives A = 00H, B = 02H. CY always ends clear.
        const int product = a(c) * d(c)[B];
        setFlags(c, CY | OV, product > 0xFF ? OV : 0);
        d(c)[B] = static_cast<std::uint8_t>(product >> 8);
        setA(c, static_cast<std::uint8_t>(product));
        return next(c, op);
    }
    // B = 0 sets OV and keeps A and B.
    [[gnu::always_inline]] static int div(Core &c, std::uint8_t op)
    {
        // Copies are needed because B receives the remainder before the quotient is computed. 251
        // / 18 gives A = 13 and B = 17.
        const std::uint8_t x = a(c), y = d(c)[B];
        if (y == 0) {
            setFlags(c, CY | OV, OV);
        } else {
            setFlags(c, CY | OV, 0);
            d(c)[B] = static_cast<std::uint8_t>(x % y);
            setA(c, static_cast<std::uint8_t>(x / y));
        }
        return next(c, op);
    }

    // ---- carry and bits --------------------------------------------------
    [[gnu::always_inline]] static int clrC(Core &c, std::uint8_t op)
    {
        setCarry(c, false);
        return next(c, op);
    }
    [[gnu::always_inline]] static int setbC(Core &c, std::uint8_t op)
    {
        setCarry(c, true);
        return next(c, op);
    }
    [[gnu::always_inline]] static int cplC(Core &c, std::uint8_t op)
    {
        setCarry(c, !carry(c));
        return next(c, op);
    }
    [[gnu::always_inline]] static int clrBit(Core &c, std::uint8_t op)
    {
        writeBit(c, op1(c), false);
        return next(c, op);
    }
    [[gnu::always_inline]] static int setbBit(Core &c, std::uint8_t op)
    {
        writeBit(c, op1(c), true);
        return next(c, op);
    }
    [[gnu::always_inline]] static int cplBit(Core &c, std::uint8_t op)
    {
        const int bit = op1(c), at = Core::BitToByteAddress(bit);
        // Goes through WriteDirect with the whole byte, with the same side effects as writeBit.
        c.WriteDirect(at, Core::ToggleBit(d(c)[at], bit & 7));
        return next(c, op);
    }
    [[gnu::always_inline]] static int movCBit(Core &c, std::uint8_t op)
    {
        setCarry(c, readBit(c, op1(c)));
        return next(c, op);
    }
    [[gnu::always_inline]] static int movBitC(Core &c, std::uint8_t op)
    {
        writeBit(c, op1(c), carry(c));
        return next(c, op);
    }
    template <bool inverted> [[gnu::always_inline]] static int orlC(Core &c, std::uint8_t op)
    {
        // Comparing with inverted complements the bit in the true instance, which serves the /bit
        // form of the instruction.
        setCarry(c, carry(c) || (readBit(c, op1(c)) != inverted));
        return next(c, op);
    }
    template <bool inverted> [[gnu::always_inline]] static int anlC(Core &c, std::uint8_t op)
    {
        setCarry(c, carry(c) && (readBit(c, op1(c)) != inverted));
        return next(c, op);
    }

    // ---- jumps -----------------------------------------------------------
    [[gnu::always_inline]] static int sjmp(Core &c, std::uint8_t op) { return jumpIf(c, op, true, 1); }
    [[gnu::always_inline]] static int jc(Core &c, std::uint8_t op) { return jumpIf(c, op, carry(c), 1); }
    [[gnu::always_inline]] static int jnc(Core &c, std::uint8_t op) { return jumpIf(c, op, !carry(c), 1); }
    [[gnu::always_inline]] static int jz(Core &c, std::uint8_t op) { return jumpIf(c, op, a(c) == 0, 1); }
    [[gnu::always_inline]] static int jnz(Core &c, std::uint8_t op) { return jumpIf(c, op, a(c) != 0, 1); }
    [[gnu::always_inline]] static int jb(Core &c, std::uint8_t op) { return jumpIf(c, op, readBit(c, op1(c)), 2); }
    [[gnu::always_inline]] static int jnb(Core &c, std::uint8_t op) { return jumpIf(c, op, !readBit(c, op1(c)), 2); }
    [[gnu::always_inline]] static int jbc(Core &c, std::uint8_t op)
    {
        const int bit = op1(c);
        // Remembered because the bit is already clear when jumpIf decides. A bit found clear is
        // not written at all, so it causes no port report and no interrupt hold.
        const bool set = readBit(c, bit);
        if (set)
            writeBit(c, bit, false);
        return jumpIf(c, op, set, 2);
    }
    [[gnu::always_inline]] static int djnzDir(Core &c, std::uint8_t op)
    {
        const int at = op1(c);
        // A counter of 0 wraps to FFH and jumps, so a loop started at 0 runs 256 times. The jump
        // tests v and not the stored byte, which can differ after the write: SBUF may keep showing
        // a received byte.
        const std::uint8_t v = static_cast<std::uint8_t>(d(c)[at] - 1);
        c.WriteDirect(at, v);
        return jumpIf(c, op, v != 0, 2);
    }
    [[gnu::always_inline]] static int djnzReg(Core &c, std::uint8_t op)
    {
        // The register lies in RAM below 20H, where a write has no side effects, so it is changed
        // in place.
        std::uint8_t &r = d(c)[regAddress(c, op)];
        --r;
        return jumpIf(c, op, r != 0, 1);
    }
    // CJNE: CY = first < second, unsigned.
    template <L first, L second> [[gnu::always_inline]] static int cjne(Core &c, std::uint8_t op)
    {
        const std::uint8_t x = get<first>(c, where<first>(c, op));
        // The second operand is the byte after the opcode, or the contents of that direct address;
        // the jump offset is the third byte.
        const std::uint8_t y = second == L::Dir ? d(c)[op1(c)] : op1(c);
        // The carry is written whether or not the jump is taken; equal operands clear it.
        setCarry(c, x < y);
        return jumpIf(c, op, x != y, 2);
    }
    [[gnu::always_inline]] static int ajmp(Core &c, std::uint8_t op)
    {
        // The target stays in the 2 KB page of the next instruction; opcode bits 7-5 become
        // address bits 10-8. E1 23 at 07FEH: the next instruction is at 0800H, so the target is
        // 0800H + 0700H + 23H = 0F23H.
        c.s_.pc = ((c.s_.pc + 2) & ~0x7FF) | ((op & 0xE0) << 3) | op1(c);
        return kSizes.cycles[op];
    }
    [[gnu::always_inline]] static int ljmp(Core &c, std::uint8_t op)
    {
        c.s_.pc = (op1(c) << 8) | op2(c);
        return kSizes.cycles[op];
    }
    [[gnu::always_inline]] static int jmpADptr(Core &c, std::uint8_t op)
    {
        // The sum is left unmasked: FFF0H + 20H gives 10010H, which the next step wraps to 0010H
        // with a message to the host.
        c.s_.pc = dptr(c) + a(c);
        return kSizes.cycles[op];
    }

    // ---- calls and the stack ------------------------------------------------
    [[gnu::always_inline]] static void pushReturn(Core &c, std::int32_t address)
    {
        // The check comes before the pushes because it counts from the present SP, and before the
        // callers move the counter because its message names the calling instruction. The low byte
        // is then pushed first, leaving the high byte on top where popReturn looks for it;
        // EnterInterrupt keeps the same order.
        c.CheckStackPush(2);
        c.Push(static_cast<std::uint8_t>(address));
        c.Push(static_cast<std::uint8_t>(address >> 8));
        ++c.s_.callDepth;
    }
    [[gnu::always_inline]] static int acall(Core &c, std::uint8_t op)
    {
        // The return address also supplies the 2 KB page of the target, which is encoded as in
        // ajmp.
        const std::int32_t back = c.s_.pc + 2;
        const int low = op1(c);
        pushReturn(c, back);
        c.s_.pc = (back & ~0x7FF) | ((op & 0xE0) << 3) | low;
        return kSizes.cycles[op];
    }
    // A call of the monitor break address is skipped: no push, no cycles.
    [[gnu::always_inline]] static int lcall(Core &c, std::uint8_t op)
    {
        const std::uint16_t target = static_cast<std::uint16_t>((op1(c) << 8) | op2(c));
        // The host is asked before anything changes. Returning 0 cycles for a skipped call leaves
        // the timers where they are.
        if (c.host_.IsMonitorBreakCall(target)) {
            c.s_.pc += 3;
            return 0;
        }
        pushReturn(c, c.s_.pc + 3);
        c.s_.pc = target;
        return kSizes.cycles[op];
    }
    [[gnu::always_inline]] static int popReturn(Core &c, std::uint8_t op)
    {
        const std::uint8_t sp = d(c)[SP];
        // The stack is read indirectly, so above 7FH it lies in upper RAM. The cast wraps the
        // lower address within a byte: with SP = 00H the low byte comes from FFH.
        const int high = c.ReadIndirect(sp), low = c.ReadIndirect(static_cast<std::uint8_t>(sp - 1));
        d(c)[SP] = static_cast<std::uint8_t>(sp - 2);
        // Not checked against zero: a program that pushes an address itself and returns to it
        // takes the depth below where it began.
        --c.s_.callDepth;
        c.s_.pc = (high << 8) | low;
        return kSizes.cycles[op];
    }
    [[gnu::always_inline]] static int ret(Core &c, std::uint8_t op) { return popReturn(c, op); }
    [[gnu::always_inline]] static int reti(Core &c, std::uint8_t op)
    {
        c.touched_ = true;  // the interrupt logic changes
        // Both in service means a high priority interrupt broke into a low priority one, so only
        // the high one ends and the low one goes on. Otherwise at most one is set and clearing
        // both ends it.
        if (c.s_.lowPriorityInService && c.s_.highPriorityInService)
            c.s_.highPriorityInService = 0;
        else
            c.s_.lowPriorityInService = c.s_.highPriorityInService = 0;
        // Makes the next Step run one instruction before it looks at interrupts again, so the
        // interrupted program advances even if a request is still waiting.
        c.s_.interruptHold = 1;
        return popReturn(c, op);
    }
    // SP moves first, so PUSH SP stores the new value.
    [[gnu::always_inline]] static int push(Core &c, std::uint8_t op)
    {
        // Must run before SP moves, as it adds the byte to the present SP: with SP = 07H it
        // records 08H as reached.
        c.CheckStackPush(1);
        const std::uint8_t sp = static_cast<std::uint8_t>(d(c)[SP] + 1);
        d(c)[SP] = sp;
        c.WriteIndirect(sp, d(c)[op1(c)]);
        return next(c, op);
    }
    // The popped byte is written first; SP then drops from whatever that
    // write left in it (so POP SP leaves the popped value minus 1).
    [[gnu::always_inline]] static int pop(Core &c, std::uint8_t op)
    {
        c.WriteDirect(op1(c), c.ReadIndirect(d(c)[SP]));
        d(c)[SP] = static_cast<std::uint8_t>(d(c)[SP] - 1);
        return next(c, op);
    }

    [[gnu::always_inline]] static int nop(Core &c, std::uint8_t op) { return next(c, op); }
    [[gnu::always_inline]] static int undefined(Core &c, std::uint8_t op)
    {
        char text[64];
        std::snprintf(text, sizeof text, "Undefined instruction at address %d", static_cast<int>(c.s_.pc));
        // Reported while the counter is still on the opcode. The run then continues behind it, by
        // the length the instruction table gives.
        c.message(MessageKind::UndefinedInstruction, text);
        return next(c, op);
    }

    using Fn = int (*)(Core &, std::uint8_t);
    // Defined below the struct because it needs registers and aluRow, which themselves use the
    // types declared here.
    static constexpr std::array<Fn, 256> buildTable();
};

namespace {

using H = Handlers;

// Columns 6-F of a row: the same operation on @R0, @R1 and R0-R7.
constexpr void registers(std::array<H::Fn, 256> &t, int row, H::Fn atRi, H::Fn rn)
{
    t[row + 6] = t[row + 7] = atRi;
    for (int n = 8; n < 16; ++n)
        t[row + n] = rn;
}

// Fills columns 4-F of a row with one operation on A: for add in row 20H, 24H takes immediate
// data, 25H a direct address, 26H-27H @Ri and 28H-2FH a register. Since f is a template argument,
// each entry is a function of its own with the operation built in.
template <H::Alu f> constexpr void aluRow(std::array<H::Fn, 256> &t, int row)
{
    t[row + 4] = H::aluA<f, L::Imm>;
    t[row + 5] = H::aluA<f, L::Dir>;
    registers(t, row, H::aluA<f, L::Ind>, H::aluA<f, L::Reg>);
}

}  // namespace

// Every one of the 256 entries has to be assigned: one left out would stay null, and dispatch
// would call it.
constexpr std::array<Handlers::Fn, 256> Handlers::buildTable()
{
    std::array<Fn, 256> t{};
    // The top three opcode bits belong to the target address, so AJMP and ACALL each take eight
    // opcodes: 01H, 21H to E1H and 11H, 31H to F1H.
    for (int row = 0; row < 256; row += 0x20) {
        t[row + 0x01] = ajmp;
        t[row + 0x11] = acall;
    }
    t[0x00] = nop;
    t[0x02] = ljmp;
    t[0x03] = rrA;
    t[0x04] = step<L::A, 1>;
    t[0x05] = step<L::Dir, 1>;
    registers(t, 0x00, step<L::Ind, 1>, step<L::Reg, 1>);
    t[0x10] = jbc;
    t[0x12] = lcall;
    t[0x13] = rrcA;
    t[0x14] = step<L::A, -1>;
    t[0x15] = step<L::Dir, -1>;
    registers(t, 0x10, step<L::Ind, -1>, step<L::Reg, -1>);
    t[0x20] = jb;
    t[0x22] = ret;
    t[0x23] = rlA;
    aluRow<add>(t, 0x20);
    t[0x30] = jnb;
    t[0x32] = reti;
    t[0x33] = rlcA;
    aluRow<addc>(t, 0x30);
    t[0x40] = jc;
    t[0x42] = aluDirA<orl>;
    t[0x43] = aluDirImm<orl>;
    aluRow<orl>(t, 0x40);
    t[0x50] = jnc;
    t[0x52] = aluDirA<anl>;
    t[0x53] = aluDirImm<anl>;
    aluRow<anl>(t, 0x50);
    t[0x60] = jz;
    t[0x62] = aluDirA<xrl>;
    t[0x63] = aluDirImm<xrl>;
    aluRow<xrl>(t, 0x60);
    t[0x70] = jnz;
    t[0x72] = orlC<false>;
    t[0x73] = jmpADptr;
    t[0x74] = movImm<L::A>;
    t[0x75] = movDirImm;
    registers(t, 0x70, movImm<L::Ind>, movImm<L::Reg>);
    t[0x80] = sjmp;
    t[0x82] = anlC<false>;
    t[0x83] = movcPc;
    t[0x84] = div;
    t[0x85] = movDirDir;
    // Row 80H moves from @Ri or Rn to a direct address; row A0H below moves the other way.
    registers(t, 0x80, movToDir<L::Ind>, movToDir<L::Reg>);
    t[0x90] = movDptr;
    t[0x92] = movBitC;
    t[0x93] = movcDptr;
    aluRow<subb>(t, 0x90);
    t[0xA0] = orlC<true>;
    t[0xA2] = movCBit;
    t[0xA3] = incDptr;
    t[0xA4] = mul;
    t[0xA5] = undefined;
    registers(t, 0xA0, movFromDir<L::Ind>, movFromDir<L::Reg>);
    t[0xB0] = anlC<true>;
    t[0xB2] = cplBit;
    t[0xB3] = cplC;
    t[0xB4] = cjne<L::A, L::Imm>;
    t[0xB5] = cjne<L::A, L::Dir>;
    registers(t, 0xB0, cjne<L::Ind, L::Imm>, cjne<L::Reg, L::Imm>);
    t[0xC0] = push;
    t[0xC2] = clrBit;
    t[0xC3] = clrC;
    t[0xC4] = swapA;
    t[0xC5] = xch<L::Dir>;
    registers(t, 0xC0, xch<L::Ind>, xch<L::Reg>);
    t[0xD0] = pop;
    t[0xD2] = setbBit;
    t[0xD3] = setbC;
    t[0xD4] = daA;
    t[0xD5] = djnzDir;
    // This row holds two different instructions: XCHD at D6H-D7H and DJNZ Rn at D8H-DFH.
    registers(t, 0xD0, xchd, djnzReg);
    t[0xE0] = movxADptr;
    t[0xE2] = t[0xE3] = movxARi;
    t[0xE4] = clrA;
    t[0xE5] = mov<L::A, L::Dir>;
    registers(t, 0xE0, mov<L::A, L::Ind>, mov<L::A, L::Reg>);
    t[0xF0] = movxDptrA;
    t[0xF2] = t[0xF3] = movxRiA;
    t[0xF4] = cplA;
    t[0xF5] = mov<L::Dir, L::A>;
    registers(t, 0xF0, mov<L::Ind, L::A>, mov<L::Reg, L::A>);
    return t;
}

// Serves two users: execute reads it at compile time, while Core::ExecuteOpcode indexes it at run
// time and calls through the pointer.
inline constexpr std::array<Handlers::Fn, 256> kHandlers = Handlers::buildTable();

template <int opcode> [[gnu::always_inline]] inline int execute(Core &c)
{
    // As a constexpr the pointer is known to the compiler, so the always_inline handler can be
    // expanded in place instead of called indirectly.
    constexpr Handlers::Fn handler = kHandlers[opcode];
    return handler(c, opcode);
}

// The handler of an opcode, inlined in its own case.
[[gnu::always_inline]] inline int dispatch(Core &c, std::uint8_t opcode)
{
    switch (opcode) {
// n must be a constant expression, since it is both a case label and a template argument. The
// larger macros below only add to it; the last case is 192 + 48 + 12 + 3 = 255.
#define CORE51_CASE(n)                                                                                                 \
    case n:                                                                                                            \
        return execute<n>(c);
#define CORE51_CASES4(n) CORE51_CASE(n) CORE51_CASE(n + 1) CORE51_CASE(n + 2) CORE51_CASE(n + 3)
#define CORE51_CASES16(n) CORE51_CASES4(n) CORE51_CASES4(n + 4) CORE51_CASES4(n + 8) CORE51_CASES4(n + 12)
#define CORE51_CASES64(n) CORE51_CASES16(n) CORE51_CASES16(n + 16) CORE51_CASES16(n + 32) CORE51_CASES16(n + 48)
        CORE51_CASES64(0)
        CORE51_CASES64(64)
        CORE51_CASES64(128)
        CORE51_CASES64(192)
#undef CORE51_CASES64
#undef CORE51_CASES16
#undef CORE51_CASES4
#undef CORE51_CASE
    }
    // The cases cover all values of the 8-bit opcode, so the compiler may drop the range check.
    // Removing a case would make its opcode undefined behaviour.
    __builtin_unreachable();
}

}  // namespace core51
