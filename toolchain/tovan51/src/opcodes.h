#pragma once
// Opcode lookup by mnemonic and operand forms over the shared instruction
// table, indexed once so that encoding a line costs one hash lookup.

#include "isa51/isa51.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace tovan51 {

// The mnemonic a token names, in any case.
std::optional<isa51::Mnemonic> findMnemonic(std::string_view token);

// The opcode of an instruction form; nothing when the 8051 has none.
std::optional<std::uint8_t> opcodeFor(isa51::Mnemonic mnemonic, std::span<const isa51::Form> forms);

}  // namespace tovan51
