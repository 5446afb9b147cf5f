/*
 * Maps a mnemonic with its operand forms to an opcode through one hash index, whose keys formKey
 * packs both when buildIndex fills it from the instruction table and when opcodeFor searches it.
 */
#include "opcodes.h"

#include <unordered_map>

namespace tovan51 {
namespace {

std::uint32_t formKey(isa51::Mnemonic mnemonic, std::span<const isa51::Form> forms)
{
    // Each slot takes eight bits: operand value 3 with reg 2 gives 3 * 8 + 2 = 26. Keys stay
    // distinct only while operand is below 32 and reg below 8; missing operands are padded with a
    // default Form.
    std::uint32_t key = static_cast<std::uint32_t>(mnemonic);
    for (std::size_t i = 0; i < 3; ++i) {
        isa51::Form form = i < forms.size() ? forms[i] : isa51::Form{};
        key = key * 32 + static_cast<std::uint32_t>(form.operand);
        key = key * 8 + form.reg;
    }
    return key;
}

std::unordered_map<std::uint32_t, std::uint8_t> buildIndex()
{
    std::unordered_map<std::uint32_t, std::uint8_t> index;
    for (int opcode = 0; opcode < 256; ++opcode) {
        const isa51::Entry &entry = isa51::entry(static_cast<std::uint8_t>(opcode));
        if (entry.mnemonic == isa51::Mnemonic::Undefined)
            continue;
        // acall/ajmp are looked up as their page-0 opcode.
        if ((entry.mnemonic == isa51::Mnemonic::ACALL || entry.mnemonic == isa51::Mnemonic::AJMP) &&
            (opcode & 0xE0) != 0)
            continue;
        auto forms = isa51::formsOf(static_cast<std::uint8_t>(opcode));
        // emplace keeps the first entry of a key, so of two opcodes with the same forms the lower
        // one wins.
        index.emplace(formKey(entry.mnemonic, std::span(forms).first(entry.count)), static_cast<std::uint8_t>(opcode));
    }
    return index;
}

}  // namespace

std::optional<isa51::Mnemonic> findMnemonic(std::string_view token)
{
    if (token.empty() || token.size() > 5)
        return std::nullopt;
    return isa51::mnemonicFromName(token);
}

std::optional<std::uint8_t> opcodeFor(isa51::Mnemonic mnemonic, std::span<const isa51::Form> forms)
{
    static const std::unordered_map<std::uint32_t, std::uint8_t> index = buildIndex();
    auto it = index.find(formKey(mnemonic, forms));
    if (it == index.end())
        return std::nullopt;
    return it->second;
}

}  // namespace tovan51
