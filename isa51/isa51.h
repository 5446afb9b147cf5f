// The 8051 instruction table: one row per opcode, shared by the encoders,
// the disassembler and the instruction core.
//
// Decoding:
//   const isa51::Entry& e = isa51::entry(code[pc]);
//   e.mnemonic, e.length (bytes), e.cycles (machine cycles), e.operands[0..count)
//   isa51::operandValue(code + pc, i, pc)  -> the value of operand i
//                                             (rel gives the target address)
// Encoding:
//   isa51::Form forms[] = {{isa51::Operand::A}, {isa51::Operand::Rn, 3}};
//   std::optional<uint8_t> op = isa51::findOpcode(isa51::Mnemonic::ADD, forms);
//   uint8_t bytes[3]; isa51::placeOpcode(*op, bytes);
//   isa51::placeOperand(*op, i, fieldValue, bytes);   // for each operand
//   where the field value is the byte (direct, #data, bit, rel displacement)
//   or the address (addr11, addr16, #data16). Range checks and their error
//   texts stay with each caller.
//   isa51::formOpcodes(m) lists every form of a mnemonic, for an assembler
//   that narrows the forms operand by operand.
//
// Rn and @Ri carry their register number in the Form (and in Entry::reg);
// they occupy no operand byte. ACALL/AJMP are looked up as their page-0
// opcode (0x11/0x01); placeOperand puts address bits 10-8 into opcode bits 7-5.
// MOV direct,direct (0x85) is the one form whose bytes are not in operand
// order: 85 src dst.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string_view>

namespace isa51 {

enum class Mnemonic : std::uint8_t {
    ACALL,
    ADD,
    ADDC,
    AJMP,
    ANL,
    CJNE,
    CLR,
    CPL,
    DA,
    DEC,
    DIV,
    DJNZ,
    INC,
    JB,
    JBC,
    JC,
    JMP,
    JNB,
    JNC,
    JNZ,
    JZ,
    LCALL,
    LJMP,
    MOV,
    MOVC,
    MOVX,
    MUL,
    NOP,
    ORL,
    POP,
    PUSH,
    RET,
    RETI,
    RL,
    RLC,
    RR,
    RRC,
    SETB,
    SJMP,
    SUBB,
    SWAP,
    XCH,
    XCHD,
    XRL,
    Undefined  // opcode A5H
};
inline constexpr int kMnemonicCount = static_cast<int>(Mnemonic::Undefined);

enum class Operand : std::uint8_t {
    None,
    A,
    AB,
    C,
    DPTR,
    AtDPTR,       // @DPTR
    AtAPlusDPTR,  // @A+DPTR
    AtAPlusPC,    // @A+PC
    Rn,           // register number in Entry::reg
    AtRi,         // @R0/@R1, index in Entry::reg
    Direct,       // 8-bit internal RAM / SFR address
    Immediate,    // #data
    Immediate16,  // #data16 (high byte first)
    Bit,          // bit address
    NotBit,       // /bit
    Rel,          // signed displacement from the next instruction
    Addr11,       // low byte in the operand, bits 10-8 in the opcode
    Addr16        // high byte first
};

struct Entry {
    Mnemonic mnemonic;
    std::uint8_t length;  // bytes, opcode included
    std::uint8_t cycles;  // machine cycles
    std::uint8_t count;   // operands used
    std::array<Operand, 3> operands;
    std::uint8_t reg;  // register number of an Rn or @Ri operand
};

// One operand form as an assembler names it.
struct Form {
    Operand operand = Operand::None;
    std::uint8_t reg = 0;  // for Rn (0-7) and @Ri (0-1)
    friend constexpr bool operator==(const Form &, const Form &) = default;
};

inline constexpr std::array<std::string_view, kMnemonicCount + 1> kMnemonicNames = {
    "ACALL", "ADD",  "ADDC", "AJMP", "ANL",  "CJNE", "CLR",  "CPL", "DA",   "DEC",   "DIV",  "DJNZ",
    "INC",   "JB",   "JBC",  "JC",   "JMP",  "JNB",  "JNC",  "JNZ", "JZ",   "LCALL", "LJMP", "MOV",
    "MOVC",  "MOVX", "MUL",  "NOP",  "ORL",  "POP",  "PUSH", "RET", "RETI", "RL",    "RLC",  "RR",
    "RRC",   "SETB", "SJMP", "SUBB", "SWAP", "XCH",  "XCHD", "XRL", "???"};

constexpr std::string_view mnemonicName(Mnemonic m) { return kMnemonicNames[static_cast<std::size_t>(m)]; }

// Case-insensitive; nothing for an unknown word (and nothing for "???").
namespace detail {

// A name of up to eight letters upper-cased into one number, first letter
// highest; 0 for a longer name.
constexpr std::uint64_t packedName(std::string_view word)
{
    if (word.size() > 8)
        return 0;
    std::uint64_t key = 0;
    for (char c : word) {
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        key = (key << 8) | static_cast<unsigned char>(c);
    }
    return key;
}

struct NameIndex {
    std::array<std::uint64_t, kMnemonicCount> keys{};
    std::array<std::uint8_t, kMnemonicCount> mnemonics{};
};

// The mnemonics' packed names in order, for a binary search.
constexpr NameIndex buildNameIndex()
{
    NameIndex index;
    for (int i = 0; i < kMnemonicCount; ++i) {
        int at = i;
        const std::uint64_t key = packedName(kMnemonicNames[static_cast<std::size_t>(i)]);
        while (at > 0 && index.keys[static_cast<std::size_t>(at - 1)] > key) {
            index.keys[static_cast<std::size_t>(at)] = index.keys[static_cast<std::size_t>(at - 1)];
            index.mnemonics[static_cast<std::size_t>(at)] = index.mnemonics[static_cast<std::size_t>(at - 1)];
            --at;
        }
        index.keys[static_cast<std::size_t>(at)] = key;
        index.mnemonics[static_cast<std::size_t>(at)] = static_cast<std::uint8_t>(i);
    }
    return index;
}

inline constexpr NameIndex kNameIndex = buildNameIndex();

}  // namespace detail

// Assemblers look up every word that may be a mnemonic: a binary search
// over the packed names.
constexpr std::optional<Mnemonic> mnemonicFromName(std::string_view word)
{
    if (word.size() < 2 || word.size() > 5)
        return std::nullopt;
    const std::uint64_t key = detail::packedName(word);
    std::size_t low = 0;
    std::size_t high = detail::kNameIndex.keys.size();
    while (low < high) {
        const std::size_t middle = (low + high) / 2;
        if (detail::kNameIndex.keys[middle] < key)
            low = middle + 1;
        else
            high = middle;
    }
    if (low < detail::kNameIndex.keys.size() && detail::kNameIndex.keys[low] == key)
        return static_cast<Mnemonic>(detail::kNameIndex.mnemonics[low]);
    return std::nullopt;
}

// The text of an operand that has no value ("" for the others).
constexpr std::string_view fixedOperandName(Operand o)
{
    switch (o) {
    case Operand::A: return "A";
    case Operand::AB: return "AB";
    case Operand::C: return "C";
    case Operand::DPTR: return "DPTR";
    case Operand::AtDPTR: return "@DPTR";
    case Operand::AtAPlusDPTR: return "@A+DPTR";
    case Operand::AtAPlusPC: return "@A+PC";
    default: return "";
    }
}

// Bytes an operand takes after the opcode.
constexpr int operandBytes(Operand o)
{
    switch (o) {
    case Operand::Direct:
    case Operand::Immediate:
    case Operand::Bit:
    case Operand::NotBit:
    case Operand::Rel:
    case Operand::Addr11: return 1;
    case Operand::Immediate16:
    case Operand::Addr16: return 2;
    default: return 0;
    }
}

namespace detail {

using M = Mnemonic;
using O = Operand;
constexpr O N = O::None;

constexpr Entry e(M m, int len, int cyc, O a = N, O b = N, O c = N, int reg = 0)
{
    int count = a == N ? 0 : b == N ? 1 : c == N ? 2 : 3;
    return Entry{
        m,         static_cast<std::uint8_t>(len), static_cast<std::uint8_t>(cyc), static_cast<std::uint8_t>(count),
        {a, b, c}, static_cast<std::uint8_t>(reg)};
}

// The columns 6-F of most rows repeat one operation over @R0,@R1,R0..R7:
// fill them from the @Ri form and the Rn form.
template <std::size_t Size> constexpr void fillRegisters(std::array<Entry, Size> &t, int row, Entry atRi, Entry rn)
{
    for (int i = 0; i < 2; ++i) {
        Entry x = atRi;
        x.reg = static_cast<std::uint8_t>(i);
        t[row + 6 + i] = x;
    }
    for (int n = 0; n < 8; ++n) {
        Entry x = rn;
        x.reg = static_cast<std::uint8_t>(n);
        t[row + 8 + n] = x;
    }
}

constexpr std::array<Entry, 256> buildTable()
{
    std::array<Entry, 256> t{};
    const O A = O::A, C = O::C, D = O::Direct, I = O::Immediate, B = O::Bit, NB = O::NotBit, R = O::Rel, Ri = O::AtRi,
            Rn = O::Rn;

    // Column 1: AJMP on even rows, ACALL on odd rows, all eight pages.
    for (int row = 0; row < 16; ++row)
        t[row * 16 + 1] = e(row % 2 ? M::ACALL : M::AJMP, 2, 2, O::Addr11);

    t[0x00] = e(M::NOP, 1, 1);
    t[0x02] = e(M::LJMP, 3, 2, O::Addr16);
    t[0x03] = e(M::RR, 1, 1, A);
    t[0x04] = e(M::INC, 1, 1, A);
    t[0x05] = e(M::INC, 2, 1, D);
    fillRegisters(t, 0x00, e(M::INC, 1, 1, Ri), e(M::INC, 1, 1, Rn));

    t[0x10] = e(M::JBC, 3, 2, B, R);
    t[0x12] = e(M::LCALL, 3, 2, O::Addr16);
    t[0x13] = e(M::RRC, 1, 1, A);
    t[0x14] = e(M::DEC, 1, 1, A);
    t[0x15] = e(M::DEC, 2, 1, D);
    fillRegisters(t, 0x10, e(M::DEC, 1, 1, Ri), e(M::DEC, 1, 1, Rn));

    t[0x20] = e(M::JB, 3, 2, B, R);
    t[0x22] = e(M::RET, 1, 2);
    t[0x23] = e(M::RL, 1, 1, A);
    t[0x24] = e(M::ADD, 2, 1, A, I);
    t[0x25] = e(M::ADD, 2, 1, A, D);
    fillRegisters(t, 0x20, e(M::ADD, 1, 1, A, Ri), e(M::ADD, 1, 1, A, Rn));

    t[0x30] = e(M::JNB, 3, 2, B, R);
    t[0x32] = e(M::RETI, 1, 2);
    t[0x33] = e(M::RLC, 1, 1, A);
    t[0x34] = e(M::ADDC, 2, 1, A, I);
    t[0x35] = e(M::ADDC, 2, 1, A, D);
    fillRegisters(t, 0x30, e(M::ADDC, 1, 1, A, Ri), e(M::ADDC, 1, 1, A, Rn));

    // Rows 4-6: ORL, ANL, XRL share one layout.
    constexpr M logic[3] = {M::ORL, M::ANL, M::XRL};
    constexpr M condJump[3] = {M::JC, M::JNC, M::JZ};
    for (int k = 0; k < 3; ++k) {
        int row = 0x40 + k * 16;
        t[row + 0] = e(condJump[k], 2, 2, R);
        t[row + 2] = e(logic[k], 2, 1, D, A);
        t[row + 3] = e(logic[k], 3, 2, D, I);
        t[row + 4] = e(logic[k], 2, 1, A, I);
        t[row + 5] = e(logic[k], 2, 1, A, D);
        fillRegisters(t, row, e(logic[k], 1, 1, A, Ri), e(logic[k], 1, 1, A, Rn));
    }

    t[0x70] = e(M::JNZ, 2, 2, R);
    t[0x72] = e(M::ORL, 2, 2, C, B);
    t[0x73] = e(M::JMP, 1, 2, O::AtAPlusDPTR);
    t[0x74] = e(M::MOV, 2, 1, A, I);
    t[0x75] = e(M::MOV, 3, 2, D, I);
    fillRegisters(t, 0x70, e(M::MOV, 2, 1, Ri, I), e(M::MOV, 2, 1, Rn, I));

    t[0x80] = e(M::SJMP, 2, 2, R);
    t[0x82] = e(M::ANL, 2, 2, C, B);
    t[0x83] = e(M::MOVC, 1, 2, A, O::AtAPlusPC);
    t[0x84] = e(M::DIV, 1, 4, O::AB);
    t[0x85] = e(M::MOV, 3, 2, D, D);
    fillRegisters(t, 0x80, e(M::MOV, 2, 2, D, Ri), e(M::MOV, 2, 2, D, Rn));

    t[0x90] = e(M::MOV, 3, 2, O::DPTR, O::Immediate16);
    t[0x92] = e(M::MOV, 2, 2, B, C);
    t[0x93] = e(M::MOVC, 1, 2, A, O::AtAPlusDPTR);
    t[0x94] = e(M::SUBB, 2, 1, A, I);
    t[0x95] = e(M::SUBB, 2, 1, A, D);
    fillRegisters(t, 0x90, e(M::SUBB, 1, 1, A, Ri), e(M::SUBB, 1, 1, A, Rn));

    t[0xA0] = e(M::ORL, 2, 2, C, NB);
    t[0xA2] = e(M::MOV, 2, 1, C, B);
    t[0xA3] = e(M::INC, 1, 2, O::DPTR);
    t[0xA4] = e(M::MUL, 1, 4, O::AB);
    t[0xA5] = e(M::Undefined, 1, 1);
    fillRegisters(t, 0xA0, e(M::MOV, 2, 2, Ri, D), e(M::MOV, 2, 2, Rn, D));

    t[0xB0] = e(M::ANL, 2, 2, C, NB);
    t[0xB2] = e(M::CPL, 2, 1, B);
    t[0xB3] = e(M::CPL, 1, 1, C);
    t[0xB4] = e(M::CJNE, 3, 2, A, I, R);
    t[0xB5] = e(M::CJNE, 3, 2, A, D, R);
    fillRegisters(t, 0xB0, e(M::CJNE, 3, 2, Ri, I, R), e(M::CJNE, 3, 2, Rn, I, R));

    t[0xC0] = e(M::PUSH, 2, 2, D);
    t[0xC2] = e(M::CLR, 2, 1, B);
    t[0xC3] = e(M::CLR, 1, 1, C);
    t[0xC4] = e(M::SWAP, 1, 1, A);
    t[0xC5] = e(M::XCH, 2, 1, A, D);
    fillRegisters(t, 0xC0, e(M::XCH, 1, 1, A, Ri), e(M::XCH, 1, 1, A, Rn));

    t[0xD0] = e(M::POP, 2, 2, D);
    t[0xD2] = e(M::SETB, 2, 1, B);
    t[0xD3] = e(M::SETB, 1, 1, C);
    t[0xD4] = e(M::DA, 1, 1, A);
    t[0xD5] = e(M::DJNZ, 3, 2, D, R);
    fillRegisters(t, 0xD0, e(M::XCHD, 1, 1, A, Ri), e(M::DJNZ, 2, 2, Rn, R));

    t[0xE0] = e(M::MOVX, 1, 2, A, O::AtDPTR);
    t[0xE2] = e(M::MOVX, 1, 2, A, Ri, N, 0);
    t[0xE3] = e(M::MOVX, 1, 2, A, Ri, N, 1);
    t[0xE4] = e(M::CLR, 1, 1, A);
    t[0xE5] = e(M::MOV, 2, 1, A, D);
    fillRegisters(t, 0xE0, e(M::MOV, 1, 1, A, Ri), e(M::MOV, 1, 1, A, Rn));

    t[0xF0] = e(M::MOVX, 1, 2, O::AtDPTR, A);
    t[0xF2] = e(M::MOVX, 1, 2, Ri, A, N, 0);
    t[0xF3] = e(M::MOVX, 1, 2, Ri, A, N, 1);
    t[0xF4] = e(M::CPL, 1, 1, A);
    t[0xF5] = e(M::MOV, 2, 1, D, A);
    fillRegisters(t, 0xF0, e(M::MOV, 1, 1, Ri, A), e(M::MOV, 1, 1, Rn, A));
    return t;
}

}  // namespace detail

inline constexpr std::array<Entry, 256> kTable = detail::buildTable();

constexpr const Entry &entry(std::uint8_t opcode) { return kTable[opcode]; }

constexpr bool isRegisterForm(Operand o) { return o == Operand::Rn || o == Operand::AtRi; }

// The forms of an opcode as an assembler would name them.
constexpr std::array<Form, 3> formsOf(std::uint8_t opcode)
{
    const Entry &x = entry(opcode);
    std::array<Form, 3> f{};
    for (int i = 0; i < x.count; ++i)
        f[i] = Form{x.operands[i], isRegisterForm(x.operands[i]) ? x.reg : std::uint8_t{0}};
    return f;
}

// An ACALL or AJMP opcode exists once per 2 KB page (bits 7-5 hold bits 10-8
// of the target): an assembler names the page-0 opcode and placeOperand
// puts the page in.
constexpr bool isPaged(std::uint8_t opcode)
{
    const Mnemonic m = entry(opcode).mnemonic;
    return m == Mnemonic::ACALL || m == Mnemonic::AJMP;
}

// An 11-bit target is reached only inside the 2 KB block of the
// instruction that follows the ACALL or AJMP.
constexpr bool addr11Reaches(std::uint16_t next, std::uint16_t target) { return ((next ^ target) & 0xF800) == 0; }

// The opcode that stands for an opcode's form: ACALL/AJMP on page 0, an Rn
// or @Ri form at register 0.
constexpr std::uint8_t formOpcode(std::uint8_t opcode)
{
    if (isPaged(opcode))
        return static_cast<std::uint8_t>(opcode & 0x1F);
    const Entry &x = entry(opcode);
    for (int i = 0; i < x.count; ++i)
        if (isRegisterForm(x.operands[i]))
            return static_cast<std::uint8_t>(opcode - x.reg);
    return opcode;
}

namespace detail {

// Every form of each mnemonic once, as its form opcode, in opcode order.
struct FormIndex {
    std::array<std::array<std::uint8_t, 24>, kMnemonicCount> opcodes{};
    std::array<std::uint8_t, kMnemonicCount> count{};
};

constexpr FormIndex buildFormIndex()
{
    FormIndex index;
    for (int op = 0; op < 256; ++op) {
        const Mnemonic m = kTable[op].mnemonic;
        if (m == Mnemonic::Undefined || formOpcode(static_cast<std::uint8_t>(op)) != op)
            continue;
        const auto k = static_cast<std::size_t>(m);
        index.opcodes[k][index.count[k]++] = static_cast<std::uint8_t>(op);
    }
    return index;
}

inline constexpr FormIndex kFormIndex = buildFormIndex();

}  // namespace detail

// The forms of a mnemonic, one form opcode each, in opcode order: what an
// assembler matches written operands against.
constexpr std::span<const std::uint8_t> formOpcodes(Mnemonic m)
{
    if (m == Mnemonic::Undefined)
        return {};
    const auto k = static_cast<std::size_t>(m);
    return std::span<const std::uint8_t>(detail::kFormIndex.opcodes[k].data(), detail::kFormIndex.count[k]);
}

// The opcode for a mnemonic and its operand forms; nothing when the 8051 has
// no such instruction. ACALL/AJMP give their page-0 opcode.
constexpr std::optional<std::uint8_t> findOpcode(Mnemonic m, std::span<const Form> forms)
{
    if (forms.size() > 3)
        return std::nullopt;
    for (std::uint8_t base : formOpcodes(m)) {
        const Entry &x = entry(base);
        if (x.count != forms.size())
            continue;
        // The operand kinds first: they rule out nearly every form.
        bool kinds = true;
        int reg = 0;
        for (std::size_t i = 0; i < forms.size() && kinds; ++i) {
            kinds = x.operands[i] == forms[i].operand;
            if (isRegisterForm(forms[i].operand))
                reg = forms[i].reg;
        }
        if (!kinds || base + reg > 0xFF)
            continue;
        const auto op = static_cast<std::uint8_t>(base + reg);
        if (formOpcode(op) != base)
            continue;
        std::array<Form, 3> f = formsOf(op);
        bool same = true;
        for (std::size_t i = 0; i < forms.size() && same; ++i)
            same = f[i] == forms[i];
        if (same)
            return op;
    }
    return std::nullopt;
}

constexpr std::optional<std::uint8_t> findOpcode(Mnemonic m, std::initializer_list<Form> forms)
{
    return findOpcode(m, std::span<const Form>(forms.begin(), forms.size()));
}

// Where operand i of an opcode sits in the instruction's bytes: the offset of
// its first byte (0 for a form without bytes, which reads the opcode only).
constexpr int operandOffset(std::uint8_t opcode, int i)
{
    const Entry &x = entry(opcode);
    if (i < 0 || i >= x.count || operandBytes(x.operands[i]) == 0)
        return 0;
    if (opcode == 0x85)  // MOV direct,direct: 85 src dst
        return i == 0 ? 2 : 1;
    int offset = 1;
    for (int k = 0; k < i; ++k)
        offset += operandBytes(x.operands[k]);
    return offset;
}

// The raw field value of operand i read from the instruction's bytes:
// a byte, a 16-bit value, or the 11-bit address; rel gives the displacement
// as a signed value. Forms without a value give Entry::reg (Rn, @Ri) or 0.
constexpr int operandField(const std::uint8_t *bytes, int i)
{
    const Entry &x = entry(bytes[0]);
    if (i < 0 || i >= x.count)
        return 0;
    Operand o = x.operands[i];
    int at = operandOffset(bytes[0], i);
    switch (o) {
    case Operand::Rn:
    case Operand::AtRi: return x.reg;
    case Operand::Rel: return static_cast<std::int8_t>(bytes[at]);
    case Operand::Addr11: return ((bytes[0] & 0xE0) << 3) | bytes[at];
    case Operand::Addr16:
    case Operand::Immediate16: return (bytes[at] << 8) | bytes[at + 1];
    default: return operandBytes(o) ? bytes[at] : 0;
    }
}

// The value of operand i for an instruction at address pc: as operandField,
// with rel and addr11 turned into the 16-bit target address.
constexpr int operandValue(const std::uint8_t *bytes, int i, std::uint16_t pc)
{
    const Entry &x = entry(bytes[0]);
    int field = operandField(bytes, i);
    if (i < 0 || i >= x.count)
        return field;
    std::uint16_t next = static_cast<std::uint16_t>(pc + x.length);
    if (x.operands[i] == Operand::Rel)
        return static_cast<std::uint16_t>(next + field);
    if (x.operands[i] == Operand::Addr11)
        return (next & 0xF800) | field;
    return field;
}

constexpr void placeOpcode(std::uint8_t opcode, std::uint8_t *bytes)
{
    bytes[0] = opcode;
    for (int k = 1; k < entry(opcode).length; ++k)
        bytes[k] = 0;
}

// Writes operand i's field into bytes (placeOpcode first). The value is cut
// to the field's width: a byte for direct/#data/bit/rel, 16 bits for
// addr16/#data16, 11 bits for addr11 (bits 10-8 go into the opcode).
constexpr void placeOperand(std::uint8_t opcode, int i, int value, std::uint8_t *bytes)
{
    const Entry &x = entry(opcode);
    if (i < 0 || i >= x.count)
        return;
    int at = operandOffset(opcode, i);
    switch (x.operands[i]) {
    case Operand::Addr11:
        bytes[0] = static_cast<std::uint8_t>((bytes[0] & 0x1F) | ((value >> 3) & 0xE0));
        bytes[at] = static_cast<std::uint8_t>(value);
        break;
    case Operand::Addr16:
    case Operand::Immediate16:
        bytes[at] = static_cast<std::uint8_t>(value >> 8);
        bytes[at + 1] = static_cast<std::uint8_t>(value);
        break;
    default:
        if (operandBytes(x.operands[i]))
            bytes[at] = static_cast<std::uint8_t>(value);
        break;
    }
}

}  // namespace isa51
