#pragma once
// The default option strings of the two tools.

#include <string>
#include <string_view>

namespace optbox51 {

// The installation's Include folder, ending in '/'.
std::string defaultIncludeFolder();

std::string defaultAsmText(std::string_view includeFolder);
std::string defaultCText(std::string_view includeFolder);

}  // namespace optbox51
