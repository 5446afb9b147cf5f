#pragma once
// The command ids of the source view, as the program's menus, accelerators
// and tool bar name them.

namespace petrel::cmd {

constexpr int Assemble = 32773;
constexpr int ToggleBreakpoint = 32782;
constexpr int RemoveAllBreakpoints = 32850;
constexpr int RunToCursor = 32779;
constexpr int FindInFiles = 32772;
constexpr int AddWatch = 32817;
constexpr int Save = 57603;
constexpr int Print = 57607;
constexpr int PrintDirect = 57608;
constexpr int PrintPreview = 57609;
constexpr int Copy = 57634;
constexpr int Cut = 57635;
constexpr int Find = 57636;
constexpr int Paste = 57637;
constexpr int Replace = 57641;
constexpr int Undo = 57643;
constexpr int Redo = 57644;

// The source view's context menu.
constexpr int SourcePopupMenu = 151;

}  // namespace petrel::cmd
