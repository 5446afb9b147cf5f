// The command ids of the stand-alone IDE's application and frame, as its
// menus, accelerators and tool bar name them.
#pragma once

#include <array>

namespace petrel::command {

// File
constexpr int New = 57600;
constexpr int Open = 57601;
constexpr int Close = 57602;
constexpr int SaveAs = 57604;   // the source documents'; the source view handles Save
constexpr int SaveAll = 32830;  // on the menu and tool bar; never handled
constexpr int Exit = 57665;
constexpr std::array<int, 4> RecentFiles = {57616, 57617, 57618, 57619};
constexpr int OpenWorkspace = 32831;
constexpr int SaveWorkspace = 32832;
constexpr int CloseWorkspace = 32833;
constexpr std::array<int, 4> RecentWorkspaces = {32840, 32842, 32843, 32844};
constexpr int SaveAllSources = 32849;

// View
constexpr int ViewOutput = 32783;
constexpr int ViewRegisters = 32784;
constexpr int ViewPorts = 32788;
constexpr int ViewDram = 32789;
constexpr int ViewIram = 32790;
constexpr int ViewXram = 32791;
constexpr int ViewWatch = 32816;
constexpr int ViewControlRegisters = 32828;
constexpr int ViewToolBar = 59392;
constexpr int ViewStatusBar = 59393;

// Project
constexpr int Build = 32800;
constexpr int StopBuild = 32799;
constexpr int Project = 32774;
constexpr int CloseProject = 32827;

// Simulator
constexpr int StartSimulator = 32777;
constexpr int StopSimulator = 32778;
constexpr int Restart = 32803;
constexpr int Continue = 32809;
constexpr int StepInto = 32780;
constexpr int StepOver = 32781;
constexpr int StepOut = 32797;
constexpr int Break = 32802;
constexpr int ToggleCoverage = 32853;
constexpr int ClearCoverage = 32852;
constexpr int CoverageReport = 32854;

// Tools and the board monitor
constexpr int FindInFiles = 32772;
constexpr int Defaults = 32776;
constexpr int Download = 32829;
constexpr int MonitorStart = 32837;
constexpr int MonitorReset = 32835;
constexpr int MonitorStop = 32836;

// Window and Help
constexpr int ArrangeWindows = 32845;
constexpr int Cascade = 57650;
constexpr int TileHorizontally = 57651;
constexpr int About = 57664;
constexpr int HelpTopics = 57667;
constexpr int ContextHelp = 57669;
constexpr int Help = 57670;

// Status bar panes
constexpr int LineColumnPane = 200;
constexpr int InsertPane = 59140;
constexpr int BusyPane = 201;

}  // namespace petrel::command
