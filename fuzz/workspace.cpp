// The stand-alone IDE's workspace file (.wsp): what it reads must write
// back and read again the same, wherever the written lines stay within the
// reader's line length.

#include "petrel/shell/workspace_file.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

bool linesFit(std::string_view text)
{
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        // A line without its closing CR LF makes find give npos, so the difference is huge and the
        // text counts as not fitting. This also keeps npos from reaching the addition below, where
        // it would wrap round to the start.
        if (end - at > petrel::kWorkspaceLineLength)
            return false;
        at = end + 2;
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const std::vector<petrel::WorkspaceLine> lines =
        petrel::ParseWorkspace({reinterpret_cast<const char *>(data), size});
    petrel::ProjectLine project;
    petrel::ProcessorTypeLine processor;
    std::vector<petrel::WindowEntry> windows;
    for (const petrel::WorkspaceLine &line : lines) {
        if (const auto *window = std::get_if<petrel::WindowEntry>(&line))
            windows.push_back(*window);
        else if (const auto *p = std::get_if<petrel::ProjectLine>(&line))
            project = *p;
        else
            processor = std::get<petrel::ProcessorTypeLine>(line);
    }
    const std::string text = petrel::FormatWorkspace(project.path, processor.type, windows);
    if (!linesFit(text))
        return 0;
    // The comparison depends on order: project first, processor second, then the windows. Input
    // without a project or processor line still expects both, with their default values.
    std::vector<petrel::WorkspaceLine> expected{project, processor};
    expected.insert(expected.end(), windows.begin(), windows.end());
    if (petrel::ParseWorkspace(text) != expected)
        std::abort();
    return 0;
}
