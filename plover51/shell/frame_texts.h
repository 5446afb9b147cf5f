#pragma once
// Texts the main frame shows in its title and status panes.

#include <string>

namespace plover51 {

// The caret pane: "Line %d Col %d" below line 10000, "Ln %d Col %d" from
// there; column is 0-based and shown from 1.
std::string CaretPaneText(int line, int column);

// The tool-chain pane: "V3" for tool chain 1, else "V4-Debug" with debug
// information, else "V4".
std::string ToolChainPaneText(int toolChain, bool debugInfo);

// "Plover51", with " - " and the project file's name without folder and
// extension when a project is active (projectPath not empty).
std::string FrameTitleText(const std::string &projectPath);

}  // namespace plover51
