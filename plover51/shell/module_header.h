#pragma once
// The header Create Module writes at the top of a module file it has just
// made: four comment lines in the module's language and an empty line.

#include <ctime>
#include <string>
#include <string_view>

namespace plover51 {

// By the module's language (its file kind): assembly "; ", C "// ", text
// no prefix; empty for any other language. Lines end with CR LF.
std::string GeneratedModuleHeader(int language, std::string_view moduleName, const std::tm &created);

}  // namespace plover51
