/*
 * Returns a path unchanged; without one and with replace set, title "Text 1" and extensions
 * ".c;.h" give "Text.c".
 */
#include "plover51/editor/save_name.h"

namespace plover51 {

std::string ProposedSaveName(std::string_view path, std::string_view title, std::string_view filterExtensions,
                             bool replace)
{
    if (!path.empty() || !replace)
        return std::string(path);
    std::string name(title.substr(0, title.find_first_of(" #%;/\\")));
    name += filterExtensions.substr(0, filterExtensions.find(';'));
    return name;
}

}  // namespace plover51
