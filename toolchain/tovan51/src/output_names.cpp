#include "output_names.h"

namespace tovan51 {

OutputNames outputNamesFor(const std::string &path)
{
    std::size_t componentStart = path.find_last_of('/');
    componentStart = componentStart == std::string::npos ? 0 : componentStart + 1;
    std::size_t dot = path.rfind('.');
    OutputNames names;
    std::string base;
    if (dot != std::string::npos && dot >= componentStart) {
        names.source = path;
        base = path.substr(0, dot);
    } else {
        names.source = path + ".asm";
        base = path;
    }
    names.hex = base + ".hex";
    names.err = base + ".err";
    names.map = base + ".map";
    return names;
}

}  // namespace tovan51
