#pragma once
// The image indexes of the project trees, for the plain code that decides
// what a node shows as well as for the tree that draws it.
//
// Normal images: 0 project, 1 module, 2 "Exclude From Build", 3 "Generated
// Files", 7 excluded module, 8 generated file (and the "Includes" and "C"
// groups), 9 the "Assembly" group. State images: 5 the module's document is
// modified, 6 debug information on; 0 is none.

namespace plover51 {

inline constexpr int ProjectImage = 0;
inline constexpr int ModuleImage = 1;
inline constexpr int ExcludeFolderImage = 2;
inline constexpr int GeneratedFolderImage = 3;
inline constexpr int ExcludedModuleImage = 7;
inline constexpr int GeneratedFileImage = 8;
inline constexpr int AssemblyGroupImage = 9;
inline constexpr int NoState = 0;
inline constexpr int ModifiedState = 5;
inline constexpr int DebugInfoState = 6;

}  // namespace plover51
