// Plugs the simulator windows into the program: the register, port,
// control-register, direct, internal and external memory views, the watch
// window, and the Add Watch dialog behind the source view's command.
//
//     petrel::CPetrelApp app;
//     petrel::InstallSimulatorViews(app);   // before InitInstance
#pragma once

namespace petrel {

class CPetrelApp;

void InstallSimulatorViews(CPetrelApp &app);

}  // namespace petrel
