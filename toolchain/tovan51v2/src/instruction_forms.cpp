#include "instruction_forms.h"

#include "terminals.h"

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

isa51::Mnemonic mnemonicOfTerminal(int terminal)
{
    // The mnemonic terminals follow the table's alphabetical order.
    static_assert(T_XRL - T_ACALL + 1 == isa51::kMnemonicCount);
    return static_cast<isa51::Mnemonic>(terminal - T_ACALL);
}

}  // namespace tovan51v2
