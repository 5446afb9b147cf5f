#pragma once
// Fixups: each patches the bytes of its content record once every segment
// is placed.

#include "module.h"
#include "symbols.h"

namespace trellis {

// Applies the fixups of every linked module in order. A fixup that cannot
// be applied adds its text and leaves the bytes as assembled; the others
// are still applied.
void applyFixups(Modules &modules, const PublicIndex &publics, Errors &errors);

}  // namespace trellis
