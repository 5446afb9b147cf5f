// The words that begin a statement: the 45 mnemonics (searched first) and
// the 26 directives.
#pragma once

#include "isa51/isa51.h"

#include <array>
#include <string_view>

namespace petrel {

// One spelling and the instruction it is encoded as. Two rows may share an encoder, so the row
// number tells spellings apart where the encoder cannot.
struct MnemonicRow {
    std::string_view name;
    isa51::Mnemonic encoder;  // CALL is encoded as LCALL
};

// FindMnemonic returns the index into this table, so inserting a row shifts the numbers of those
// after it. CALL is row 5 and LCALL row 22, both with the LCALL encoder. Removing a row without
// lowering 45 would leave an empty name at the end.
inline constexpr std::array<MnemonicRow, 45> kMnemonicTable = {{
    {"ACALL", isa51::Mnemonic::ACALL}, {"ADD", isa51::Mnemonic::ADD},     {"ADDC", isa51::Mnemonic::ADDC},
    {"AJMP", isa51::Mnemonic::AJMP},   {"ANL", isa51::Mnemonic::ANL},     {"CALL", isa51::Mnemonic::LCALL},
    {"CJNE", isa51::Mnemonic::CJNE},   {"CLR", isa51::Mnemonic::CLR},     {"CPL", isa51::Mnemonic::CPL},
    {"DA", isa51::Mnemonic::DA},       {"DEC", isa51::Mnemonic::DEC},     {"DIV", isa51::Mnemonic::DIV},
    {"DJNZ", isa51::Mnemonic::DJNZ},   {"INC", isa51::Mnemonic::INC},     {"JB", isa51::Mnemonic::JB},
    {"JBC", isa51::Mnemonic::JBC},     {"JC", isa51::Mnemonic::JC},       {"JMP", isa51::Mnemonic::JMP},
    {"JNB", isa51::Mnemonic::JNB},     {"JNC", isa51::Mnemonic::JNC},     {"JNZ", isa51::Mnemonic::JNZ},
    {"JZ", isa51::Mnemonic::JZ},       {"LCALL", isa51::Mnemonic::LCALL}, {"LJMP", isa51::Mnemonic::LJMP},
    {"MOV", isa51::Mnemonic::MOV},     {"MOVC", isa51::Mnemonic::MOVC},   {"MOVX", isa51::Mnemonic::MOVX},
    {"MUL", isa51::Mnemonic::MUL},     {"NOP", isa51::Mnemonic::NOP},     {"ORL", isa51::Mnemonic::ORL},
    {"POP", isa51::Mnemonic::POP},     {"PUSH", isa51::Mnemonic::PUSH},   {"RET", isa51::Mnemonic::RET},
    {"RETI", isa51::Mnemonic::RETI},   {"RL", isa51::Mnemonic::RL},       {"RLC", isa51::Mnemonic::RLC},
    {"RR", isa51::Mnemonic::RR},       {"RRC", isa51::Mnemonic::RRC},     {"SETB", isa51::Mnemonic::SETB},
    {"SJMP", isa51::Mnemonic::SJMP},   {"SUBB", isa51::Mnemonic::SUBB},   {"SWAP", isa51::Mnemonic::SWAP},
    {"XCH", isa51::Mnemonic::XCH},     {"XCHD", isa51::Mnemonic::XCHD},   {"XRL", isa51::Mnemonic::XRL},
}};

// The order is that of kDirectiveTable, so a row number and an enumerator's value agree: "DB" is
// row 4 and Db is 4. A new directive has to go in at the same place in both.
enum class Directive {
    End,
    Org,
    DataOrg,
    Set,
    Db,
    Dw,
    Ds,
    Dd,
    Equ,
    Page,
    Title,
    Subtitle,
    TopMargin,
    BottomMargin,
    Include,
    HashInclude,
    Radix,
    Name,
    Public,
    Extern,
    Rseg,
    If,
    Else,
    Endif,
    Break,
    Bit,
};

// The % and # signs belong to the word that is looked up. #INCLUDE has the full eight characters a
// packed key can hold; a longer entry fails the assertion in keywords.cpp.
inline constexpr std::array<std::string_view, 26> kDirectiveTable = {
    "END",    "ORG",    "DATAORG", "SET",     "DB",      "DW",      "DS",       "DD",    "EQU",
    "PAGE",   "%TITLE", "%SUBTTL", "%TOPMAR", "%BOTMAR", "INCLUDE", "#INCLUDE", "RADIX", "NAME",
    "PUBLIC", "EXTERN", "RSEG",    "IF",      "ELSE",    "ENDIF",   "BREAK",    "BIT"};

// The row of an upper-case word, or -1.
int FindMnemonic(std::string_view upperWord);
// Row 0 is a hit (END), so test for a negative result rather than for zero.
int FindDirective(std::string_view upperWord);

}  // namespace petrel
