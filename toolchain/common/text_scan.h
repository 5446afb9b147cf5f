#pragma once
// Small steps of the toolchain's line readers.

#include <string_view>

namespace toolchain {

// The text from its first character that is neither a space nor a tab.
inline std::string_view skipBlanks(std::string_view text)
{
    const std::size_t start = text.find_first_not_of(" \t");
    return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

}  // namespace toolchain
