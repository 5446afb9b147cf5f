/*
 * Writes the reference part of the manual as Markdown: the instruction set, the list of opcodes, a
 * page for each mnemonic and the tables of predefined names. Encodings, lengths, cycles, flags and
 * addresses are read from the isa51, toolchain and petrel tables, while the prose comes from
 * constants here. The pages are built independently of each other, but their links must agree on
 * file names and heading ids, because the contents are made by following links. Anchors that begin
 * with "kw-" become the keyword entries of the index in buildHelpSet.
 */
#include "reference.h"

#include "markdown.h"

#include "isa51/flags.h"
#include "isa51/isa51.h"
#include "petrel/asm/predefined_names.h"
#include "toolchain/common/sfr_names.h"

#include <algorithm>
#include <cctype>
#include <cstdio>

namespace helpgen {

namespace {

using isa51::Mnemonic;
using isa51::Operand;

// The values serve as indexes into kGroupTitles, and instructionSetPage runs through them from 0
// to 3; a new group needs a title at the same place and a higher limit in that loop.
enum class Group { Arithmetic, Logic, Transfer, Branching };

// The summary appears in the title of the instruction's page and in the group tables, so it must
// fit in one table cell. The text is placed in the page as Markdown, where stars, brackets and
// backticks would act as markup.
struct Description {
    Mnemonic mnemonic;
    Group group;
    const char *summary;
    const char *text;
};

// What each instruction does; the forms, bytes, cycles and flags come from
// the instruction table.
constexpr Description kDescriptions[] = {
    {Mnemonic::ACALL, Group::Branching, "Absolute call",
     "Calls the subroutine at an address in the same 2 KB block as the next instruction: pushes the address of "
     "the next instruction onto the stack (low byte first; SP grows by 2), then puts bits 10-0 of the target into "
     "the program counter. The assemblers report a target outside the block."},
    {Mnemonic::ADD, Group::Arithmetic, "Add to the accumulator",
     "Adds the source byte to A. CY is set when the sum carries out of bit 7, AC when it carries out of bit 3, "
     "and OV when two numbers of the same sign (read as signed bytes) give a sum of the other sign."},
    {Mnemonic::ADDC, Group::Arithmetic, "Add with carry",
     "Adds the source byte and CY to A. The flags are set as by ADD. ADD the low bytes, then ADDC the higher "
     "ones, to add numbers of several bytes."},
    {Mnemonic::AJMP, Group::Branching, "Absolute jump",
     "Jumps to an address in the same 2 KB block as the next instruction: bits 10-0 of the program counter are "
     "replaced by those of the target. The assemblers report a target outside the block."},
    {Mnemonic::ANL, Group::Logic, "Logical AND",
     "With a byte destination, ANDs the source into A or into a direct byte. ANL C,bit ANDs CY with a bit, "
     "ANL C,/bit with the complement of the bit; the bit itself does not change."},
    {Mnemonic::CJNE, Group::Branching, "Compare and jump if not equal",
     "Compares the first operand with the second and jumps to the relative target when they differ. CY is set "
     "when the first operand is less than the second (unsigned), and cleared otherwise. Neither operand "
     "changes."},
    {Mnemonic::CLR, Group::Logic, "Clear",
     "CLR A sets A to 00H; CLR C and CLR bit clear the carry or the bit."},
    {Mnemonic::CPL, Group::Logic, "Complement",
     "CPL A inverts every bit of A; CPL C and CPL bit invert the carry or the bit."},
    {Mnemonic::DA, Group::Arithmetic, "Decimal adjust the accumulator",
     "Corrects A after an ADD or ADDC of two packed BCD numbers: when the low digit is above 9 or AC is set, "
     "06H is added; then, when the high digit is above 9 or CY is set, 60H is added. CY is set when the result "
     "is above 99; DA never clears it."},
    {Mnemonic::DEC, Group::Arithmetic, "Decrement",
     "Subtracts 1 from the byte; 00H becomes FFH. No flag changes."},
    {Mnemonic::DIV, Group::Arithmetic, "Divide",
     "Divides A by B as unsigned bytes: the quotient goes to A, the remainder to B, and CY and OV are cleared. "
     "When B is 0, OV is set; the simulators then leave A and B as they were, a real chip leaves them "
     "undefined."},
    {Mnemonic::DJNZ, Group::Branching, "Decrement and jump if not zero",
     "Subtracts 1 from the register or direct byte and jumps to the relative target when the result is not "
     "zero. No flag changes: the usual loop counter."},
    {Mnemonic::INC, Group::Arithmetic, "Increment",
     "Adds 1 to the byte; FFH becomes 00H. INC DPTR adds 1 to the 16-bit data pointer (FFFFH becomes 0000H). "
     "No flag changes."},
    {Mnemonic::JB, Group::Branching, "Jump if bit set", "Jumps to the relative target when the bit is 1."},
    {Mnemonic::JBC, Group::Branching, "Jump if bit set and clear it",
     "When the bit is 1, clears it and jumps to the relative target. With a port bit, the latch is cleared."},
    {Mnemonic::JC, Group::Branching, "Jump if carry", "Jumps to the relative target when CY is 1."},
    {Mnemonic::JMP, Group::Branching, "Jump indirect",
     "Jumps to the sum of A and DPTR (a 16-bit sum; no flag changes, A and DPTR keep their values): the way "
     "to jump through a table of jumps. The relocatable assembler knows only this form; the stand-alone IDE's "
     "assembler also takes JMP with an address, which it assembles as LJMP."},
    {Mnemonic::JNB, Group::Branching, "Jump if bit not set", "Jumps to the relative target when the bit is 0."},
    {Mnemonic::JNC, Group::Branching, "Jump if no carry", "Jumps to the relative target when CY is 0."},
    {Mnemonic::JNZ, Group::Branching, "Jump if accumulator not zero",
     "Jumps to the relative target when A is not 00H. A does not change."},
    {Mnemonic::JZ, Group::Branching, "Jump if accumulator zero",
     "Jumps to the relative target when A is 00H. A does not change."},
    {Mnemonic::LCALL, Group::Branching, "Long call",
     "Pushes the address of the next instruction onto the stack (low byte first; SP grows by 2) and jumps to "
     "the 16-bit address. The stand-alone IDE's assembler also takes CALL for LCALL."},
    {Mnemonic::LJMP, Group::Branching, "Long jump", "Jumps to the 16-bit address anywhere in the code memory."},
    {Mnemonic::MOV, Group::Transfer, "Move",
     "Copies the source to the destination: a byte between A, the registers, direct addresses and indirect "
     "RAM, or a constant; a bit to or from the carry (MOV C,bit and MOV bit,C); a 16-bit constant into DPTR. "
     "The source does not change. MOV direct,direct is written destination first but encoded source first."},
    {Mnemonic::MOVC, Group::Transfer, "Move code byte",
     "Reads the byte of the code memory at A + DPTR, or at A + the address of the next instruction "
     "(@A+PC), into A: the way to read tables in the program."},
    {Mnemonic::MOVX, Group::Transfer, "Move external data",
     "Reads a byte of the external data memory into A, or writes A there. @DPTR reaches all 64 KB; with @R0 "
     "and @R1 the register gives the low byte of the address and port P2 the high byte."},
    {Mnemonic::MUL, Group::Arithmetic, "Multiply",
     "Multiplies A by B as unsigned bytes: the low byte of the product goes to A, the high byte to B. CY is "
     "cleared; OV is set when the product is above 255."},
    {Mnemonic::NOP, Group::Branching, "No operation", "Does nothing for one machine cycle."},
    {Mnemonic::ORL, Group::Logic, "Logical OR",
     "With a byte destination, ORs the source into A or into a direct byte. ORL C,bit ORs CY with a bit, "
     "ORL C,/bit with the complement of the bit; the bit itself does not change."},
    {Mnemonic::POP, Group::Transfer, "Pop from the stack",
     "Copies the internal RAM byte at SP to the direct address, then decreases SP by 1."},
    {Mnemonic::PUSH, Group::Transfer, "Push onto the stack",
     "Increases SP by 1, then copies the direct byte to the internal RAM byte at SP. The stack is addressed "
     "indirectly, so on an 8052 it may grow into the upper RAM above 7FH."},
    {Mnemonic::RET, Group::Branching, "Return from subroutine",
     "Pops the program counter (high byte first; SP falls by 2) and continues there."},
    {Mnemonic::RETI, Group::Branching, "Return from interrupt",
     "Pops the program counter as RET does and ends the interrupt in service, so that interrupts of its "
     "priority are taken again. PSW is not restored: push and pop it in the handler."},
    {Mnemonic::RL, Group::Logic, "Rotate left", "Rotates A one bit to the left; bit 7 goes to bit 0."},
    {Mnemonic::RLC, Group::Logic, "Rotate left through carry",
     "Rotates A and CY one bit to the left: bit 7 goes to CY, CY to bit 0."},
    {Mnemonic::RR, Group::Logic, "Rotate right", "Rotates A one bit to the right; bit 0 goes to bit 7."},
    {Mnemonic::RRC, Group::Logic, "Rotate right through carry",
     "Rotates A and CY one bit to the right: bit 0 goes to CY, CY to bit 7."},
    {Mnemonic::SETB, Group::Logic, "Set bit", "Sets the carry or the bit to 1."},
    {Mnemonic::SJMP, Group::Branching, "Short jump",
     "Jumps to the relative target, -128 to +127 bytes from the next instruction. SJMP $ stops a program in "
     "a loop of its own."},
    {Mnemonic::SUBB, Group::Arithmetic, "Subtract with borrow",
     "Subtracts the source byte and CY from A. CY is set when bit 7 needs a borrow, AC when bit 3 does, and OV "
     "on a signed overflow. There is no subtraction without borrow: clear CY first (CLR C)."},
    {Mnemonic::SWAP, Group::Logic, "Swap nibbles", "Exchanges the low and the high four bits of A."},
    {Mnemonic::XCH, Group::Transfer, "Exchange",
     "Exchanges A with the register, the direct byte or the indirect RAM byte."},
    {Mnemonic::XCHD, Group::Transfer, "Exchange digit",
     "Exchanges the low four bits of A with those of the internal RAM byte at @R0 or @R1; the high four bits "
     "of both stay."},
    {Mnemonic::XRL, Group::Logic, "Logical exclusive OR",
     "Exclusive-ORs the source into A or into a direct byte."},
};

// The search result is dereferenced as it comes, so each mnemonic that gets a page must have an
// entry in kDescriptions. Adding one to the instruction table means adding its description here
// too.
const Description &describe(Mnemonic m)
{
    return *std::find_if(std::begin(kDescriptions), std::end(kDescriptions),
                         [m](const Description &d) { return d.mnemonic == m; });
}

std::string hex2(int value)
{
    char text[8];
    // The mask keeps the result at two digits for any int: 5 gives "05" and 1FFH gives "FF".
    std::snprintf(text, sizeof text, "%02X", value & 0xFF);
    return text;
}

// An operand in the notation of the forms table.
std::string operandText(Operand o, int reg, bool numbered)
{
    // With numbered set, the register number of one opcode is written, as in "R3"; without it the
    // text stands for the whole form, as in "Rn". The other operands read the same in both cases.
    switch (o) {
    case Operand::Rn: return numbered ? "R" + std::to_string(reg) : "Rn";
    case Operand::AtRi: return numbered ? "@R" + std::to_string(reg) : "@Ri";
    case Operand::Direct: return "direct";
    case Operand::Immediate: return "#data";
    case Operand::Immediate16: return "#data16";
    case Operand::Bit: return "bit";
    case Operand::NotBit: return "/bit";
    case Operand::Rel: return "rel";
    case Operand::Addr11: return "addr11";
    case Operand::Addr16: return "addr16";
    // Operands without a case above take their spelling from the instruction table.
    default: return std::string(isa51::fixedOperandName(o));
    }
}

// "MOV A,Rn" (a form) or "MOV A,R3" (one opcode).
std::string instructionText(std::uint8_t opcode, bool numbered)
{
    const isa51::Entry &x = isa51::entry(opcode);
    std::string text(isa51::mnemonicName(x.mnemonic));
    // A blank goes before the first operand and commas before the others. An entry without
    // operands gives the bare mnemonic, and opcodesPage relies on the text beginning with that
    // name.
    for (int i = 0; i < x.count; ++i)
        text += (i == 0 ? " " : ",") + operandText(x.operands[i], x.reg, numbered);
    return text;
}

// The bytes of a form: "`E8+n`", "`85` `source` `destination`".
std::string encodingText(std::uint8_t opcode)
{
    const isa51::Entry &x = isa51::entry(opcode);
    std::string first = hex2(opcode);
    if (isa51::isPaged(opcode)) {
        // These opcodes carry three bits of the target address, so no single hex value fits the
        // form and the byte is shown in binary: 11H is 00010001, which is aaa10001 with aaa = 000.
        first = x.mnemonic == Mnemonic::ACALL ? "aaa10001" : "aaa00001";
    } else {
        for (int i = 0; i < x.count; ++i) {
            // The register number is part of the opcode byte, so it is noted there and adds no
            // byte: with R3, "E8+n" means E8H + 3 = EBH.
            if (x.operands[i] == Operand::Rn)
                first += "+n";
            else if (x.operands[i] == Operand::AtRi)
                first += "+i";
        }
    }
    // Offset and name of each operand byte. Pairs compare by offset first, so the sort below turns
    // the order of the operands in the source text into the order of the bytes in memory.
    std::vector<std::pair<int, std::string>> bytes;
    for (int i = 0; i < x.count; ++i) {
        const int at = isa51::operandOffset(opcode, i);
        std::string name;
        switch (x.operands[i]) {
        case Operand::Direct:
            // Opcode 85H has two direct operands, which need different names to be told apart;
            // operand 0 is the destination, though its byte comes last.
            name = opcode == 0x85 ? (i == 0 ? "destination" : "source") : "direct";
            break;
        case Operand::Immediate: name = "data"; break;
        case Operand::Bit:
        case Operand::NotBit: name = "bit"; break;
        case Operand::Rel: name = "rel"; break;
        case Operand::Addr11: name = "a7-a0"; break;
        // One operand of two bytes: the backticks inside the name close and reopen the code span,
        // so the pair added around it below gives two spans, "data15-8" and "data7-0".
        case Operand::Immediate16: name = "data15-8` `data7-0"; break;
        case Operand::Addr16: name = "addr15-8` `addr7-0"; break;
        // This continues the loop over the operands, not the switch, so an operand without a byte
        // of its own, such as Rn, adds nothing to the list.
        default: continue;
        }
        bytes.emplace_back(at, name);
    }
    std::sort(bytes.begin(), bytes.end());
    std::string text = "`" + first + "`";
    for (const auto &[at, name] : bytes)
        text += " `" + name + "`";
    return text;
}

std::string flagsText(std::uint8_t opcode)
{
    const std::string_view names = isa51::flagNames(isa51::flagsChanged(opcode));
    // The dash marks a form that changes no flags; opcodesPage writes the same sign for the
    // undefined opcode.
    return names.empty() ? "-" : std::string(names);
}

// Looks through all forms of the mnemonic, so one form with the operand is enough to bring its
// note onto the page.
bool usesOperand(Mnemonic m, Operand o)
{
    for (std::uint8_t op : isa51::formOpcodes(m)) {
        const isa51::Entry &x = isa51::entry(op);
        for (int i = 0; i < x.count; ++i)
            if (x.operands[i] == o)
                return true;
    }
    return false;
}

std::string instructionPage(Mnemonic m)
{
    const Description &d = describe(m);
    const std::string name(isa51::mnemonicName(m));
    // This heading becomes the page title, which the contents, the index and the search results
    // show: for MOV it reads "MOV: Move".
    std::string md = "# " + name + ": " + d.summary + "\n\n";
    // The anchor "kw-mov" gives the index the keyword MOV with this paragraph as its target. It
    // leaves no trace in the visible text.
    md += "<a id=\"kw-" + lowerCase(name) + "\"></a>" + d.text + "\n\n";
    // The row of dashes must follow the header directly, or convertMarkdown does not take the
    // lines for a table. Rows added below need the same five columns.
    md += "| Form | Encoding (hex) | Bytes | Cycles | Flags |\n|---|---|---|---|---|\n";
    for (std::uint8_t op : isa51::formOpcodes(m)) {
        const isa51::Entry &x = isa51::entry(op);
        // encodingText brings its own backticks, while the form gets them here.
        md += "| `" + instructionText(op, false) + "` | " + encodingText(op) + " | " + std::to_string(x.length) +
            " | " + std::to_string(x.cycles) + " | " + flagsText(op) + " |\n";
    }
    md += "\n";
    std::vector<std::string> notes;
    if (usesOperand(m, Operand::Rn))
        notes.push_back("`n` is the register number, 0 to 7, added to the opcode.");
    if (usesOperand(m, Operand::AtRi))
        notes.push_back("`i` is 0 for @R0 and 1 for @R1, added to the opcode.");
    // These are the two mnemonics for which encodingText writes the aaa pattern that the note
    // explains.
    if (m == Mnemonic::ACALL || m == Mnemonic::AJMP)
        notes.push_back("`aaa` are bits 10-8 of the target, in bits 7-5 of the opcode.");
    if (usesOperand(m, Operand::Rel))
        notes.push_back("`rel` is the distance from the next instruction to the target, -128 to +127; in the "
                        "source the target's address or label is written.");
    notes.push_back("Cycles are machine cycles of 12 oscillator periods. The parity flag P follows A after every "
                    "instruction; an instruction that writes PSW changes the flags it writes.");
    // The notes are separated by single line breaks, so they run together into one paragraph. A
    // note must not begin with a list, heading or quote mark, as that would split it.
    for (const std::string &note : notes)
        md += note + "\n";
    // The link relies on the id that headingId makes from "Operand notation" in
    // instructionSetPage. If that heading is renamed, the part after '#' must change with it.
    md += "\nSee the [instruction set](instruction-set.md), the [operand notation](instruction-set.md#operand-"
          "notation) and the [list of opcodes](opcodes.md).\n";
    return md;
}

// The order must be that of Group. The titles are also headings, so they show up in the contents
// and in the index.
constexpr const char *kGroupTitles[] = {"Arithmetic", "Logic and rotation", "Data transfer", "Program branching"};

std::string instructionSetPage()
{
    int forms = 0, opcodes = 0;
    // Numbers from 0 to kMnemonicCount - 1 are cast to Mnemonic, so those values must run without
    // gaps and leave Undefined outside the range.
    for (int m = 0; m < isa51::kMnemonicCount; ++m)
        forms += static_cast<int>(isa51::formOpcodes(static_cast<Mnemonic>(m)).size());
    // The comparison adds 1 for a defined opcode and 0 otherwise: with A5H as the one undefined
    // opcode, the sum is 255.
    for (int op = 0; op < 256; ++op)
        opcodes += isa51::entry(static_cast<std::uint8_t>(op)).mnemonic != Mnemonic::Undefined;
    std::string md = "# Instruction set\n\nThe 8051 has " + std::to_string(isa51::kMnemonicCount) +
        " instructions (mnemonics) with " + std::to_string(forms) + " operand forms, " + std::to_string(opcodes) +
        " opcodes in all. Each "
                     "mnemonic below has its own entry with every form, its encoding, its length in bytes, its "
                     "time in machine cycles and the flags it changes. In an editor of either IDE, F1 on a "
                     "mnemonic opens its entry. The [list of opcodes](opcodes.md) gives every opcode in order.\n\n";
    // The left column spells the operands as the forms tables do, so a new kind of operand needs a
    // row here and its spelling in operandText or the instruction table.
    md += "## Operand notation\n\n"
          "| Notation | Meaning |\n|---|---|\n"
          "| `A` | the accumulator |\n"
          "| `Rn` | R0 to R7 of the register bank that RS1 and RS0 in PSW select |\n"
          "| `direct` | an internal RAM address 00H-7FH, or an SFR address 80H-FFH |\n"
          "| `@Ri` | the internal RAM byte at the address in R0 or R1 (00H-FFH; 80H-FFH is the upper RAM of an "
          "8052, never an SFR) |\n"
          "| `#data` | an 8-bit constant |\n"
          "| `#data16` | a 16-bit constant |\n"
          "| `bit` | a bit address: 00H-7FH are the bits of RAM bytes 20H-2FH, 80H-FFH the bits of the SFRs at "
          "addresses divisible by 8 |\n"
          "| `/bit` | the complement of the bit (the bit itself does not change) |\n"
          "| `C` | the carry flag CY |\n"
          "| `AB` | A and B as a pair |\n"
          "| `DPTR` | the 16-bit data pointer, DPH and DPL |\n"
          "| `@DPTR` | the external data memory byte at the address in DPTR |\n"
          "| `@A+DPTR`, `@A+PC` | the code address A + DPTR, or A + the address of the next instruction |\n"
          "| `rel` | a target -128 to +127 bytes from the next instruction |\n"
          "| `addr11` | a target in the same 2 KB block as the next instruction |\n"
          "| `addr16` | any address of the 64 KB code memory |\n\n";
    md += "Flags: CY carry, AC auxiliary carry (out of bit 3), OV overflow, all in PSW. The flags column of each "
          "entry lists those the operation changes; P (parity of A) is not listed, since it follows A after every "
          "instruction.\n\n";
    // One pass through kDescriptions for each group; inside a group the rows keep the alphabetical
    // order of that table.
    for (int g = 0; g < 4; ++g) {
        md += "## " + std::string(kGroupTitles[g]) + "\n\n| Mnemonic | Operation |\n|---|---|\n";
        for (const Description &d : kDescriptions)
            if (static_cast<int>(d.group) == g) {
                const std::string name(isa51::mnemonicName(d.mnemonic));
                // These links also place the mnemonic pages in the contents. When the walk in
                // buildHelpSet comes to this page before the list of opcodes, they are put under
                // the instruction set.
                md += "| [" + name + "](" + instructionPageFile(name) + ") | " + d.summary + " |\n";
            }
        md += "\n";
    }
    // The file names are written out here and must match what instructionPageFile returns: CLR
    // gives "isa-clr.md". If that scheme changes, these links have to be edited by hand.
    md += "## Bit operations\n\nThe bit instructions are forms of mnemonics above: "
          "[CLR](isa-clr.md), [SETB](isa-setb.md) and [CPL](isa-cpl.md) with C or a bit; [ANL](isa-anl.md) and "
          "[ORL](isa-orl.md) with C as destination; [MOV](isa-mov.md) C,bit and bit,C; the jumps on a bit "
          "[JB](isa-jb.md), [JNB](isa-jnb.md) and [JBC](isa-jbc.md) and on the carry [JC](isa-jc.md) and "
          "[JNC](isa-jnc.md).\n";
    return md;
}

std::string opcodesPage()
{
    std::string md = "# List of opcodes\n\n"
                     "Every opcode of the 8051 in order, with the instruction it encodes. Opcode A5H is not "
                     "defined.\n\n| Opcode | Instruction | Bytes | Cycles | Flags |\n|---|---|---|---|---|\n";
    // The counter is an int, as an 8-bit one would wrap from 255 to 0 and the loop would not end.
    for (int op = 0; op < 256; ++op) {
        const auto opcode = static_cast<std::uint8_t>(op);
        const isa51::Entry &x = isa51::entry(opcode);
        if (x.mnemonic == Mnemonic::Undefined) {
            // The values of this row are fixed text, not read from the entry, and there is no
            // link, because the opcode has no mnemonic page.
            md += "| " + hex2(op) + " | (not defined) | 1 | 1 | - |\n";
            continue;
        }
        const std::string name(isa51::mnemonicName(x.mnemonic));
        std::string text = instructionText(opcode, true);
        // instructionText begins with the mnemonic, so cutting name.size() characters off "MOV
        // A,R3" leaves " A,R3": the name becomes the link and the operands follow as code.
        md += "| " + hex2(op) + " | [" + name + "](" + instructionPageFile(name) + ")`" + text.substr(name.size()) +
            "` | " + std::to_string(x.length) + " | " + std::to_string(x.cycles) + " | " + flagsText(opcode) + " |\n";
    }
    return md;
}

std::string hexValue(int value)
{
    char text[8];
    std::snprintf(text, sizeof text, "%02XH", value);
    // A number that starts with a letter gets a zero in front, since an assembler would read it as
    // a name: E0H becomes "0E0H", while 2BH stays "2BH". Unlike hex2, nothing is masked here, so a
    // value above FFH keeps its further digits.
    return text[0] >= 'A' ? "0" + std::string(text) : std::string(text);
}

// The code selects the names in predefinedSfrNames, and the file is the page's name in the manual,
// to which written pages link. The name completes the title, and the introduction is Markdown
// placed above the table.
struct ProcessorTable {
    int code;
    const char *file;
    const char *name;
    const char *introduction;
};

// One page is made for each row, in this order. Code 1 also has a meaning of its own in
// processorTablePage, which marks the timer 2 names in that table.
constexpr ProcessorTable kTables[] = {
    {1, "sfr-8052.md", "8052",
     "The names the absolute assembler knows when the assembly options name the processor 8051 or 8052. The "
     "relocatable assembler knows no names of its own: include the SFR definition file of the processor from "
     "the installation's Include folder (`sfr52.inc`, or `sfr51.inc`, which leaves out the timer 2 names) to "
     "define the same registers and bits."},
    {2, "sfr-80c515.md", "80C515/80C535",
     "The names the absolute assembler knows when the assembly options name the processor 80515. "
     "`sfr515.inc` in the Include folder defines its registers and bits for the relocatable assembler."},
    {3, "sfr-80c517.md", "80C517/80C537",
     "The names the absolute assembler knows with the processor 537 (an option value the Assembly Options "
     "dialog does not offer; it can be set in a project file)."},
};

// The register.bit that a bit of an SFR is, in the same table: "PSW.7".
std::string bitOfRegister(const toolchain::SfrName &bit, const std::vector<toolchain::SfrName> &table)
{
    // Bit addresses below 80H belong to the RAM bytes 20H-2FH, so they have no register to name.
    if (bit.value < 0x80)
        return "";
    // The upper five bits of a bit address are the address of its register and the lower three the
    // bit number: D7H gives D0H and 7, which is "PSW.7" where the table has PSW at D0H. Registers
    // that are not bit-addressable are passed over.
    for (const toolchain::SfrName &r : table)
        if (r.kind == toolchain::SfrKind::BitRegister && r.value == (bit.value & 0xF8))
            return upperCase(r.name) + "." + std::to_string(bit.value & 7);
    return "";
}

std::string kindText(const toolchain::SfrName &n, const std::vector<toolchain::SfrName> &table)
{
    std::string name = upperCase(n.name);
    switch (n.kind) {
    case toolchain::SfrKind::Register: return "register";
    case toolchain::SfrKind::BitRegister:
        // Bit 0 of such a register has the same address as the register itself, so PSW at D0H gets
        // the bits "0D0H-0D7H".
        return "register, bit-addressable: " + name + ".0-" + name + ".7 are bits " + hexValue(n.value) + "-" +
            hexValue(n.value + 7);
    case toolchain::SfrKind::Bit: {
        const std::string place = bitOfRegister(n, table);
        // An empty place means a RAM bit, or a register that this table does not hold; the word
        // "bit" then stands alone.
        return place.empty() ? "bit" : "bit " + place;
    }
    case toolchain::SfrKind::Vector: return "interrupt vector (code address)";
    case toolchain::SfrKind::Alias: return "name the assembler keeps; the chip has no such register";
    }
    // Reached only for a kind that has no case above; its table cell is then empty.
    return "";
}

std::string processorTablePage(const ProcessorTable &table)
{
    std::string md = "# Processor table: " + std::string(table.name) + "\n\n" + table.introduction + "\n\n";
    md += "Names may be written in any letter case. Bit-addressable registers also give the names of their "
          "eight bits, register.0 to register.7.\n\n| Name | Value | Kind |\n|---|---|---|\n";
    // The whole list is kept, because kindText searches it for the register of each bit, which may
    // stand anywhere in the table.
    const std::vector<toolchain::SfrName> names = toolchain::predefinedSfrNames(table.code);
    for (const toolchain::SfrName &n : names) {
        std::string kind = kindText(n, names);
        // The remark is limited to table 1, whose page serves both the 8051 and the 8052.
        if (n.timer2 && table.code == 1)
            kind += "; timer 2 (8052 only)";
        // The anchor takes the name as the table spells it, and buildHelpSet turns it into
        // capitals for the index. A name that occurs twice in one table would give the same target
        // twice, which is reported as a problem; the same name on another page is a separate
        // target.
        md += "| <a id=\"kw-" + n.name + "\"></a>`" + upperCase(n.name) + "` | " + hexValue(n.value) + " | " + kind +
            " |\n";
    }
    return md;
}

std::string petrelTablePage()
{
    std::string md = "# Processor table: stand-alone IDE\n\n"
                     "The names the stand-alone IDE's assembler knows without a definition: the special function "
                     "registers and bits of the 8052, in any letter case. The simulator views and the watch "
                     "list take them too.\n\n## Registers\n\n| Name | Address |\n|---|---|\n";
    for (int i = 0; i < petrel::GetSfrCount(); ++i) {
        const petrel::PredefinedName *n = petrel::GetSfrName(i);
        md += "| <a id=\"kw-" + lowerCase(n->name) + "\"></a>`" + std::string(n->name) + "` | " + hexValue(n->address) +
            " |\n";
    }
    md += "\n## Bits\n\n| Name | Bit address |\n|---|---|\n";
    // Registers and bits share one page, so a name must not occur in both lists: the second anchor
    // would repeat the target of the first.
    for (int i = 0; i < petrel::GetBitCount(); ++i) {
        const petrel::PredefinedName *n = petrel::GetBitName(i);
        md += "| <a id=\"kw-" + lowerCase(n->name) + "\"></a>`" + std::string(n->name) + "` | " + hexValue(n->address) +
            " |\n";
    }
    return md;
}

}  // namespace

// Serves both for naming the pages and for the links to them, which keeps the two in step: "MOV"
// gives "isa-mov.md", and the conversion makes "isa-mov.html" of it.
std::string instructionPageFile(std::string_view mnemonic) { return "isa-" + lowerCase(mnemonic) + ".md"; }

// The pages made here do not link to the processor tables, so a written page has to; otherwise
// buildHelpSet reports them as not linked from the contents. The order of this list carries over
// to index entries with equal terms, because they are sorted stably.
std::vector<GeneratedPage> referencePages()
{
    std::vector<GeneratedPage> pages;
    pages.push_back({"instruction-set.md", instructionSetPage()});
    pages.push_back({"opcodes.md", opcodesPage()});
    for (int m = 0; m < isa51::kMnemonicCount; ++m) {
        const auto mnemonic = static_cast<Mnemonic>(m);
        pages.push_back({instructionPageFile(isa51::mnemonicName(mnemonic)), instructionPage(mnemonic)});
    }
    // A name known to several processors thus appears in the index once for each table, in the
    // order of kTables.
    for (const ProcessorTable &table : kTables)
        pages.push_back({table.file, processorTablePage(table)});
    pages.push_back({"sfr-petrel.md", petrelTablePage()});
    return pages;
}

}  // namespace helpgen
