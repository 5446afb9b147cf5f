/*
 * Looks up a breakpoint by path and line; an unknown path counts as none.
 */
#include "petrel/editor/simulator_session.h"

namespace petrel {

bool SimulatorSession::hasBreakpoint(const std::string &path, int line) const
{
    const int file = simulator_.FindSourceFile(path);
    return file >= 0 && simulator_.FindBreakpoint(file, line) >= 0;
}

}  // namespace petrel
