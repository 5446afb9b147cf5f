#pragma once
// Terminal codes handed from the scanner to the parser. A single character
// is its own code (1..255); 0 is the end of the input.

namespace tovan51v2 {

enum Terminal : int {
    T_END = 0,
    T_NUMBER = 256,
    T_NAME,
    T_BITSEL,
    T_STRING,
    T_REG,
    // Two-character operators.
    T_EQ,      // ==
    T_GE,      // >=
    T_LE,      // <=
    T_NE,      // !=
    T_AND,     // &&
    T_OR,      // ||
    T_SHL_OP,  // <<
    T_SHR_OP,  // >>
    // A NUL byte in the source: no rule accepts it.
    T_NUL,

    // Mnemonics.
    T_ACALL,
    T_ADD,
    T_ADDC,
    T_AJMP,
    T_ANL,
    T_CJNE,
    T_CLR,
    T_CPL,
    T_DA,
    T_DEC,
    T_DIV,
    T_DJNZ,
    T_INC,
    T_JB,
    T_JBC,
    T_JC,
    T_JMP,
    T_JNB,
    T_JNC,
    T_JNZ,
    T_JZ,
    T_LCALL,
    T_LJMP,
    T_MOV,
    T_MOVC,
    T_MOVX,
    T_MUL,
    T_NOP,
    T_ORL,
    T_POP,
    T_PUSH,
    T_RET,
    T_RETI,
    T_RL,
    T_RLC,
    T_RR,
    T_RRC,
    T_SETB,
    T_SJMP,
    T_SUBB,
    T_SWAP,
    T_XCH,
    T_XCHD,
    T_XRL,
    // Register and operand words.
    T_A,
    T_AB,
    T_C,
    T_DPTR,
    T_PC,
    // Operator words.
    T_LOW,
    T_HIGH,
    T_SHL,
    T_SHR,
    // Definition and type words.
    T_EQU,
    T_SET,
    T_BIT,
    T_CODE,
    T_DATA,
    T_IDATA,
    T_XDATA,
    T_NUMBERWORD,
    // Linkage words (synonyms share one terminal).
    T_EXTRN,
    T_PUBLIC,
    // Segment words.
    T_SEGMENT,
    T_RSEG,
    T_CSEG,
    T_XSEG,
    T_DSEG,
    T_ISEG,
    T_BSEG,
    T_AT,
    T_ABS,
    T_UNIT,
    T_BITADDRESSABLE,
    T_INPAGE,
    T_INBLOCK,
    T_PAGE,
    // Other directives.
    T_ORG,
    T_DB,
    T_DW,
    T_DS,
    T_DBIT,
    T_ENDWORD,
};

inline bool isMnemonic(int t) { return t >= T_ACALL && t <= T_XRL; }

}  // namespace tovan51v2
