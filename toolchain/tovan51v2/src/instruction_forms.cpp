#include "instruction_forms.h"

#include "terminals.h"

namespace tovan51v2 {

isa51::Mnemonic mnemonicOfTerminal(int terminal)
{
    // The mnemonic terminals follow the table's alphabetical order.
    static_assert(T_XRL - T_ACALL + 1 == isa51::kMnemonicCount);
    return static_cast<isa51::Mnemonic>(terminal - T_ACALL);
}

}  // namespace tovan51v2
