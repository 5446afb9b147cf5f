#pragma once
// One instruction as text, read from the instruction table: standard
// mnemonics and operands, numbers in hexadecimal with an H ("0FFH").

#include <cstdint>
#include <string>

namespace isa51 {

// bytes[0] is the opcode; the bytes the instruction does not use are not
// read. Relative and 11-bit targets are worked out from address.
std::string disassemble(std::uint16_t address, const std::uint8_t (&bytes)[3]);

}  // namespace isa51
