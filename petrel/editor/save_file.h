#pragma once
// How the editor writes a file: the old file is replaced only once the new
// one is complete; a failed save leaves it as it was.

#include <string>
#include <string_view>

namespace petrel {

bool saveFileAtomically(const std::string &path, std::string_view bytes);

}  // namespace petrel
