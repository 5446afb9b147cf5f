/*
 * Reads and writes the workspace text. ParseWorkspace splits it into lines and each line at its
 * first "=", so values may hold further ones, and hands window values to ParseWindowEntry;
 * FormatWorkspace writes the project, the processor type and then the windows in the order given.
 */
#include "petrel/shell/workspace_file.h"

#include "petrel/shell/shell_helpers.h"

#include <algorithm>

namespace petrel {

std::optional<WindowEntry> ParseWindowEntry(std::string_view value)
{
    WindowEntry entry;
    entry.kind = TakeField(value, ',');
    if (entry.kind.empty())
        return std::nullopt;
    entry.title = TakeField(value, ',');

    // The four numbers are the last four fields; an entry with fewer fields
    // reads them in order after the path, as far as they go.
    std::size_t cut = value.size();
    int commas = 0;
    // Counting from the end leaves commas in the path alone: "p,q,1,2,3,4" gives the path "p,q"
    // and four numbers. With "/a,1,2" the count stops at two, so the path is "/a", top 1, left 2
    // and the rest 0. The test of cut keeps cut - 1 from wrapping when the value is empty or
    // starts with a comma.
    while (commas < 4 && cut > 0) {
        cut = value.rfind(',', cut - 1);
        if (cut == std::string_view::npos)
            break;
        ++commas;
    }
    if (commas == 4) {
        entry.path = value.substr(0, cut);
        value.remove_prefix(cut + 1);
    } else {
        entry.path = TakeField(value, ',');
    }
    entry.rect = ParseChildPlacement(value);
    return entry;
}

std::vector<WorkspaceLine> ParseWorkspace(std::string_view text)
{
    std::vector<WorkspaceLine> lines;
    std::size_t pos = 0;
    while (const std::optional<std::string_view> line = ReadLine(text, pos, kWorkspaceLineLength)) {
        const std::size_t equals = line->find('=');
        if (equals == std::string_view::npos)
            continue;
        const std::string_view key = line->substr(0, equals);
        const std::string_view value = line->substr(equals + 1);
        if (key == "Window") {
            if (std::optional<WindowEntry> entry = ParseWindowEntry(value))
                lines.emplace_back(std::move(*entry));
        } else if (key == "Project") {
            lines.emplace_back(ProjectLine{std::string(value)});
        } else if (key == "ProcessorType") {
            // A blank value gives type 0, and a number beyond int is clamped.
            lines.emplace_back(ProcessorTypeLine{ClampToInt(TakeDecimalField(value, 0))});
        }
    }
    return lines;
}

std::string FormatWindowEntry(const WindowEntry &entry)
{
    std::string title = entry.title;
    // A comma left in the title would end that field early and push its rest into the path.
    title.erase(std::remove(title.begin(), title.end(), ','), title.end());
    const WindowRect &r = entry.rect;
    return entry.kind + "," + title + "," + entry.path + "," + FormatChildPlacement(r) + "\r\n";
}

std::string FormatWorkspace(std::string_view project, int processorType, const std::vector<WindowEntry> &windows)
{
    std::string text = "Project=" + std::string(project) + "\r\n";
    text += "ProcessorType=" + std::to_string(processorType) + "\r\n";
    for (const WindowEntry &entry : windows)
        text += "Window=" + FormatWindowEntry(entry);
    return text;
}

}  // namespace petrel
