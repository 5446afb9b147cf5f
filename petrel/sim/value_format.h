// How the simulator views and the watch list write a value in a display
// radix. Each function appends to the text. `radix` is a RadixCode; Default
// takes `defaultRadix`, and a default of Default means Decimal. A code above
// Binary counts as Decimal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace petrel {

// The radix a row is written in: Decimal, Hexadecimal, ASCII or Binary.
int EffectiveRadix(int radix, int defaultRadix);

// 8 digits "0"/"1", most significant first; 16 when the value is 100H or more.
void AppendBinary(std::string &text, std::uint32_t value);
// Decimal: the value; Hexadecimal: the low byte in two digits; ASCII: the
// character from 20H on, else two hexadecimal digits; Binary: AppendBinary.
void FormatByteValue(std::string &text, std::uint32_t value, int radix, int defaultRadix);
// The low 16 bits: decimal, four hexadecimal or 16 binary digits; nothing
// in ASCII.
void FormatWordValue(std::string &text, std::uint32_t value, int radix, int defaultRadix);
// Decimal, eight hexadecimal or 32 binary digits; nothing in ASCII.
void FormatDwordValue(std::string &text, std::uint32_t value, int radix, int defaultRadix);
// A 16-bit register pair (PC, DPTR, T0 ...): ASCII and Binary, also as the
// default, show decimal; otherwise FormatWordValue.
void FormatPairValue(std::string &text, std::uint32_t value, int radix, int defaultRadix);

// Typed values follow the radix a row is shown in. The radix a typed value
// of a row is read in: the row's effective radix, but Decimal for a pair,
// which shows ASCII and Binary in decimal.
int TypedRadix(int radix, int defaultRadix, bool pair = false);
// The typed text as the assembler's operand: in Hexadecimal, digits alone
// are hexadecimal ("1F", "c": "01FH", "0cH"); in Binary, 0s and 1s alone are
// binary; in ASCII, one character other than a digit stands for its code.
// Anything else is read as the assembler reads an operand.
std::string TypedOperand(std::string_view text, int typedRadix);
// What the New Value dialog says of the radix its value is read in.
const char *TypedRadixNote(int typedRadix);

}  // namespace petrel
