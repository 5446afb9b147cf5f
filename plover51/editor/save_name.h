#pragma once
// The name the save prompt proposes for a document: its path, or for a
// document without one (when its name is to change) its title cut at the
// first blank, "#", "%", ";", "/" or "\" with the first of its template's
// extensions; empty otherwise.

#include <string>
#include <string_view>

namespace plover51 {

std::string ProposedSaveName(std::string_view path, std::string_view title, std::string_view filterExtensions,
                             bool replace);

}  // namespace plover51
