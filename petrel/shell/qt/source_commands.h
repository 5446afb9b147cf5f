// The commands of the source view: the program shows them on its menus and
// tool bar and hands them to the active source view.
#pragma once

#include <array>

namespace petrel::source_command {

constexpr int Assemble = 32773;
constexpr int ToggleBreakpoint = 32782;
constexpr int RemoveAllBreakpoints = 32850;
constexpr int RunToCursor = 32779;
constexpr int AddWatch = 32817;
constexpr int Save = 57603;
constexpr int SaveAs = 57604;
constexpr int Print = 57607;
constexpr int PrintPreview = 57609;
constexpr int Copy = 57634;
constexpr int Cut = 57635;
constexpr int Find = 57636;
constexpr int Paste = 57637;
constexpr int Replace = 57641;
constexpr int Undo = 57643;
constexpr int Redo = 57644;

}  // namespace petrel::source_command
