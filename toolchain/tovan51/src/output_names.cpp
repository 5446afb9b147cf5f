/*
 * Derives the source and output names from the path's text alone, without looking at the disk.
 */
#include "output_names.h"

#include "toolchain/common/file_kinds.h"

namespace tovan51 {

OutputNames outputNamesFor(const std::string &path)
{
    std::size_t componentStart = path.find_last_of('/');
    componentStart = componentStart == std::string::npos ? 0 : componentStart + 1;
    std::size_t dot = path.rfind('.');
    OutputNames names;
    std::string base;
    // A dot in a folder name is no extension: in "src.d/main" the dot is at 3 and the last
    // component starts at 6, so the source becomes src.d/main.asm.
    if (dot != std::string::npos && dot >= componentStart) {
        names.source = path;
        base = path.substr(0, dot);
    } else {
        names.source = path + file_kinds::kAssemblySource;
        base = path;
    }
    names.hex = base + file_kinds::kHex;
    names.err = base + file_kinds::kError;
    names.map = base + file_kinds::kMap;
    return names;
}

}  // namespace tovan51
