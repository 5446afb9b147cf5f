#include "plover51/shell/frame_texts.h"

#include "platform/format_text.h"
#include "plover51/shell/path_helpers.h"

namespace plover51 {

std::string CaretPaneText(int line, int column)
{
    // The short form keeps five-digit lines inside the pane.
    return platform::formatText(line < 10000 ? "Line %d Col %d" : "Ln %d Col %d", line, column + 1);
}

std::string ToolChainPaneText(int toolChain, bool debugInfo)
{
    // For tool chain 1, debugInfo has no effect.
    if (toolChain == 1)
        return "V3";
    return debugInfo ? "V4-Debug" : "V4";
}

std::string FrameTitleText(const std::string &projectPath)
{
    std::string title = "Plover51";
    if (!projectPath.empty())
        title += " - " + GetPathTitle(projectPath);
    return title;
}

}  // namespace plover51
