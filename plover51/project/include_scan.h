#pragma once
// The files a source names in its #include lines, as the preprocessor
// reads them for assembly and C sources alike.

#include <string>
#include <vector>

namespace plover51 {

// The names of #include "name" and #include <name>, in order, each once
// ('\' taken as '/'); nothing when the file cannot be read.
std::vector<std::string> ScanIncludes(const std::string &path);

}  // namespace plover51
