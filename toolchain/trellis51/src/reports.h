#pragma once
// Progress texts of a link by message level.

#include "module.h"

#include <string>
#include <vector>

namespace trellis {

// What the higher levels say of one module read: file, module and segments
// (2), externals and publics (3), its data bytes (4).
std::vector<std::string> moduleReport(const Module &module, int level);

// Level 4: one line per content record of every module read, at its address.
std::vector<std::string> contentReport(const Modules &modules);

// "Linker errors: ..." with every error text, and the termination note when
// the link ended early.
std::string summary(const Errors &errors, bool terminating);

}  // namespace trellis
