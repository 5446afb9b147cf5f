#include "instruction_forms.h"

#include "terminals.h"

#include <array>

namespace tovan51v2 {

bool writtenMatches(isa51::Operand form, Written written)
{
    using O = isa51::Operand;
    switch (form) {
    case O::A: return written == Written::A;
    case O::AB: return written == Written::AB;
    case O::C: return written == Written::C;
    case O::DPTR: return written == Written::DPTR;
    case O::AtDPTR: return written == Written::AtDPTR;
    case O::AtAPlusDPTR: return written == Written::AtAPlusDPTR;
    case O::AtAPlusPC: return written == Written::AtAPlusPC;
    case O::Rn: return written == Written::Reg;
    case O::AtRi: return written == Written::AtReg;
    case O::Immediate:
    case O::Immediate16: return written == Written::Immediate;
    case O::NotBit: return written == Written::NotBit;
    case O::Bit: return written == Written::BitSel || written == Written::Expr;
    case O::Direct:
    case O::Rel:
    case O::Addr11:
    case O::Addr16: return written == Written::Expr;
    case O::None: return false;
    }
    return false;
}

namespace {

std::array<std::vector<std::uint8_t>, isa51::kMnemonicCount> buildFamilies()
{
    std::array<std::vector<std::uint8_t>, isa51::kMnemonicCount> families;
    for (int op = 0; op < 256; ++op) {
        const isa51::Entry &e = isa51::entry(static_cast<std::uint8_t>(op));
        if (e.mnemonic == isa51::Mnemonic::Undefined)
            continue;
        if ((e.mnemonic == isa51::Mnemonic::ACALL || e.mnemonic == isa51::Mnemonic::AJMP) && (op & 0xE0) != 0)
            continue;
        bool registerForm = false;
        for (int i = 0; i < e.count; ++i)
            registerForm = registerForm || isa51::isRegisterForm(e.operands[i]);
        if (registerForm && e.reg != 0)
            continue;
        families[static_cast<std::size_t>(e.mnemonic)].push_back(static_cast<std::uint8_t>(op));
    }
    return families;
}

}  // namespace

const std::vector<std::uint8_t> &formFamilies(isa51::Mnemonic mnemonic)
{
    static const auto families = buildFamilies();
    return families[static_cast<std::size_t>(mnemonic)];
}

isa51::Mnemonic mnemonicOfTerminal(int terminal)
{
    // The mnemonic terminals follow the table's alphabetical order.
    static_assert(T_XRL - T_ACALL + 1 == isa51::kMnemonicCount);
    return static_cast<isa51::Mnemonic>(terminal - T_ACALL);
}

}  // namespace tovan51v2
