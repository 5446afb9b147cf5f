// The text workspace (.wsp): the project path, the processor type and one
// entry per open window, each line "key=value" ended by CR LF.
//
//     Project=/work/blink.p51
//     ProcessorType=1
//     Window=8051,blink.a51,/work/blink.a51,0,0,400,600
//
// A window entry holds the kind (a document name), the title, the path and
// the rectangle as top, left, bottom, right. Titles are written without
// commas and never read back; a path is the text between the second comma
// and the fourth comma from the end, so it may hold commas.
#pragma once

#include "petrel/shell/window_layout.h"

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace petrel {

struct WindowEntry {
    std::string kind;
    std::string title;
    std::string path;
    WindowRect rect;
    bool operator==(const WindowEntry &) const = default;
};

struct ProjectLine {
    std::string path;
    bool operator==(const ProjectLine &) const = default;
};
struct ProcessorTypeLine {
    int type = 0;  // as written; the reader checks its range
    bool operator==(const ProcessorTypeLine &) const = default;
};
using WorkspaceLine = std::variant<ProjectLine, ProcessorTypeLine, WindowEntry>;

// Lines are read up to 510 characters; a longer line goes on as the next.
inline constexpr std::size_t kWorkspaceLineLength = 510;

// The lines of a workspace that mean something, in file order: unknown keys,
// lines without "=" and window entries without a kind are left out.
std::vector<WorkspaceLine> ParseWorkspace(std::string_view text);
// One "Window=" value; nothing when its kind is empty.
std::optional<WindowEntry> ParseWindowEntry(std::string_view value);

// "kind,title,path,top,left,bottom,right" and CR LF, the title's commas
// dropped.
std::string FormatWindowEntry(const WindowEntry &entry);
std::string FormatWorkspace(std::string_view project, int processorType, const std::vector<WindowEntry> &windows);

}  // namespace petrel
