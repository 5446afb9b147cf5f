#pragma once
// The names a run reads and writes, formed from the path it is given.

#include <string>

namespace tovan51 {

struct OutputNames {
    std::string source;
    std::string hex;
    std::string err;
    std::string map;
};

// A dot in the path's last component: the source is the path itself and
// the base is the path without its extension; otherwise the base is the
// path and the source is <path>.asm. Outputs: <base>.hex, .err and .map.
OutputNames outputNamesFor(const std::string &path);

}  // namespace tovan51
