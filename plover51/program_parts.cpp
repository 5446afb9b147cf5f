/*
 * Gathers the parts' separate scene registrations into one call, made in the fixed order written
 * here.
 */
#include "plover51/program_parts.h"

#include "plover51/shell/scenes.h"

namespace plover51 {

void RegisterProgramScenes()
{
    RegisterDebuggerScenes();
    RegisterProjectScenes();
    RegisterOutputScenes();
    RegisterTtyScenes();
    RegisterBuildScenes();
    RegisterCommandScenes();
    RegisterSessionScenes();
}

}  // namespace plover51
