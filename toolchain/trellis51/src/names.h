#pragma once
// Symbol and segment names compare without regard to case.

#include <string>
#include <string_view>

namespace trellis {

std::string foldCase(std::string_view name);
bool equalIgnoringCase(std::string_view a, std::string_view b);

}  // namespace trellis
